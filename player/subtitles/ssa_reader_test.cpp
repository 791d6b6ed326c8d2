// SSA/ASS in its three versions and XombieSub: script values, styles across
// versions, events, and fonts embedded in the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/subtitles/ssa_fields.h"
#include "player/subtitles/testing/text_fixture.h"

using namespace subtitles_testing;

namespace {

class SsaReaderTest : public SubtitleFileTest {};

TEST_F(SsaReaderTest, ScriptValuesAndVersions)
{
    const struct {
        const char* name;
        std::string file;
        int playResX, playResY;
    } cases[] = {
        {"width 1280", "[Script Info]\nPlayResX: 1280\n", 1280, 1024},
        {"width 640", "[Script Info]\nPlayResX: 640\n", 640, 480},
        {"height 600", "[Script Info]\nPlayResY: 600\n", 800, 600},
        {"both", "[Script Info]\nPlayResY: 720\nPlayResX: 1280\n", 1280, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleStore store;
        EXPECT_TRUE(Read(ReadSsa, c.file, store));
        EXPECT_EQ(store.playResX, c.playResX);
        EXPECT_EQ(store.playResY, c.playResY);
    }
    SubtitleStore store;
    EXPECT_TRUE(Read(
        ReadSsa, "; comment\n[Script Info]\nWrapStyle: 2\nCollisions: Reverse\nScaledBorderAndShadow: yes\n", store));
    EXPECT_EQ(store.wrapStyle, 2);
    EXPECT_TRUE(store.collisionsReverse);
    EXPECT_TRUE(store.scaledBorderAndShadow);

    SubtitleStore bad;
    EXPECT_FALSE(Read(ReadSsa, "[Script Info]\nPlayResX: 640\nPlayResY: wide\n", bad));
    EXPECT_EQ(bad.playResX, 0);
    EXPECT_EQ(bad.playResY, 0);
    EXPECT_FALSE(Read(ReadSsa, "[Script Info]\nWrapStyle: x\n", bad));
    EXPECT_EQ(bad.wrapStyle, 1);
    EXPECT_FALSE(Read(ReadSsa, "no sections\n", bad));
}

TEST_F(SsaReaderTest, StylesOfEachVersion)
{
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadSsa,
                     "[Script Info]\nScriptType: v4.00+\n[V4+ Styles]\n"
                     "Style: *Main,Tahoma,28,&H80FFFFFF,&H0000FFFF,&H00000000,&H40000000,-1,0,1,0,110,90,1.5,5,3,2,1,8,"
                     "10,20,30,129\n",
                     store));
    const SubtitleStyle* v5 = store.FindStyle(L"Main");
    ASSERT_TRUE(v5);
    EXPECT_STREQ(v5->fontName.GetString(), L"Tahoma");
    EXPECT_EQ(v5->fontSize, 28);
    EXPECT_EQ(v5->colors[0], 0x00FFFFFFu);
    EXPECT_EQ(v5->alpha[0], 0x80);
    EXPECT_EQ(v5->alpha[3], 0x40);
    EXPECT_EQ(v5->fontWeight, 700);
    EXPECT_TRUE(v5->underline);
    EXPECT_EQ(v5->fontScaleX, 110);
    EXPECT_EQ(v5->fontSpacing, 1.5);
    EXPECT_EQ(v5->angleZ, 5);
    EXPECT_EQ(v5->borderStyle, 1);
    EXPECT_EQ(v5->outlineWidth, 2);
    EXPECT_EQ(v5->shadowDepth, 1);
    EXPECT_EQ(v5->alignment, 8);
    EXPECT_EQ(v5->marginRect.left, 10);
    EXPECT_EQ(v5->marginRect.right, 20);
    EXPECT_EQ(v5->marginRect.top, 30);
    EXPECT_EQ(v5->charSet, 129);

