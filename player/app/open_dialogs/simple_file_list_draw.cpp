// The simple open list's rows: painted off-screen one at a time in its fixed
// colours and bold font, the big system icon first.
#include "player/app/open_dialogs/simple_file_list_ctrl.h"

namespace {

UINT AlignmentOf(const CListCtrl& list, int column)
{
    LVCOLUMNW info{};
    info.mask = LVCF_FMT;
    if (!list.GetColumn(column, &info))
        return DT_LEFT;
    switch (info.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

void CSimpleFileListCtrl::DrawItem(LPDRAWITEMSTRUCT draw)
{
    const int row = static_cast<int>(draw->itemID);
    if (row < 0 || row >= GetItemCount())
        return;
    const CRect target = draw->rcItem;
    if (target.IsRectEmpty())
        return;

    // Drawn at the origin of a row-sized buffer, then copied in one go.
    HDC screen = draw->hDC;
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP buffer = ::CreateCompatibleBitmap(screen, target.Width(), target.Height());
    HGDIOBJ oldBitmap = ::SelectObject(dc, buffer);
    ::SetViewportOrgEx(dc, -target.left, -target.top, nullptr);

    Fill(dc, target, m_crBackground);
    COLORREF text = m_crText;
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_DROPHILITED | LVIS_FOCUSED);
    const bool selected = (state & LVIS_SELECTED) != 0;
    const bool highlighted = (state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
    const bool listFocused = ::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS);

    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (selected) {
        CRect fill = bounds;
        fill.DeflateRect(1, 0);
        Fill(dc, fill, m_crSelection);
    }
    if (highlighted)
        text = m_crHighlightText;
    if ((state & LVIS_FOCUSED) || (draw->itemState & ODS_FOCUS)) {
        if (listFocused && selected)
            Frame(dc, bounds, m_crFocusSelectionFrame);
        else if (listFocused || selected)
            Frame(dc, bounds, m_crFocusFrame);
    }

    // Report rows lend the icon no room without a small image list: the big
    // icon takes a square of the row's height.
    CRect icon;
    GetItemRect(row, &icon, LVIR_ICON);
    if (icon.Width() < target.Height())
        icon.right = icon.left + target.Height();
    const int firstWidth = GetColumnWidth(kNameColumn);
    int nameLeft = bounds.left;
    CImageList* images = m_systemImages.GetImageList(false);
    if (firstWidth > 15 && images && images->GetSafeHandle()) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        GetItem(&item);
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy);
        ::ImageList_Draw(images->GetSafeHandle(), item.iImage, dc, icon.left + (icon.Width() - cx) / 2,
                         icon.top + (icon.Height() - cy) / 2, ILD_TRANSPARENT);
        nameLeft = icon.right;
    }

    HGDIOBJ oldFont = ::SelectObject(dc, m_font.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    for (int column = kNameColumn; column <= kPathColumn; ++column) {
        const int width = GetColumnWidth(column);
        if (width == 0)
            continue;
        CRect cell;
        if (column == kNameColumn) {
            cell = CRect(nameLeft, bounds.top, bounds.left + width, bounds.bottom);
            cell.left += 2;
            cell.right -= 4;
        } else {
            if (!GetSubItemRect(row, column, LVIR_BOUNDS, cell))
                continue;
            cell.DeflateRect(4, 0);
        }
        const CString value = GetItemText(row, column);
        ::DrawTextW(dc, value.GetString(), value.GetLength(), &cell, kTextFlags | AlignmentOf(*this, column));
    }
    ::SelectObject(dc, oldFont);

    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::BitBlt(screen, target.left, target.top, target.Width(), target.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(buffer);
    ::DeleteDC(dc);
}
