/*
 * Tests the overlay's windows and their text strings against a fake framework, mostly without a
 * real device. Most tests build a small tree with CreateAt, change it or send it a message, and
 * compare rectangles, return values or logs. Probe records the handler calls a window receives,
 * and the framework's recording renderer keeps the draw calls of a Paint. The framework has to
 * exist before windows are created, so it is normally the first object of a test.
 */
#include "overlay/d3dui/d3d_window.h"

#include "overlay/d3dui/d3d_script_string.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

namespace {

// Writes each handler call into log, so that a test can check which handlers ran, in what order
// and with what values.
class Probe : public D3DWindow {
public:
    using D3DWindow::D3DWindow;
    std::vector<std::string> log;
    // False makes OnCreate refuse, which is how a failed creation is tested.
    bool createResult = true;
    // What the mouse and key handlers return: 0 lets a key or wheel message go on to the owner
    // window, 1 keeps it.
    int handled = 0;

    bool OnCreate() override { return createResult; }
    int OnLButtonDown(WPARAM, POINT& p) override { return Note("down", p); }
    int OnLButtonDblClk(WPARAM, POINT& p) override { return Note("dbl", p); }
    int OnMouseMove(WPARAM, POINT& p) override { return Note("move", p); }
    int OnMouseWheel(UINT16 delta, POINT& p) override { return Note("wheel" + std::to_string(delta), p); }
    int OnKeyDown(UINT key, UINT, UINT) override { log.push_back("key" + std::to_string(key)); return handled; }
    int OnMButtonDblClk(WPARAM, POINT& p) override { return Note("mdbl", p); }
    void OnSize(int w, int h) override { log.push_back("size" + std::to_string(w) + "x" + std::to_string(h)); }
    void OnMove(int l, int t) override { log.push_back("move" + std::to_string(l) + "," + std::to_string(t)); }

private:
    // Gives entries such as "down@5,-3": the handler's name and the point it was passed.
    int Note(std::string what, POINT p)
    {
        log.push_back(what + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
        return handled;
    }
};

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

void ExpectRect(const D3DWindow& w, RECT expected)
{
    const RECT& r = w.Rect();
    EXPECT_TRUE(EqualRect(&r, &expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

// Kinds 14 and 0 show the fallback: no style and the default background. Before creation a window
// has the control id -1.
TEST(D3DWindow, KindsGetTheirDefaults)
{
    struct { UINT32 kind, style; DWORD background; } cases[] = {
        {1, 0x1000000, 0xff800010}, {2, 0x1400000, 0xff800020}, {3, 0x1400000, 0xffffffff},
        {4, 0x1600000, 0xffeeeeee}, {5, 0x1400000, 0xff800080}, {6, 0x51200000, 0xffebebed},
        {7, 0x1600000, 0xfff8f8f8}, {8, 0x1600000, 0xfff8f8f8}, {9, 0x1400000, 0xfff0f0f0},
        {10, 0x1000000, 0xfffcfcf9}, {11, 0x1600000, 0xfff8f8f8}, {12, 0x1600000, 0xffece9d8},
        {13, 0x1400000, 0xffebebed}, {14, 0, 0xff800010}, {0, 0, 0xff800010},
    };
    for (const auto& c : cases) {
        D3DWindow w(c.kind);
        EXPECT_EQ(w.Style(), c.style) << c.kind;
        EXPECT_EQ(w.BackgroundColour(), c.background) << c.kind;
        EXPECT_EQ(w.ControlId(), -1);
    }
    // The root is of kind 0 too but has a style, so the style does not come from its kind.
    FakeFramework framework;
    EXPECT_EQ(framework.Root().Kind(), 0u);
    EXPECT_EQ(framework.Root().Style(), 0x1000000u);
}

TEST(D3DWindow, CreateAttachesRelativeToTheParent)
{
    // This must stand before the FakeFramework below, since creation has to fail while there is no
    // framework.
    D3DWindow orphan(kPlainKind);
    EXPECT_FALSE(orphan.CreateAt(nullptr, 0, 0, 10, 10, 1, L"x"));  // no framework yet

    FakeFramework framework;
    D3DWindow parent(kPlainKind);
    // A null parent puts the window under the framework's root.
    ASSERT_TRUE(parent.CreateAt(nullptr, 100, 50, 300, 200, 7, L"parent"));
    EXPECT_EQ(parent.Parent(), &framework.Root());
    Probe child(kStaticKind);
    ASSERT_TRUE(child.CreateAt(&parent, 10, 20, 30, 40, 8, nullptr));
    // The position counts from the parent's corner: 100 + 10 = 110 and 50 + 20 = 70, then 30 and
    // 40 are added for right and bottom.
    ExpectRect(child, R(110, 70, 140, 110));
    EXPECT_EQ(child.ControlId(), 8);
    // Creation reports the size once and reports no move.
    EXPECT_EQ(child.log, std::vector<std::string>{"size30x40"});

    // A refusal in OnCreate undoes the attachment: no parent, no control id, and an empty
    // rectangle at the would-be parent's corner. The text is kept.
    Probe failing(kStaticKind);
    failing.createResult = false;
    EXPECT_FALSE(failing.Create(&parent, nullptr, 9, L"t"));
    EXPECT_EQ(failing.ControlId(), -1);
    // Left in the tree it would take the clicks over its place, and the keys.
    EXPECT_EQ(parent.Children().back(), &child);
    EXPECT_EQ(failing.Parent(), nullptr);
    ExpectRect(failing, R(100, 50, 100, 50));
    EXPECT_EQ(failing.GetText(), L"t");
}

TEST(D3DWindow, LayoutFollowsExpressionsAndImages)
{
    FakeFramework framework;
    // The fake takes an image's size from its name, here 200 by 30.
    ImageName wide{L"200x30"};
    D3DWindow parent(kPlainKind);
    parent.CreateAt(nullptr, 10, 10, 300, 120, 1, nullptr);
    D3DWindow button(kButtonKind), bar(kStaticKind), untouched(kStaticKind), grandchild(kStaticKind);
    button.CreateAt(&parent, 0, 0, 1, 1, 2, nullptr);
    bar.CreateAt(&parent, 0, 0, 1, 1, 3, nullptr);
    untouched.CreateAt(&parent, 5, 5, 20, 20, 4, nullptr);
    grandchild.CreateAt(&untouched, 0, 0, 1, 1, 5, nullptr);

    ASSERT_TRUE(button.SetImage(ImageRefOf(wide)));
    // In a layout expression # is the parent's extent, so the left edge is 300 - 60 = 240 from the
    // parent's. Width and height are not given and come from the image: 200 / 4 = 50, and 30.
    button.SetLayout(L"#-60", nullptr, nullptr, nullptr);
    // With the parent 300 by 120, the top is 120 / 2 = 60 and the width 300 - 10 = 290. The height
    // 7/0 comes out as 0.
    bar.SetLayout(L"10", L"#/2", L"#-10", L"7/0");
    // The parent is 20 by 20 at 15,15, so the window starts at 16,17 and would reach 36,37; it is
    // cut to 35,35.
    grandchild.SetLayout(L"1", L"2", L"#", L"#");
    parent.RecalcLayout();

    ExpectRect(button, R(10 + 240, 10, 10 + 240 + 50, 10 + 30));  // four states side by side
    ExpectRect(bar, R(20, 70, 20 + 290, 70));                       // a zero divisor still gives a value
    ExpectRect(untouched, R(15, 15, 35, 35));                       // no expressions: left alone
    ExpectRect(grandchild, R(16, 17, 35, 35));                      // but its children laid out, clipped
    // An image whose size cannot be found is refused, and the window stays without one.
    ImageName unreadable{L"no size"};
    EXPECT_FALSE(bar.SetImage(ImageRefOf(unreadable)));
    EXPECT_EQ(bar.Image(), kNoImage);
}

TEST(D3DWindow, GeometryKeepsMinimumSizeAndClipsChildren)
{
    FakeFramework framework;
    Probe dialog(kDialogKind);
    dialog.CreateAt(nullptr, 0, 0, 200, 100, 1, L"A caption");
    Probe inner(kStaticKind);
    inner.CreateAt(&dialog, 10, 30, 50, 20, 2, nullptr);
    // Creation has already logged sizes; clearing leaves only what the calls below cause.
    dialog.log.clear();
    inner.log.clear();

    int minWidth = 0, minHeight = 0;
    dialog.GetMinSize(&minWidth, &minHeight);
    // A dialog's minimum width is that of its caption plus 20, so it depends on the font and is
    // not a fixed number here.
    EXPECT_EQ(minWidth, dialog.GetOwnTextWidth() + 20);
    EXPECT_GT(minWidth, 20);
    EXPECT_EQ(minHeight, 26);

    dialog.SetWindowPos(40, 60, 5, 10);  // both below the minimum: old left and top stay
    ExpectRect(dialog, R(0, 0, 200, 100));
    // A size of -1 keeps the old one, so 200 by 100 moves to 40,60 and ends at 240,160.
    dialog.SetWindowPos(40, 60, -1, -1);
    ExpectRect(dialog, R(40, 60, 240, 160));
    // Children move along and keep their offset: 40 + 10 = 50 and 60 + 30 = 90. Both windows log a
    // move and no size, as neither was resized.
    ExpectRect(inner, R(50, 90, 100, 110));
    EXPECT_EQ(dialog.log, std::vector<std::string>{"move40,60"});
    EXPECT_EQ(inner.log, std::vector<std::string>{"move50,90"});

    inner.SetWindowRect(R(200, 150, 400, 300));  // cut to the parent's right and bottom
    ExpectRect(inner, R(200, 150, 240, 160));
    // The list lies wholly outside the combo box, which is only 20 high, and yet is not cut to it
    // as other children are.
    D3DWindow combo(kComboKind), list(kListBoxKind);
    combo.CreateAt(nullptr, 0, 0, 100, 20, 3, nullptr);
    list.CreateAt(&combo, 0, 20, 100, 80, 4, nullptr);
    ExpectRect(list, R(0, 20, 100, 100));  // a combo box's list hangs below it

    RECT clip = R(0, 0, 500, 500);
    // False means that no clipping applies to the window.
    EXPECT_FALSE(dialog.GetClipRect(&clip));  // the root does not clip
    D3DWindow deep(kStaticKind);
    // Larger than its parent on every side, so the clip rectangle is cut down to exactly the
    // parent's 200,150 to 240,160.
    deep.CreateAt(&inner, -5, -5, 100, 100, 5, nullptr);
    clip = R(195, 145, 400, 400);
    EXPECT_TRUE(deep.GetClipRect(&clip));
    EXPECT_TRUE(EqualRect(&clip, &inner.Rect()));
    // With this style on the parent, its children are no longer clipped.
    inner.SetStyle(inner.Style() | kNoChildClip);
    clip = R(195, 145, 400, 400);
    EXPECT_FALSE(deep.GetClipRect(&clip));
}

TEST(D3DWindow, HitTestHidesDisabledAndHiddenSubtrees)
{
    FakeFramework framework;
    D3DWindow panel(kPlainKind), button(kButtonKind), popup(kPlainKind);
    panel.CreateAt(nullptr, 0, 0, 100, 100, 1, nullptr);
    button.CreateAt(&panel, 10, 10, 20, 20, 2, nullptr);
    popup.CreateAt(&panel, 50, 50, 100, 100, 3, nullptr);  // no child flag: a popup
    // The popup covers 50 to 150, so 120,120 lies outside the panel's 100 by 100; the hit shows
    // that a popup is not bounded by its parent.
    POINT onButton = {15, 15}, onPopup = {120, 120};
    EXPECT_EQ(framework.Root().HitTest(onButton), &button);
    EXPECT_EQ(framework.Root().HitTest(onPopup), &popup);

    // Disabling the panel takes its button out of HitTest, although the button itself still counts
    // as enabled.
    panel.SetStyle(panel.Style() | kDisabled);
    EXPECT_EQ(framework.Root().HitTest(onButton), nullptr);
    EXPECT_EQ(framework.Root().WindowFromPoint(onButton), &button);  // searches below anyway
    EXPECT_TRUE(button.IsWindowEnabled());

    panel.SetStyle(panel.Style() & ~kDisabled);
    // Hiding goes further than disabling: the button is now neither visible nor enabled, and
    // WindowFromPoint does not find it either.
    panel.Hide();
    EXPECT_FALSE(button.IsWindowVisible());
    EXPECT_FALSE(button.IsWindowEnabled());
    EXPECT_FALSE(popup.IsWindowEnabled());  // a hidden parent disables even a popup
    EXPECT_EQ(framework.Root().WindowFromPoint(onButton), nullptr);
    EXPECT_TRUE(panel.IsChild(&button, false));
    // A popup is not a child, whatever its place in the tree, but it is a descendant.
    EXPECT_FALSE(panel.IsChild(&popup, true));
    EXPECT_TRUE(panel.IsDescendant(&popup));
}

TEST(D3DWindow, DispatchTableForwardsAndSynthesisesDoubleClicks)
{
    FakeFramework framework;
    Probe owner(kPlainKind), w(kPlainKind);
    owner.CreateAt(nullptr, 0, 0, 10, 10, 1, nullptr);
    w.CreateAt(nullptr, 0, 0, 100, 100, 2, nullptr);
    w.SetOwnerWindow(&owner);
    w.log.clear();
    owner.log.clear();
    // The coordinates are signed 16-bit halves; the negative y shows that the sign survives the
    // unpacking.
    LPARAM at = MAKELPARAM(5, -3);

    // Two presses at the same point make a double click: the second is logged as "down" and then
    // as "dbl". This holds only while they follow each other quickly, as they do here.
    w.DispatchMessage(WM_LBUTTONDOWN, 0, at);
    w.DispatchMessage(WM_LBUTTONDOWN, 0, at);
    w.DispatchMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(6, -3));  // another point: no double click
    EXPECT_EQ(w.log, (std::vector<std::string>{"down@5,-3", "down@5,-3", "dbl@5,-3", "down@6,-3"}));

    w.log.clear();
    // The wheel delta arrives as an unsigned 16-bit number, so -120 is logged as 65536 - 120 =
    // 65416.
    EXPECT_EQ(w.DispatchMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), at), 0);
    EXPECT_EQ(w.DispatchMessage(WM_MOUSEMOVE, 0, at), 0);
    EXPECT_EQ(w.DispatchMessage(WM_KEYDOWN, 'A', 0), 0);
    // The middle button's press and release return -1 where the handled messages return 0; only
    // its double click reaches a handler.
    EXPECT_EQ(w.DispatchMessage(WM_MBUTTONDOWN, 0, at), -1);
    EXPECT_EQ(w.DispatchMessage(WM_MBUTTONUP, 0, at), -1);
    EXPECT_EQ(w.DispatchMessage(WM_MBUTTONDBLCLK, 0, at), 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"wheel65416@5,-3", "move@5,-3", "key65", "mdbl@5,-3"}));
    // The wheel and the key reach the owner; the mouse move does not.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"wheel65416@5,-3", "key65"}));

