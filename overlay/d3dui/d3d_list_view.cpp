#include "overlay/d3dui/d3d_list_view.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_sys_image_list.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>

using KW::System::Threading::Sync::ScopedLock;

namespace {
constexpr int kHeaderId = 0x6849, kBarId = 0x10020007;
}

D3DListView::D3DListView() : D3DWindow(kListViewKind)
{
    vbar_.Hide();
}

bool D3DListView::OnCreate()
{
    if (!header_.CreateAt(this, 0, 0, 0, 0, kHeaderId, nullptr))
        return false;
    if (!vbar_.CreateBar(RECT{0, 0, 18, 0}, this, kBarId))
        return false;
    vbar_.Hide();
    return true;
}

void D3DListView::SetStyle(UINT32 flags)
{
    {
        ScopedLock lock(this);
        style_ = flags;
    }
    if ((flags & kWidgetFlagA) && !IsChild(&hbar_, false))
        hbar_.CreateBar(RECT{0, Height() - 18, Width(), Height()}, this, kBarId);
}

void D3DListView::Layout()
{
    int fh = FontHeight(GetFont());
    RECT header = {rect_.left + 2, rect_.top + 2, rect_.right - 2, rect_.top + 2 + fh + 6};
    header_.SetWindowRect(header);
    if (style_ & kWidgetFlagB)
        vbar_.SetWindowRect(RECT{rect_.right - 22, header.bottom + 2, rect_.right - 4, rect_.bottom - 2});
}

void D3DListView::OnSize(int, int)
{
    Layout();
    UpdateScrollBar();
}

int D3DListView::BarWidth() const
{
    return vbar_.HasStyle(kVisible) ? vbar_.Width() : 0;
}

bool D3DListView::GetRowRect(int row, RECT* rect)
{
    int fh = FontHeight(GetFont());
    if (!fh)
        return false;
    int top = rect_.top + header_.Height() + 3;
    *rect = D3DRows::Row(rect_.left, top, rect_.right - BarWidth(), row - firstVisible, fh);
    return true;
}

bool D3DListView::GetCellRect(int row, int column, RECT* rect)
{
    RECT r, c;
    if (!GetRowRect(row, &r) || !header_.GetColumnRect(column, &c))
        return false;
    *rect = RECT{c.left, r.top, r.right < c.right ? r.right - 2 : c.right, r.bottom};
    return true;
}

int D3DListView::InsertColumn(int width, int index, const wchar_t* title, UINT32 format)
{
    return header_.InsertColumn(index, title, format, width);
}

int D3DListView::InsertItem(int index, const wchar_t* text, int image)
{
    if (!GetFont())
        return -1;
    ListViewCell cell{text ? text : L"", image};
    if (index < 0 || index >= GetItemCount()) {
        rows_.push_back({std::move(cell)});
        UpdateScrollBar();
        return GetItemCount() - 1;
    }
    auto& cells = rows_[index];
    cells.insert(cells.empty() ? cells.end() : cells.begin() + 1, std::move(cell));
    return GetItemCount() - 1;
}

bool D3DListView::SetItemText(int row, int column, const wchar_t* text)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    auto& cells = rows_[row];
    if (column >= 0 && column < static_cast<int>(cells.size()))
        cells[column] = ListViewCell{text ? text : L"", -1};
    else
        cells.push_back(ListViewCell{text ? text : L"", -1});
    return true;
}

bool D3DListView::GetItem(int row, int column, ListViewCell* cell) const
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= static_cast<int>(rows_[row].size()))
        return false;
    *cell = rows_[row][column];
    return true;
}

std::wstring D3DListView::GetItemText(int row, int column) const
{
    ListViewCell cell;
    return GetItem(row, column, &cell) ? cell.text : std::wstring();
}

void D3DListView::DeleteAllItems()
{
    rows_.clear();
    selection = -1;
    firstVisible = 0;
    lastVisible = 0;
    vbar_.position = 0;
    vbar_.Hide();
}

void D3DListView::UpdateScrollBar()
{
    if (!(style_ & kWidgetFlagB))
        return;
    int count = GetItemCount();
    lastVisible = count - 1;
    for (int i = 0; i < count; ++i) {
        RECT row;
        if (GetRowRect(i, &row) && row.bottom > rect_.bottom) {
            lastVisible = i - 1;
            break;
        }
    }
    RECT last;
    if (count > 0 && GetRowRect(count - 1, &last) && last.bottom > rect_.bottom && last.bottom > rect_.top) {
        const RECT& track = vbar_.TrackRect();
        vbar_.thumbLength = (track.bottom - track.top) * Height() / (last.bottom - rect_.top);
        if (!vbar_.HasStyle(kVisible))
            vbar_.Show();
    }
    vbar_.minimum = 0;
    vbar_.maximum = count - 1;
}

