#include "player/dialogs/settings/page_dialog.h"

#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/director.h"
#include "player/settings/value.h"

namespace OvMMPlayer::Option::page_dialog {

CWnd* MapControl(CWnd* dialog, const std::vector<ControlMapEntry>& map, int tableId)
{
    if (!dialog->GetSafeHwnd())
        return nullptr;
    for (const ControlMapEntry& entry : map) {
        if (entry.tableId != tableId)
            continue;
        if (entry.controlId == 0)
            return dialog;
        HWND control = ::GetDlgItem(dialog->m_hWnd, entry.controlId);
        return control ? CWnd::FromHandle(control) : nullptr;
    }
    return nullptr;
}

void ShowPage(Page* page)
{
    if (!page)
        return;
    page->ApplyTexts();
    page->RefreshControls();
}

void SelectOnCtrlTab(CWnd* dialog, const MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || ::GetKeyState(VK_CONTROL) >= 0)
        return;
    auto* frame = dynamic_cast<CDlgSettingFrame*>(CWnd::FromHandlePermanent(::GetParent(dialog->m_hWnd)));
    if (frame)
        frame->SelectRelativePage(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
}

void DragOptionsWindow(Page* page)
{
    CDlgSettingFrame* frame = page && page->GetDirector() ? page->GetDirector()->GetWindow() : nullptr;
    if (!frame || !frame->GetSafeHwnd())
        return;
    POINT at;
    ::GetCursorPos(&at);
    frame->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
}

void CommitAndApply(Page* page, Value* value, bool changed, bool apply)
{
    if (!page || !value || !changed)
        return;
    page->CommitValue(value);
    if (apply)
        page->ApplyValue(value);
}

Value* ValueOfControl(Page* page, const std::vector<ControlMapEntry>& map, int controlId)
{
    if (!page)
        return nullptr;
    for (const ControlMapEntry& entry : map) {
        if (entry.controlId != controlId)
            continue;
        for (int index = 0; index < page->GetValueCount(); ++index) {
            const ValueTableRow* row = page->GetValueRow(index);
            if (row && row->controlId == entry.tableId)
                return page->GetValue(index);
        }
    }
    return nullptr;
}

}  // namespace OvMMPlayer::Option::page_dialog
