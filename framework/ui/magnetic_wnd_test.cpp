// Snapping, attaching and carrying on real top-level windows moved with
// SetWindowPos, so that WM_WINDOWPOSCHANGING runs through the filter.
#include "framework/ui/magnetic_wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MagneticSnap, EdgesWithinTwentyPixelsSnapAndSayWhichEdge)
{
    const RECT target{100, 100, 300, 250};
    const struct {
        WINDOWPOS in;
        int x, y, edges;
    } cases[] = {
        // Left edge 20 right of the target's right edge: laid against it.
        {{nullptr, nullptr, 320, 130, 50, 50, 0}, 300, 130, kEdgeRight},
        {{nullptr, nullptr, 321, 130, 50, 50, 0}, 321, 130, 0},
        {{nullptr, nullptr, 280, 130, 50, 50, 0}, 300, 130, kEdgeRight},
        // Right edges aligned.
        {{nullptr, nullptr, 255, 130, 50, 50, 0}, 250, 130, kEdgeRight},
        // Left of the target and the tops aligned.
        {{nullptr, nullptr, 45, 110, 50, 50, 0}, 50, 100, kEdgeLeft | kEdgeTop},
        // Below the target, left edges aligned.
        {{nullptr, nullptr, 110, 265, 50, 50, 0}, 100, 250, kEdgeLeft | kEdgeBottom},
        // Vertically 21 pixels apart: no horizontal snap.
        {{nullptr, nullptr, 310, 271, 50, 50, 0}, 310, 271, 0},
        // Vertically within 20 of the bottom: extents meet.
        {{nullptr, nullptr, 310, 270, 50, 50, 0}, 300, 250, kEdgeRight | kEdgeBottom},
    };
    for (const auto& c : cases) {
        WINDOWPOS pos = c.in;
        EXPECT_EQ(MagneticWnd::SnapToRect(pos, target, 20), c.edges) << c.in.x << "," << c.in.y;
        EXPECT_EQ(pos.x, c.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(pos.y, c.y) << c.in.x << "," << c.in.y;
        EXPECT_EQ(pos.cx, c.in.cx);
    }
}

// A popup window whose procedure hands every message to its magnet first.
class MagneticWindow {
public:
    MagneticWindow(int x, int y, int w, int h)
    {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"vaz_magnetic_test";
            return RegisterClassW(&wc);
        }();
        hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom)), L"",
                               WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&magnet));
    }
    ~MagneticWindow() { DestroyWindow(hwnd); }
    RECT Rect() const
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    void MoveTo(int x, int y) { SetWindowPos(hwnd, nullptr, x, y, Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE); }
    void Resize(int w, int h)
    {
        const RECT r = Rect();
        SetWindowPos(hwnd, nullptr, r.left, r.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int Width() const { return Rect().right - Rect().left; }
    int Height() const { return Rect().bottom - Rect().top; }
    bool Holds(const MagneticWindow& other) const
    {
        return SendMessageW(hwnd, kMsgMagneticIsAttached, 0, reinterpret_cast<LPARAM>(other.hwnd)) == 1;
    }

    HWND hwnd = nullptr;
    MagneticWnd magnet;

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        LRESULT answer = 0;
        if (auto* magnet = reinterpret_cast<MagneticWnd*>(GetWindowLongPtrW(w, GWLP_USERDATA)))
            if (magnet->FilterMessage(w, m, wp, lp, &answer))
                return answer;
        return DefWindowProcW(w, m, wp, lp);
    }
};

void ExpectAt(const MagneticWindow& w, int x, int y)
{
    const RECT r = w.Rect();
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
}

// A frame away from the screen's edges and a panel that may attach to it.
class MagneticWindows : public ::testing::Test {
protected:
    void SetUp() override { panel.magnet.AddAttachTarget(frame.hwnd); }
    MagneticWindow frame{300, 200, 320, 240};
    MagneticWindow panel{100, 200, 120, 200};
};

}  // namespace

