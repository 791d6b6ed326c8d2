// Images, strips and keyed painting into memory pictures, pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "player/ui/testing/widget_rig.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;
using UiTest::Canvas;
using UiTest::HostRig;

namespace {

constexpr COLORREF kBack = RGB(10, 20, 30);
const COLORREF kFrames[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};

// A strip of four 50 x 30 frames, each a colour with keyed-out 5 x 5 corners.
std::wstring FourFrameStrip()
{
    const std::wstring path = UiTest::TempPath(L"strip.bmp");
    UiTest::WriteBmp(path, 200, 30, [](int x, int y) {
        const int fx = x % 50;
        const bool corner = (fx < 5 || fx >= 45) && (y < 5 || y >= 25);
        return corner ? kSkinKeyColour : kFrames[x / 50];
    });
    return path;
}

class PaintTest : public ::testing::Test {
protected:
    std::unique_ptr<XButton> Button(bool check)
    {
        std::unique_ptr<XButton> b(check ? new XCheckButton : new XButton);
        EXPECT_TRUE(b->SetPosition(L"10", L"10", L"", L""));
        b->Attach({}, rig.Host(), kMsgWidgetNotify, 0);
        b->LoadImage(strip.c_str(), kSkinKeyColour, nullptr);
        b->SetRect(b->ComputeRect(300, 200), nullptr);
        return b;
    }

    HostRig rig;
    std::wstring strip = FourFrameStrip();
};

}  // namespace

TEST_F(PaintTest, StripGivesFourFramesAndTheButtonSize)
{
    auto b = Button(false);
    EXPECT_EQ(L"50", std::wstring(b->GetPositionExpression(2)));
    EXPECT_EQ(L"30", std::wstring(b->GetPositionExpression(3)));
    const RECT r = *b->GetRect();
    EXPECT_EQ(60, r.right);
    EXPECT_EQ(40, r.bottom);
    EXPECT_EQ(50, BitmapSize(b->GetBitmap()).cx);
}

TEST_F(PaintTest, ButtonFramesFollowTheStateWithTheKeyColourOut)
{
    auto b = Button(false);
    struct Look {
        const char* name;
        std::function<void()> set;
        COLORREF colour;
    } looks[] = {
        {"normal", [] {}, kFrames[0]},
        {"hover", [&] { b->OnMouseEnter(); }, kFrames[1]},
        {"pressed", [&] { b->OnLButtonDown(); }, kFrames[2]},
        {"released", [&] { b->OnLButtonUp(); }, kFrames[0]},
        {"disabled", [&] { b->SetEnabled(false); }, kFrames[3]},
    };
    for (const Look& look : looks) {
        look.set();
        Canvas canvas(300, 200, kBack);
        b->Paint(canvas.Dc());
        EXPECT_EQ(look.colour, canvas.At(35, 25)) << look.name;
        EXPECT_EQ(kBack, canvas.At(11, 11)) << look.name;   // keyed corner
        EXPECT_EQ(kBack, canvas.At(61, 25)) << look.name;   // outside
    }
}

TEST_F(PaintTest, CheckedButtonShowsThePressedFrameAndIsShapedByItsImage)
{
    auto b = Button(true);
    auto* check = static_cast<XCheckButton*>(b.get());
    EXPECT_TRUE(check->HitTest(11, 11));
    ASSERT_TRUE(check->CreateRegion());
    EXPECT_FALSE(check->HitTest(11, 11));
    EXPECT_TRUE(check->HitTest(35, 25));
    check->SetCheck(true);
    Canvas canvas(300, 200, kBack);
    check->Paint(canvas.Dc());
    EXPECT_EQ(kFrames[2], canvas.At(35, 25));
}

TEST_F(PaintTest, HostPaintsAllWidgetsThroughOneBuffer)
{
    auto lower = Button(false);
    auto upper = std::make_unique<XStatic>();
    upper->AttachStatic({}, rig.Host());
    const std::wstring path = UiTest::TempPath(L"plain.bmp");
    UiTest::WriteBmp(path, 20, 20, [](int x, int) { return x < 10 ? RGB(250, 250, 0) : kSkinKeyColour; });
    upper->LoadImage(path.c_str(), kSkinKeyColour, nullptr);
    upper->SetRect({30, 15, 50, 35}, nullptr);
    ::InvalidateRect(rig.HostHandle(), nullptr, TRUE);
    ::UpdateWindow(rig.HostHandle());
    HDC dc = ::GetDC(rig.HostHandle());
    EXPECT_EQ(RGB(250, 250, 0), ::GetPixel(dc, 35, 25));  // the later widget on top
    EXPECT_EQ(kFrames[0], ::GetPixel(dc, 45, 25));        // keyed: the button shows through
    ::ReleaseDC(rig.HostHandle(), dc);
}

