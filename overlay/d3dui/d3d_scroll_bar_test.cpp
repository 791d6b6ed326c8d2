#include "overlay/d3dui/d3d_scroll_bar.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/script_calls_double.h"

#include <gtest/gtest.h>

namespace {

struct Scroll {
    int code, value;
    bool operator==(const Scroll&) const = default;
};

class ScrollOwner : public D3DWindow {
public:
    ScrollOwner() : D3DWindow(kPlainKind) {}
    int OnScroll(int code, int value, D3DWindow*) override
    {
        scrolls.push_back({code, value});
        return 1;
    }
    int OnCommand(int id, int code, bool) override
    {
        commands.push_back(code);
        return 1;
    }
    std::vector<Scroll> scrolls;
    std::vector<int> commands;
};

class D3DScrollBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateAt(nullptr, 0, 0, 400, 400, 1, nullptr);
        // 130 high: arrows (1,1)-(19,19) and (1,111)-(19,129), track 20..110 (90 pixels)
        ASSERT_TRUE(bar.CreateBar(RECT{100, 50, 120, 180}, &owner, 2));
    }
    FakeFramework framework;
    ScrollOwner owner;
    D3DScrollBar bar;
};

TEST_F(D3DScrollBarTest, PartsAndThumb)
{
    EXPECT_EQ(bar.TrackRect().top, 20);
    EXPECT_EQ(bar.TrackRect().bottom, 110);
    EXPECT_EQ(bar.TrackRect().right, 19);
    struct { int min, max, position, length, top; } cases[] = {
        {0, 100, 0, 10, 20},      // (90 * 0 + 5) / 100 = 0
        {0, 100, 50, 10, 65},     // (4500 + 5) / 100 = 45
        {0, 9, 9, 10, 99},        // (810 + 5) / 9 = 90 would end at 120: held 2 pixels above the arrow
        {0, 0, 5, 10, 20},        // no range: no move
    };
    for (const auto& c : cases) {
        bar.minimum = c.min;
        bar.maximum = c.max;
        bar.position = c.position;
        bar.thumbLength = c.length;
        RECT thumb = bar.GetThumbRect();
        EXPECT_EQ(thumb.top, c.top) << c.max << "/" << c.position;
        EXPECT_EQ(thumb.bottom - thumb.top, c.length);
    }
    D3DScrollBar captioned;
    captioned.SetStyle(captioned.Style() | kCaption);
    captioned.CreateBar(RECT{0, 0, 20, 200}, &owner, 3);
    EXPECT_EQ(captioned.TrackRect().top, 44);
    D3DScrollBar orphan;
    EXPECT_FALSE(orphan.CreateBar(RECT{0, 0, 20, 200}, nullptr, 4));
}

TEST_F(D3DScrollBarTest, ClicksOnArrowsAndTrack)
{
    bar.thumbLength = 10;
    bar.position = 100;
    POINT down = {10, 120}, up = {10, 10}, above = {10, 30}, below = {10, 108};
    bar.OnLButtonDown(0, down);  // at the maximum: still reported
    EXPECT_EQ(bar.position, 100);
    bar.position = 50;           // thumb at 65..75
    bar.OnLButtonDown(0, up);
    bar.OnLButtonDown(0, above);
    POINT inThumb = {10, 66};
    bar.OnLButtonDown(0, inThumb);
    bar.OnLButtonDown(0, below);
    EXPECT_EQ(owner.scrolls, (std::vector<Scroll>{{kScrollLineDown, 100}, {kScrollLineUp, 49}, {kScrollPageUp, 49},
                                                  {kScrollPageDown, 49}}));
    bar.position = 0;
    owner.scrolls.clear();
    bar.OnLButtonDown(0, up);
    EXPECT_EQ(owner.scrolls, (std::vector<Scroll>{{kScrollLineUp, 0}}));

    bar.OnKillFocus();
    EXPECT_EQ(owner.commands, std::vector<int>{kScrollBarKillFocus});
}

