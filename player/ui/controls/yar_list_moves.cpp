// Reordering rows of the owner-drawn list: blocks of rows moved before a row,
// and the row before which a drop at a point inserts.
#include "player/ui/controls/yar_list_ctrl.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <new>
#include <vector>

namespace {

struct StoredCell {
    CString text;
    int image = -1;
};

// What is needed to build a row again after its deletion. state holds just the state-image bits;
// selection is not kept.
struct StoredRow {
    std::vector<StoredCell> cells;
    LPARAM data = 0;
    UINT state = 0;
    int indent = 0;
};

StoredRow ReadRow(const CListCtrl& list, int row, int columns)
{
    StoredRow stored;
    stored.cells.resize(static_cast<size_t>(columns));
    wchar_t text[512];
    for (int column = 0; column < columns; ++column) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
        item.iItem = row;
        item.iSubItem = column;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.pszText = text;
        item.cchTextMax = int(std::size(text));
        text[0] = 0;
        list.GetItem(&item);
        // One read for the usual texts; a longer one is read again whole.
        const size_t length = item.pszText ? wcslen(item.pszText) : 0;
        // The list view may point pszText at its own text instead of filling the buffer, so the
        // pointer is read after the call. Up to 510 characters are taken as they are; 511 fill the
        // buffer and may be cut, so that text is fetched again.
        stored.cells[size_t(column)].text =
            length + 1 < std::size(text) ? CString(item.pszText ? item.pszText : L"") : list.GetItemText(row, column);
        stored.cells[size_t(column)].image = item.iImage;
        // Item data, state image and indent belong to the row, not to a cell.
        if (column == 0) {
            stored.data = item.lParam;
            stored.state = item.state & LVIS_STATEIMAGEMASK;
            stored.indent = item.iIndent;
        }
    }
    return stored;
}

void InsertRow(CListCtrl& list, int at, StoredRow& stored)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
    item.iItem = at;
    item.pszText = stored.cells.empty() ? const_cast<LPWSTR>(L"") : stored.cells[0].text.GetBuffer();
    item.iImage = stored.cells.empty() ? -1 : stored.cells[0].image;
    item.lParam = stored.data;
    // Inserted rows come up selected, so the block stays selected in its new place.
    item.state = stored.state | LVIS_SELECTED;
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED;
    item.iIndent = stored.indent;
    const int row = list.InsertItem(&item);
    if (row < 0)
        return;
    // The insertion fills column 0; the other cells are set one by one on the index it returned.
    for (size_t column = 1; column < stored.cells.size(); ++column)
        list.SetItem(row, int(column), LVIF_TEXT | LVIF_IMAGE, stored.cells[column].text, stored.cells[column].image,
                     0, 0, 0);
}

}  // namespace

BOOL CYarListCtrl::MoveSelectedItems(int insertBefore)
{
    std::vector<int> rows;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0 && rows.size() < size_t(kMaxMovedRows);
         row = GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    // With nothing selected the count is 0: the rows stay put, yet the parent of a non-empty list
    // is still told.
    MoveItems(rows.data(), int(rows.size()), insertBefore);
    return FALSE;
}

bool CYarListCtrl::MoveItems(const int* rows, int count, int insertBefore)
{
    const int rowCount = GetItemCount();
    if (rowCount == 0)
        return false;
    if (insertBefore >= rowCount)
        insertBefore = rowCount;
    // Before the first row: a negative place would drop the rows on insertion.
    if (insertBefore < 0)
        insertBefore = 0;
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? std::max(1, header->GetItemCount()) : 1;
    std::vector<StoredRow> stored;
    // The rows are read before the first deletion, so running out of memory here leaves the list
    // as it was.
    try {
        stored.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            stored.push_back(ReadRow(*this, rows[i], columns));
    } catch (const std::bad_alloc&) {
        return false;
    }
    SetRedraw(FALSE);
    // Deleting from the highest index down keeps the remaining indexes valid. Rows above the place
    // pull it up by one: {2, 3} before 5 ends at 3.
    for (int i = count - 1; i >= 0; --i) {
        DeleteItem(rows[i]);
        if (rows[i] < insertBefore)
            --insertBefore;
    }
    // The last row goes in first and the others push it down at the same index, which restores the
    // block's order.
    for (int i = count - 1; i >= 0; --i)
        InsertRow(*this, insertBefore, stored[size_t(i)]);
    SetRedraw(TRUE);
    if (CWnd* parent = GetParent())
        parent->SendMessage(kMsgListRowsMoved, 0, 0);
    return true;
}

int CYarListCtrl::GetInsertIndexAt(CPoint point) const
{
    const int count = GetItemCount();
    if (count == 0)
        return 0;
    CHeaderCtrl* header = GetHeaderCtrl();
    int y = point.y;
    int first = 0;
    CRect headerRect;
    if (header && ::IsWindow(header->m_hWnd)) {
        header->GetWindowRect(&headerRect);
        const int h = headerRect.Height();
        y -= h;
        // A point just under the header finds the first visible row.
        first = HitTest(CPoint(2, h + 2));
    } else {
        first = HitTest(CPoint(2, 2));
    }
    CRect row0;
    GetItemRect(0, &row0, LVIR_BOUNDS);
    // Rows share one height, so row 0 gives it even when scrolled out of view.
    const int height = row0.Height();
    if (height <= 0)
        return 0;
    // With a 24-pixel header, 17-pixel rows and row 5 on top, y 60 gives 36 / 17 = 2, plus 5, so
    // 7.
    const int index = y / height + (first >= 0 ? first : 0);
    // A point on the header above the first row gives the first row, not -1.
    return std::clamp(index, 0, count);
}