    SubtitleStore old;
    ASSERT_TRUE(Read(ReadSsa,
                     "[Script Info]\nScriptType: v4.00\n[V4 Styles]\n"
                     "Style: A,Arial,20,65535,255,16711680,0,0,1,1,2,3,6,1,2,3,300,0\n"
                     "Style: B,Arial,20,65535,255,16711680,0,0,1,1,2,3,10,1,2,3,-5,0\n",
                     old));
    const SubtitleStyle* a = old.FindStyle(L"A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->colors[2], 0u);  // the back colour
    EXPECT_EQ(a->alpha[0], 255);
    EXPECT_EQ(a->alpha[3], 128);
    EXPECT_EQ(a->alignment, 8);
    EXPECT_EQ(a->fontWeight, 400);
    EXPECT_TRUE(a->italic);
    EXPECT_EQ(old.FindStyle(L"B")->alignment, 5);
    EXPECT_EQ(old.FindStyle(L"B")->alpha[0], 0);

    SubtitleStore v6;
    ASSERT_TRUE(Read(ReadSsa,
                     "[Script Info]\nScriptType: v4.00++\n[V4++ Styles]\n"
                     "Style: C,Arial,20,0,0,0,0,0,0,0,0,100,100,0,0,1,2,2,2,1,2,3,4,1,1\n",
                     v6));
    const SubtitleStyle* c = v6.FindStyle(L"C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->marginRect.top, 3);
    EXPECT_EQ(c->marginRect.bottom, 4);
    EXPECT_EQ(c->relativeTo, 1);

    SubtitleStore broken;
    EXPECT_FALSE(Read(ReadSsa, "[V4+ Styles]\nStyle: D,Arial,big,0\n", broken));
    EXPECT_TRUE(broken.styles.empty());
}

TEST_F(SsaReaderTest, DialogueLinesOfEachLayout)
{
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadSsa,
                     "[Script Info]\nScriptType: v4.00+\n[Events]\n"
                     "Dialogue: 2,0:00:01.50,0:00:03.00,*default,Bob,10,20,30,,Hello, world\n"
                     "Dialogue: 0,0:01:00.00,0:01:01.00,Main,,0,0,0,Banner;5,Text\n",
                     store));
    ASSERT_EQ(store.GetCount(), 2);
    const SubtitleEntry& first = store.GetAt(0);
    EXPECT_EQ(first.start, 1500);
    EXPECT_EQ(first.end, 3000);
    EXPECT_EQ(first.layer, 2);
    EXPECT_STREQ(first.style.GetString(), L"Default");
    EXPECT_STREQ(first.actor.GetString(), L"Bob");
    EXPECT_STREQ(first.text.GetString(), L"Hello, world");
    EXPECT_TRUE(first.effect.IsEmpty());
    EXPECT_EQ(first.marginRect.left, 10);
    EXPECT_EQ(first.marginRect.right, 20);
    EXPECT_EQ(first.marginRect.top, 30);
    EXPECT_EQ(first.marginRect.bottom, 30);
    EXPECT_STREQ(store.GetAt(1).effect.GetString(), L"Banner;5");

    // Without a script type the events keep the oldest layout (the marked field first).
    SubtitleStore old;
    ASSERT_TRUE(
        Read(ReadSsa, "[V4+ Styles]\n[Events]\nDialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Old\n", old));
    ASSERT_EQ(old.GetCount(), 1);
    EXPECT_STREQ(old.GetAt(0).text.GetString(), L"Old");

    SubtitleStore cut;
    EXPECT_FALSE(
        Read(ReadSsa, "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Kept\nDialogue: 0,0:00:xx\n", cut));
    EXPECT_EQ(cut.GetCount(), 1);
}

TEST_F(SsaReaderTest, XombieSubStylesAndLines)
{
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadXombieSub,
                     "Version=1.0\nScreenHorizontal=1280\n"
                     "Style=Sign,Main,Tahoma,30,255,0,0,0,10,20,30,40,1,1,0,0,1,100,100,0,0,0,15,3,2,2,8,1,2,3,0\n"
                     "Line=X,ignored\n"
                     "Line=D,t,1,0:00:01.250,0:00:02.000,Sign,Main,Ann,1,2,3,Hi, there\n",
                     store));
    EXPECT_EQ(store.playResX, 1280);
    const SubtitleStyle* style = store.FindStyle(L"Main_Sign");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->alpha[3], 40);
    EXPECT_TRUE(style->blur);
    EXPECT_EQ(style->angleZ, 15);
    EXPECT_EQ(style->alignment, 8);
    ASSERT_EQ(store.GetCount(), 1);
    const SubtitleEntry& entry = store.GetAt(0);
    EXPECT_EQ(entry.start, 1250);
    EXPECT_EQ(entry.end, 2000);
    EXPECT_STREQ(entry.style.GetString(), L"Main_Sign");
    EXPECT_STREQ(entry.text.GetString(), L"Hi, there");
    EXPECT_EQ(entry.marginRect.bottom, 3);
}