TEST_F(PaintTest, MissingOrBrokenImagesLeaveTheSizesAndPaintNothing)
{
    const std::wstring broken = UiTest::TempPath(L"broken.bmp");
    FILE* out = _wfopen(broken.c_str(), L"wb");
    fputs("BM not really", out);
    fclose(out);
    for (const std::wstring& path : {UiTest::TempPath(L"missing.bmp"), broken}) {
        XButton b;
        b.SetPosition(L"0", L"0", L"", L"20");
        b.Attach({}, rig.Host(), kMsgWidgetNotify, 0);
        EXPECT_FALSE(b.LoadImage(path.c_str(), kSkinKeyColour, nullptr));
        EXPECT_EQ(L"", std::wstring(b.GetPositionExpression(2)));
        b.SetRect({0, 0, 40, 20}, nullptr);
        Canvas canvas(100, 100, kBack);
        b.Paint(canvas.Dc());
        EXPECT_EQ(kBack, canvas.At(10, 10));
        XDigit d;
        EXPECT_FALSE(d.LoadImage(path.c_str(), kSkinKeyColour, nullptr));
    }
}

TEST_F(PaintTest, DigitDrawsItsTextFromTheStrip)
{
    // Eleven 6 x 10 cells: cell k is grey k * 20; the space is keyed out.
    const std::wstring path = UiTest::TempPath(L"digits.bmp");
    UiTest::WriteBmp(path, 66, 10, [](int x, int) {
        const int k = x / 6;
        return k == 10 ? kSkinKeyColour : RGB(k * 20 + 5, k * 20 + 5, k * 20 + 5);
    });
    XDigit d;
    d.SetPosition(L"0", L"0", L"", L"");
    d.AttachStatic({}, rig.Host());
    ASSERT_TRUE(d.LoadImage(path.c_str(), kSkinKeyColour, nullptr));
    EXPECT_EQ(6, d.GetDigitWidth());
    d.SetRect({10, 10, 200, 20}, nullptr);
    d.SetText(L"12:34", true);
    EXPECT_EQ(40, d.GetRect()->right);
    Canvas canvas(100, 40, kBack);
    d.Paint(canvas.Dc());
    const COLORREF expected[] = {RGB(25, 25, 25), RGB(45, 45, 45), kBack, RGB(65, 65, 65), RGB(85, 85, 85)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], canvas.At(10 + i * 6 + 3, 15)) << i;
    // Without a space in the unit a missing character leaves its cell
    // transparent and the next ones keep their places.
    d.SetUnit(L"0123456789:", true);
    d.SetText(L"1 2", true);
    Canvas again(100, 40, kBack);
    d.Paint(again.Dc());
    EXPECT_EQ(RGB(25, 25, 25), again.At(13, 15));
    EXPECT_EQ(kBack, again.At(19, 15));
    EXPECT_EQ(RGB(45, 45, 45), again.At(25, 15));
}

TEST_F(PaintTest, DisabledSliderShowsOnlyWhatItsKindShows)
{
    const std::wstring back = UiTest::TempPath(L"back.bmp"), thumb = UiTest::TempPath(L"thumb.bmp"),
                       active = UiTest::TempPath(L"active.bmp");
    UiTest::WriteBmp(back, 20, 20, [](int, int) { return RGB(0, 0, 100); });
    UiTest::WriteBmp(active, 20, 20, [](int, int) { return RGB(0, 100, 0); });
    UiTest::WriteBmp(thumb, 21, 10, [](int x, int) { return x < 10 ? RGB(200, 200, 200) : RGB(250, 0, 0); });
    XProgress h;
    h.Attach({}, rig.Host(), kMsgWidgetNotify, 0);
    h.LoadImages(back.c_str(), thumb.c_str(), active.c_str(), nullptr, kSkinKeyColour, nullptr);
    h.SetRect({0, 0, 100, 10}, nullptr);
    h.SetPos(50);
    XVProgress v;
    v.Attach({}, rig.Host(), kMsgWidgetNotify, 0);
    v.LoadImages(back.c_str(), thumb.c_str(), active.c_str(), nullptr, kSkinKeyColour, nullptr);
    v.SetRect({0, 20, 10, 120}, nullptr);
    {
        Canvas canvas(200, 200, kBack);
        h.Paint(canvas.Dc());
        v.Paint(canvas.Dc());
        EXPECT_EQ(RGB(0, 100, 0), canvas.At(20, 5));        // fill up to the thumb
        EXPECT_EQ(RGB(200, 200, 200), canvas.At(48, 5));    // thumb at 90 * 50 / 100
        EXPECT_EQ(RGB(0, 0, 100), canvas.At(80, 5));        // back bar
        EXPECT_EQ(RGB(200, 200, 200), canvas.At(5, 115));   // vertical position 0: thumb at the bottom
    }
    h.SetEnabled(false);
    v.SetEnabled(false);
    Canvas canvas(200, 200, kBack);
    h.Paint(canvas.Dc());
    v.Paint(canvas.Dc());
    EXPECT_EQ(RGB(0, 0, 100), canvas.At(48, 5));
    EXPECT_EQ(RGB(0, 0, 100), canvas.At(20, 5));
    EXPECT_EQ(RGB(200, 200, 200), canvas.At(5, 115));
}
