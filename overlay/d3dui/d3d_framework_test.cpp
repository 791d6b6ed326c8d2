#include "overlay/d3dui/d3d_framework.h"

#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string>* g_log = nullptr;

class Widget : public D3DWindow {
public:
    Widget(const char* name, UINT32 kind) : D3DWindow(kind), name_(name) {}
    void OnSetFocus() override { Note("focus"); }
    void OnKillFocus() override { Note("kill"); }
    int OnLButtonDown(WPARAM, POINT& p) override { return Note("down", p); }
    int OnLButtonUp(WPARAM, POINT& p) override { return Note("up", p); }
    int OnMouseMove(WPARAM, POINT& p) override { return Note("move", p); }
    int OnMouseWheel(UINT16, POINT& p) override { return Note("wheel", p); }
    int OnKeyDown(UINT key, UINT, UINT) override { Note("key" + std::to_string(key)); return 1; }
    int OnMouseEnter(POINT) override { Note("enter"); return 0; }
    int OnMouseLeave(POINT) override { Note("leave"); return 0; }
    bool OnSetCursor(int) override { return wantsCursor; }
    bool wantsCursor = false;

private:
    int Note(const std::string& what, POINT p = {-99, -99})
    {
        std::string entry = name_ + ":" + what;
        if (p.x != -99)
            entry += "@" + std::to_string(p.x) + "," + std::to_string(p.y);
        if (g_log)
            g_log->push_back(entry);
        return 0;
    }
    std::string name_;
};

class D3DFrameworkRouting : public testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        // a movable dialog with a caption at (100,100)-(300,250) holding a button
        dialog.SetStyle(dialog.Style() | kMovableFrame);
        dialog.CreateAt(nullptr, 100, 100, 200, 150, 1, L"Dialog");
        button.CreateAt(&dialog, 20, 40, 60, 20, 2, L"OK");
        list.CreateAt(nullptr, 400, 100, 100, 100, 3, nullptr);
        log.clear();
    }
    void TearDown() override { g_log = nullptr; }

    int Send(UINT message, int x, int y, WPARAM wParam = 0)
    {
        return framework.SendInputMessage(nullptr, message, wParam, MAKELPARAM(x, y));
    }

    std::vector<std::string> log;
    FakeFramework framework;
    Widget dialog{"dialog", kDialogKind};
    Widget button{"button", kButtonKind};
    Widget list{"list", kListBoxKind};
};

TEST_F(D3DFrameworkRouting, PressesMoveTheFocusAndReportConsumption)
{
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 130, 145), 1);
    EXPECT_EQ(framework.FocusWindow(), &button);
    EXPECT_EQ(log, (std::vector<std::string>{"button:focus", "button:down@10,5"}));
    Send(WM_LBUTTONUP, 130, 145);

    log.clear();
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 410, 110), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"button:kill", "list:focus", "list:down@10,10"}));
    EXPECT_EQ(framework.Root().Children().back(), &list);  // brought to the top
    Send(WM_LBUTTONUP, 410, 110);

    log.clear();
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 700, 500), 0);  // the game itself
    EXPECT_EQ(framework.FocusWindow(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"list:kill"}));
}

TEST_F(D3DFrameworkRouting, NothingIsRoutedWithoutDeviceOrWidgets)
{
    framework.hasDevice = false;
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 130, 145), 0);
    EXPECT_EQ(framework.FocusWindow(), nullptr);
}

TEST(D3DFramework, NothingIsRoutedWithoutWidgets)
{
    FakeFramework empty;
    EXPECT_EQ(empty.SendInputMessage(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1)), 0);
}

TEST_F(D3DFrameworkRouting, ADragStartedOverTheGameStaysWithTheGame)
{
    Send(WM_MOUSEMOVE, 700, 500);
    log.clear();
    EXPECT_EQ(Send(WM_MOUSEMOVE, 410, 110, MK_LBUTTON), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Send(WM_MOUSEMOVE, 420, 120, MK_LBUTTON), 0);  // the last point never moved
}

