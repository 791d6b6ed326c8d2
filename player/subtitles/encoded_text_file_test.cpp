// Encoding recognition by mark and UTF-8 test, line reading and writing in
// every encoding, and positions that leave the mark out.
#include "player/subtitles/encoded_text_file.h"

#include <gtest/gtest.h>

#include "player/subtitles/testing/text_fixture.h"

using namespace subtitles_testing;

namespace {

// Detect rewrites the fixture's file on each call, so one test can go through many byte strings in
// turn.
class EncodedTextFileTest : public SubtitleFileTest {
protected:
    // The encoding OpenRead settles on and the lines it then reads.
    int Detect(const std::string& bytes, std::vector<std::wstring>* lines = nullptr, int defaultEncoding = 0)
    {
        WriteBytes(File(), bytes);
        EncodedTextFile file(defaultEncoding);
        EXPECT_TRUE(file.OpenRead(File().c_str()));
        CString line;
        // Without a lines argument ReadString isn't called, so the encoding checked is the one
        // OpenRead chose. Lines are appended, so callers that reuse a vector clear it first.
        while (lines && file.ReadString(line))
            lines->push_back(line.GetString());
        return file.GetEncoding();
    }
};

TEST_F(EncodedTextFileTest, RecognisesMarksAndTheUtf8Test)
{
    const std::string hangul = "\xED\x95\x9C";  // one syllable, three bytes
    // A bare literal stops at its first NUL on becoming a std::string, so the UTF-16BE mark case
    // holds the two mark bytes alone; the case without a mark passes its length, 4, to keep its
    // NULs. The literal after hangul is split because the "a" would otherwise join the hex escape.
    // There 0x61 passes as a continuation byte and 0x20 fails the text.
    const struct {
        const char* name;
        std::string bytes;
        int encoding;
    } cases[] = {
        {"empty", "", 0},
        {"one byte", "a", 0},
        {"EF BB alone", "\xEF\xBB", 0},
        {"EF BB without BF", "\xEF\xBBxyz", 0},
        {"utf-8 mark", "\xEF\xBB\xBFx", 1},
        {"utf-16le mark", "\xFF\xFEx\0", 2},
        {"utf-16be mark", "\xFE\xFF\0x", 3},
        {"two-byte sequences only", "caf\xC3\xA9 \xD0\x96", 0},
        {"a three-byte sequence", "ab" + hangul + "cd", 1},
        {"continuation below 0x40 after a good sequence",
         hangul + "\xC3"
                  "a\xC3\x20",
         0},
        {"lead cut off by the end", "ab\xE0\xA0", 0},
        {"utf-16 without a mark", std::string("a\0b\0", 4), 0},
        {"non-ASCII past the 5120 bytes tested", std::string(5120, 'a') + hangul, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Detect(c.bytes), c.encoding);
    }
    // The UTF-8 test alone.
    const unsigned char bad[] = {0xED, 0x95, 0x9C, 0xE0, 0x3F, 0x80};
    // The first three bytes are one good three-byte sequence. With all six, 0x3F follows the lead
    // 0xE0, one below the 0x40 limit, and the earlier good sequence doesn't save the text.
    EXPECT_TRUE(IsUtf8Text(bad, 3));
    EXPECT_FALSE(IsUtf8Text(bad, 6));
}

TEST_F(EncodedTextFileTest, ReadsLinesInEveryEncoding)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"runtime ansi: bytes as their own values, CR LF as LF", "a\xE9\r\n\r\nlast", {L"a\u00e9", L"", L"last"}},
        {"utf-8: CR dropped anywhere",
         "\xEF\xBB\xBF"
         "a\rb\r\n\xED\x95\x9C",
         {L"ab", L"\uD55C"}},
        {"utf-8: a four-byte sequence is four ?",
         "\xEF\xBB\xBF\xF0\x9F\x98\x80!",
         {L"????"
          L"!"}},
        {"utf-8: a cut-off sequence is dropped", "\xEF\xBB\xBFok\xE0\xA0", {L"ok"}},
        {"utf-16le", Utf16LE(L"a\rb\r\n\uD55C\n"), {L"ab", L"\uD55C"}},
        {"utf-16le: an odd last byte", Utf16LE(L"x") + "y", {L"x"}},
        {"utf-16be", std::string("\xFE\xFF\0a\0\r\0b\0\n", 10), {L"ab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> lines;
        Detect(c.bytes, &lines);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(EncodedTextFileTest, WritesEveryEncodingWithItsMark)
{
    // In every encoding "\n" goes out as CR LF, and in UTF-8 U+FFFF goes out as "?". The surrogate
    // pair D83D DE00 becomes two three-byte sequences, ED A0 BD and ED B8 80, instead of one of
    // four bytes.
    const struct {
        int encoding;
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {0, L"a\u00e9\n", "a\xE9\r\n"},
        {1, L"x\n\u00e9\uD55C\uFFFF", "\xEF\xBB\xBFx\r\n\xC3\xA9\xED\x95\x9C?"},
        {1, L"\U0001F600", "\xEF\xBB\xBF\xED\xA0\xBD\xED\xB8\x80"},  // each surrogate on its own
        {2, L"x\n", std::string("\xFF\xFEx\0\r\0\n\0", 8)},
        {3, L"x\n", std::string("\xFE\xFF\0x\0\r\0\n", 8)},
        {4, L"ab\n", "ab\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        {
            // The inner block destroys the file, which closes it and flushes its buffer before
            // ReadBytes looks at the result.
            EncodedTextFile file;
            ASSERT_TRUE(file.OpenWrite(File().c_str(), c.encoding));
            file.WriteString(c.text.c_str());
        }
        EXPECT_EQ(ReadBytes(File()), c.bytes);
    }
    // Surrogates written one by one come back as the same two units.
    std::vector<std::wstring> lines;
    Detect("\xEF\xBB\xBF\xED\xA0\xBD\xED\xB8\x80", &lines);
    EXPECT_EQ(lines, std::vector<std::wstring>{L"\U0001F600"});

    // A character the runtime's text stream cannot write raises the file error.
    EncodedTextFile file;
    ASSERT_TRUE(file.OpenWrite(File().c_str(), 0));
    bool raised = false;
    try {
        file.WriteString(L"\uD55C");
        // The text stream may hold the character in its buffer, so the error can come from the
        // write or only from the flush; both are inside the try.
        file.Flush();
    } catch (CFileException* e) {
        raised = true;
        // MFC throws file exceptions by pointer, and the catcher has to release them with Delete.
        e->Delete();
    }
    EXPECT_TRUE(raised);
}

TEST_F(EncodedTextFileTest, PositionsAndLengthLeaveTheMarkOut)
{
    // The file is ten bytes, a two-byte mark and four units of two bytes, so the length seen is 8.
    WriteBytes(File(), Utf16LE(L"abcd"));
    EncodedTextFile file;
    ASSERT_TRUE(file.OpenRead(File().c_str()));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetLength(), 8u);
    // Targets outside the text are clamped: -10 to 0 here, and 100 to the length, 8, below.
    EXPECT_EQ(file.Seek(-10, CFile::begin), 0u);
    EXPECT_EQ(file.Seek(100, CFile::begin), 8u);
    // From the end, a positive offset counts backwards: 8 - 2 = 6, which leaves just the unit for
    // "d".
    EXPECT_EQ(file.Seek(2, CFile::end), 6u);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line.GetString(), L"d");
    // A read at the end fails and also empties the line, so no caller sees the previous text
    // again.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_TRUE(file.IsUnicode());
}

