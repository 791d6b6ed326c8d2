#pragma once
// The report list of the player's dialogs: every row painted here in fixed
// colours through an off-screen row buffer, the area outside the rows erased
// apart, and rows reordered as blocks. Row data stays in the list view.
#include "platform/mfcwin/afxcmn.h"

// Sent to the parent (wParam 0, lParam 0) after rows were moved.
constexpr UINT kMsgListRowsMoved = 0x7C29;
// MoveSelectedItems takes at most this many selected rows.
constexpr int kMaxMovedRows = 1000;

class CYarListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CYarListCtrl)

public:
    CYarListCtrl();
    ~CYarListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Moves the selected rows (the first kMaxMovedRows) before insertBefore; FALSE always.
    BOOL MoveSelectedItems(int insertBefore);
    // rows: ascending indexes; insertBefore counts in the list before the move
    // and past the end means the end. False for an empty list or no memory.
    bool MoveItems(const int* rows, int count, int insertBefore);
    // The row before which a drop at the client point inserts (only y counts).
    int GetInsertIndexAt(CPoint point) const;

    // Subclasses set these directly (the playlist takes them from its skin).
    COLORREF m_crBackground;
    COLORREF m_crText = RGB(83, 85, 80);
    COLORREF m_crSelection = RGB(215, 210, 235);
    COLORREF m_crFocusFrame = RGB(200, 190, 230);
    COLORREF m_crInactiveSelection = RGB(185, 222, 142);
    COLORREF m_crRowFrame = RGB(215, 210, 235);

protected:
    void PreSubclassWindow() override;
    // Owner-drawn style and the row-height image list, on creation or when a
    // dialog's control is subclassed; again on every attach.
    virtual void AttachOwnerDraw();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawSubItems(CDC& dc, int row, const CRect& bounds, const CRect& icon, int left);
    CImageList m_rowHeight;
};

// Draws an image of the list with no background colour, the list's own restored after.
void DrawListImage(CImageList* list, CDC& dc, int image, CPoint at, UINT style);
