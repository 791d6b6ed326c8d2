#include "overlay/d3dui/grouped_number.h"
#include "overlay/exception_filter.h"
#include "overlay/hook_client.h"
#include "overlay/overlay_paths.h"
#include "overlay/shared_block.h"
#include "overlay/xelo_os_app.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(OverlayPaths, FormatGroupedNumber)
{
    const struct {
        int64_t value;
        const wchar_t* text;
    } kCases[] = {{0, L"0"},
                  {999, L"999"},
                  {1000, L"1,000"},
                  {-1000, L"-1,000"},
                  {-999, L"-999"},
                  {1234567, L"1,234,567"},
                  {INT64_MIN, L"-9,223,372,036,854,775,808"}};
    for (const auto& c : kCases)
        EXPECT_EQ(FormatGroupedNumber(c.value), c.text) << c.value;
}

TEST(OverlayApp, ExcludedHosts)
{
    const struct {
        const wchar_t* path;
        bool excluded;
    } kCases[] = {{L"C:\\windows\\EXPLORER.EXE", true},   {L"C:\\tools\\devenv.exe", true},
                  {L"D:\\VazPlayer\\VazPlayer.exe", true}, {L"C:\\x\\Fraps.exe", true},
                  {L"C:\\x\\iexplore.exe", true},         {L"C:\\windows\\Bubbles.SCR", true},
                  {L"C:\\games\\game.exe", false},        {L"C:\\games\\explorer.exe.bak", false},
                  {L"C:\\games\\myexplorer.exe", false},  {L"C:\\games\\scr.exe", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(IsExcludedHostPath(c.path), c.excluded) << testing::PrintToString(std::wstring(c.path));
}

TEST(OverlayBlock, InitializeChecksTheBlockAndReadsTheWindowBack)
{
    HWND window = CreateWindowW(L"STATIC", L"view", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    KW::OverlayDataBlock block = {};
    wcscpy(block.playerFolder, L"C:\\VazPlayer");
    block.playView = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(window));
    block.d3d9Device[KW::kDevicePresent] = 0x1234;

    EXPECT_FALSE(StoreSharedBlock(nullptr));
    KW::OverlayDataBlock noFolder = block;
    noFolder.playerFolder[0] = 0;
    EXPECT_FALSE(StoreSharedBlock(&noFolder));
    KW::OverlayDataBlock noWindow = block;
    noWindow.playView = 0;
    EXPECT_FALSE(StoreSharedBlock(&noWindow));
    EXPECT_EQ(SharedBlock().d3d9Device[KW::kDevicePresent], 0u);  // nothing copied

    ASSERT_TRUE(StoreSharedBlock(&block));
    EXPECT_EQ(std::memcmp(&SharedBlock(), &block, sizeof block), 0);
    EXPECT_EQ(SharedPlayView(), window);
    EXPECT_EQ(GetDefaultLanguageFileName(), L"korean.xml");
    // A handle with the top bit of its 32 bits set comes back sign-extended.
    EXPECT_EQ(KW::OverlayWindowFromBlock(0x80001234u), reinterpret_cast<HWND>(static_cast<LONG_PTR>(-0x7FFFEDCC)));
    DestroyWindow(window);
    EXPECT_FALSE(StoreSharedBlock(&block));  // no longer a window
}

class ClientWithModule : public HookClient {
public:
    explicit ClientWithModule(HMODULE module) { module_ = module; }
};

TEST(OverlayPaths, ModuleFolderAndNamesBesideIt)
{
    ClientWithModule client(GetModuleHandleW(nullptr));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder.resize(folder.find_last_of(L'\\'));
    EXPECT_EQ(client.GetModuleFilePath(nullptr), folder);
    EXPECT_EQ(client.GetModuleFilePath(L"\\VRVOption.ini\\"), folder + L"\\VRVOption.ini");
    EXPECT_EQ(client.GetHostPath(), self);
    SetTheHookClient(&client);
    EXPECT_EQ(GetSkinsFolderPath(L"main"), folder + L"\\skins\\main");
    EXPECT_EQ(GetLangFolderPath(nullptr), folder + L"\\lang");
    EXPECT_EQ(GetSkinFilePath(L"x.bmp"), L"");  // no player window
    EXPECT_GT(GetFileLength(self), 0u);
    EXPECT_EQ(GetFileLength((folder + L"\\no such file").c_str()), 0u);
    SetTheHookClient(nullptr);
}

int g_previousCalls = 0;
LONG WINAPI PreviousFilter(EXCEPTION_POINTERS*)
{
    ++g_previousCalls;
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI LaterFilter(EXCEPTION_POINTERS*)
{
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(OverlayExceptionFilter, FaultsElsewhereGoToThePreviousFilterWhichStays)
{
    LPTOP_LEVEL_EXCEPTION_FILTER original = SetUnhandledExceptionFilter(PreviousFilter);
    InstallOverlayExceptionFilter();
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(&PreviousFilter);
    EXCEPTION_POINTERS pointers = {&record, nullptr};
    // A started client owns faults inside its module only.
    ClientWithModule client(GetModuleHandleW(nullptr));
    SetTheHookClient(&client);
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
    record.ExceptionAddress = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Sleep"));
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_EQ(g_previousCalls, 1);
    SetTheHookClient(nullptr);
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_FALSE(IsAddressInModule(record.ExceptionAddress, GetModuleHandleW(nullptr)));

    RestoreOverlayExceptionFilter();
    EXPECT_EQ(SetUnhandledExceptionFilter(PreviousFilter), &PreviousFilter);
    // A filter installed after the overlay's is left in place on restore.
    InstallOverlayExceptionFilter();
    SetUnhandledExceptionFilter(LaterFilter);
    RestoreOverlayExceptionFilter();
    EXPECT_EQ(SetUnhandledExceptionFilter(original), &LaterFilter);
}

}  // namespace