// The SSA text encoding of binary data: six bits per character, plus 33.
std::string EncodeFont(const std::string& bytes)
{
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k)
            out += static_cast<char>(((v >> (6 * k)) & 0x3F) + 33);
    }
    if (bytes.size() - i == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 4;
        out += static_cast<char>(((v >> 6) & 0x3F) + 33);
        out += static_cast<char>((v & 0x3F) + 33);
    } else if (bytes.size() - i == 2) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1])) << 2;
        out += static_cast<char>(((v >> 12) & 0x3F) + 33);
        out += static_cast<char>(((v >> 6) & 0x3F) + 33);
        out += static_cast<char>((v & 0x3F) + 33);
    }
    // Lines of about 80 characters; none may start with "[", which would end
    // the section.
    std::string lines;
    for (size_t at = 0; at < out.size();) {
        size_t length = std::min<size_t>(80, out.size() - at);
        while (at + length < out.size() && out[at + length] == '[')
            --length;
        lines += out.substr(at, length) + "\n";
        at += length;
    }
    return lines;
}

bool FontFamilyExists(const wchar_t* family)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(wanted.lfFaceName, family);
    HDC dc = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// A font file of the system, renamed in its name table so that nothing but
// the embedded copy can answer to the name.
std::string RenamedFont(const char* from, const char* to)
{
    std::string font = ReadBytes(L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf");
    const auto replace = [&](const std::string& a, const std::string& b) {
        for (size_t at = 0; (at = font.find(a, at)) != std::string::npos; at += b.size())
            font.replace(at, a.size(), b);
    };
    std::string wideFrom, wideTo;
    for (const char* p = from; *p; ++p)
        wideFrom += std::string{'\0', *p};
    for (const char* p = to; *p; ++p)
        wideTo += std::string{'\0', *p};
    replace(from, to);
    replace(wideFrom, wideTo);
    return font;
}

TEST_F(SsaReaderTest, EmbeddedFontsRegisterPrivatelyAndTheSectionEndsAtAHeader)
{
    const std::string font = RenamedFont("DejaVu Sans", "VazEmbedSan");
    ASSERT_GT(font.size(), 100000u) << "the system font file was not found";
    ASSERT_FALSE(FontFamilyExists(L"VazEmbedSan"));
    SubtitleStore store;
    ASSERT_TRUE(Read(ReadSsa,
                     "[Script Info]\n[Fonts]\nfontname: vaz.ttf\n" + EncodeFont(font) +
                         "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,after\n"
                         "\n[Events]\nDialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,kept\n",
                     store));
    EXPECT_TRUE(FontFamilyExists(L"VazEmbedSan"));
    // The header that ended the section went with it; the dialogue after it
    // reads all the same.
    ASSERT_EQ(store.GetCount(), 2);

    // Text whose length leaves one character over decodes to nothing.
    EXPECT_FALSE(InstallEmbeddedFont(L"!!!!!"));
    EXPECT_FALSE(InstallEmbeddedFont(L""));
}

TEST_F(SsaReaderTest, FieldHelpers)
{
    SsaFields fields(L"  &H1F, 0x10 ,12,x,3.5,tail");
    EXPECT_EQ(fields.GetInt(), 0x1F);
    EXPECT_EQ(fields.GetInt(), 0x10);
    EXPECT_EQ(fields.GetInt(), 12);
    EXPECT_THROW(fields.GetInt(), SsaParseError);
    EXPECT_EQ(fields.GetFloat(), 3.5);
    EXPECT_STREQ(fields.GetStr().GetString(), L"tail");
    EXPECT_STREQ(fields.GetStr().GetString(), L"tail");  // no separator: the rest stays
    SsaFields empty(L"   ");
    EXPECT_THROW(empty.GetStr(), SsaParseError);
}

}  // namespace
