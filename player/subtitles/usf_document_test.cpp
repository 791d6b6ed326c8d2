// USF through the system's MSXML: styles with their defaults, texts with
// inline markup, the hook row of the table, and the value helpers.
#include "player/subtitles/usf_document.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/graph_runner.h"
#include "player/subtitles/testing/text_fixture.h"

using namespace subtitles_testing;

namespace {

class UsfDocumentTest : public SubtitleFileTest {
protected:
    vaz::dshow::testkit::ComScope com_;
};

const char kUsf[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<USFSubtitles version="1.0">
  <metadata><title>T</title><language code="eng">English</language></metadata>
  <styles>
    <style name="DEFAULT">
      <fontstyle face="Tahoma" size="24" color="#FF0000" alpha="50" weight="bold" italic="yes" wrap="no"/>
      <position alignment="BottomCenter" vertical-margin="10%" horizontal-margin="16"/>
    </style>
    <style name="Sign">
      <fontstyle weight="lighter" wrap="yes" outline-level="3"/>
      <position alignment="TopRight" relative-to="Video" rotate-z="5"/>
    </style>
  </styles>
  <effects><effect name="fx"><keyframes><keyframe position="0"><fontstyle size="9"/></keyframe></keyframes></effect></effects>
  <subtitles>
    <subtitle start="0:00:01.5" stop="00:00:03.000"><text>a<b>x</b><br/>&amp;<k t="150">drop</k></text></subtitle>
    <subtitle start="00:00:04.000" duration="500"><text style="Sign" alignment="TopCenter" rotate-z="30">s</text></subtitle>
    <subtitle start="00:00:06.000"><text>no end</text></subtitle>
    <subtitle start="00:00:07.000" stop="00:00:08.000">
      <karaoke><font color="#00FF00" face="Arial" size="20">k</font></karaoke>
    </subtitle>
  </subtitles>
</USFSubtitles>
)";

TEST_F(UsfDocumentTest, ReadsStylesAndTextsIntoTheStore)
{
    WriteBytes(File(L"sub.usf"), kUsf);
    UsfDocument document;
    ASSERT_TRUE(document.Load(File(L"sub.usf").c_str()));
    EXPECT_EQ(document.effects.size(), 1u);
    SubtitleStore store;
    ASSERT_TRUE(document.ConvertToStore(store));
    EXPECT_STREQ(store.name.GetString(), L"English");
    EXPECT_EQ(store.playResX, 640);
    EXPECT_EQ(store.wrapStyle, 2);

    const SubtitleStyle* base = store.FindStyle(L"DEFAULT");
    ASSERT_TRUE(base);
    EXPECT_STREQ(base->fontName.GetString(), L"Tahoma");
    EXPECT_EQ(base->colors[0], 0x0000FFu);
    EXPECT_EQ(base->alpha[0], 127);
    EXPECT_EQ(base->colors[1], 0u);  // no colour: black
    EXPECT_EQ(base->fontWeight, 700);
    EXPECT_TRUE(base->italic);
    EXPECT_EQ(base->marginRect.top, 48);
    EXPECT_EQ(base->marginRect.left, 16);
    EXPECT_EQ(base->relativeTo, 2);
    EXPECT_EQ(base->charSet, 1);
    // Empty values came from DEFAULT.
    const SubtitleStyle* sign = store.FindStyle(L"Sign");
    ASSERT_TRUE(sign);
    EXPECT_STREQ(sign->fontName.GetString(), L"Tahoma");
    EXPECT_EQ(sign->fontWeight, 300);
    EXPECT_EQ(sign->alignment, 9);
    EXPECT_EQ(sign->relativeTo, 1);
    EXPECT_EQ(sign->outlineWidth, 3);
    EXPECT_EQ(sign->angleZ, 5);

    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.GetAt(0).start, 1005);
    EXPECT_EQ(store.GetAt(0).end, 3000);
    EXPECT_STREQ(store.GetAt(0).text.GetString(), L"a{\\b1}x{\\b}\\N&amp;{\\kf15}");
    EXPECT_STREQ(store.GetAt(0).style.GetString(), L"Default");
    EXPECT_EQ(store.GetAt(1).start, 4000);
    EXPECT_EQ(store.GetAt(1).end, 4500);
    EXPECT_STREQ(store.GetAt(1).text.GetString(), L"{\\q1}{\\rz30}{\\an8}s");
    EXPECT_STREQ(store.GetAt(2).text.GetString(), L"{\\fnArial}{\\fs20}{\\1c&H00ff00&}k{\\fn}{\\fs}{\\1c}");
    EXPECT_TRUE(store.GetAt(2).isUnicode);
}

