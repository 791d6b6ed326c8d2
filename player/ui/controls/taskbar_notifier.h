#pragma once
// A small skinned popup that slides out of the screen edge where the taskbar
// sits, shows a text for a while and slides back. Clicks on it, its close
// button and its check box are posted to the parent as kMsgNotifierEvent.
#include <string>

#include "platform/mfcwin/afxwin.h"
#include "player/ui/controls/bitmap_button.h"

// wParam 0: the popup was clicked (lParam 0); 1: the check box changed (lParam its state).
constexpr UINT kMsgNotifierEvent = 0x47B;
constexpr UINT kNotifierSkinBitmap = 195;
constexpr UINT kNotifierCloseId = 100;
constexpr UINT kNotifierCheckId = 102;

class CTaskbarNotifier : public CWnd {
public:
    enum State { kHidden = 0, kAppearing = 1, kWaiting = 2, kDisappearing = 3 };
    enum Direction { kDown = 1, kRight = 2, kLeft = 3, kUp = 4 };
    enum Timer { kTimerAppear = 1, kTimerWait = 2, kTimerDisappear = 3 };

    CTaskbarNotifier() = default;
    ~CTaskbarNotifier() override;

    bool Create(CWnd* parent);
    bool SetSkin(UINT bitmapId);
    // size in tenths of a point; style bits: 0 bold, 1 italic, 2 underline.
    void SetTextFont(const wchar_t* face, int size, int normalStyle, int hoverStyle);
    void SetTextColor(COLORREF normal, COLORREF hover);
    void SetTextRect(const RECT& rect) { m_textRect = rect; }
    void Show(const wchar_t* text, bool clickable, unsigned showTime, unsigned stayTime, unsigned hideTime, int step);
    void Hide();

    CXButton& CheckBox() { return m_check; }
    CXButton& CloseButton() { return m_close; }
    int GetSkinWidth() const { return m_skinWidth; }
    int GetSkinHeight() const { return m_skinHeight; }
    State GetState() const { return m_state; }
    int GetDirection() const { return m_direction; }
    unsigned GetShowInterval() const { return m_showInterval; }
    unsigned GetHideInterval() const { return m_hideInterval; }
    const std::wstring& GetText() const { return m_text; }
    bool IsHover() const { return m_hover; }

    // Where the monitor areas come from (GetMonitorRect's form); tests put
    // taskbars on other sides here. Null restores the system's.
    using MonitorRectReader = bool (*)(HWND window, RECT* rect, unsigned flags);
    static void SetMonitorRectReader(MonitorRectReader reader);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnCheck();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void SetHover(bool hover);
    void RedrawNow();
    void ReadWorkArea(RECT* screen);
    void StartShowing(bool sideways);
    void Place();
    void StepIn();
    void StepOut();

    HWND m_parent = nullptr;
    RECT m_work{};
    CXButton m_close;
    CXButton m_check;
    CFont m_normalFont, m_hoverFont;
    COLORREF m_crNormal = RGB(255, 255, 255), m_crHover = RGB(255, 255, 255);
    HCURSOR m_hand = nullptr;
    CBitmap m_skin;
    RECT m_textRect{};
    int m_skinWidth = 0, m_skinHeight = 0;
    std::wstring m_text;
    bool m_hover = false;
    State m_state = kHidden;
    unsigned m_showTime = 0, m_stayTime = 0, m_hideTime = 0;
    unsigned m_showInterval = 0, m_hideInterval = 0;
    int m_startX = 0, m_startY = 0, m_x = 0, m_y = 0;
    int m_direction = 0;
    int m_step = 20;
    bool m_clickable = false;
};
