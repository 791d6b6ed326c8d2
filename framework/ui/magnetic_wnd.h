#pragma once
// Magnetic top-level windows: while a window is moved its edges jump onto the
// edges of chosen windows and of the monitor within the snap distance, and a
// window that snapped onto one of its attach targets is carried along when
// that target moves or is resized. Not a window itself: the owning window's
// procedure hands every message to FilterMessage first, which consumes none.
#include <windows.h>

#include <map>
#include <vector>

// Between magnetic windows (sent): wParam the sender, lParam its edge flags.
inline constexpr UINT kMsgMagneticAttach = 0xB77;
// wParam the sender, which is no longer attached.
inline constexpr UINT kMsgMagneticDetach = 0xB78;
// lParam a window; the answer is the result, 1 when it is attached, else 0. wParam is
// not used: any process can send this, so nothing is written through it.
inline constexpr UINT kMsgMagneticIsAttached = 0xB79;

// Edges of a target a window sits on.
enum MagneticEdge : int {
    kEdgeLeft = 1,
    kEdgeRight = 2,
    kEdgeTop = 4,
    kEdgeBottom = 8,
};

class MagneticWnd {
public:
    MagneticWnd() = default;
    virtual ~MagneticWnd();

    // True when the message is answered here (0xB79), the answer in *result.
    bool FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    bool AddAttachTarget(HWND window);
    bool AddSnapTarget(HWND window);
    bool OnAttach(HWND window, int edges);
    void OnDetach(HWND window);
    bool IsAttached(HWND window) const;
    void MoveAttachedBy(int dx, int dy);
    // Puts own beside other once, on the side with more room when it fits.
    bool PlaceBesideOnce(HWND own, HWND other);

    HWND GetAttachedTo() const { return m_attachedTo; }
    void SetSnapToMonitor(bool on) { m_snapToMonitor = on; }

    // Snaps the proposed position (x, y, cx, cy) onto a target rectangle;
    // the edge flags, 0 when nothing snapped (the proposal unchanged).
    static int SnapToRect(WINDOWPOS& pos, const RECT& target, int distance);

protected:
    void OnWindowPosChanging(HWND window, WINDOWPOS* pos);

private:
    bool TrySnapToAttachTargets(WINDOWPOS* pos);
    bool TrySnapToOtherWindows(WINDOWPOS* pos);
    void SnapToMonitor(HWND window, WINDOWPOS* pos);
    void MoveAttachedWindows(HWND window, UINT flags, int x, int y, int cx, int cy);

    HWND m_attachedTo = nullptr;
    HWND m_ownWindow = nullptr;
    int m_snapDistance = 20;
    std::map<HWND, int> m_attached;
    std::vector<HWND> m_attachTargets;
    std::vector<HWND> m_snapTargets;
    bool m_snapToMonitor = true;
    bool m_placed = false;
    bool m_maximised = false;
};
