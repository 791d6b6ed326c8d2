// Equaliser presets: the built-in list, the program's own file form with its
// safe rewrite, Winamp library imports and broken files.
#include <gtest/gtest.h>
#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/files/files.h"
#include "player/filters/audio/eq_presets.h"

namespace fs = std::filesystem;
using namespace OvMMPlayer;

namespace {

// Gives each test an empty folder to write into and COM set up on the thread that runs it. SetUp
// and TearDown run around every test, so no test sees the files of another.
class EqPresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The process id keeps two runs at the same time apart. Tests within one run share this
        // path, which is why the folder is emptied first and removed afterwards.
        dir = fs::temp_directory_path() / (L"vaz_eq_" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code the removal does not throw, so a file that cannot be deleted leaves
        // litter in the temporary folder rather than failing the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        CoUninitialize();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the caller loads them. Binary mode keeps line ends and the 0x1a byte as given.
    void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<int> Bands(const EqPreset* p) { return std::vector<int>(p->bands, p->bands + 10); }
    // A Winamp library file: header, then 257 name bytes, 10 bands and the preamp per record.
    static std::string WinampFile(const std::vector<std::pair<std::string, std::vector<int>>>& records,
                                  char lastHeaderByte = '-')
    {
        // The escape ends at the exclamation mark, which is no hex digit. With the last byte,
        // passed separately so that a test can spoil it, the header is 31 bytes long.
        std::string out = "Winamp EQ library file v1.1\x1a!-";
        out += lastHeaderByte;
        for (const auto& [name, values] : records) {
            // 257 + 10 + 1 = 268 bytes, zeroed so that the name ends in a null and values left out
            // read as 0. The eleventh value, i = 10, lands on byte 267, the preamp.
            std::string block(268, '\0');
            block.replace(0, name.size(), name);
            for (size_t i = 0; i < values.size(); ++i)
                block[257 + i] = static_cast<char>(values[i]);
            out += block;
        }
        return out;
    }
    fs::path dir;
};

TEST_F(EqPresetTest, BuiltInListHasEighteenPresetsDefaultFirstThenOrdinal)
{
    const fs::path file = dir / L"eqlist.xef";
    ASSERT_TRUE(ExtractResourceToFile(174, L"EQLIST", file.c_str()));
    EqPresetList list;
    ASSERT_TRUE(list.LoadFromFile(file.c_str()));
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->name);
    EXPECT_EQ((std::vector<std::wstring>{L"Default", L"Classic", L"Club", L"Dance", L"Full Bass", L"Full Bass & Treble",
                                         L"Full Treble", L"Laptop", L"Large hall", L"Live", L"Party", L"Pop", L"Reggae",
                                         L"Rock", L"Ska", L"Soft", L"Soft Rock", L"Techno"}),
              names);
    EXPECT_EQ((std::vector<int>{50, 50, 50, 50, 50, 50, 50, 50, 50, 50}), Bands(list.GetAt(0)));
    EXPECT_EQ((std::vector<int>{71, 63, 36, 30, 41, 61, 74, 79, 79, 79}), Bands(list.GetAt(13)));
    EXPECT_EQ(nullptr, list.GetAt(18));
}

TEST_F(EqPresetTest, SaveAndReloadKeepNamesAndBandsButNotThePreamp)
{
    EqPresetList list;
    // The three are added in the reverse of their sorted order. This one has a preamp of 77 that
    // the file must drop, and the next name has characters that XML has to escape.
    EqPreset zeta{L"zeta", 77, {1, 2, 3, 4, 5, 6, 7, 8, 9, 100}};
    EqPreset alpha{L"Alpha <&>", 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 0}};
    EqPreset flat{L"Default", 3, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}};
    ASSERT_TRUE(list.Add(zeta));
    ASSERT_TRUE(list.Add(alpha));
    ASSERT_TRUE(list.Add(flat));
    EXPECT_FALSE(list.Add(zeta));
    EXPECT_TRUE(list.IsModified());

    const fs::path file = dir / L"eqlist.xef";
    Write(file, "old contents");
    ASSERT_TRUE(list.SaveToFile(file.c_str()));
    EXPECT_FALSE(list.IsModified());
    EXPECT_FALSE(fs::exists(dir / L"eqlist.xef.tmp"));
    const std::string text = Read(file);
    EXPECT_NE(std::string::npos, text.find("<xelo>"));
    EXPECT_NE(std::string::npos, text.find("v9=\"100\""));

    EqPresetList back;
    ASSERT_TRUE(back.LoadFromFile(file.c_str()));
    ASSERT_EQ(3, back.GetCount());
    EXPECT_EQ(L"Default", back.GetAt(0)->name);
    EXPECT_EQ(L"Alpha <&>", back.GetAt(1)->name);
    EXPECT_EQ(L"zeta", back.GetAt(2)->name);  // ordinal: upper case before lower case
    EXPECT_EQ(Bands(&zeta), Bands(back.GetAt(2)));
    EXPECT_EQ(0, back.GetAt(2)->preamp);
    EXPECT_EQ(-1, back.IndexOf(zeta));  // preamp differs
    zeta.preamp = 0;
    EXPECT_EQ(2, back.IndexOf(zeta));
}

