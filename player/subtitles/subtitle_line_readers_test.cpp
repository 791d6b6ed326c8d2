// The line-based readers: a short file each, the lines that end them with
// false, and what they leave in the store; garbage never crashes them.
#include <gtest/gtest.h>

#include "player/subtitles/testing/text_fixture.h"

using namespace subtitles_testing;

namespace {

// Runs the subtitle readers over short files given as strings and compares both the answer and the
// stored entries with what each case expects. Entries copies a store into plain Entry values,
// which compare field by field and print readably when a check fails. The tests after the main
// table cover MicroDVD style definitions, byte text, garbage input and the order of the reader
// table. Both answer and entries matter, because a reader that answers false keeps what it had
// already added.
struct Entry {
    int start, end;
    std::wstring text;
    bool operator==(const Entry&) const = default;
};

// Texts are compared in their stored form: a line feed from a reader shows up as \N, and those at
// the end of an entry are gone.
std::vector<Entry> Entries(const SubtitleStore& store)
{
    std::vector<Entry> out;
    for (const SubtitleEntry& e : store.entries)
        out.push_back({e.start, e.end, e.text.GetString()});
    return out;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Entry.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.start << "-" << e.end << " " << testing::PrintToString(e.text);
}

// The times in entries are whatever the reader stores: milliseconds, or frame numbers for
// MicroDVD.
struct ReaderCase {
    const char* name;
    SubtitleReader reader;
    std::string file;
    bool result;
    std::vector<Entry> entries;
};

class LineReadersTest : public SubtitleFileTest {};

TEST_F(LineReadersTest, ReadTheirFormatsIntoTheStore)
{
    // In the first MicroDVD case, an entry without an end lasts until the next one starts, so
    // {10}{} ends at 50; the last one, with nothing after it, gets 60 frames, 200 to 260. The
    // lower-case {y:i} applies to its own line only, so B is not italic. In the codes case the
    // upper-case {C:...} is not closed at the line break, while {s:20} is.
    const ReaderCase cases[] = {
        {"subrip",
         ReadSubRip,
         "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hi</i>\r\nthere\r\n\r\n2\r\n00:00:03.000 --> 00:00:04.000\r\nB\r\n",
         true,
         {{1000, 2500, L"{\\i1}Hi{\\i}\\Nthere"}, {3000, 4000, L"B"}}},
        {"subrip: a lone number is text until an empty line came",
         ReadSubRip,
         "00:00:01,000 --> 00:00:02,000\n42\n\n7\n00:00:05,000 --> 00:00:06,000\n<b>x</b> <u>y</u>\n",
         true,
         {{1000, 2000, L"42"}, {5000, 6000, L"{\\b1}x{\\b} {\\u1}y{\\u}"}}},
        {"subrip: stray lines are skipped",
         ReadSubRip,
         "junk\n\n00:00:01,000 --> 00:00:02,000\nA\n",
         true,
         {{1000, 2000, L"A"}}},
        {"subrip: nothing", ReadSubRip, "junk\n", false, {}},
        {"braced",
         ReadSubRipBraced,
         "{0:00:01}{0:00:03}One|Two\n\n{0:01:00}{0:01:02}X\n",
         true,
         {{1000, 3000, L"One\\NTwo"}, {60000, 62000, L"X"}}},
        {"braced: an odd line ends the reader",
         ReadSubRipBraced,
         "{0:00:01}{0:00:03}A\nodd\n{0:00:05}{0:00:06}B\n",
         false,
         {{1000, 3000, L"A"}}},
        {"subviewer",
         ReadSubViewer,
         "[INFORMATION]\n00:00:01.50,00:00:03.00\nA[br]B\n\n",
         true,
         {{1500, 3000, L"A\\NB"}}},
        {"subviewer: style tags",
         ReadSubViewer,
         "[STYLE]it\n00:00:01.00,00:00:02.00\nA\n[STYLE]no[FONT]Tahoma[SIZE]18[COLF]&HFFFFFF\n"
         "00:00:03.00,00:00:04.00\nB\n[font]arial[colf]&H0000FF,\n00:00:05.00,00:00:06.00\nC\n",
         true,
         {{1000, 2000, L"{\\i1}A"}, {3000, 4000, L"{\\fnTahoma}B"}, {5000, 6000, L"{\\c&H0000FF}C"}}},
        {"subviewer: an odd line", ReadSubViewer, "00:00:01.00,00:00:02.00\nA\nodd\n", false, {{1000, 2000, L"A"}}},
        {"microdvd",
         ReadMicroDvd,
         "{10}{}Hello\n{50}{100}{y:i}A|B\n{200}{}Last\n",
         true,
         {{10, 50, L"Hello"}, {50, 100, L"{\\i1}A{\\i}\\NB"}, {200, 260, L"Last"}}},
        {"microdvd: codes",
         ReadMicroDvd,
         "{1}{2}{C:$0000FF}{s:20}a|b{o:10,20}{x:1}\n",
         true,
         {{1, 2, L"{\\c&Hff&}{\\fs20.000000}a{\\fs}\\Nb{\\move(10,20,0,0,0,0)}{x:1"}}},
        {"microdvd: an odd line", ReadMicroDvd, "{1}{2}A\nodd\n", false, {{1, 2, L"A"}}},
        {"vplayer", ReadVPlayer, "0:00:05:Hi\n0:01:00:a|b\n", true, {{5000, 6100, L"Hi"}, {60000, 61150, L"a\\Nb"}}},
        {"vplayer: an odd line", ReadVPlayer, "odd\n", false, {}},
        {"mpl2",
         ReadMpl2,
         "[10][25]/Yes|No\n[30][40] plain \n",
         true,
         {{1000, 2500, L"{\\i1}Yes{\\i0}\\NNo"}, {3000, 4000, L"plain"}}},
        {"mpl2: an odd line", ReadMpl2, "[10][25]A\nodd\n", false, {{1000, 2500, L"A"}}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleStore store;
        EXPECT_EQ(Read(c.reader, c.file, store), c.result);
        EXPECT_EQ(Entries(store), c.entries);
    }
}

TEST_F(LineReadersTest, MicroDvdStyleDefinitionsNameTheFollowingEntries)
{
    SubtitleStore store;
    // DEFAULT is stored and found as "Default". In the checks below, {y:bi} becomes weight 700
    // plus italic, and {p:0} becomes alignment 8.
    ASSERT_TRUE(Read(ReadMicroDvd, "{DEFAULT}{f:Tahoma}{s:24}{c:$00FF00}{y:bi}{p:0}{h:129}\n{1}{2}x\n", store));
    const SubtitleStyle* style = store.FindStyle(L"Default");
    ASSERT_TRUE(style);
    EXPECT_STREQ(style->fontName.GetString(), L"Tahoma");
    EXPECT_EQ(style->fontSize, 24);
    EXPECT_EQ(style->colors[0], 0x00FF00u);
    EXPECT_EQ(style->fontWeight, 700);
    EXPECT_TRUE(style->italic);
    EXPECT_EQ(style->alignment, 8);
    EXPECT_EQ(style->charSet, 129);
    EXPECT_STREQ(store.GetAt(0).style.GetString(), L"Default");
}

// A damaged copy with 128,000 "{" in a style definition took minutes: each "{" looked
// for its "}" again and copied the rest. The codes after the run still count.
TEST_F(LineReadersTest, MicroDvdStyleDefinitionWithALongRunOfBracesIsReadAtOnce)
{
    SubtitleStore store;
    // The run sits inside the colour code. The font before it and the italic code after it must
    // both arrive, which shows that the reader picks up again behind the run; the colour itself is
    // not checked.
    const std::string file = "{DEFAULT}{f:Tahoma}{s:24}{c:$00" + std::string(128000, '{') + "FF00}{y:i}\n{1}{2}x\n";
    ASSERT_TRUE(Read(ReadMicroDvd, file, store));
    const SubtitleStyle* style = store.FindStyle(L"Default");
    ASSERT_TRUE(style);
    EXPECT_STREQ(style->fontName.GetString(), L"Tahoma");
    EXPECT_TRUE(style->italic);
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(LineReadersTest, ByteTextKeepsTrailBytesThatLookLikeBars)
{
    // Shift-JIS 0x81 0x7C ends in "|"; only the real bar breaks the line.
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadVPlayer, "0:00:01:a\x81|b|c\n", store, SHIFTJIS_CHARSET));
    const CString& text = store.GetAt(0).text;
    // One character per byte: a, 0x81, the kept bar, b, the two characters of \N, and c make 7.
    // The break therefore starts at index 4.
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_EQ(text.Find(L"\\N"), 4);
    EXPECT_FALSE(store.GetAt(0).isUnicode);
}

TEST_F(LineReadersTest, GarbageNeverCrashesAReader)
{
    std::string binary;
    // The same bytes on each run, so a failure can be repeated. The largest product, 199,999 *
    // 7919, is about 1.58 billion and still fits an int.
    for (int i = 0; i < 200000; ++i)
        binary += static_cast<char>((i * 7919) >> 3);
    // The second file has a UTF-16 byte order mark and an odd number of bytes after it, so its
    // last character is cut in half. The 3 MiB of braces and 2 MiB of bars strain repeated
    // searches, the next three carry numbers at or beyond the range of int, and the last breaks
    // off inside a time.
    const std::string files[] = {
        binary,
        "\xFF\xFE" + binary.substr(0, 9999),
        std::string(3 << 20, '{'),
        std::string(2 << 20, '|') + "\n0:00:01:x",
        "00:00:01,000 --> 99999999:99999999:99999999,9999999999\nx\n",
        "{2147483647}{}x\n{1}{2}y\n",
        "[9999999999][-5]x\n",
        "0:00:0",
    };
    for (const std::string& bytes : files)
        for (int row = 0; row < kSubtitleReaderCount; ++row) {
            SCOPED_TRACE(row);
            SubtitleStore store;
            // The answer is ignored on purpose: the test passes when each reader gets through each
            // file.
            Read(kSubtitleReaders[row].read, bytes, store);
        }
}

TEST_F(LineReadersTest, TheTableOrdersTheReaders)
{
    // Must hold as many readers as the table has rows, since the loop indexes both with the same
    // row.
    const SubtitleReader order[] = {ReadSami,    ReadSubViewer, ReadSubRip,    ReadSubRipBraced, ReadMicroDvd,
                                    ReadVPlayer, ReadSsa,       ReadXombieSub, ReadUsfHook,      ReadMpl2};
    for (int row = 0; row < kSubtitleReaderCount; ++row) {
        EXPECT_EQ(kSubtitleReaders[row].read, order[row]);
        // Row 4 is ReadMicroDvd, the only reader here whose times are frame numbers.
        EXPECT_EQ(kSubtitleReaders[row].frames, row == 4);
    }
}

}  // namespace
