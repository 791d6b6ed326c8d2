#include "overlay/settings/xos_option.h"

#include "framework/testutil/temp_folder_test.h"
#include "overlay/d3dui/d3d_window.h"
#include "overlay/client/overlay_neighbours.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::wstring g_folder;
std::wstring g_host = L"C:\\Games\\Game One\\one.exe";
std::wstring g_language;

class XOSOptionTest : public TempFolderTest {
protected:
    XOSOptionTest() : TempFolderTest(L"vaz_xos_option_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        g_folder = dir_.wstring();
        g_host = L"C:\\Games\\Game One\\one.exe";
        g_language.clear();
        saved_ = GetOverlayNeighbours();
        OverlayNeighbours neighbours = saved_;
        neighbours.libraryFilePath = [](const wchar_t* name) { return g_folder + L"\\" + name; };
        neighbours.hostPath = [] { return g_host; };
        neighbours.defaultLanguageFileName = [] {
            return g_language.empty() ? std::wstring(L"korean.xml") : g_language;
        };
        BindOverlayNeighbours(neighbours);
        std::filesystem::create_directories(dir_ / L"skins" / L"blue");
        std::filesystem::create_directories(dir_ / L"lang");
        std::ofstream(dir_ / L"skins" / L"packed.zip") << "zip";
        std::ofstream(dir_ / L"lang" / L"english.xml") << "<configuration/>";
        window.SetWindowRect(RECT{0, 0, 320, 240});
    }
    void TearDown() override
    {
        BindOverlayNeighbours(saved_);
        TempFolderTest::TearDown();
    }
    // The game's section with these lines, in an ANSI file.
    void WriteSection(const std::string& lines, const std::wstring& host = L"C:\\Games\\Game One\\one.exe")
    {
        std::ofstream file(dir_ / L"VRVOption.ini", std::ios::app);
        file << "[" << std::string(host.begin(), host.end()) << "]\n" << lines;
    }
    std::string FileText()
    {
        std::ifstream file(dir_ / L"VRVOption.ini", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.size() >= 2 && bytes[0] == '\xff' && bytes[1] == '\xfe') {  // UTF-16: keep the ASCII
            std::string narrow;
            for (size_t i = 2; i + 1 < bytes.size(); i += 2)
                narrow += bytes[i];
            return narrow;
        }
        return bytes;
    }

    D3DWindow window{kPlainKind};
    OverlayNeighbours saved_;
};

TEST_F(XOSOptionTest, AFirstStartGivesTheDefaults)
{
    for (const wchar_t* blockName : {L"", L"english.xml"}) {
        g_language = blockName;
        XOSOption options(&window);
        EXPECT_FALSE(options.showCursorAlways);
        EXPECT_FALSE(options.passEventToHost);
        EXPECT_TRUE(options.rememberWindowPos);
        EXPECT_TRUE(options.rememberLastFolder);
        EXPECT_EQ(options.GetLastFolder(), L"");
        EXPECT_EQ(options.GetSkinName(), L"default");
        EXPECT_EQ(options.GetLangName(), *blockName ? blockName : L"korean.xml");
        EXPECT_TRUE(options.GetKeepFrame());
        EXPECT_TRUE(options.GetShowSubtitle());
        EXPECT_EQ(options.GetSubtitleSize(), 26);
        EXPECT_EQ(options.toggleKey, 121u);
        options.playerWindow = nullptr;  // nothing written
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / L"VRVOption.ini"));
}

TEST_F(XOSOptionTest, BooleansAreTrueOnlyWhenTheyReadTrue)
{
    struct { const char* value; bool expected; } cases[] = {
        {"TRUE", true}, {"  True  ", true}, {"true", true}, {"yes", false}, {"1", false}, {"on", false},
        {"", true},  // blank keeps the default of RememberWindowPos
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir_ / L"VRVOption.ini");
        WriteSection(std::string("RememberWindowPos=") + c.value + "\nShowCursorAlways=" + c.value + "\n");
        XOSOption options(&window);
        EXPECT_EQ(options.rememberWindowPos, c.expected) << c.value;
        EXPECT_EQ(options.showCursorAlways, *c.value ? c.expected : false) << c.value;
        options.playerWindow = nullptr;
    }
}

TEST_F(XOSOptionTest, WindowPosNeedsFourNumbers)
{
    struct { const char* lines; bool moved; RECT expected; } cases[] = {
        {"WindowPos=10,20,330,260\n", true, {10, 20, 330, 260}},
        {"WindowPos=10,20,330,260\nRememberWindowPos=false\n", false, {}},
        {"WindowPos=10,20,330\n", false, {}},
        {"WindowPos=10,,20,330,260\n", true, {10, 20, 330, 260}},
        {"WindowPos=5,6x,70,80,99\n", true, {5, 6, 70, 80}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir_ / L"VRVOption.ini");
        window.SetWindowRect(RECT{0, 0, 320, 240});
        WriteSection(c.lines);
        XOSOption options(&window);
        RECT now = window.Rect();
        RECT expected = c.moved ? c.expected : RECT{0, 0, 320, 240};
        EXPECT_TRUE(EqualRect(&now, &expected)) << c.lines;
        options.playerWindow = nullptr;
    }
}

