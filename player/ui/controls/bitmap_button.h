#pragma once
// The owner-drawn button of the player's own popups: a push button drawn from
// state pictures with a transparent colour, or a check button drawn as a small
// box with a shadowed label. It tracks the mouse itself for its hover picture.
#include "platform/mfcwin/afxwin.h"

// The hand shown over the buttons.
constexpr UINT kButtonHoverCursor = 191;

class CXButton : public CButton {
    DECLARE_DYNAMIC(CXButton)

public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

    CXButton();
    ~CXButton() override;

    void SetBitmaps(UINT normal, UINT hover, UINT pressed, COLORREF transparent);
    void SetCheck(bool checked);
    bool GetCheck() const { return m_checkStyle && m_checked; }
    bool IsCheckStyle() const { return m_checkStyle; }
    bool IsHover() const { return m_hover; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The picture state of an item state (ODS_ flags).
    State DrawingState(UINT itemState) const;

    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crTextShadow = RGB(255, 255, 255);
    COLORREF m_crBoxFill = RGB(255, 255, 255);

protected:
    struct Picture {
        HBITMAP bitmap = nullptr;
        int width = 0;
        int height = 0;
    };

    void PreSubclassWindow() override;
    afx_msg BOOL OnClicked();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FreePictures();
    void LeaveHover();
    void DrawPicture(CDC& dc, State state) const;
    void DrawCheckBox(CDC& dc, const CRect& rect, State state) const;

    Picture m_pictures[4];
    COLORREF m_crTransparent = RGB(0, 0, 0);
    bool m_hover = false;
    bool m_checkStyle = false;
    bool m_checked = false;
    HCURSOR m_hoverCursor = nullptr;
    CFont m_defaultFont;
};

// A copy of the bitmap in which every pixel that is not pure white becomes its
// grey level (0.299 R + 0.587 G + 0.114 B); null when it cannot be read.
HBITMAP MakeGreyBitmap(HBITMAP source);
