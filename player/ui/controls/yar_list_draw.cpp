// Row painting of the owner-drawn list: everything goes to a buffer of the
// row's size first, so a row never flickers while it is redrawn.
#include "player/ui/controls/yar_list_ctrl.h"

#include <algorithm>

namespace {

// A memory picture over one row in the target's co-ordinates, filled first
// and copied whole to the target at the end.
class RowBuffer {
public:
    // With the window origin at the row's corner, drawing in the list's client co-ordinates lands
    // in the bitmap: for a row at y 40, the point (left, 40) is the bitmap's pixel (0, 0).
    RowBuffer(CDC& target, const CRect& row, COLORREF fill) : target_(target), row_(row)
    {
        dc_.CreateCompatibleDC(&target);
        // Made from the target, not from dc_: a new memory DC holds a monochrome bitmap, and one
        // compatible with it would lose the colours.
        bitmap_.CreateCompatibleBitmap(&target, row.Width(), row.Height());
        old_ = dc_.SelectObject(&bitmap_);
        dc_.SetWindowOrg(row.left, row.top);
        dc_.FillSolidRect(&row, fill);
    }
    // Copies the row out whenever DrawItem leaves after making the buffer, its later early return
    // included. The old bitmap is selected back because a bitmap still selected into a DC cannot
    // be deleted, and bitmap_ is destroyed before dc_.
    ~RowBuffer()
    {
        target_.BitBlt(row_.left, row_.top, row_.Width(), row_.Height(), &dc_, row_.left, row_.top, SRCCOPY);
        dc_.SelectObject(old_);
    }
    CDC& Dc() { return dc_; }

private:
    CDC& target_;
    CRect row_;
    CDC dc_;
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
};

UINT Justification(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// On failure *width is left alone, so a caller that starts it at 0 treats an unreadable column
// like a hidden one.
int ColumnFormat(const CListCtrl& list, int column, int* width)
{
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_WIDTH;
    if (!list.GetColumn(column, &info))
        return LVCFMT_LEFT;
    if (width)
        *width = info.cx;
    return info.fmt;
}

}  // namespace

// Paints back to front: selection fill, state image, focus frame, icon, the first column's text,
// then the other columns. buffer is declared after target and so copies the row while target still
// exists.
void CYarListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CTempDC target(lpDrawItemStruct->hDC);
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    CRect bounds, label, icon;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &label, LVIR_LABEL);
    GetItemRect(row, &icon, LVIR_ICON);
    CRect rowRect(lpDrawItemStruct->rcItem);
    // Wine's list view hands over the row from its report margin, 2 pixels
    // right of the row's bounds, and erases nothing there: the buffer covers
    // the bounds' left edge as well.
    rowRect.left = std::min(rowRect.left, bounds.left);
    if (rowRect.IsRectEmpty())
        return;
    target.SetBkColor(m_crBackground);
    RowBuffer buffer(target, rowRect, m_crBackground);
    CDC& dc = buffer.Dc();
    dc.SetTextColor(m_crText);

    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED;
    GetItem(&item);
    const bool selected = (item.state & LVIS_SELECTED) != 0;
    const bool highlighted = selected || (item.state & LVIS_DROPHILITED);
    const bool focused = ::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS);

    // Without an image the text starts where the icon would have been.
    if (item.iImage < 0)
        label.left = icon.left;
    CRect highlight(bounds);
    highlight.DeflateRect(1, 0);

    if (selected)
        dc.FillSolidRect(&highlight, m_crSelection);
    dc.SetBkColor(highlighted ? (focused ? m_crSelection : m_crInactiveSelection) : GetBkColor());
    dc.SetBkMode(TRANSPARENT);

    int width0 = 0;
    const int format0 = ColumnFormat(*this, 0, &width0);
    const CRect column0(bounds.left, bounds.top, bounds.left + width0, bounds.bottom);

    // The state image sits in bits 12 to 15 and counts from 1, 0 meaning none: a state of 0x2000
    // gives 2 and draws image 1.
    const int stateImage = static_cast<int>((item.state & LVIS_STATEIMAGEMASK) >> 12);
    CImageList* states = GetImageList(LVSIL_STATE);
    if (stateImage >= 1 && stateImage <= 15 && states)
        DrawListImage(states, dc, stateImage - 1, column0.TopLeft(), ILD_TRANSPARENT);

    // The focus frame needs both focus and selection. An unselected row with the focused state, or
    // a selected one while focused is false, gets the row frame; with neither there is no frame.
    if ((item.state & LVIS_FOCUSED) && (focused || selected)) {
        CBrush frame(focused && selected ? m_crFocusFrame : m_crRowFrame);
        dc.FrameRect(&highlight, &frame);
    }

    CImageList* small = GetImageList(LVSIL_SMALL);
    CPoint imageAt = icon.TopLeft();
    IMAGEINFO info{};
    // A smaller image is centred in the icon area: a 16-pixel image in 20 pixels moves by 2. The
    // row-height list holds no images and is passed over.
    if (small && small->GetImageCount() > 0 && small->GetImageInfo(0, &info)) {
        const int dx = icon.Width() - (info.rcImage.right - info.rcImage.left);
        const int dy = icon.Height() - (info.rcImage.bottom - info.rcImage.top);
        if (dx > 0)
            imageAt.x += dx / 2;
        if (dy > 0)
            imageAt.y += dy / 2;
    }
    if (small && item.iImage != -1 && width0 >= 16)
        DrawListImage(small, dc, item.iImage, imageAt, ILD_NORMAL);

    // Leaving here still shows the background, frame and images, as buffer's destructor copies the
    // row.
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || !::IsWindow(header->m_hWnd))
        return;
    CFont* oldFont = dc.SelectObject(GetFont());
    const CString text0 = GetItemText(row, 0);
    if (!text0.IsEmpty()) {
        label.left += 2;
        label.right -= 4;
        if (label.Width() > 0)
            dc.DrawText(text0, &label,
                        Justification(format0) | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX |
                            DT_END_ELLIPSIS);
    }
    DrawSubItems(dc, row, bounds, icon, column0.right);
    dc.SelectObject(oldFont);
}

