// The offsets measured on real Direct3D and DirectInput objects, the block,
// and the load failures with their texts.
#include "player/web/overlay/hook_server.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <psapi.h>

#include <string>
#include <vector>

namespace {

using OvMMPlayer::Web::HookServer;

// Whether the offset lands inside the named module's image.
bool InsideModule(const wchar_t* name, uint32_t offset)
{
    HMODULE module = GetModuleHandleW(name);
    MODULEINFO info = {};
    return module && GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info) && offset > 0 &&
           offset < info.SizeOfImage;
}

class HookServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = CreateWindowW(L"STATIC", L"view", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                               nullptr);
        OvMMPlayer::Web::SetOverlayErrorReporter([this](const wchar_t* text) { errors.push_back(text); });
        // Loaded for the whole test, so the module handles stay valid for the checks.
        for (const wchar_t* name : {L"d3d8.dll", L"d3d9.dll", L"dinput8.dll"})
            held.push_back(LoadLibraryW(name));
    }
    void TearDown() override
    {
        OvMMPlayer::Web::SetOverlayErrorReporter(nullptr);
        DestroyWindow(window);
        for (HMODULE m : held)
            FreeLibrary(m);
    }
    static OvMMPlayer::Web::Direct3DCreate9Entry Create9()
    {
        return reinterpret_cast<OvMMPlayer::Web::Direct3DCreate9Entry>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"d3d9.dll"), "Direct3DCreate9")));
    }

    HWND window = nullptr;
    std::vector<std::wstring> errors;
    std::vector<HMODULE> held;
};

}  // namespace

TEST_F(HookServerTest, BeginFillsTheBlockWithOffsetsOfEachOwnLibrary)
{
    ASSERT_TRUE(OvMMPlayer::Web::IsDirect3D8Bound());
    HookServer server;
    ASSERT_TRUE(server.begin(window, Create9(), L"korean.xml"));
    EXPECT_TRUE(errors.empty());
    const KW::OverlayDataBlock& block = server._dll.m_block;
    for (uint32_t offset : block.d3d8Device)
        EXPECT_TRUE(InsideModule(L"d3d8.dll", offset)) << offset;
    for (uint32_t offset : block.d3d9Device)
        EXPECT_TRUE(InsideModule(L"d3d9.dll", offset)) << offset;
    EXPECT_TRUE(InsideModule(L"d3d9.dll", block.d3d9CreateDevice));
    EXPECT_TRUE(InsideModule(L"d3d9.dll", block.d3d9SwapChainPresent));
    for (uint32_t offset : {block.dinput8W[0], block.dinput8W[1], block.dinput8A[0], block.dinput8A[1]})
        EXPECT_TRUE(InsideModule(L"dinput8.dll", offset)) << offset;
    // Present and Reset are different functions; so are the wide and narrow devices' tables' slots.
    EXPECT_NE(block.d3d9Device[KW::kDeviceReset], block.d3d9Device[KW::kDevicePresent]);
    // The function the offset names is the one the object's table holds.
    IDirect3D9* d3d = Create9()(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(reinterpret_cast<BYTE*>(GetModuleHandleW(L"d3d9.dll")) + block.d3d9CreateDevice,
              (*reinterpret_cast<BYTE***>(d3d))[16]);
    d3d->Release();

    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module);
    folder.resize(folder.rfind(L'\\'));
    EXPECT_EQ(std::wstring(block.playerFolder), folder);
    EXPECT_EQ(std::wstring(block.languageFile), L"korean.xml");
    EXPECT_EQ(KW::OverlayWindowFromBlock(block.playView), window);
}

TEST_F(HookServerTest, ProbeFailuresAndLoadFailuresReportTheirTexts)
{
    HookServer server;
    EXPECT_FALSE(server.begin(window, nullptr, L""));  // no Direct3D 9 entry point
    EXPECT_EQ(errors, std::vector<std::wstring>{L"HookServer::begin error 6"});

    errors.clear();
    HookServer empty;
    EXPECT_FALSE(empty.LoadHookDll(L"C:\\nowhere\\VazRV.dll"));  // no window in the block yet: no text
    EXPECT_TRUE(errors.empty());

    ASSERT_TRUE(server.begin(window, Create9(), nullptr));
    EXPECT_EQ(server._dll.m_block.languageFile[0], 0);
    const std::wstring missing = L"C:\\nowhere\\VazRV.dll";
    EXPECT_FALSE(server.LoadHookDll(missing.c_str()));
    // A library without the three exports counts as not loaded.
    EXPECT_FALSE(server.LoadHookDll(L"d3d9.dll"));
    EXPECT_EQ(errors, (std::vector<std::wstring>{L"HookServer::begin error - '" + missing + L"' load fail..",
                                                 L"HookServer::begin error - 'd3d9.dll' load fail.."}));
    EXPECT_FALSE(server._dll.HasHooks());

    // The overlay library refuses a block whose window is gone.
    errors.clear();
    HWND gone = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    server._dll.m_block.playView = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gone));
    DestroyWindow(gone);
    EXPECT_FALSE(server.LoadHookDll(L"VazRV.dll"));
    EXPECT_EQ(errors, std::vector<std::wstring>{L"HookServer::begin error - _dll.Initialize() fail.."});
    EXPECT_FALSE(server._dll.HasHooks());
    server.Unload();
    EXPECT_EQ(server._dll.GetModule(), nullptr);
}

TEST(OverlayOffsets, OffsetsFitThirtyTwoBitsOrAreRefused)
{
    uint32_t offset = 0;
    auto* base = reinterpret_cast<HMODULE>(uintptr_t{0x7FF000000000});
    EXPECT_TRUE(OvMMPlayer::Web::OffsetFromBase(base, reinterpret_cast<void*>(uintptr_t{0x7FF000001234}), &offset));
    EXPECT_EQ(offset, 0x1234u);
    EXPECT_TRUE(OvMMPlayer::Web::OffsetFromBase(base, reinterpret_cast<void*>(uintptr_t{0x7FF0FFFFFFFF}), &offset));
    EXPECT_EQ(offset, 0xFFFFFFFFu);
    EXPECT_FALSE(OvMMPlayer::Web::OffsetFromBase(base, reinterpret_cast<void*>(uintptr_t{0x7FF100000000}), &offset));
    EXPECT_FALSE(OvMMPlayer::Web::OffsetFromBase(base, reinterpret_cast<void*>(uintptr_t{0x7FE000000000}), &offset));
    EXPECT_FALSE(OvMMPlayer::Web::OffsetFromBase(nullptr, base, &offset));
}

TEST(OverlayBlock, WindowHandlesComeBackSignExtended)
{
    EXPECT_EQ(KW::OverlayWindowFromBlock(0x00010086u), reinterpret_cast<HWND>(uintptr_t{0x10086}));
    EXPECT_EQ(KW::OverlayWindowFromBlock(0xFFFF1234u), reinterpret_cast<HWND>(static_cast<intptr_t>(-0xEDCC)));
}

TEST(OverlayFolder, TheModulesFolderWithoutItsLastElement)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Program Files\\VazPlayer\\VazPlayer.exe", L"C:\\Program Files\\VazPlayer"},
        {L"C:\\VazPlayer.exe", L"C:\\"},
        {L"\\\\server\\share\\VazPlayer.exe", L"\\\\server\\share"},
        {L"VazPlayer.exe", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OvMMPlayer::Web::ProgramFolderOf(c.path), c.folder) << c.path;
}