    owner.log.clear();
    // Once the window handles the key itself, the result is 1 and the owner hears nothing.
    w.handled = 1;
    EXPECT_EQ(w.DispatchMessage(WM_KEYDOWN, 'B', 0), 1);
    EXPECT_TRUE(owner.log.empty());
}

TEST(D3DWindow, CaptionBlinksBetweenItsColours)
{
    FakeFramework framework;
    D3DWindow dialog(kDialogKind);
    dialog.CreateAt(nullptr, 0, 0, 200, 100, 1, L"Blink");
    framework.SetFocus(&dialog);
    RecordingRenderer& r = framework.Recorder();
    // Ten steps of blinking for twelve paints: the colours alternate ten times from on to off, and
    // the last two paints show the resting colour with the count at 0.
    dialog.SetBlinkCount(10);
    std::vector<DWORD> captions;
    for (int step = 0; step < 12; ++step) {
        r.calls.clear();
        ASSERT_EQ(dialog.Paint(&r), S_OK);
        ASSERT_GE(r.calls.size(), 3u);  // background, caption bar, caption text
        EXPECT_EQ(r.calls[0].colour, 0xffebebedu);
        EXPECT_EQ(r.calls[2].text, L"Blink");
        captions.push_back(r.calls[1].colour);
        // Wait for the tick count itself: sleeps and ticks differ in grain.
        DWORD painted = GetTickCount();
        // More than 100 ms must pass for the next paint to fall into the next step. The unsigned
        // difference stays right even if the tick count wraps round.
        while (GetTickCount() - painted < 101)
            Sleep(5);
    }
    const DWORD on = 0xff808080, off = 0xffa0a0a0;
    EXPECT_EQ(captions, (std::vector<DWORD>{on, off, on, off, on, off, on, off, on, off, on, on}));
    EXPECT_EQ(dialog.BlinkCount(), 0);

    r.calls.clear();
    // The failing call itself is still recorded, hence one call below and not none.
    r.failAfter = 0;  // the background fails: nothing else is drawn
    EXPECT_EQ(dialog.Paint(&r), E_FAIL);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(D3DWindow, PaintsBorderOnlyWithoutAnImage)
{
    FakeFramework framework;
    D3DWindow list(kListBoxKind);
    list.CreateAt(nullptr, 10, 20, 50, 30, 1, nullptr);
    RecordingRenderer& r = framework.Recorder();
    ASSERT_EQ(list.Paint(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 5u);
    // The background, then the top, bottom, left and right edges, each one pixel thick. The bottom
    // and right edges lie just outside the window's rectangle, at 50 to 51 and 60 to 61.
    RECT expected[] = {R(10, 20, 60, 50), R(10, 20, 60, 21), R(10, 50, 60, 51), R(10, 20, 11, 50), R(60, 20, 61, 50)};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(EqualRect(&r.calls[i].rect, &expected[i])) << i;
    EXPECT_EQ(r.calls[1].colour, 0xff969696u);

    ImageName picture{L"8x8"};
    ASSERT_TRUE(list.SetImage(ImageRefOf(picture)));
    r.calls.clear();
    // With an image set, the border's four calls fall away and a single draw is left.
    list.Paint(&r);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(D3DWindow, BringToTopRaisesPopupsAndTheirParents)
{
    FakeFramework framework;
    D3DWindow a(kPlainKind), b(kPlainKind), popup(kPlainKind), child(kStaticKind), other(kStaticKind);
    a.CreateAt(nullptr, 0, 0, 10, 10, 1, nullptr);
    b.CreateAt(nullptr, 0, 0, 10, 10, 2, nullptr);
    popup.CreateAt(&a, 0, 0, 10, 10, 3, nullptr);
    child.CreateAt(&a, 0, 0, 10, 10, 4, nullptr);
    other.CreateAt(&a, 0, 0, 10, 10, 5, nullptr);
    // The last child is the topmost. Raising the popup moves it behind its siblings in the list,
    // and its parent behind b, so the popup is not left under another window.
    framework.Root().BringToTop(&popup);
    EXPECT_EQ(a.Children(), (std::vector<D3DWindow*>{&child, &other, &popup}));
    EXPECT_EQ(framework.Root().Children(), (std::vector<D3DWindow*>{&b, &a}));
    framework.Root().BringToTop(&child);  // a child stays where it is
    EXPECT_EQ(a.Children().front(), &child);
}

TEST(D3DScriptString, MeasuresAndEditsText)
{
    GdiTestFont font;
    D3DScriptString s(&font, L"Hello");
    int five = s.GetWidth();
    EXPECT_GT(five, 0);
    // Positions outside the text are brought to its ends: -4 inserts at the front, giving 5 + 2 =
    // 7 characters, and 100 appends, giving 8.
    EXPECT_EQ(s.Insert(-4, L">>"), 7);
    EXPECT_EQ(s.InsertChar(100, L'!'), 8);
    EXPECT_EQ(s.Text(), L">>Hello!");
    EXPECT_GT(s.GetWidth(), five);
    EXPECT_EQ(s.Delete(0), 7);
    // Nothing lies at 50, so the text and its length stay as they were.
    EXPECT_EQ(s.Delete(50), 7);
    EXPECT_EQ(s.Text(), L">Hello!");

    // Values no call would return, so the checks show that both results were written.
    int character = -5, trailing = -5;
    ASSERT_TRUE(s.XToCP(100000, &character, &trailing));
    // Far to the right gives the text's length, 7, with the trailing flag set; left of the text
    // gives 0 without it.
    EXPECT_EQ(character, 7);
    EXPECT_EQ(trailing, 1);
    ASSERT_TRUE(s.XToCP(-50, &character, &trailing));
    EXPECT_EQ(character, 0);
    EXPECT_EQ(trailing, 0);
    int x = -1;
    ASSERT_TRUE(s.CPToX(0, false, &x));
    EXPECT_EQ(x, 0);

    // Without a font nothing can be measured, and the width is 0 instead of a failure.
    D3DScriptString noFont(nullptr, L"abc");
    EXPECT_EQ(noFont.GetWidth(), 0);
}

TEST(D3DWindow, MeasuresTextInItsFont)
{
    FakeFramework framework;
    D3DWindow w(kStaticKind);
    w.CreateAt(nullptr, 0, 0, 10, 10, 1, L"WWWW");
    int full = w.GetOwnTextWidth();
    EXPECT_GT(full, 0);
    EXPECT_EQ(w.GetTextWidth(L""), 0);
    // Four equal letters: half the full width and one pixel more has room for two. If the whole
    // were 40 wide, 21 would hold two letters of 10.
    EXPECT_EQ(w.FitTextLength(L"WWWW", full / 2 + 1), 2);
    // More room than needed gives the text's own length and no more.
    EXPECT_EQ(w.FitTextLength(L"WWWW", full * 2), 4);
    EXPECT_EQ(w.FitTextLength(L"", 100), 0);
}

}  // namespace
