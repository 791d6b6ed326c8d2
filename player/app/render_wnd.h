#pragma once
// The child window of the play view that hosts the video renderer; the mouse
// over it reaches the view in the view's coordinates.
#include "platform/mfcwin/afxwin.h"

inline constexpr UINT kRenderWindowId = 0xFFF0;
inline constexpr const wchar_t* kRenderWindowText = L"Render Window";

class CRenderWnd : public CWnd {
public:
    // Child of the view with the class library's default class, hidden.
    bool CreateIn(CWnd* view);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
