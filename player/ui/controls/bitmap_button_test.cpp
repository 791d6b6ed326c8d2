// The bitmap button: state pictures drawn through WM_DRAWITEM into a memory
// picture, the grey disabled copy, missing pictures, the check style's box,
// and hover tracking under real mouse moves.
#include "player/ui/controls/bitmap_button.h"

#include <gtest/gtest.h>

#include "player/ui/testing/control_rig.h"
#include "player/ui/testing/widget_rig.h"

using UiTest::Canvas;
using UiTest::ControlParent;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kPaper = RGB(1, 2, 3);

// A pixel of a picture of the program's resources.
COLORREF ResourcePixel(UINT id, int x, int y)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    return c;
}

COLORREF Grey(COLORREF c)
{
    if (c == RGB(255, 255, 255))
        return c;
    const int level = int(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
    return RGB(level, level, level);
}

class BitmapButtonTest : public ::testing::Test {
protected:
    // Draws the button through its parent's WM_DRAWITEM into a fresh canvas.
    void Draw(CXButton& button, UINT itemState, Canvas& canvas)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(button.GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = itemState;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = canvas.Dc();
        button.GetClientRect(&dis.rcItem);
        parent.SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }

    ControlParent parent;
};

TEST_F(BitmapButtonTest, StatePicturesAndTheGreyCopy)
{
    CXButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 60, 60), &parent, 100));
    EXPECT_EQ(DWORD(BS_OWNERDRAW), button.GetStyle() & BS_TYPEMASK);
    button.SetBitmaps(207, 208, 206, kKey);
    CRect size;
    button.GetWindowRect(&size);
    EXPECT_EQ(CSize(13, 13), size.Size());

    struct Case {
        UINT itemState;
        UINT picture;
        bool grey;
    };
    const Case cases[] = {
        {0, 207, false}, {ODS_FOCUS, 207, false}, {ODS_SELECTED, 206, false}, {ODS_DISABLED | ODS_SELECTED, 207, true},
    };
    for (const Case& c : cases) {
        Canvas canvas(13, 13, kPaper);
        Draw(button, c.itemState, canvas);
        for (auto [x, y] : {std::pair{6, 6}, std::pair{3, 3}, std::pair{6, 2}}) {
            const COLORREF want = c.grey ? Grey(ResourcePixel(c.picture, x, y)) : ResourcePixel(c.picture, x, y);
            EXPECT_EQ(want, canvas.At(x, y)) << c.itemState << " at " << x << "," << y;
        }
        // The corner is the transparent colour: left out of the normal pictures.
        if (!c.grey) {
            EXPECT_EQ(kPaper, canvas.At(0, 0)) << c.itemState;
        }
    }
    // The white cross stays white in the grey copy.
    ASSERT_EQ(RGB(255, 255, 255), ResourcePixel(207, 3, 3));
}

TEST_F(BitmapButtonTest, MissingPicturesFallBackToTheNormalOne)
{
    CXButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 60, 60), &parent, 100));
    button.SetBitmaps(207, 9001, 9002, kKey);
    for (UINT state : {UINT(ODS_SELECTED), 0u}) {
        Canvas canvas(13, 13, kPaper);
        Draw(button, state, canvas);
        EXPECT_EQ(ResourcePixel(207, 6, 6), canvas.At(6, 6)) << state;
    }
    // A push button has no check state.
    button.SetCheck(true);
    EXPECT_FALSE(button.GetCheck());
    EXPECT_FALSE(button.IsCheckStyle());
}

TEST_F(BitmapButtonTest, CheckStyleDrawsABoxWithAV)
{
    CXButton box;
    ASSERT_TRUE(box.Create(L"Never again", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 200, 34), &parent,
                           102));
    EXPECT_TRUE(box.IsCheckStyle());
    EXPECT_FALSE(box.GetCheck());
    // The 20 x 20 cell is centred: (24 - 20) / 2 = 2; the box 4 pixels in from it.
    const int top = 2 + 4;
    {
        Canvas canvas(190, 24, kPaper);
        Draw(box, 0, canvas);
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(4, top));                    // the frame on a white fill
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(4 + 3, top + 3));    // no V
        EXPECT_EQ(kPaper, canvas.At(1, 1));                            // outside the box nothing is drawn
    }
    box.SetCheck(true);
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(CXButton::kPressed, box.DrawingState(0));  // the check replaces the press
    {
        Canvas canvas(190, 24, kPaper);
        Draw(box, 0, canvas);
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(4 + 3, top + 3));  // the V's end pixels
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(4 + 9, top + 3));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(4 + 6, top + 9));
    }
    {
        Canvas canvas(190, 24, kPaper);
        Draw(box, ODS_DISABLED, canvas);
        EXPECT_EQ(RGB(180, 180, 180), canvas.At(4, top));
    }
    // A dark fill turns the pen white.
    box.m_crBoxFill = RGB(20, 20, 60);
    {
        Canvas canvas(190, 24, kPaper);
        Draw(box, 0, canvas);
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(4, top));
    }
    // A click flips the box first, then the parent hears of it.
    parent.Forget();
    box.SendMessage(BM_CLICK);
    EXPECT_FALSE(box.GetCheck());
    EXPECT_EQ(1u, parent.Heard(WM_COMMAND).size());
}

TEST_F(BitmapButtonTest, HoverFollowsTheRealCursor)
{
    CXButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(40, 40, 80, 80), &parent, 100));
    button.SetBitmaps(207, 208, 206, kKey);
    UiTest::RealMove(parent.m_hWnd, POINT{150, 150});
    UiTest::RealMove(parent.m_hWnd, POINT{46, 46});
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(CXButton::kHover, button.DrawingState(0));
    // Wine tells of the leave on a timer of the system's hover time.
    UiTest::RealMove(parent.m_hWnd, POINT{150, 150});
    for (int i = 0; i < 100 && button.IsHover(); ++i)
        UiTest::PumpFor(20);
    EXPECT_FALSE(button.IsHover());

    // A press that started elsewhere and drags over it does not light it up.
    UiTest::RealButton(true);
    UiTest::RealMove(parent.m_hWnd, POINT{46, 46});
    EXPECT_FALSE(button.IsHover());
    UiTest::RealButton(false);
    UiTest::RealMove(parent.m_hWnd, POINT{150, 150});
}

}  // namespace