TEST_F(EqPresetTest, FailedSaveIsReportedAndLeavesTheOldFile)
{
    EqPresetList list;
    list.Add(EqPreset{L"One", 0, {}});
    // The target is a folder, so the finished temporary file cannot be moved there.
    const fs::path blocked = dir / L"blocked.xef";
    fs::create_directories(blocked);
    EXPECT_FALSE(list.SaveToFile(blocked.c_str()));
    EXPECT_FALSE(fs::exists(dir / L"blocked.xef.tmp"));
    // The list counts as saved only once the move succeeds, so the changes can still be written
    // later.
    EXPECT_TRUE(list.IsModified());
    // Here the folder itself is absent, so the temporary file cannot be created beside the path.
    EXPECT_FALSE(list.SaveToFile((dir / L"missing" / L"eqlist.xef").c_str()));
}

TEST_F(EqPresetTest, WinampLibraryConvertsLevelsAndKeepsTheFirstOfADuplicateName)
{
    const fs::path file = dir / L"lib.eqf";
    Write(file, WinampFile({{"Loud", {0, 32, 63, 16, 48, 32, 32, 32, 32, 32, 0}},
                            {"Loud", {63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63}},
                            {"Quiet", {63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 32}}}));
    WinampEqLibraryFile winamp;
    ASSERT_TRUE(winamp.Load(file.c_str()));
    ASSERT_EQ(3, winamp.GetCount());
    const EqPreset loud = EqPresetFromWinamp(*winamp.GetAt(0));
    // Winamp counts down from the loudest, so levels turn over on a scale of 64 steps: 16 leaves
    // 48 of 64, which is 75, and 63 leaves 1 of 64, about 1.6, which becomes 2. The lowest level
    // is therefore 2, not 0.
    EXPECT_EQ((std::vector<int>{100, 50, 2, 75, 25, 50, 50, 50, 50, 50}), Bands(&loud));
    EXPECT_EQ(100, loud.preamp);

    EqPresetList list;
    ASSERT_TRUE(ReadEqPresetFile(file.c_str(), list));
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(L"Loud", list.GetAt(0)->name);
    // The first Loud has level 0 here and gives 100; the dropped second one would have given 2.
    EXPECT_EQ(100, list.GetAt(0)->bands[0]);
    EXPECT_EQ(50, list.GetAt(1)->preamp);

    // Importing presets that are all there already adds nothing.
    EqPresetList again;
    ReadEqPresetFile(file.c_str(), again);
    EXPECT_EQ(0, list.AddAll(again));

    // Values past 63 from a damaged file end at the lowest level, never
    // outside 0..100.
    Write(file, WinampFile({{"Bad", {64, 100, 200, 255, 63, 0, 0, 0, 0, 0, 255}}}));
    // Loading again into the same object replaces its records, so index 0 is now Bad and not the
    // earlier Loud.
    ASSERT_TRUE(winamp.Load(file.c_str()));
    const EqPreset bad = EqPresetFromWinamp(*winamp.GetAt(0));
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 100, 100, 100, 100, 100}), Bands(&bad));
    EXPECT_EQ(2, bad.preamp);
}

TEST_F(EqPresetTest, BrokenFilesReportFailure)
{
    EqPresetList list;
    const fs::path notWinamp = dir / L"bad.eqf";
    Write(notWinamp, WinampFile({{"X", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}, '+'));
    WinampEqLibraryFile winamp;
    EXPECT_FALSE(winamp.Load(notWinamp.c_str()));
    EXPECT_FALSE(ReadEqPresetFile(notWinamp.c_str(), list));  // tried as XML next, and that fails too
    EXPECT_FALSE(list.LoadFromFile((dir / L"none.xef").c_str()));

    const fs::path corrupt = dir / L"corrupt.xef";
    // The text breaks off inside an attribute, so no preset is complete and the list stays empty.
    Write(corrupt, "<xelo><preset name=\"A\"><elements v0=");
    EXPECT_FALSE(list.LoadFromFile(corrupt.c_str()));
    EXPECT_EQ(0, list.GetCount());

    // A band above 255 stops the load at that preset; the ones before stay.
    const fs::path big = dir / L"big.xef";
    Write(big, "<xelo><preset name=\"A\"><elements v0=\"1\" v1=\"2\" v2=\"3\" v3=\"4\" v4=\"5\" v5=\"6\" v6=\"7\" "
               "v7=\"8\" v8=\"9\" v9=\"10\"/></preset><preset name=\"B\"/><preset name=\"C\"><elements v0=\"1\" "
               "v1=\"2\" v2=\"3\" v3=\"300\" v4=\"5\" v5=\"6\" v6=\"7\" v7=\"8\" v8=\"9\" v9=\"10\"/></preset></xelo>");
    EXPECT_FALSE(list.LoadFromFile(big.c_str()));
    // C fails on v3 = 300, which does not fit a BYTE, and is not added half read.
    ASSERT_EQ(1, list.GetCount());  // B has no elements and is skipped
    EXPECT_EQ(L"A", list.GetAt(0)->name);
}

}  // namespace