// left runs through the columns in display order, one cell ending where the next begins. It moves
// on before an empty cell is skipped, so that cell keeps its place: from 120, widths 80 and 60
// give cells 120 to 200 and 200 to 260.
void CYarListCtrl::DrawSubItems(CDC& dc, int row, const CRect& bounds, const CRect& icon, int left)
{
    CHeaderCtrl* header = GetHeaderCtrl();
    CImageList* small = GetImageList(LVSIL_SMALL);
    const int positions = header->GetItemCount();
    for (int position = 1; position < positions; ++position) {
        const int column = header->OrderToIndex(position);
        if (column == 0)
            continue;
        LVITEMW sub{};
        sub.mask = LVIF_IMAGE;
        sub.iItem = row;
        sub.iSubItem = column;
        sub.iImage = -1;
        const bool hasImage = GetItem(&sub) && sub.iImage != -1;
        int width = 0;
        const int format = ColumnFormat(*this, column, &width);
        if (width == 0)
            continue;
        const CRect cell(left, bounds.top, left + width, bounds.bottom);
        left = cell.right;
        const CString text = GetItemText(row, column);
        if (text.IsEmpty() && !hasImage)
            continue;
        CRect textRect(cell.left + 4, cell.top, cell.right - 4, cell.bottom);
        if (hasImage && small) {
            // An image alone is centred in its cell: 80 wide with a 16-pixel icon puts it 32 in.
            // With text it stands 4 in and the text's area starts at 20.
            if (text.IsEmpty()) {
                DrawListImage(small, dc, sub.iImage, CPoint(cell.left + width / 2 - icon.Width() / 2, bounds.top),
                              ILD_TRANSPARENT);
            } else {
                DrawListImage(small, dc, sub.iImage, CPoint(cell.left + 4, bounds.top), ILD_TRANSPARENT);
                textRect.left = cell.left + 4 + icon.Width();
            }
        }
        if (!text.IsEmpty())
            dc.DrawText(text, &textRect,
                        Justification(format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