TEST_F(XOSOptionTest, NamesAndFoldersAreTakenOnlyWhenTheyExist)
{
    std::filesystem::create_directories(dir_ / L"media");
    std::wstring media = (dir_ / L"media").wstring();
    WriteSection("LastFolder=" + std::string(media.begin(), media.end()) +
                 "\nSkinName=packed.zip\nLangName=english.xml\nSubtitleSize=31pt\nKeepFrame=false\n");
    {
        XOSOption options(&window);
        EXPECT_EQ(options.GetLastFolder(), media);
        EXPECT_EQ(options.GetSkinName(), L"packed.zip");
        EXPECT_EQ(options.GetLangName(), L"english.xml");
        EXPECT_EQ(options.GetSubtitleSize(), 31);
        EXPECT_FALSE(options.GetKeepFrame());
        options.playerWindow = nullptr;
    }
    // A removed folder, skin and language are dropped; nothing else is lost.
    std::filesystem::remove(dir_ / L"VRVOption.ini");
    WriteSection("LastFolder=C:\\no\\such\\folder\nSkinName=gone\nLangName=gone.xml\nSubtitleSize=\n"
                 "WindowPos=1,2\nShowSubtitle=false\nPassEventToHost=True\n");
    XOSOption options(&window);
    EXPECT_EQ(options.GetLastFolder(), L"");
    EXPECT_EQ(options.GetSkinName(), L"default");
    EXPECT_EQ(options.GetLangName(), L"korean.xml");
    EXPECT_EQ(options.GetSubtitleSize(), 26);
    EXPECT_FALSE(options.GetShowSubtitle());
    EXPECT_TRUE(options.passEventToHost);
    options.playerWindow = nullptr;
}

TEST_F(XOSOptionTest, EveryKeyIsWrittenInOrderWhenTheSettingsGo)
{
    {
        XOSOption options(&window);
        options.showCursorAlways = true;
        options.rememberLastFolder = false;
        options.SetSkinName(L"blue");
        options.SetLastFolder(L"D:\\Films");
        options.toggleKey = 122;
        window.SetWindowRect(RECT{15, 25, 415, 325});
    }
    std::string text = FileText();
    const char* keys[] = {"ShowCursorAlways=true", "PassEventToHost=false", "RememberWindowPos=true",
                          "WindowPos=15,25,415,325", "RememberLastFolder=false", "LastFolder=D:\\Films",
                          "SkinName=blue", "LangName=korean.xml", "KeepFrame=true", "ShowSubtitle=true",
                          "SubtitleSize=26"};
    size_t at = text.find("[C:\\Games\\Game One\\one.exe]");
    ASSERT_NE(at, std::string::npos) << text;
    for (const char* key : keys) {
        size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("ToggleKey"), std::string::npos);
}

TEST_F(XOSOptionTest, TwoGamesKeepTheirOwnSections)
{
    {
        XOSOption first(&window);
        first.SetSkinName(L"blue");
    }
    g_host = L"C:\\Games\\Two\\two.exe";
    {
        XOSOption second(&window);
        EXPECT_EQ(second.GetSkinName(), L"default");
        second.passEventToHost = true;
    }
    XOSOption again(&window);
    EXPECT_TRUE(again.passEventToHost);
    EXPECT_EQ(again.GetSkinName(), L"default");
    again.playerWindow = nullptr;
    g_host = L"C:\\Games\\Game One\\one.exe";
    XOSOption first(&window);
    EXPECT_EQ(first.GetSkinName(), L"blue");
    EXPECT_FALSE(first.passEventToHost);
    first.playerWindow = nullptr;
}

TEST_F(XOSOptionTest, ResetKeepsTheLastFolder)
{
    XOSOption options(&window);
    options.SetLastFolder(L"D:\\Films");
    options.SetSkinName(L"blue");
    options.passEventToHost = true;
    options.SetKeepFrame(false);
    options.toggleKey = 0x2000000 + 121;
    options.ResetToDefaults();
    EXPECT_EQ(options.GetLastFolder(), L"D:\\Films");
    EXPECT_EQ(options.GetSkinName(), L"default");
    EXPECT_FALSE(options.passEventToHost);
    EXPECT_TRUE(options.GetKeepFrame());
    EXPECT_EQ(options.toggleKey, 121u);
    options.playerWindow = nullptr;
}

TEST_F(XOSOptionTest, WithoutAPlayerWindowNothingIsReadOrWritten)
{
    WriteSection("SkinName=blue\n");
    {
        XOSOption options(nullptr);
        EXPECT_EQ(options.GetSkinName(), L"default");
    }
    EXPECT_EQ(FileText().find("ShowCursorAlways"), std::string::npos);
}

}  // namespace
