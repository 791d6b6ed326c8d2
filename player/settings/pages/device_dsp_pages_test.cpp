// The Device page's device names between the registry and the settings file,
// its reset, and the DSP plug-in page's selection check after a real folder
// scan with copies of the test plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/system/current_objects.h"
#include "player/filters/audio/winamp_dsp.h"
#include "player/settings/pages/page_device.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"

using namespace OptionTest;
using OvMMPlayer::WinampDspHost;
namespace fs = std::filesystem;

namespace {

constexpr int kDspPage = 18, kDevicePage = 19;

class DeviceDspPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        ASSERT_TRUE(director.BuildPages());
    }
    ValueString* Text(int page, int index) { return static_cast<ValueString*>(director.GetValue(page, index)); }
    std::wstring Registry(const wchar_t* name)
    {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (!ReadRawValue(L"Device", name, type, bytes) || type != REG_SZ)
            return L"<none>";
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        return text.substr(0, wcsnlen(text.c_str(), text.size()));
    }
    // Stores a device name in the registry through the page, then leaves another in the value.
    void StoreDevice(int index, const wchar_t* stored, const wchar_t* current)
    {
        Page* page = director.GetPage(kDevicePage);
        ValueString* value = Text(kDevicePage, index);
        ASSERT_TRUE(value->FromString(stored));
        ASSERT_TRUE(page->SaveValue(value));
        value->FromString(current);
    }

    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
};

TEST_F(DeviceDspPagesTest, RegistryDeviceNamesWinOverAnImportedFile)
{
    StoreDevice(0, L"Registry BDA", L"Registry BDA");
    ASSERT_EQ(L"Registry BDA", Registry(L"TvBdaDevice"));
    const std::wstring path = TempFolder() + L"\\device_import.xml";
    WriteFileText(path, "<xelo><page name=\"Device\">"
                        "<value name=\"TvBdaDevice\" type=\"string\" value=\"File BDA\"/>"
                        "<value name=\"TvWdmDevice\" type=\"string\" value=\"File WDM\"/>"
                        "</page></xelo>");
    ASSERT_TRUE(ImportSettingsFile(director, path.c_str()));
    EXPECT_STREQ(L"Registry BDA", Text(kDevicePage, 0)->Get());
    // No registry value for the WDM device: the file's stays.
    EXPECT_STREQ(L"File WDM", Text(kDevicePage, 1)->Get());
    DeleteFileW(path.c_str());
}

TEST_F(DeviceDspPagesTest, ExportWritesEveryNameButAnEmptyOneLeavesTheRegistryAlone)
{
    StoreDevice(1, L"Registry WDM", L"");
    ASSERT_TRUE(Text(kDevicePage, 0)->FromString(L"New BDA"));
    const std::wstring path = TempFolder() + L"\\device_export.xml";
    ASSERT_TRUE(ExportSettingsFile(director, path.c_str()));
    const std::wstring text = ReadFileText(path);
    EXPECT_NE(std::wstring::npos, text.find(L"name=\"TvWdmDevice\"")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"value=\"New BDA\"")) << text;
    EXPECT_EQ(L"Registry WDM", Registry(L"TvWdmDevice"));
    EXPECT_EQ(L"New BDA", Registry(L"TvBdaDevice"));
    DeleteFileW(path.c_str());
}

TEST_F(DeviceDspPagesTest, ResettingTheDevicePageKeepsTheTvMode)
{
    auto* mode = static_cast<ValueGroupBase*>(director.GetValue(kDevicePage, 2));
    ASSERT_NE(nullptr, mode);
    const int other = mode->GetSelected() == 0 ? 1 : 0;
    ASSERT_TRUE(mode->Select(other));
    ASSERT_TRUE(Text(kDevicePage, 0)->FromString(L"Some BDA"));
    director.GetPage(kDevicePage)->ResetAll();
    EXPECT_EQ(other, mode->GetSelected());
    EXPECT_STREQ(L"", Text(kDevicePage, 0)->Get());
}

TEST_F(DeviceDspPagesTest, FolderScanChecksTheSelectedLibraryAndModule)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path folder = fs::path(TempFolder()) / L"dsp_pages";
    fs::create_directories(folder);
    fs::copy_file(fs::path(self).parent_path() / L"dsp_test.dll", folder / L"dsp_a.dll",
                  fs::copy_options::overwrite_existing);
    // The scan reaches the page through the play view's registration.
    alignas(8) char view[8] = {};
    SetPlayView(reinterpret_cast<CPlayView*>(view), &director);
    WinampDspHost* host = handler.GetDspHost();
    ASSERT_NE(nullptr, host);
    ASSERT_EQ(1, host->ScanFolder(folder.c_str()));
    const std::wstring library = host->GetLibrary(0)->GetFileName();

    struct Case {
        std::wstring file, plugin;
        std::wstring wantFile, wantPlugin;
    } cases[] = {
        {library, L"Silent", library, L"Silent"},
        {library, L"No such module", library, L"Invert"},
        {(folder / L"gone.dll").wstring(), L"Silent", L"", L""},
        {fs::path(library).replace_filename(L"DSP_A.DLL").wstring(), L"Silent", L"", L""},  // names match exactly
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << fs::path(c.file).filename() << ", module " << c.plugin);
        Text(kDspPage, 1)->FromString(c.file.c_str());
        Text(kDspPage, 2)->FromString(c.plugin.c_str());
        ASSERT_EQ(1, host->ScanFolder(folder.c_str()));  // the scan runs the check
        EXPECT_EQ(c.wantFile, std::wstring(Text(kDspPage, 1)->Get()));
        EXPECT_EQ(c.wantPlugin, std::wstring(Text(kDspPage, 2)->Get()));
    }
    SetPlayView(nullptr);
}

}  // namespace
