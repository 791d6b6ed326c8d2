#include "overlay/d3dui/d3d_static.h"

#include "overlay/d3dui/d3d_dialog.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/script_calls_double.h"

#include <gtest/gtest.h>

namespace {

class D3DStaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        panel.CreateAt(nullptr, 0, 0, 600, 400, 1, nullptr);
        SetD3DTickSource([] { return ManualTicks(); });
    }
    void TearDown() override { SetD3DTickSource(nullptr); }

    FakeFramework framework;
    D3DWindow panel{kPlainKind};
    RecordingRenderer& r = framework.Recorder();
};

TEST_F(D3DStaticTest, LongTextsEndInDotsLeftAligned)
{
    D3DStatic label;
    label.CreateAt(&panel, 10, 10, 100, 20, -1, nullptr);
    label.SetTextFormat(kStaticAlignCentre);
    std::wstring text = L"A rather long caption text";
    while (label.GetTextWidth(text) < 150)
        text += L" more";
    label.SetText(text.c_str());
    ASSERT_EQ(label.DrawBackground(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 1u);
    int fit = label.FitTextLength(text, 96);
    ASSERT_GT(fit, 3);
    EXPECT_EQ(r.calls[0].text, text.substr(0, fit - 3) + L"...");
    EXPECT_EQ(r.calls[0].format, 0x24u);
    RECT inner = {12, 12, 108, 28};
    EXPECT_TRUE(EqualRect(&r.calls[0].rect, &inner));

    // Short texts follow the alignment.
    struct { UINT32 format; DWORD drawn; } cases[] = {{1, 0x24}, {2, 0x26}, {3, 0x25}, {7, 0x24}};
    for (const auto& c : cases) {
        r.calls.clear();
        label.SetText(L"OK");
        label.SetTextFormat(c.format);
        label.DrawBackground(&r);
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].text, L"OK");
        EXPECT_EQ(r.calls[0].format, c.drawn) << c.format;
    }
}

TEST_F(D3DStaticTest, RaisedTextIsDrawnTwice)
{
    D3DStatic label;
    label.CreateAt(&panel, 10, 10, 100, 20, -1, L"Title");
    label.SetTextFormat(kStaticShadow | kStaticAlignCentre);
    label.textColour = 0xff102030;
    label.shadowColour = 0xffa0b0c0;
    ASSERT_EQ(label.DrawBackground(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].colour, 0xff102030u);
    EXPECT_EQ(r.calls[1].colour, 0xffa0b0c0u);
    EXPECT_EQ(r.calls[1].format, 0x25u);
    EXPECT_EQ(r.calls[1].rect.left, r.calls[0].rect.left - 1);
    EXPECT_EQ(r.calls[1].rect.top, r.calls[0].rect.top - 1);
}

TEST_F(D3DStaticTest, PicturesStretchUnlessClipped)
{
    static ImageName picture{L"64x32"};
    D3DWindow box(kPlainKind);
    box.SetStyle(box.Style() | kChild);
    box.CreateAt(&panel, 0, 0, 100, 100, 2, nullptr);
    D3DStatic label;
    ASSERT_TRUE(label.SetImage(ImageRefOf(picture)));
    label.CreateAt(&box, 10, 10, 40, 20, -1, nullptr);
    ASSERT_EQ(label.DrawBackground(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 1u);  // no text
    EXPECT_TRUE(r.calls[0].stretch);
    EXPECT_EQ(r.calls[0].source.right, 64);
    label.SetWindowPos(80, 10, 40, 20);  // sticks out of the box on the right
    r.calls.clear();
    label.DrawBackground(&r);
    EXPECT_FALSE(r.calls[0].stretch);
    EXPECT_EQ(r.calls[0].rect.right, 100);
}

TEST_F(D3DStaticTest, DigitsComeFromTheStrip)
{
    static ImageName strip{L"120x16"};
    D3DDigit digits;
    ASSERT_TRUE(digits.CreateWithImage(&panel, 0, 0, ImageRefOf(strip), nullptr));
    EXPECT_EQ(digits.GlyphWidth(), 10);
    EXPECT_EQ(digits.GetText(), L"00:00:00/00:00:00");
    digits.SetWindowPos(100, 20, 200, 16);
    struct { const wchar_t* text; std::vector<LONG> pictures; } cases[] = {
        {L"12:30", {0, 1, 10, 2, 9}},
        {L"1 2", {0, 1}},
        {L"9/0", {8, 11, 9}},
    };
    for (const auto& c : cases) {
        r.calls.clear();
        digits.SetText(c.text);
        ASSERT_EQ(digits.DrawBackground(&r), S_OK);
        ASSERT_EQ(r.calls.size(), c.pictures.size()) << c.text;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            EXPECT_EQ(r.calls[i].source.left, c.pictures[i] * 10) << c.text << " " << i;
            EXPECT_EQ(r.calls[i].rect.left, 100 + static_cast<LONG>(i) * 10);
            EXPECT_EQ(r.calls[i].rect.bottom, 36);
        }
    }
    D3DDigit custom;  // the unit sets the glyph width only
    ASSERT_TRUE(custom.CreateWithImage(&panel, 0, 0, ImageRefOf(strip), L"0123456789"));
    EXPECT_EQ(custom.GlyphWidth(), 12);
}

