// Slider positions, thumbs, digit cells, layout expressions and identities.
#include <gtest/gtest.h>

#include <string>

#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;

namespace {

template <class Base>
class Slider : public Base {
public:
    Slider(RECT r, int thumbWidth, int thumbHeight)
    {
        this->SetRect(r, nullptr);
        this->m_thumbWidth = thumbWidth;
        this->m_thumbHeight = thumbHeight;
    }
};

}  // namespace

TEST(SliderMaths, HorizontalPositionAndThumb)
{
    struct Case {
        int x, range, pos, thumbLeft;
    } cases[] = {
        {55, 100, 54, 48}, {0, 100, -5, 0}, {100, 100, 104, 90}, {5, 100, 0, 0}, {50, 10, 4, 36},
    };
    for (const Case& c : cases) {
        Slider<XProgress> s({0, 0, 100, 10}, 10, 10);
        s.SetRange(c.range);
        EXPECT_EQ(c.pos, s.PositionAt(c.x)) << c.x;
        s.SetPos(s.PositionAt(c.x));
        EXPECT_EQ(c.thumbLeft, s.GetRect()->left) << c.x;
        EXPECT_EQ(c.thumbLeft + 10, s.GetRect()->right);
    }
    Slider<XProgress> offset({20, 5, 120, 15}, 10, 10);
    EXPECT_EQ(54, offset.PositionAt(75));
    // No track: the divisor is 0.
    Slider<XProgress> flat({0, 0, 9, 10}, 10, 10);
    EXPECT_EQ(0, flat.PositionAt(5));
}

TEST(SliderMaths, PositionsStayInRange)
{
    XProgress s;
    EXPECT_FALSE(s.SetPos(0));
    EXPECT_TRUE(s.SetPos(150));
    EXPECT_EQ(100, s.GetPos());
    EXPECT_FALSE(s.SetSecondPos(-3));
    s.SetRange(0);
    EXPECT_EQ(100, s.GetRange());
    s.SetRange(10);
    EXPECT_TRUE(s.SetPos(7));
    EXPECT_TRUE(s.UpdatePos(12));
    EXPECT_EQ(10, s.GetPos());
    EXPECT_FALSE(s.UpdatePos(10));
}

TEST(SliderMaths, VerticalIsStoredInverted)
{
    Slider<XVProgress> v({0, 0, 10, 110}, 10, 10);
    EXPECT_EQ(0, v.GetPos());
    EXPECT_EQ(100, v.GetRect()->top);  // position 0 at the bottom
    EXPECT_TRUE(v.SetPos(30));
    EXPECT_EQ(30, v.GetPos());
    EXPECT_EQ(70, v.GetRect()->top);
    v.SetSecondPos(100);
    EXPECT_EQ(100, v.GetSecondPos());
    // The +1 follows the division: (y - top - thumb / 2) * range / (height - thumb) + 1.
    struct Case {
        int y, stored;
    } cases[] = {{5, 1}, {55, 51}, {105, 101}, {0, -4}, {40, 36}};
    for (const Case& c : cases)
        EXPECT_EQ(c.stored, v.StoredPositionAt(c.y)) << c.y;
    Slider<XVProgress> flat({0, 0, 10, 10}, 10, 10);
    EXPECT_EQ(0, flat.StoredPositionAt(5));
}

TEST(DigitMaths, FramesOfCharacters)
{
    XDigit d;
    EXPECT_EQ(0, d.FrameOf(L'0'));
    EXPECT_EQ(9, d.FrameOf(L'9'));
    EXPECT_EQ(10, d.FrameOf(L':'));  // the space's frame
    d.SetUnit(L"0123456789:", true);
    EXPECT_EQ(10, d.FrameOf(L':'));
    EXPECT_EQ(-1, d.FrameOf(L' '));
    d.SetUnit(L"aba", true);
    EXPECT_EQ(2, d.FrameOf(L'a'));  // a repeated character keeps its last place
    d.SetUnit(L"", true);
    EXPECT_EQ(1, d.FrameOf(L'b'));
}

TEST(WidgetLayout, ExpressionsUpToThirtyCharacters)
{
    const std::wstring thirty(30, L'1'), long31(31, L'1');
    XButton b;
    EXPECT_TRUE(b.SetPosition(L"#-20", L"#/2", thirty.c_str(), L""));
    EXPECT_FALSE(b.SetPosition(L"1", long31.c_str(), L"3", L"4"));
    EXPECT_EQ(L"1", std::wstring(b.GetPositionExpression(0)));
    EXPECT_EQ(L"#/2", std::wstring(b.GetPositionExpression(1)));
    EXPECT_TRUE(b.SetPosition(L"#-20", L"(#-10)/2", L"#/4", L"10"));
    const RECT r = b.ComputeRect(200, 50);
    EXPECT_EQ(180, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(230, r.right);
    EXPECT_EQ(30, r.bottom);
}

TEST(WidgetIdentity, KindsAnswerForThemselvesAndTheirBases)
{
    XButton button;
    XCheckButton check;
    XDigit digit;
    XVProgress vertical;
    XProgress horizontal;
    EXPECT_TRUE(button.IsType(XWindow::TypeId()));
    EXPECT_FALSE(button.IsType(XCheckButton::TypeId()));
    EXPECT_TRUE(check.IsType(XCheckButton::TypeId()));
    EXPECT_TRUE(check.IsType(XWindow::TypeId()));
    EXPECT_TRUE(digit.IsType(XStatic::TypeId()));
    EXPECT_TRUE(vertical.IsType(XProgress::TypeId()));
    EXPECT_FALSE(horizontal.IsType(XVProgress::TypeId()));
    EXPECT_NE(XStatic::TypeId(), XProgress::TypeId());
    EXPECT_GT(XWindow::TypeId(), 0);
}
