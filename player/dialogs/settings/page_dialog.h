#pragma once
// The page-dialog contract: a dialog, plain or skinned, that is also the
// PageHandler of one option page. It maps the page's control-table ids to its
// own controls, fills its lists and then shows the page's texts and values
// when it opens, drags the options window by its background, selects the
// neighbouring page on Ctrl+Tab, ignores Enter and closes the options
// window on Escape.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/mfcwin/afxwin.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"

namespace OvMMPlayer::Option {

// A control-table id and the dialog's own control; 0 names the dialog itself.
struct ControlMapEntry {
    int tableId;
    int controlId;
};

namespace page_dialog {
CWnd* MapControl(CWnd* dialog, const std::vector<ControlMapEntry>& map, int tableId);
// Language texts, then every value in its control.
void ShowPage(Page* page);
// Ctrl+Tab key-down: the options window (the dialog's parent) selects the
// neighbouring page.
void SelectOnCtrlTab(CWnd* dialog, const MSG* msg);
// Starts dragging the options window of the page's Director.
void DragOptionsWindow(Page* page);
// Commits a changed value and applies it.
void CommitAndApply(Page* page, Value* value, bool changed, bool apply);
// The value shown in the dialog's control: the control's table id by the map,
// then the first value of the page bound to that id; null when none.
Value* ValueOfControl(Page* page, const std::vector<ControlMapEntry>& map, int controlId);
}  // namespace page_dialog

template <class Base>
class PageDialog : public Base, public PageHandler {
public:
    template <class... Args>
    explicit PageDialog(std::initializer_list<ControlMapEntry> map, Args&&... baseArgs)
        : Base(std::forward<Args>(baseArgs)...), m_map(map)
    {}

    CWnd* GetControl(int tableId) override { return page_dialog::MapControl(this, m_map, tableId); }
    CWnd* AsWnd() override { return this; }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL focus = Base::OnInitDialog();
        FillLists();
        page_dialog::ShowPage(m_page);
        return focus;
    }
    // The dialog's own list filling, before the page's texts and values.
    virtual void FillLists() {}

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->hwnd != this->m_hWnd && ::GetParent(msg->hwnd) != this->m_hWnd)
            return FALSE;
        page_dialog::SelectOnCtrlTab(this, msg);
        return Base::PreTranslateMessage(msg);
    }
    void OnOK() override {}
    void OnCancel() override
    {
        if (CWnd* parent = this->GetParent())
            parent->SendMessage(WM_CLOSE);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            page_dialog::DragOptionsWindow(m_page);
        return Base::WindowProc(message, wParam, lParam);
    }

    // A value of the bound page by its index in the value table, as its type.
    template <class V>
    V* ValueAt(int index) const
    {
        return m_page ? dynamic_cast<V*>(m_page->GetValue(index)) : nullptr;
    }
    // The control pattern's last steps: commit when changed, then apply.
    void Changed(Value* value, bool changed, bool apply = true)
    {
        page_dialog::CommitAndApply(m_page, value, changed, apply);
    }
    template <class V>
    V* ValueOf(int controlId) const
    {
        return dynamic_cast<V*>(page_dialog::ValueOfControl(m_page, m_map, controlId));
    }
    int ComboSelection(int controlId) { return static_cast<int>(this->SendDlgItemMessage(controlId, CB_GETCURSEL)); }
    bool IsChecked(int controlId) { return this->IsDlgButtonChecked(controlId) == BST_CHECKED; }

private:
    std::vector<ControlMapEntry> m_map;
};

}  // namespace OvMMPlayer::Option