TEST_F(D3DStaticTest, TheMessageLineClearsItselfAfterThreeSeconds)
{
    D3DOSD line;
    line.CreateAt(&panel, 10, 300, 400, 20, -1, nullptr);
    ManualTicks() = 10000;
    line.ShowMessage(L"Volume 50%");
    EXPECT_EQ(line.GetText(), L"Volume 50%");
    ManualTicks() = 12999;
    ASSERT_EQ(line.DrawBackground(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].text, L"[ Volume 50% ]");
    EXPECT_EQ(r.calls[0].colour, 0xffb9b8e6u);
    EXPECT_EQ(r.calls[1].colour, 0xff8a89acu);
    EXPECT_EQ(r.calls[1].rect.left, 9);
    ManualTicks() = 13000;
    r.calls.clear();
    EXPECT_EQ(line.DrawBackground(&r), S_OK);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(line.Message().empty());
}

TEST_F(D3DStaticTest, DragsMoveTheParent)
{
    D3DWindow skin(kPlainKind);
    skin.CreateAt(nullptr, 100, 100, 200, 100, 3, nullptr);
    D3DStatic label, loose;
    label.CreateAt(&skin, 10, 10, 50, 20, -1, L"Title");
    loose.CreateAt(nullptr, 400, 10, 50, 20, -1, L"Alone");
    EXPECT_TRUE(label.MoveBy(5, 7, POINT{}));
    EXPECT_EQ(skin.Rect().left, 105);
    EXPECT_EQ(skin.Rect().top, 107);
    EXPECT_EQ(label.Rect().left, 115);
    EXPECT_TRUE(loose.MoveBy(-10, 5, POINT{}));
    EXPECT_EQ(loose.Rect().left, 390);
    EXPECT_EQ(loose.Rect().top, 15);
    EXPECT_EQ(panel.Rect().left, 0);
}

class CancelCounter : public D3DDialog {
public:
    void OnCancel() override { ++cancels; }
    int cancels = 0;
};

TEST_F(D3DStaticTest, GroupBoxPassesEscapeAndDrawsItsFrame)
{
    CancelCounter dialog;
    ASSERT_TRUE(dialog.Create(4, &panel));
    dialog.SetWindowPos(50, 50, 300, 200);
    D3DGroupBox group;
    ASSERT_TRUE(group.CreateGroup(&dialog, RECT{10, 30, 210, 130}, L"General"));
    framework.SetFocus(&group);
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_KEYDOWN, VK_ESCAPE, 0), 1);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(group.OnKeyDown(VK_RETURN, 0, 0), 0);

    ASSERT_EQ(group.DrawBackground(&r), S_OK);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 10u);  // five etched lines, two strokes each
    int fh = FontHeight(group.GetFont());
    int y = 82 + (fh + 2) / 2;
    int tw = group.GetOwnTextWidth();
    EXPECT_EQ(fills[0].rect.top, y);
    EXPECT_EQ(fills[0].rect.left, 62);
    EXPECT_EQ(fills[0].rect.right, 72);
    EXPECT_EQ(fills[0].colour, 0xff808080u);
    EXPECT_EQ(fills[1].colour, 0xffffffffu);
    EXPECT_EQ(fills[2].rect.left, 72 + tw + tw / 3);
    EXPECT_EQ(fills[4].rect.top, 178);  // the bottom line
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour, 0xff0000ffu);
    EXPECT_EQ(texts[0].rect.bottom, 82 + fh + 2);
}

}  // namespace
