// SAMI files: detection, classes declared in the style block, one group per
// class, and the markup as override text.
#include <gtest/gtest.h>

#include "player/subtitles/sami_markup.h"
#include "player/subtitles/testing/text_fixture.h"

using namespace subtitles_testing;

namespace {

class SamiReaderTest : public SubtitleFileTest {};

// Both class rules are named and differ in spacing after the brace, while the P rule has no name
// and must not become a group. The block sits inside an HTML comment, so the reader has to look
// for classes there.
const char kHead[] =
    "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\nP { margin-left:8pt; }\r\n"
    ".KRCC { Name: Korean; lang: ko-KR; }\r\n.ENCC {Name: English; lang: en-US;}\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n"
    "<BODY>\r\n";

TEST_F(SamiReaderTest, ReadsOneGroupPerClassAndReturnsToTheStart)
{
    const std::string file = std::string(kHead) +
                             "<SYNC Start=1000><P Class=KRCC>A<br>b\r\n"
                             "<SYNC Start=2000><P Class=KRCC>&nbsp;\r\n"
                             "<SYNC Start=1500><P Class=ENCC>E1<SYNC Start=3000 End=4000><P Class=ENCC>E2\r\n"
                             "</BODY>\r\n</SAMI>\r\n";
    WriteBytes(File(), file);
    EncodedTextFile text;
    ASSERT_TRUE(text.OpenRead(File().c_str()));
    SubtitleStore store;
    // Put in before the read to show that ReadSami empties the store it is given; with it the
    // total further down would be 4, not 3.
    store.Add(L"stale", true, 0, 1);
    ASSERT_TRUE(ReadSami(text, store, DEFAULT_CHARSET));
    EXPECT_EQ(text.GetPosition(), 0u);

    ASSERT_EQ(store.groupCount, 2);
    EXPECT_STREQ(store.groups[0].className.GetString(), L"KRCC");
    EXPECT_STREQ(store.groups[0].displayName.GetString(), L"Korean");
    EXPECT_STREQ(store.groups[0].languageCode.GetString(), L"ko-KR");
    EXPECT_STREQ(store.groups[1].displayName.GetString(), L"English");
    EXPECT_STREQ(store.groups[1].languageCode.GetString(), L"en-US");
    // The lone non-breaking space became a space and was dropped; A ends where it starts.
    ASSERT_EQ(store.groups[0].entries.size(), 1u);
    EXPECT_STREQ(store.groups[0].entries[0].text.GetString(), L"A\\Nb");
    EXPECT_EQ(store.groups[0].entries[0].start, 1000);
    // A has no End, so it runs to the next SYNC of its own class at 2000. The ENCC element at 1500
    // lies between the two in time but belongs to another group and must not cut it.
    EXPECT_EQ(store.groups[0].entries[0].end, 2000);
    ASSERT_EQ(store.groups[1].entries.size(), 2u);
    EXPECT_EQ(store.groups[1].entries[0].end, 3000);
    EXPECT_EQ(store.groups[1].entries[1].end, 4000);
    EXPECT_EQ(store.entries.size(), 3u);  // the stale entry went
    EXPECT_TRUE(store.hasLanguages);
    EXPECT_FALSE(store.languagesParallel);
}

TEST_F(SamiReaderTest, DetectionAndItsFailure)
{
    SubtitleStore store;
    // No SAMI element, no style block, no class and lower-case tags throughout: the sync elements
    // alone have to be enough for detection.
    EXPECT_TRUE(Read(ReadSami, "<html>\n<sync start=10><p>lower\n<sync start=20><p>x\n", store));
    ASSERT_EQ(store.GetCount(), 1);  // one group
    EXPECT_STREQ(store.GetAt(0).text.GetString(), L"lower");

    // A SubRip file must be refused. The same open file and the same store then go to ReadSubRip
    // without a rewind here, so a refusal has to restore the position just as a success does.
    WriteBytes(File(), "1\n00:00:01,000 --> 00:00:02,000\nA\n");
    EncodedTextFile text;
    ASSERT_TRUE(text.OpenRead(File().c_str()));
    SubtitleStore other;
    EXPECT_FALSE(ReadSami(text, other, DEFAULT_CHARSET));
    // The next reader of the table finds the file where it started.
    EXPECT_TRUE(ReadSubRip(text, other, DEFAULT_CHARSET));
}

TEST_F(SamiReaderTest, OverlappingRecordsEndBeforeTheNextStarts)
{
    SubtitleStore store;
    // The first record claims to last until 5000 but the next starts at 2000, so its end is cut to
    // 2000 - 1 = 1999. A missing End, by contrast, becomes exactly the next start, as the first
    // test shows.
    ASSERT_TRUE(
        Read(ReadSami, "<SAMI><BODY>\n<SYNC Start=1000 End=5000><P>a\n<SYNC Start=2000 End=3000><P>b\n", store));
    ASSERT_EQ(store.entries.size(), 2u);
    EXPECT_EQ(store.entries[0].end, 1999);
    EXPECT_EQ(store.entries[1].end, 3000);
}

TEST_F(SamiReaderTest, ClassNamesInAByteTextFileConvertInTheCharset)
{
    // "한" in the Korean code page as the display name.
    SubtitleStore store;
    // The name is two raw bytes that only make one syllable when converted in the charset passed
    // as the last argument. The hex escape stops at the semicolon, which is no hex digit.
    ASSERT_TRUE(Read(ReadSami,
                     "<SAMI><HEAD><STYLE>\n.KRCC { Name: \xC7\xD1; lang: ko-KR; }\n</STYLE></HEAD><BODY>\n"
                     "<SYNC Start=1><P Class=KRCC>x\n<SYNC Start=9><P Class=KRCC>y\n",
                     store, HANGEUL_CHARSET));
    ASSERT_EQ(store.groupCount, 1);
    EXPECT_STREQ(store.groups[0].displayName.GetString(), L"\uD55C");
}

TEST_F(SamiReaderTest, MoreClassesThanGroupsKeepEveryEntry)
{
    std::string file = "<SAMI><BODY>\n";
    // Every record carries its own End, for example 30 to 35 for the fourth, so no entry depends
    // on a later one of its class to be complete.
    for (int i = 0; i < 40; ++i)
        file += "<SYNC Start=" + std::to_string(i * 10) + " End=" + std::to_string(i * 10 + 5) + "><P Class=C" +
                std::to_string(i) + ">t\n";
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadSami, file, store));
    // The number of groups stops at the limit, yet entries whose class got no group of its own
    // still have to be in the store.
    EXPECT_EQ(store.groupCount, SubtitleStore::kMaxGroups);
    EXPECT_EQ(store.entries.size(), 40u);
}

