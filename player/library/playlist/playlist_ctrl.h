#pragma once
// The playlist's rows: the owner-drawn list, with the playing row drawn in
// the skin's active colours, and selected rows dragged to a new place.
#include "player/ui/controls/yar_list_ctrl.h"

namespace OvMMPlayer {

class CPlayListCtrl : public CYarListCtrl {
public:
    CPlayListCtrl();
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void SetColors(COLORREF text, COLORREF back, COLORREF select, COLORREF active, COLORREF activeText);

    COLORREF m_crActive = RGB(215, 0, 235);
    COLORREF m_crActiveText = RGB(0, 0, 0);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int m_lastDropRow = -1;
    bool m_dragging = false;
};

}  // namespace OvMMPlayer