TEST_F(UsfDocumentTest, TheHookRowLoadsTheFileItIsReading)
{
    SubtitleStore store;
    EXPECT_TRUE(Read(ReadUsfHook, kUsf, store, DEFAULT_CHARSET, L"a.usf"));
    EXPECT_EQ(store.GetCount(), 3);
    SubtitleStore none;
    EXPECT_FALSE(Read(ReadUsfHook, "<xml/>\n", none, DEFAULT_CHARSET, L"b.usf"));
    EXPECT_FALSE(Read(ReadUsfHook, "<USFSubtitles><not closed\n", none, DEFAULT_CHARSET, L"c.usf"));
    EXPECT_FALSE(Read(ReadUsfHook, "<USFSubtitles/>\n", none, DEFAULT_CHARSET, L"d.usf") && none.GetCount());
}

// Nothing outside the file is read and no DTD is taken in.
TEST_F(UsfDocumentTest, ExternalEntitiesAndDtdsAreRefused)
{
    WriteBytes(File(L"secret.txt"), "SECRET");
    const std::string secret = File(L"secret.txt").string();
    const std::string documents[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE USFSubtitles [<!ENTITY x SYSTEM \"file:///" + secret +
            "\">]>\n<USFSubtitles><subtitles><subtitle start=\"1\" stop=\"2\"><text>&x;</text></subtitle>"
            "</subtitles></USFSubtitles>\n",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE USFSubtitles [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>\n"
        "<USFSubtitles><subtitles><subtitle start=\"1\" stop=\"2\"><text>&b;</text></subtitle></subtitles>"
        "</USFSubtitles>\n",
    };
    for (const std::string& xml : documents) {
        WriteBytes(File(L"dtd.usf"), xml);
        UsfDocument document;
        EXPECT_FALSE(document.Load(File(L"dtd.usf").c_str()));
        EXPECT_TRUE(document.texts.empty());
    }
}

TEST_F(UsfDocumentTest, DeepNestingIsCutShort)
{
    std::string xml = "<USFSubtitles><subtitles><subtitle start=\"1\" stop=\"2\"><text>";
    for (int i = 0; i < 5000; ++i)
        xml += "<b>";
    xml += "x";
    for (int i = 0; i < 5000; ++i)
        xml += "</b>";
    xml += "</text></subtitle></subtitles></USFSubtitles>";
    WriteBytes(File(L"deep.usf"), xml);
    UsfDocument document;
    document.Load(File(L"deep.usf").c_str());  // loads or not; it must not overflow the stack
}

TEST(UsfValues, TimesColoursAlignmentsAndMargins)
{
    EXPECT_EQ(UsfTimeToMs(L"0:00:01.5"), 1005);
    EXPECT_EQ(UsfTimeToMs(L"1:2:3:4:5"), -1);
    EXPECT_EQ(UsfTimeToMs(L"1::2"), 1002);
    EXPECT_EQ(UsfTimeToMs(L"1:x"), -1);
    EXPECT_EQ(UsfTimeToMs(L""), 0);
    EXPECT_EQ(UsfTimeToMs(L"1:00:00:00"), 3600000);
    EXPECT_EQ(UsfColorToBgr(L"#FF0000"), 0x0000FFu);
    EXPECT_EQ(UsfColorToBgr(L"#40112233"), 0x40332211u);
    EXPECT_EQ(UsfColorToBgr(L"#80112233"), 0x7FFFFFFFu);  // read as at most 0x7FFFFFFF
    EXPECT_EQ(UsfColorToBgr(L"red"), 0x0000FFu);
    EXPECT_EQ(UsfColorToBgr(L"Red"), 0u);
    EXPECT_EQ(UsfAlignment(L"topcenter"), 8);
    EXPECT_EQ(UsfAlignment(L""), 2);
    EXPECT_EQ(UsfMargin(L"10%", 480), 48);
    EXPECT_EQ(UsfMargin(L"12", 480), 12);
    EXPECT_EQ(UsfMargin(L"", 480), 0);
}

}  // namespace