TEST(SamiMarkup, BecomesOverrideText)
{
    // Colours turn from red-green-blue to blue-green-red, so #102030 gives 302010. A closing font
    // tag restores the enclosing colour, or writes a bare reset when none is left, even if its
    // opening tag had no colour. The number #000000 becomes white while the name black stays
    // black. Unknown tags vanish, but a "<" followed by a space is text.
    const struct {
        const wchar_t* sami;
        const wchar_t* override;
    } cases[] = {
        {L"<font color=red>Hi</font>", L"{\\c&H0000ff&}Hi{\\c}"},
        {L"<FONT color=\"#000000\">w</FONT>", L"{\\c&Hffffff&}w{\\c}"},
        {L"<font color=black>k</font>", L"{\\c&H000000&}k{\\c}"},
        {L"<font color=#102030>a<font color=blue>b</font>c</font>d",
         L"{\\c&H302010&}a{\\c&Hff0000&}b{\\c&H302010&}c{\\c}d"},
        {L"<font face=x>plain</font>", L"plain{\\c}"},
        {L"<I>i</I> <b>b</B>&NBSP;&quot;q&quot;<br>n", L"{\\i1}i{\\i} {\\b1}b{\\b} \"q\"\\Nn"},
        {L"<ruby>k<rt>r</rt></ruby>", L"$ruby$k$rt$r$/rt$$/ruby$"},
        {L"<p class=x>t<span>u", L"tu"},
        {L"a < b", L"a < b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.sami)));
        EXPECT_STREQ(SamiTextToOverride(c.sami).GetString(), c.override);
    }
}

}  // namespace
