/*
 * Draws the playlist in the player's colours and lets the user drag the selected rows to another
 * place. A button press starts the drag, mouse moves shift the rows while the pointer travels, and
 * the release ends it; m_dragging and m_lastDropRow carry the state between these handlers.
 * Drawing is left to the base list, which takes its colours from the members set here.
 */
#include "player/library/playlist/playlist_ctrl.h"

#include <utility>

#include "player/library/playlist/playlist_entry.h"

namespace OvMMPlayer {

BEGIN_MESSAGE_MAP(CPlayListCtrl, CYarListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPlayListCtrl::CPlayListCtrl()
{
    SetColors(RGB(255, 255, 255), RGB(0, 0, 0), RGB(215, 210, 235), RGB(215, 0, 235), RGB(0, 0, 0));
}

void CPlayListCtrl::SetColors(COLORREF text, COLORREF back, COLORREF select, COLORREF active, COLORREF activeText)
{
    m_crText = text;
    m_crBackground = back;
    m_crSelection = select;
    m_crFocusFrame = select;
    m_crRowFrame = select;
    m_crActive = active;
    m_crActiveText = activeText;
    // The constructor calls this before there is a window; the colours are then only stored.
    if (m_hWnd) {
        SetBkColor(back);
        Invalidate();
    }
}

void CPlayListCtrl::DrawItem(LPDRAWITEMSTRUCT draw)
{
    // The item data of a row is its PlayListEntry, and a row without one is drawn plainly.
    const auto* entry = reinterpret_cast<const PlayListEntry*>(draw->itemData);
    if (!entry || !entry->playing) {
        CYarListCtrl::DrawItem(draw);
        return;
    }
    // The playing row is the base row in the active colours.
    std::swap(m_crText, m_crActiveText);
    std::swap(m_crBackground, m_crActive);
    CYarListCtrl::DrawItem(draw);
    // Swapped back, or the rows drawn next would get the active colours.
    std::swap(m_crText, m_crActiveText);
    std::swap(m_crBackground, m_crActive);
}

void CPlayListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    CYarListCtrl::OnLButtonDown(flags, point);
    // The list view runs its own loop on a press; the capture starts after it.
    if (GetSafeHwnd()) {
        SetCapture();
        m_dragging = true;
        // No row yet, so the first row reached counts as a change.
        m_lastDropRow = -1;
    }
}

void CPlayListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging && ::GetCapture() == m_hWnd) {
        // An exact comparison: Ctrl, Shift or a second button held down ends the drag too, as does
        // a left button released unnoticed.
        if (flags != MK_LBUTTON) {
            m_dragging = false;
            ::ReleaseCapture();
        } else if (const int row = GetInsertIndexAt(point); row != m_lastDropRow) {
            // Done only when the target row changes, as many moves arrive within one row.
            MoveSelectedItems(row);
            m_lastDropRow = row;
        }
        return;
    }
    CYarListCtrl::OnMouseMove(flags, point);
}

void CPlayListCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragging) {
        m_dragging = false;
        ::ReleaseCapture();
    }
    CYarListCtrl::OnLButtonUp(flags, point);
}

}  // namespace OvMMPlayer