TEST_F(D3DFrameworkRouting, HoverSendsEnterThenLeave)
{
    Send(WM_MOUSEMOVE, 150, 180);
    log.clear();
    Send(WM_MOUSEMOVE, 410, 110);
    EXPECT_EQ(log, (std::vector<std::string>{"list:enter", "dialog:leave"}));
    log.clear();
    Send(WM_MOUSEMOVE, 410, 110);  // the same point again: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(D3DFrameworkRouting, ModalDialogHoldsTheFocusAndBlinks)
{
    framework.ModalStack().Push(&dialog);
    framework.SetFocus(&dialog);
    log.clear();

    EXPECT_EQ(Send(WM_LBUTTONDOWN, 410, 110), 0);  // another widget outside the dialog
    EXPECT_EQ(framework.FocusWindow(), &dialog);
    EXPECT_EQ(dialog.BlinkCount(), 10);
    EXPECT_TRUE(log.empty());

    dialog.SetBlinkCount(0);
    Send(WM_LBUTTONDOWN, 700, 500);  // the game: no blink
    EXPECT_EQ(dialog.BlinkCount(), 0);
    EXPECT_EQ(framework.FocusWindow(), &dialog);

    EXPECT_EQ(Send(WM_LBUTTONDOWN, 130, 145), 1);  // inside the dialog
    EXPECT_EQ(framework.FocusWindow(), &button);
    EXPECT_EQ(dialog.BlinkCount(), 0);

    // Keys go to the modal dialog unless it holds the focus window.
    framework.SetFocus(&list);
    log.clear();
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_KEYDOWN, 'A', 0), 1);
    framework.SetFocus(&button);
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_CHAR, 'B', 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:key65", "list:kill", "button:focus"}));
    framework.ModalStack().Remove(&dialog);
}

TEST_F(D3DFrameworkRouting, KeysGoToTheFocusUnlessHiddenOrTheToggleKey)
{
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_KEYDOWN, 'A', 0), 0);  // no focus
    framework.SetFocus(&list);
    log.clear();
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_KEYDOWN, 'A', 0), 1);
    EXPECT_EQ(log, std::vector<std::string>{"list:key65"});

    D3DUiNeighbours neighbours;
    neighbours.isOverlayToggleKey = [](WPARAM key) { return key == VK_F10; };
    BindD3DUiNeighbours(neighbours);
    log.clear();
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_SYSKEYDOWN, VK_F10, 0), 0);
    EXPECT_TRUE(log.empty());
    BindD3DUiNeighbours(D3DUiNeighbours{});

    list.Hide();
    EXPECT_EQ(framework.SendInputMessage(nullptr, WM_KEYDOWN, 'A', 0), 0);
}

TEST_F(D3DFrameworkRouting, CaptionDragsMoveADialog)
{
    Send(WM_LBUTTONDOWN, 150, 110);  // in the caption bar
    Send(WM_MOUSEMOVE, 170, 130, MK_LBUTTON);
    Send(WM_LBUTTONUP, 170, 130);
    EXPECT_EQ(dialog.Rect().left, 120);
    EXPECT_EQ(dialog.Rect().top, 120);
    EXPECT_EQ(button.Rect().left, 140);  // children move along

    Send(WM_LBUTTONDOWN, 200, 220);  // below the caption: no move
    Send(WM_MOUSEMOVE, 230, 240, MK_LBUTTON);
    Send(WM_LBUTTONUP, 230, 240);
    EXPECT_EQ(dialog.Rect().left, 120);
}

TEST_F(D3DFrameworkRouting, FrameCornersResizeDownToTheMinimum)
{
    // bottom-right corner square of (100,100)-(300,250)
    Send(WM_MOUSEMOVE, 297, 247);
    EXPECT_EQ(framework.CursorShape(), kCursorSizeNWSE);
    Send(WM_LBUTTONDOWN, 297, 247);
    Send(WM_MOUSEMOVE, 317, 267, MK_LBUTTON);
    EXPECT_EQ(dialog.Width(), 220);
    EXPECT_EQ(dialog.Height(), 170);
    for (int x = 316; x >= 110; --x)  // far past the minimum
        Send(WM_MOUSEMOVE, x, 267, MK_LBUTTON);
    int minWidth = 0, minHeight = 0;
    dialog.GetMinSize(&minWidth, &minHeight);
    EXPECT_EQ(dialog.Rect().left, 100);
    EXPECT_EQ(dialog.Width(), minWidth);
    EXPECT_EQ(dialog.Height(), 170);
    Send(WM_LBUTTONUP, 0, 0);
}