TEST_F(MagneticWindows, APanelNearTheFrameSnapsAttachesAndIsCarried)
{
    EXPECT_FALSE(panel.magnet.AddAttachTarget(frame.hwnd));  // no duplicates
    panel.MoveTo(635, 210);                                  // 15 pixels right of the frame
    ExpectAt(panel, 620, 200);                               // against the frame, tops aligned
    EXPECT_TRUE(frame.Holds(panel));
    EXPECT_EQ(panel.magnet.GetAttachedTo(), frame.hwnd);
    // Any process can ask: the answer is the result, nothing is written through wParam.
    int untouched = -1;
    EXPECT_EQ(1, SendMessageW(frame.hwnd, kMsgMagneticIsAttached, reinterpret_cast<WPARAM>(&untouched),
                              reinterpret_cast<LPARAM>(panel.hwnd)));
    EXPECT_EQ(-1, untouched);

    // A move of the frame carries the panel by the same offset.
    frame.MoveTo(260, 240);
    ExpectAt(frame, 260, 240);
    ExpectAt(panel, 580, 240);

    // Sizing the frame from its right edge moves the panel on that edge.
    frame.Resize(360, 240);
    ExpectAt(panel, 620, 240);
    EXPECT_EQ(panel.Width(), 120);
}

TEST_F(MagneticWindows, DraggedAwayThePanelDetachesAndStaysBehind)
{
    panel.MoveTo(630, 200);
    ASSERT_TRUE(frame.Holds(panel));
    panel.MoveTo(660, 200);  // 40 pixels away
    ExpectAt(panel, 660, 200);
    EXPECT_FALSE(frame.Holds(panel));
    EXPECT_EQ(panel.magnet.GetAttachedTo(), nullptr);
    frame.MoveTo(280, 200);
    ExpectAt(panel, 660, 200);
}

TEST_F(MagneticWindows, AMaximisedFrameNeitherSnapsNorCarries)
{
    panel.MoveTo(625, 200);
    ASSERT_TRUE(frame.Holds(panel));
    SendMessageW(frame.hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
    frame.MoveTo(250, 200);
    ExpectAt(panel, 620, 200);
    SendMessageW(frame.hwnd, WM_SIZE, SIZE_RESTORED, 0);
    frame.MoveTo(280, 200);
    ExpectAt(panel, 650, 200);
}

TEST_F(MagneticWindows, TheWorkAreaEdgePullsWithinTwentyPixels)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    frame.MoveTo(work.left + 15, 300);
    ExpectAt(frame, work.left, 300);
    frame.MoveTo(work.left + 21, 300);
    ExpectAt(frame, work.left + 21, 300);
}

TEST_F(MagneticWindows, TheFirstPlacementGoesToTheSideWithRoomOnce)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // More room on the right: the panel goes there and attaches.
    frame.MoveTo(work.left + 100, 200);
    EXPECT_TRUE(panel.magnet.PlaceBesideOnce(panel.hwnd, frame.hwnd));
    ExpectAt(panel, work.left + 420, 200);
    EXPECT_TRUE(frame.Holds(panel));
    // Only once.
    panel.MoveTo(work.left + 700, 450);
    EXPECT_TRUE(panel.magnet.PlaceBesideOnce(panel.hwnd, frame.hwnd));
    ExpectAt(panel, work.left + 700, 450);
    EXPECT_FALSE(panel.magnet.PlaceBesideOnce(panel.hwnd, nullptr));
}

TEST(MagneticPlacement, WithoutRoomOnEitherSideThePanelStays)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MagneticWindow wide(work.left, work.top + 50, work.right - work.left, 300);
    MagneticWindow panel(work.left + 100, work.top + 400, 120, 100);
    panel.magnet.AddAttachTarget(wide.hwnd);
    EXPECT_TRUE(panel.magnet.PlaceBesideOnce(panel.hwnd, wide.hwnd));
    ExpectAt(panel, work.left + 100, work.top + 400);
}
