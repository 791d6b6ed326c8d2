#include "overlay/d3dui/d3d_list_box.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>

using KW::System::Threading::Sync::ScopedLock;

bool D3DRows::DeltaOf(int code, int value, const D3DScrollBar& bar, int* delta)
{
    switch (code) {
    case kScrollLineDown: *delta = 1; return true;
    case kScrollLineUp: *delta = -1; return true;
    case kScrollPageDown: *delta = bar.pageStep; return true;
    case kScrollPageUp: *delta = -bar.pageStep; return true;
    case kScrollDrag: *delta = value; return true;
    default: return false;
    }
}

D3DListBox::D3DListBox() : D3DWindow(kListBoxKind) {}

void D3DListBox::Tell(int code)
{
    if (parent_)
        parent_->OnCommand(controlId_, code, true);
}

void D3DListBox::OnKillFocus()
{
    Tell(kListDismissed);
}

int D3DListBox::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE)
        Tell(kListDismissed);
    return 0;
}

bool D3DListBox::OnCreate()
{
    bar_ = std::make_unique<D3DScrollBar>();
    if (!bar_->CreateBar(RECT{}, this, 0x6848)) {
        bar_.reset();
        return false;
    }
    bar_->position = 0;
    bar_->minimum = 0;
    bar_->maximum = 100;
    bar_->Hide();
    bar_->SetWindowRect(RECT{rect_.right - 18, rect_.top + 2, rect_.right, rect_.bottom - 2});
    return true;
}

void D3DListBox::OnSize(int, int)
{
    if (!bar_)
        return;
    bar_->SetWindowRect(RECT{rect_.right - 18, rect_.top + 2, rect_.right, rect_.bottom - 2});
    UpdateScrollBar();
}

int D3DListBox::InsertString(const wchar_t* text, int index)
{
    ScopedLock lock(this);
    ListItem item{text ? text : L"", 0};
    if (index >= 0 && index < GetCount())
        items_.insert(items_.begin() + index, std::move(item));
    else
        items_.push_back(std::move(item));
    return GetCount() - 1;
}

int D3DListBox::GetItemText(int index, std::wstring* text) const
{
    if (index < 0 || index >= GetCount())
        return -1;
    *text = items_[index].text;
    return static_cast<int>(text->size());
}

int D3DListBox::SetCurSel(int index)
{
    if (index >= GetCount())
        return -1;
    selection = index;
    return 0;
}

void D3DListBox::ResetContent()
{
    ScopedLock lock(this);
    items_.clear();
    firstVisible = 0;
    selection = -1;
}

bool D3DListBox::GetItemRect(int index, RECT* rect)
{
    int fh = FontHeight(GetFont());
    if (!fh)
        return false;
    *rect = D3DRows::Row(rect_.left, rect_.top, rect_.right, index - firstVisible, fh);
    return true;
}

int D3DListBox::ItemFromPoint(POINT point)
{
    for (int i = 0; i < GetCount(); ++i) {
        RECT row;
        if (!GetItemRect(i, &row))
            return -1;
        InflateRect(&row, 2, 2);
        if (PtInRect(&row, point))
            return i;
    }
    return -1;
}

void D3DListBox::UpdateScrollBar()
{
    if (!(style_ & kWidgetFlagB) || !bar_)
        return;
    lastVisible = GetCount() - 1;
    for (int i = 0; i < GetCount(); ++i) {
        RECT row;
        if (GetItemRect(i, &row) && row.bottom > rect_.bottom) {
            lastVisible = i - 1;
            break;
        }
    }
    bar_->Hide();
    if (items_.empty())
        return;
    RECT last;
    if (GetItemRect(GetCount() - 1, &last) && last.bottom > rect_.bottom && last.bottom > rect_.top) {
        const RECT& track = bar_->TrackRect();
        bar_->thumbLength = (track.bottom - track.top) * Height() / (last.bottom - rect_.top);
        bar_->Show();
    }
    bar_->minimum = 0;
    bar_->maximum = std::max(GetCount() - 1, 0);
}

void D3DListBox::ScrollBy(int delta)
{
    if (!bar_)
        return;
    int count = GetCount();
    int t = std::max(bar_->position + delta, 0);
    if (t + lastVisible >= count && count - 1 < t + lastVisible)
        t = std::max(count - lastVisible - 1, 0);
    firstVisible = t;
    bar_->position = t;
}

int D3DListBox::OnScroll(int code, int value, D3DWindow*)
{
    int delta = 0;
    if (!bar_ || !D3DRows::DeltaOf(code, value, *bar_, &delta))
        return 0;
    ScrollBy(delta);
    return 1;
}

int D3DListBox::OnLButtonDown(WPARAM, POINT& point)
{
    if (!parent_)
        return 0;
    if (point.x >= 0 && point.y >= 0 && point.x < Width() && point.y < Height()) {
        int hit = ItemFromPoint(POINT{point.x + rect_.left, point.y + rect_.top});
        if (hit != selection) {
            selection = hit;
            Tell(kListSelChanged);
        }
    }
    Tell(kListClicked);
    return 1;
}

HRESULT D3DListBox::FillBackground(D3DWindowRenderer* renderer)
{
    return renderer->FillRect(rect_, background_, false);
}

HRESULT D3DListBox::DrawBackground(D3DWindowRenderer* renderer)
{
    HRESULT hr = FillBackground(renderer);
    if (FAILED(hr))
        return hr;
    D3DFont* font = GetFont();
    int fh = FontHeight(font);
    if (!fh)
        return E_FAIL;
    bool barShown = bar_ && bar_->HasStyle(kVisible);
    for (int i = firstVisible; i < GetCount(); ++i) {
        RECT row;
        GetItemRect(i, &row);
        if (barShown)
            row.right -= bar_->Width();
        bool last = row.bottom > rect_.bottom;
        if (last)
            row.bottom = rect_.bottom;
        bool selected = i == selection;
        renderer->FillRect(row, selected ? 0xff316ac5 : 0xffffffff, false);
        InflateRect(&row, -2, 0);
        row.top += (row.bottom - fh - row.top) / 2;
        renderer->DrawText(font, items_[i].text.c_str(), &row, DT_SINGLELINE, selected ? 0xffdddddd : 0xff000000);
        if (last)
            break;
    }
    return hr;
}
