// SAMI files of each encoding and line-end kind moved by a delay and compared
// byte for byte with what they must become, and saves that fail part-way
// leaving the original untouched.
#include "player/subtitles/sami_timing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/testutil/temp_folder_test.h"

using OvMMPlayer::ShiftSamiTiming;

namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// ASCII text as UTF-16 with the byte-order mark; "\x01" stands for a Hangul
// syllable (U+D55C), which has to come through untouched.
std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        const unsigned u = c == '\x01' ? 0xD55C : static_cast<unsigned char>(c);
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// Hangul in the Korean code page; the second byte of a syllable may be an
// ASCII letter.
const std::string kHangul = "\xC7\xD1\xB1\xDB";

struct SamiCase {
    const char* name;
    std::string before;
    int delay;
    std::string after;
};

class SamiTimingTest : public TempFolderTest {
protected:
    SamiTimingTest() : TempFolderTest(L"vaz_sami_") {}
    std::filesystem::path File() const { return dir_ / L"movie.smi"; }
    size_t FilesInFolder() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }
};

TEST_F(SamiTimingTest, SyncElementsMoveAndEverythingElseStaysByteForByte)
{
    const std::string head =
        "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\nP { margin-left:8pt; }\r\n-->\r\n"
        "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    const SamiCase cases[] = {
        {"ansi crlf, text after the element kept, last line without an end",
         head + "<SYNC Start=1000><P Class=KRCC>" + kHangul + "\r\n<SYNC Start=2500><P Class=KRCC>&nbsp;\r\n</BODY>",
         500,
         head + "<SYNC START=1500><P Class=KRCC>" + kHangul + "\r\n<SYNC START=3000><P Class=KRCC>&nbsp;\r\n</BODY>"},
        {"utf-8 with mark, lf, any letter case, end attribute, text before the element kept",
         "\xEF\xBB\xBF<sami><body>\n  <p>x</p><sync start=2000 end=3000><p>" + kHangul +
             "</p>\n<Sync START='4000'>\n</body></sami>\n",
         -250,
         "\xEF\xBB\xBF<sami><body>\n  <p>x</p><SYNC START=1750 END=2750><p>" + kHangul +
             "</p>\n<SYNC START=3750>\n</body></sami>\n"},
        {"only the first element of a line; one without a start stays",
         "<SYNC Start=10><P>a<SYNC Start=20><P>b\r<SYNC End=5><P>c\r\n\r\n", 100,
         "<SYNC START=110><P>a<SYNC Start=20><P>b\r<SYNC End=5><P>c\r\n\r\n"},
        {"utf-16 little endian", Utf16("<SAMI>\r\n<SYNC Start=1000><P>\x01\r\n</SAMI>\r\n", false), 700,
         Utf16("<SAMI>\r\n<SYNC START=1700><P>\x01\r\n</SAMI>\r\n", false)},
        {"utf-8 recognised without a mark is written back with one", "<SYNC Start=100><P>\xED\x95\x9C\r\n", 50,
         "\xEF\xBB\xBF<SYNC START=150><P>\xED\x95\x9C\r\n"},
        {"utf-16 big endian", Utf16("<SYNC Start=0 End=90><P>\x01\n", true), 10,
         Utf16("<SYNC START=10 END=100><P>\x01\n", true)},
    };
    for (const SamiCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), c.before);
        ASSERT_TRUE(ShiftSamiTiming(File().wstring(), c.delay));
        EXPECT_EQ(ReadBytes(File()), c.after);
        EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left behind
    }
}

// What the save wrote (upper-case names) is read again by the next save.
TEST_F(SamiTimingTest, ASavedFileSavesAgainWithAFurtherDelay)
{
    WriteBytes(File(), "<sync start=1000 end=2000><p>a\r\n");
    ASSERT_TRUE(ShiftSamiTiming(File().wstring(), 500));
    ASSERT_TRUE(ShiftSamiTiming(File().wstring(), 300));
    EXPECT_EQ(ReadBytes(File()), "<SYNC START=1800 END=2800><p>a\r\n");
}

TEST_F(SamiTimingTest, AFailedSaveLeavesTheOriginalUntouched)
{
    const std::string original = "<SAMI>\r\n<SYNC Start=1000><P>" + kHangul + "\r\n</SAMI>\r\n";

    // The new file is written but cannot take a read-only original's place.
    WriteBytes(File(), original);
    ASSERT_TRUE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(ShiftSamiTiming(File().wstring(), 500));
    EXPECT_EQ(ReadBytes(File()), original);
    EXPECT_EQ(FilesInFolder(), 1u);
    SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);

    // The new file cannot be written: its name is taken by a folder.
    std::filesystem::create_directory(dir_ / L"movie.smi.tmp");
    EXPECT_FALSE(ShiftSamiTiming(File().wstring(), 500));
    EXPECT_EQ(ReadBytes(File()), original);
    EXPECT_EQ(FilesInFolder(), 2u);
    std::filesystem::remove(dir_ / L"movie.smi.tmp");

    // Nothing to read: a missing or empty file is not written.
    EXPECT_FALSE(ShiftSamiTiming((dir_ / L"none.smi").wstring(), 500));
    WriteBytes(File(), "");
    EXPECT_FALSE(ShiftSamiTiming(File().wstring(), 500));
    EXPECT_EQ(ReadBytes(File()), "");
}

}  // namespace