TEST_F(D3DFrameworkRouting, APressOnAChildInTheFramesEdgeResizesTheFrame)
{
    D3DWindow frame(kPlainKind), child(kStaticKind);
    frame.SetStyle(frame.Style() | kMovableFrame);
    frame.CreateAt(nullptr, 100, 300, 200, 100, 5, nullptr);
    child.CreateAt(&frame, 0, 20, 50, 50, 6, nullptr);
    Send(WM_LBUTTONDOWN, 101, 340);
    EXPECT_EQ(framework.FocusWindow(), &child);
    Send(WM_MOUSEMOVE, 91, 345, MK_LBUTTON);
    Send(WM_LBUTTONUP, 91, 345);
    EXPECT_EQ(frame.Rect().left, 90);
    EXPECT_EQ(frame.Rect().top, 300);  // only the left edge was caught
    EXPECT_EQ(frame.Width(), 210);
}

TEST_F(D3DFrameworkRouting, EdgesGiveResizeCursors)
{
    struct { int x, y, shape; } cases[] = {
        {101, 180, kCursorSizeWE},  {299, 180, kCursorSizeWE},  {200, 101, kCursorSizeNS},
        {200, 248, kCursorSizeNS},  {102, 102, kCursorSizeNWSE}, {297, 103, kCursorSizeNESW},
        {103, 247, kCursorSizeNESW}, {200, 180, kCursorArrow},
    };
    for (const auto& c : cases) {
        Send(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(framework.CursorShape(), c.shape) << c.x << "," << c.y;
    }
}

TEST_F(D3DFrameworkRouting, WheelFocusesTheListButGoesToThePreviousFocus)
{
    framework.SetFocus(&button);
    log.clear();
    Send(WM_MOUSEWHEEL, 450, 150, MAKEWPARAM(0, 120));
    EXPECT_EQ(framework.FocusWindow(), &list);
    EXPECT_EQ(log, (std::vector<std::string>{"button:kill", "list:focus", "button:wheel@330,10"}));
}

TEST_F(D3DFrameworkRouting, SetFocusIgnoresWindowsOutsideTheTree)
{
    Widget loose("loose", kPlainKind);
    EXPECT_EQ(framework.SetFocus(&loose), nullptr);
    EXPECT_EQ(framework.FocusWindow(), nullptr);
    EXPECT_TRUE(log.empty());
    framework.SetFocus(&list);
    EXPECT_EQ(framework.SetFocus(&dialog), &list);
}

TEST_F(D3DFrameworkRouting, MenusCloseUpTheChainOnAPressElsewhere)
{
    D3DWindow menu(kMenuKind), submenu(kMenuKind);
    menu.CreateAt(nullptr, 500, 300, 100, 100, 10, nullptr);
    submenu.CreateAt(&menu, 100, 0, 100, 100, 11, nullptr);
    framework.SetFocus(&submenu);
    Send(WM_LBUTTONDOWN, 700, 550);
    EXPECT_FALSE(menu.HasStyle(kVisible));
    EXPECT_FALSE(submenu.HasStyle(kVisible));
}

TEST_F(D3DFrameworkRouting, RenderDrawsTreeAndCursorOnlyOverWidgets)
{
    RecordingRenderer& r = framework.Recorder();
    Send(WM_MOUSEMOVE, 700, 500);
    framework.Render(0, 0);
    ASSERT_GE(r.calls.size(), 2u);
    EXPECT_EQ(r.calls.front().what, "begin");
    EXPECT_EQ(r.calls.back().what, "end");
    size_t fills = 0, textures = 0;
    for (const DrawCall& c : r.calls) {
        fills += c.what == "fill";
        textures += c.what == "texture";
    }
    EXPECT_EQ(textures, 0u);  // over the game no cursor
    EXPECT_GT(fills, 0u);

    r.calls.clear();
    Send(WM_MOUSEMOVE, 410, 110);
    framework.Render(0, 0);
    ASSERT_GE(r.calls.size(), 2u);
    const DrawCall& cursor = r.calls[r.calls.size() - 2];
    EXPECT_EQ(cursor.what, "texture");
    EXPECT_EQ(cursor.rect.left, 410);
    EXPECT_EQ(cursor.rect.right, 426);    // one 16-pixel cell of the 80-pixel strip
    EXPECT_EQ(r.lastSource.right, 16);

    D3DUiNeighbours neighbours;
    neighbours.showCursorAlways = [] { return true; };
    neighbours.skinCursorImage = [] {
        static ImageName skinCursor{L"40x8"};
        return ImageRefOf(skinCursor);
    };
    BindD3DUiNeighbours(neighbours);
    r.calls.clear();
    Send(WM_MOUSEMOVE, 700, 500);
    framework.Render(0, 0);
    const DrawCall& skinned = r.calls[r.calls.size() - 2];
    EXPECT_EQ(skinned.what, "texture");  // drawn over the game too, from the skin's picture
    EXPECT_EQ(skinned.rect.right - skinned.rect.left, 8);
    BindD3DUiNeighbours(D3DUiNeighbours{});
}

TEST_F(D3DFrameworkRouting, RenderHandlesLostAndUnresetDevices)
{
    RecordingRenderer& r = framework.Recorder();
    r.cooperativeLevel = static_cast<HRESULT>(0x88760869);
    framework.Render(0, 0);
    EXPECT_EQ(framework.resetCalls, 1);
    EXPECT_EQ(framework.lostCalls, 0);
    EXPECT_TRUE(r.calls.empty());

    r.cooperativeLevel = static_cast<HRESULT>(0x88760868);
    framework.Render(0, 0);
    framework.Render(0, 0);  // the device is gone: nothing more
    EXPECT_EQ(framework.lostCalls, 1);
    EXPECT_EQ(r.lost, 1);
    EXPECT_TRUE(r.calls.empty());
}

}  // namespace