// A recognised encoding equal to a non-zero default keeps the binary stream
// just after the mark, rather than the runtime's text stream from byte 0.
TEST_F(EncodedTextFileTest, ANonZeroDefaultKeepsTheBinaryStreamAfterTheMark)
{
    std::vector<std::wstring> lines;
    EXPECT_EQ(Detect("\xEF\xBB\xBFone\r\ntwo", &lines, 1), 1);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"two"}));
    lines.clear();
    EXPECT_EQ(Detect(Utf16LE(L"x\n"), &lines, 2), 2);
    EXPECT_EQ(lines, std::vector<std::wstring>{L"x"});
    // Without a mark the stream stays at the start.
    lines.clear();
    // The default makes this UTF-8 although the mark is incomplete. EF BB 7A is then decoded as
    // one three-byte sequence, 0xF000 + 0xEC0 + 0x3A = 0xFEFA, with the low six bits of "z" taken
    // as a continuation.
    EXPECT_EQ(Detect("\xEF\xBBz", &lines, 1), 1);
    EXPECT_EQ(lines, std::vector<std::wstring>{L"\uFEFA"});
}

TEST_F(EncodedTextFileTest, CodePageEncodingUsesTheThreadsAnsiCodePage)
{
    WriteBytes(File(), "caf\xE9\r\n");
    EncodedTextFile file(4);
    ASSERT_TRUE(file.OpenRead(File().c_str()));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    wchar_t expected[8] = {};
    // The expected text is converted with the same thread code page, so the test holds whatever
    // that page is. The zeroed array keeps it terminated, since a length of 4 converts no
    // terminator.
    MultiByteToWideChar(CP_THREAD_ACP, 0, "caf\xE9", 4, expected, 8);
    EXPECT_STREQ(line.GetString(), expected);
    EXPECT_FALSE(file.IsUnicode());
}

TEST_F(EncodedTextFileTest, OverLongLinesAreCutAndTheRestSkipped)
{
    // Without a mark the text is plain ASCII and goes through the runtime ANSI reader; with the
    // mark it goes through the UTF-8 reader. Both have to cut at the same length.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        WriteBytes(File(), mark + std::string(EncodedTextFile::kMaxLineLength + 5000, 'x') + "\nnext");
        EncodedTextFile file;
        ASSERT_TRUE(file.OpenRead(File().c_str()));
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line.GetLength(), EncodedTextFile::kMaxLineLength);
        // Reading "next" shows that the 5000 surplus characters and their line feed were skipped,
        // not returned as a line of their own.
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_STREQ(line.GetString(), L"next");
    }
}

TEST_F(EncodedTextFileTest, AMissingFileDoesNotOpen)
{
    EncodedTextFile file;
    EXPECT_FALSE(file.OpenRead((dir_ / L"none.txt").c_str()));
}

}  // namespace