TEST_F(D3DScrollBarTest, DragStepsRoundToTheNearestRow)
{
    bar.minimum = 0;
    bar.maximum = 9;  // over the 90-pixel track one row is 10 pixels
    struct { int dy; bool moved; int delta; } cases[] = {
        {4, false, 0}, {5, true, 1}, {-5, true, -1}, {14, true, 1}, {15, true, 2}, {0, false, 0},
    };
    for (const auto& c : cases) {
        owner.scrolls.clear();
        EXPECT_EQ(bar.MoveBy(0, c.dy, POINT{}), c.moved) << c.dy;
        if (c.moved)
            EXPECT_EQ(owner.scrolls, (std::vector<Scroll>{{kScrollDrag, c.delta}})) << c.dy;
        else
            EXPECT_TRUE(owner.scrolls.empty()) << c.dy;
    }
}

TEST_F(D3DScrollBarTest, SmallDragsAddUpThroughTheCapture)
{
    bar.minimum = 0;
    bar.maximum = 9;
    auto send = [this](UINT message, int x, int y, WPARAM keys) {
        framework.SendInputMessage(nullptr, message, keys, MAKELPARAM(x, y));
    };
    send(WM_MOUSEMOVE, 110, 100, 0);
    send(WM_LBUTTONDOWN, 110, 100, MK_LBUTTON);
    owner.scrolls.clear();
    send(WM_MOUSEMOVE, 110, 104, MK_LBUTTON);
    EXPECT_TRUE(owner.scrolls.empty());
    send(WM_MOUSEMOVE, 110, 105, MK_LBUTTON);  // 5 pixels since the press
    EXPECT_EQ(owner.scrolls, (std::vector<Scroll>{{kScrollDrag, 1}}));
    send(WM_LBUTTONUP, 110, 105, 0);
}

TEST_F(D3DScrollBarTest, Drawing)
{
    RecordingRenderer& r = framework.Recorder();
    bar.thumbLength = 10;
    ASSERT_EQ(bar.DrawBackground(&r), S_OK);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"\x25B2");
    EXPECT_EQ(texts[1].text, L"\x25BC");
    EXPECT_EQ(texts[1].rect.top, 50 + 112);
    EXPECT_EQ(r.calls[0].colour, 0xfff0f0f0);
    size_t thumbFills = 0;
    for (const DrawCall& c : r.CallsOf("fill"))
        thumbFills += c.colour == 0xff808080;
    EXPECT_EQ(thumbFills, 4u);
    r.calls.clear();
    bar.thumbLength = 0;
    bar.DrawBackground(&r);
    for (const DrawCall& c : r.CallsOf("fill"))
        EXPECT_NE(c.colour, 0xff808080u);
}

class D3DSliderTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateAt(nullptr, 0, 0, 800, 400, 1, nullptr);
        ASSERT_TRUE(slider.CreateSlider(&owner, 5, 100, 50, 300, 10));
        ASSERT_TRUE(slider.SetImages(ImageRefOf(track), ImageRefOf(fill), ImageRefOf(thumb), ImageRefOf(endFill)));
    }
    FakeFramework framework;
    RecordingScriptCalls script;
    ScrollOwner owner;
    D3DSlider slider;
    ImageName track{L"60x10"}, fill{L"40x10"}, thumb{L"40x12"}, endFill{L"30x10"};
};

TEST_F(D3DSliderTest, PositionsFromPoints)
{
    struct { int min, max, x, value; } cases[] = {
        {0, 3600, 75, 900}, {0, 100, 0, 0}, {0, 100, 300, 100}, {0, 100, 400, 100}, {0, 100, -20, 0},
        {1000, 2000, 150, 1000},  // the minimum is not added, only raised to
        {1000, 4000, 150, 1500},
    };
    for (const auto& c : cases) {
        slider.minimum = c.min;
        slider.maximum = c.max;
        EXPECT_EQ(slider.PosFromPoint(c.x), c.value) << c.max << " " << c.x;
    }
}

TEST_F(D3DSliderTest, SetPosKeepsTheRange)
{
    EXPECT_TRUE(slider.SetPos(-1));  // already -1
    EXPECT_TRUE(slider.SetPos(40));
    EXPECT_FALSE(slider.SetPos(-1));
    EXPECT_FALSE(slider.SetPos(101));
    EXPECT_EQ(slider.Position(), 40);
    slider.minimum = 100;
    slider.maximum = 0;  // either order
    EXPECT_TRUE(slider.SetPos(60));
    EXPECT_TRUE(slider.SetEndPos(100));
    EXPECT_FALSE(slider.SetEndPos(-5));
    EXPECT_EQ(slider.EndPosition(), 100);

    static ImageName missing{L"nothing here"};
    EXPECT_FALSE(slider.SetImages(ImageRefOf(track), ImageRefOf(missing), ImageRefOf(thumb), ImageRefOf(fill)));
}

