#pragma once
// The frame window of the class library: a top-level window that carries the
// program's views, asks them to refresh their controls when the thread goes
// idle, and deletes itself when its window is gone.
#include "platform/mfcwin/wnd.h"

// Sent to the main window and every descendant when the thread's queue runs
// empty (wParam TRUE: disable what no handler serves).
#ifndef WM_IDLEUPDATECMDUI
#define WM_IDLEUPDATECMDUI 0x0363
#endif

// Class the frame registers when the caller names none.
extern const TCHAR* const AfxFrameWndClassName;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    static const CRect rectDefault;

    CFrameWnd() = default;
    ~CFrameWnd() override = default;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame object lives on the heap and goes with its window.
    void PostNcDestroy() override;

protected:
    afx_msg void OnClose();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
