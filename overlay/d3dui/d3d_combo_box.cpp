#include "overlay/d3dui/d3d_combo_box.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_edit.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_scroll_bar.h"

#include <algorithm>

using KW::System::Threading::Sync::ScopedLock;

namespace {
enum : int { kEditId = 0x6845, kButtonId = 0x6846, kListId = 0x6847, kListBarId = 0x6848 };
}

D3DComboBox::D3DComboBox() : D3DWindow(kComboKind) {}

D3DComboBox::~D3DComboBox() = default;

bool D3DComboBox::OnCreate()
{
    edit_ = std::make_unique<D3DEdit>();
    list_ = std::make_unique<D3DListBox>();
    button_ = std::make_unique<D3DButton>();
    RECT empty = {};
    if (!edit_->CreateEdit(0x401, empty, this, kEditId) || !list_->Create(this, &empty, kListId, nullptr) ||
        !button_->CreateAt(this, 0, 0, 0, 0, kButtonId, nullptr)) {
        edit_.reset();
        list_.reset();
        button_.reset();
        return false;
    }
    list_->Hide();
    button_->SetText(L"\u25BC");
    return true;
}

void D3DComboBox::SetStyle(UINT32 flags)
{
    {
        ScopedLock lock(this);
        style_ = flags;
    }
    if (list_) {
        UINT32 listStyle = list_->Style();
        list_->SetStyle((flags & kWidgetFlagB) ? listStyle | kWidgetFlagB : listStyle & ~kWidgetFlagB);
    }
}

int D3DComboBox::DropHeight() const
{
    RECT last;
    if (!list_ || list_->GetCount() == 0 || !list_->GetItemRect(list_->GetCount() - 1, &last))
        return dropHeightLimit;
    return std::min(dropHeightLimit, static_cast<int>(last.bottom - list_->Rect().top));
}

void D3DComboBox::Layout()
{
    int fh = FontHeight(GetFont());
    if (!edit_ || !button_ || !list_ || !fh)
        return;
    RECT edit = {rect_.left + 2, rect_.top + 2, rect_.right - 17, rect_.top + fh + 4};
    edit_->SetWindowRect(edit);
    button_->SetWindowRect(RECT{edit.right + 2, rect_.top + 2, rect_.right - 2, edit.bottom});
    list_->SetWindowRect(RECT{rect_.left + 2, rect_.bottom + 2, rect_.right - 2, rect_.bottom + 2 + DropHeight()});
}

int D3DComboBox::AddString(int index, const wchar_t* text)
{
    if (!list_)
        return -1;
    int result = list_->InsertString(text, index);
    if (result == -1)
        return -1;
    RECT r = list_->Rect();
    r.bottom = r.top + DropHeight();
    list_->SetWindowRect(r);
    return result;
}

int D3DComboBox::SetCurSel(int index)
{
    std::wstring text;
    if (!list_ || !edit_ || index < 0 || index >= list_->GetCount() || list_->GetItemText(index, &text) < 0)
        return -1;
    edit_->SetText(text.c_str());
    list_->SetCurSel(index);
    return index;
}

int D3DComboBox::GetCurSel() const
{
    return list_ ? list_->selection : -1;
}

int D3DComboBox::GetItemText(int index, std::wstring* text) const
{
    return list_ ? list_->GetItemText(index, text) : -1;
}

void D3DComboBox::Drop()
{
    list_->Show();
    if (D3DFramework* framework = GetD3DFramework())
        framework->SetFocus(list_.get());
}

int D3DComboBox::OnCommand(int id, int code, bool bubble)
{
    switch (id) {
    case kEditId:
        if (code == kEditClicked && list_) {
            if (!list_->HasStyle(kVisible))
                list_->Show();
            if (list_->HasStyle(kVisible))
                Drop();
        }
        return 1;
    case kButtonId:
        if (list_) {
            if (list_->HasStyle(kVisible))
                list_->Hide();
            else
                Drop();
        }
        return 1;
    case kListId:
        if (code == kListSelChanged) {
            std::wstring text;
            if (list_ && edit_ && list_->selection != -1 && list_->GetItemText(list_->selection, &text) >= 0)
                edit_->SetText(text.c_str());
            if (parent_)
                parent_->OnCommand(controlId_, kComboSelChanged, true);
            return 1;
        }
        if (code == kListClicked || code == kListDismissed) {
            list_->Hide();
            return 1;
        }
        return D3DWindow::OnCommand(controlId_, code, bubble);
    case kListBarId:
        if (code == kScrollBarKillFocus && list_)
            list_->Hide();
        return 1;
    default:
        return bubble && parent_ ? parent_->OnCommand(id, code, bubble) : 0;
    }
}