void D3DListView::ScrollBy(int delta)
{
    int count = GetItemCount();
    int t = std::clamp(vbar_.position + delta, vbar_.minimum, std::max(vbar_.minimum, vbar_.maximum));
    if (t + lastVisible >= count && count - 1 < t + lastVisible)
        t = count - lastVisible - 1;
    t = std::max(std::min(t, vbar_.maximum), 0);
    firstVisible = t;
    vbar_.position = t;
}

int D3DListView::OnScroll(int code, int value, D3DWindow*)
{
    int delta = 0;
    if (!D3DRows::DeltaOf(code, value, vbar_, &delta))
        return 0;
    ScrollBy(delta);
    return 1;
}

int D3DListView::OnMouseWheel(UINT16 delta, POINT&)
{
    ScrollBy(static_cast<INT16>(delta) / -120);
    return 1;
}

int D3DListView::HitTest(POINT point, int* column)
{
    *column = -1;
    // Rows scrolled away above the list are not there to be hit.
    for (int i = firstVisible; i < GetItemCount(); ++i) {
        RECT row;
        if (!GetRowRect(i, &row))
            return -1;
        InflateRect(&row, 2, 2);
        if (!PtInRect(&row, point))
            continue;
        for (int c = 0; c < static_cast<int>(rows_[i].size()); ++c) {
            RECT cell;
            if (GetCellRect(i, c, &cell) && (InflateRect(&cell, 2, 2), PtInRect(&cell, point))) {
                *column = c;
                break;
            }
        }
        return i;
    }
    return -1;
}

int D3DListView::Press(UINT32 code, const POINT& point)
{
    int column = -1;
    int row = HitTest(POINT{point.x + rect_.left, point.y + rect_.top}, &column);
    ListViewNotify notify{code, row, 0, row != selection, point.x, point.y};
    selection = row;
    if (!parent_)
        return 0;
    notify_ = &notify;
    int result = parent_->OnCommand(controlId_, static_cast<int>(code), true);
    notify_ = nullptr;
    return result;
}

HRESULT D3DListView::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    RECT back = rect_;
    back.right -= BarWidth();
    HRESULT hr = renderer->FillRect(back, background_, false);
    if (FAILED(hr))
        return hr;
    hr = S_OK;
    for (int i = firstVisible; i < GetItemCount(); ++i) {
        RECT row;
        if (!GetRowRect(i, &row))
            return E_FAIL;
        bool last = row.bottom > rect_.bottom;
        if (last) {
            row.bottom = rect_.bottom - 2;
            if (row.bottom <= row.top)
                break;
        }
        DWORD colour = i == selection ? 0xffd7d2eb : i % 2 == 0 ? 0xfff0f0f0 : 0xfff5f0fa;
        hr = renderer->FillRect(row, colour, false);
        if (FAILED(hr))
            return hr;
        hr = DrawRow(renderer, i, font);
        if (FAILED(hr) || last)
            return hr;
    }
    return hr;
}

HRESULT D3DListView::DrawRow(D3DWindowRenderer* renderer, int row, D3DFont* font)
{
    const auto& cells = rows_[row];
    RECT header = header_.Rect();
    for (int c = 0; c < static_cast<int>(cells.size()) && c < header_.GetColumnCount(); ++c) {
        RECT cell;
        if (!GetCellRect(row, c, &cell) || cell.bottom > rect_.bottom)
            break;
        if (cell.right > header.right)
            cell.right = header.right - 2;
        DWORD align = ColumnAlignment(header_.GetColumnFormat(c));
        if (imageList && cells[c].image != -1) {
            int w = imageList->IconWidth(), h = imageList->IconHeight();
            int top = cell.top + (cell.bottom - cell.top - h) / 2;
            RECT icon = {cell.left, top, cell.left + w, top + h};
            if (icon.bottom <= rect_.bottom)
                imageList->DrawIcon(renderer, cells[c].image, icon);
            cell.left += w + 2;
        }
        if (!cells[c].text.empty()) {
            InflateRect(&cell, -2, 0);
            renderer->DrawText(font, cells[c].text.c_str(), &cell, DT_VCENTER | DT_SINGLELINE | align, 0xff000000);
        }
    }
    return 0;
}