TEST_F(D3DSliderTest, ClicksAndDragsReportNewPositions)
{
    slider.maximum = 3600;
    POINT at = {75, 5};
    slider.OnLButtonDown(0, at);  // inert without a position
    EXPECT_TRUE(owner.scrolls.empty());

    ASSERT_TRUE(slider.SetPos(0));
    slider.OnLButtonDown(0, at);
    EXPECT_EQ(owner.scrolls, (std::vector<Scroll>{{kScrollClick, 900}}));
    EXPECT_TRUE(slider.MoveBy(3, 0, POINT{175, 55}));  // the same spot, absolute
    EXPECT_EQ(owner.scrolls.size(), 1u);
    EXPECT_TRUE(slider.MoveBy(30, 0, POINT{250, 55}));
    EXPECT_EQ(owner.scrolls.back(), (Scroll{kScrollDrag, 1800}));

    slider.SetHandlerName(L"OnSeek");
    POINT end = {300, 5};
    slider.OnLButtonDown(0, end);
    slider.MoveBy(-1, 0, POINT{100, 55});
    EXPECT_EQ(script.Calls(), (std::vector<RecordedScriptCall>{{L"OnSeek", 3600}, {L"OnSeek", 0}}));
    EXPECT_EQ(owner.scrolls.size(), 2u);
}

TEST_F(D3DSliderTest, AnInertSliderDrawsOnlyItsTrack)
{
    RecordingRenderer& r = framework.Recorder();
    ASSERT_EQ(slider.DrawBackground(&r), S_OK);
    auto textures = r.CallsOf("texture");
    ASSERT_EQ(textures.size(), 3u);
    RECT left = {100, 50, 105, 60}, middle = {105, 50, 395, 60}, right = {395, 50, 400, 60};
    EXPECT_TRUE(EqualRect(&textures[0].rect, &left));
    EXPECT_TRUE(EqualRect(&textures[1].rect, &middle));
    EXPECT_TRUE(EqualRect(&textures[2].rect, &right));
    EXPECT_EQ(textures[1].source.left, 5);
    EXPECT_EQ(textures[1].source.right, 55);
    EXPECT_TRUE(textures[1].stretch);
}

TEST_F(D3DSliderTest, FillsAndThumb)
{
    RecordingRenderer& r = framework.Recorder();
    ASSERT_TRUE(slider.SetPos(50));
    ASSERT_TRUE(slider.SetEndPos(80));
    ASSERT_EQ(slider.DrawBackground(&r), S_OK);
    auto textures = r.CallsOf("texture");
    ASSERT_EQ(textures.size(), 3u + 4u + 1u);
    // end fill first, then the position fill over it: caps and bodies
    EXPECT_EQ(textures[3].rect.left, 100);
    EXPECT_EQ(textures[3].rect.right, 105);
    EXPECT_EQ(textures[4].rect.right, 100 + 240);
    EXPECT_EQ(textures[4].source.right, 25);  // end-fill picture 30 wide, body 5..25
    EXPECT_EQ(textures[6].rect.right, 100 + 150);
    // thumb: left half of the 40-pixel picture, x = (300 - 10) * 50 / 100 + 100 - 10
    const DrawCall& knob = textures[7];
    EXPECT_EQ(knob.rect.left, 235);
    EXPECT_EQ(knob.rect.right - knob.rect.left, 20);
    EXPECT_EQ(knob.source.right, 20);
    EXPECT_EQ(knob.rect.bottom - knob.rect.top, 12);

    // At either end the thumb stays inside the slider.
    struct { int position; LONG left; } ends[] = {{0, 100}, {100, 380}};
    for (const auto& e : ends) {
        ASSERT_TRUE(slider.SetPos(e.position));
        r.calls.clear();
        slider.DrawThumb(&r);
        EXPECT_EQ(r.calls.at(0).rect.left, e.left) << e.position;
    }

    // A disabled slider shows its track only.
    slider.SetStyle(slider.Style() | kDisabled);
    r.calls.clear();
    slider.DrawBackground(&r);
    EXPECT_EQ(r.CallsOf("texture").size(), 3u);
}

}  // namespace