namespace {

TEST(D3DMouseCapture, OnlySomeKindsAreDraggedWhole)
{
    FakeFramework framework;
    struct { UINT32 kind; bool moves; } cases[] = {
        {kPlainKind, true}, {kStaticKind, true}, {kSliderKind, true}, {kDialogKind, true}, {kScrollBarKind, true},
        {kGroupKind, true}, {kButtonKind, false}, {kEditKind, false}, {kListViewKind, false}, {kMenuKind, false},
        {kComboKind, false},
    };
    for (const auto& c : cases) {
        D3DWindow w(c.kind);
        w.SetStyle(kVisible);  // a popup, so no parent clips it
        w.CreateAt(nullptr, 10, 10, 50, 50, 1, nullptr);
        D3DMouseCapture capture;
        EXPECT_EQ(capture.BeginDrag(&w, 20, 20, 0), nullptr);
        EXPECT_EQ(capture.DragWindow(25, 27), c.moves) << c.kind;
        EXPECT_EQ(w.Rect().left, c.moves ? 15 : 10) << c.kind;
        EXPECT_EQ(w.Rect().top, c.moves ? 17 : 10) << c.kind;
        EXPECT_EQ(capture.start.x, c.moves ? 25 : 20) << c.kind;
    }
}

TEST(D3DMouseCapture, FrameDragsMoveTheNearestFrame)
{
    FakeFramework framework;
    D3DWindow frame(kPlainKind), inner(kStaticKind);
    frame.SetStyle(frame.Style() | kMovableFrame);
    frame.CreateAt(nullptr, 100, 100, 200, 100, 1, nullptr);
    inner.CreateAt(&frame, 10, 10, 50, 50, 2, nullptr);
    D3DMouseCapture capture;
    capture.BeginDrag(&inner, 100, 150, kEdgeLeft | kEdgeTop);
    EXPECT_EQ(capture.frame.left, 100);
    EXPECT_TRUE(capture.DragFrame(90, 140));
    EXPECT_EQ(frame.Rect().left, 90);
    EXPECT_EQ(frame.Rect().top, 90);
    EXPECT_EQ(frame.Rect().right, 300);   // the right and bottom edges stay
    EXPECT_EQ(frame.Rect().bottom, 200);
    EXPECT_EQ(inner.Rect().left, 100);    // the child moves with the frame's corner

    D3DWindow loose(kPlainKind);
    loose.CreateAt(nullptr, 0, 0, 10, 10, 3, nullptr);
    capture.BeginDrag(&loose, 0, 0, kEdgeRight);
    EXPECT_FALSE(capture.DragFrame(5, 5));  // no frame above it
    EXPECT_EQ(capture.start.x, 5);
}

}  // namespace
