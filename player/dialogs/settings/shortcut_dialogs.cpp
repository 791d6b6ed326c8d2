/*
 * Two dialogs edit the values of their option page: one lists key bindings and changes them, the
 * other picks a single key from a combo or a capture box. In the list dialog, row n stands for
 * binding n of the page, so a change is made to the page and to the same row, then written with
 * SaveKeyMap without waiting for OK. AssignKeyToCommand and RemoveCommandKey also work while the
 * window is closed and then leave the list alone, since OnInitDialog fills it from the page. The
 * key dialog keeps its choice in the controls until OnOK stores it.
 */
#include "player/dialogs/settings/shortcut_dialogs.h"

#include "framework/text/ui_text.h"
#include "player/app/play_view.h"
#include "player/commands/result_codes.h"
#include "player/commands/command_catalog.h"
#include "player/commands/key_codes.h"
#include "player/commands/key_mapper.h"
#include "player/commands/menu_item_ids.h"
#include "player/dialogs/settings/add_shortcut_dialog.h"
#include "player/dialogs/settings/menu_cust.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/pages/page_shortcut_rv.h"
#include "player/settings/values.h"
#include "player/ui/menus/menu_generator.h"

using OvMMPlayer::Option::KeyBinding;
using OvMMPlayer::Option::PageShortcut;
using OvMMPlayer::Option::PageShortcutRV;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;

namespace {

// Control ids of both dialogs: kCaptureBox and kSpecialCombo belong to the overlay key dialog, the
// others to the shortcut list.
enum : int {
    kList = 1127,
    kAssign = 1220,
    kRemove = 1221,
    kEdit = 1222,
    kAssignKey = 1699,
    kCaptureBox = 1573,
    kSpecialCombo = 1276,
};
// Switches of the list dialog. The same id finds the ValueBool behind the control, so OnCommand
// handles them in one loop.
const int kSwitches[] = {1223, 1224, 1225, 1714};

// A null page gives a null director, which ShowViewResultMessage answers with 0, so the callbacks
// built in the constructors need not test m_page themselves.
OvMMPlayer::Option::Director* DirectorOf(OvMMPlayer::Option::Page* page)
{
    return page ? page->GetDirector() : nullptr;
}

}  // namespace

int ShowViewResultMessage(OvMMPlayer::Option::Director* director, int code, const wchar_t* text)
{
    CPlayView* view = director ? director->GetPlayView() : nullptr;
    return view ? view->ShowResultMessage(code, text) : 0;
}

std::wstring KeyWordText(DWORD key)
{
    std::wstring text;
    OvMMPlayer::KeyCodeToText(key, text, false);
    return text;
}

void FillSpecialKeyCombo(CWnd* dialog, int comboId)
{
    // Emptied first, so that filling again does not double the entries. The combo has to keep the
    // order of kSpecialKeys, because its index is turned back into a key: index 3 is VK_TAB.
    dialog->SendDlgItemMessage(comboId, CB_RESETCONTENT);
    for (DWORD key : kSpecialKeys)
        dialog->SendDlgItemMessage(comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(KeyWordText(key).c_str()));
}

// ---- Shortcut list

CDlgSetShortcut::CDlgSetShortcut(CWnd* parent)
    : PageDialog({{0x1600, 0},
                  {0x1601, 1226},
                  {0x1602, 1227},
                  {0x1603, kAssign},
                  {0x1604, kRemove},
                  {0x1605, kEdit},
                  {0x1606, kAssignKey},
                  {0x1607, 1228},
                  {0x1608, 1223},
                  {0x1609, 1224},
                  {0x160A, 1225},
                  {0x160B, 1714},
                  {0x160C, IDOK},
                  {0x160D, IDCANCEL}},
                 L"shortcut", static_cast<UINT>(IDD_SET_SHORTCUT), parent),
      confirmDelete([this] { return ShowViewResultMessage(DirectorOf(m_page), kConfirmDelete) == kResultConfirmed; }),
      runModal([](CDialog& dialog) { return dialog.DoModal(); })
{}

std::wstring CDlgSetShortcut::PathText(int command) const
{
    // Gives the menu path of the command, or a made-up one when the menus do not hold it, so the
    // second column is not left blank.
    OvMMPlayer::MenuGenerator menus(m_page ? m_page->GetDirector() : nullptr);
    std::wstring path = menus.GetCommandPath(command);
    // A command outside the menus stands under the root of its key map.
    if (path.empty()) {
        // The root shows which key map the command belongs to. A command outside the DVD map, with
        // a main root called "[MAIN]", reads "[MAIN]/ ---".
        const int root = OvMMPlayer::IsDvdKeyMapCommand(command) ? OvMMPlayer::MenuId::kDvd : OvMMPlayer::MenuId::kMain;
        path = menus.GetCommandPath(root) + L"/ ---";
    }
    return path;
}

void CDlgSetShortcut::AppendRow(DWORD key, int command)
{
    // Appended at the end, so that the row index stays equal to the binding's index in the page.
    // The returned row is the one that takes the second column.
    const int row = m_list.InsertItem(m_list.GetItemCount(), KeyWordText(key).c_str());
    m_list.SetItemText(row, 1, PathText(command).c_str());
}

BOOL CDlgSetShortcut::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    // The list has to be attached to its control before the calls below, which all work on its
    // window.
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, GetUiText(L"//common/shortcut"), LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, GetUiText(L"//common/command"), LVCFMT_LEFT, 300);
    // With another kind of page, or none, the list stays empty and the dialog still opens.
    if (auto* page = dynamic_cast<PageShortcut*>(m_page)) {
        for (const KeyBinding& binding : page->GetKeyBindings())
            AppendRow(binding.code, binding.command);
        OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    }
    LayoutButtons();
    // Nothing is selected yet; OnNotify switches the button on when a row gets selected.
    GetDlgItem(kRemove)->EnableWindow(FALSE);
    return TRUE;
}

// Puts the remove button at the list's right edge and the key-assignment button left of it, at the
// same height. With a list ending at 420, a remove button 70 wide and an assign button 100 wide,
// remove starts at 420 - 1 - 70 = 349 and assign at 349 - 10 - 100 = 239.
void CDlgSetShortcut::LayoutButtons()
{
    GetDlgItem(kEdit)->ShowWindow(SW_HIDE);
    GetDlgItem(kAssign)->ShowWindow(SW_HIDE);
    CRect list, remove, assign;
    m_list.GetWindowRect(&list);
    GetDlgItem(kRemove)->GetWindowRect(&remove);
    GetDlgItem(kAssignKey)->GetWindowRect(&assign);
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&list);
    ScreenToClient(&remove);
    ScreenToClient(&assign);
    const int removeLeft = list.right - 1 - remove.Width();
    GetDlgItem(kRemove)->SetWindowPos(nullptr, removeLeft, remove.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(kAssignKey)
        ->SetWindowPos(nullptr, removeLeft - 10 - assign.Width(), remove.top, assign.Width(), remove.Height(),
                       SWP_NOZORDER);
    GetDlgItem(kAssignKey)->EnableWindow(TRUE);
    GetDlgItem(kAssignKey)->ShowWindow(SW_SHOW);
}

// Binds a key within one key map. If the binding found for the key belongs to the same map as the
// new command, it is replaced in place; a binding from the other map is left alone and a second
// one is added, so one key can serve a DVD command and a main command.
bool CDlgSetShortcut::AssignKeyToCommand(int command, DWORD key)
{
    auto* page = dynamic_cast<PageShortcut*>(m_page);
    if (!page)
        return false;
    const int at = page->FindKeyBinding(key);
    KeyBinding existing;
    if (at >= 0 && page->GetKeyBinding(at, existing) &&
        OvMMPlayer::IsDvdKeyMapCommand(existing.command) == OvMMPlayer::IsDvdKeyMapCommand(command)) {
        // The key stays the same, so the row keeps its place and only its command text is renewed.
        page->ReplaceKeyBinding(existing, {key, command});
        if (m_list.GetSafeHwnd())
            m_list.SetItemText(at, 1, PathText(command).c_str());
    } else {
        page->AddKeyBinding(key, command);
        if (m_list.GetSafeHwnd())
            AppendRow(key, command);
    }
    page->SaveKeyMap();
    return true;
}

// Both key and command must match. If the key now stands for another command, nothing is removed
// or saved and the answer is false.
bool CDlgSetShortcut::RemoveCommandKey(int command, DWORD key)
{
    auto* page = dynamic_cast<PageShortcut*>(m_page);
    if (!page)
        return false;
    const std::vector<KeyBinding>& bindings = page->GetKeyBindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].code != key || bindings[i].command != command)
            continue;
        // The index serves the page and the list alike. The loop ends with this removal, since
        // later bindings move down by one and i would no longer fit them.
        page->RemoveKeyBinding(static_cast<int>(i));
        if (m_list.GetSafeHwnd())
            m_list.DeleteItem(static_cast<int>(i));
        page->SaveKeyMap();
        return true;
    }
    return false;
}

void CDlgSetShortcut::OnRemove()
{
    auto* page = dynamic_cast<PageShortcut*>(m_page);
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The question comes last, so it is not asked when no row is selected.
    if (!page || row < 0 || !confirmDelete())
        return;
    page->RemoveKeyBinding(row);
    m_list.DeleteItem(row);
    page->SaveKeyMap();
}

// The two buttons stay hidden; their handlers serve whoever offers them again.
void CDlgSetShortcut::OnAssign()
{
    auto* page = dynamic_cast<PageShortcut*>(m_page);
    if (!page)
        return;
    CDlgAddShortcut add(this);
    // Leaving the dialog with anything but OK changes neither the bindings nor the file.
    if (runModal(add) != IDOK)
        return;
    const KeyBinding next{add.GetKeyCode(), add.GetCommand()};
    // A key that is bound already keeps its row and takes the new command; an unbound key gets a
    // new row. With Ctrl+K in row 0, answering Ctrl+K again changes row 0 and the row count stays
    // the same.
    const int at = page->FindKeyBinding(next.code);
    KeyBinding existing;
    if (at >= 0 && page->GetKeyBinding(at, existing)) {
        page->ReplaceKeyBinding(existing, next);
        if (m_list.GetSafeHwnd())
            m_list.SetItemText(at, 1, PathText(next.command).c_str());
    } else {
        page->AddKeyBinding(next.code, next.command);
        if (m_list.GetSafeHwnd())
            AppendRow(next.code, next.command);
    }
    page->SaveKeyMap();
}

void CDlgSetShortcut::OnEdit()
{
    auto* page = dynamic_cast<PageShortcut*>(m_page);
    // Searching from -1 finds the first selected row. Without a list window there is no selection
    // to work on.
    const int row = m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    KeyBinding existing;
    if (!page || row < 0 || !page->GetKeyBinding(row, existing))
        return;
    CDlgAddShortcut edit(this);
    // The dialog opens with the present binding, so OK without a change writes the same one back.
    edit.SetCommand(existing.command);
    edit.SetKeyCode(existing.code);
    if (runModal(edit) != IDOK)
        return;
    const KeyBinding next{edit.GetKeyCode(), edit.GetCommand()};
    // The old binding tells the page which one to replace. Key and command may both have changed,
    // so both columns of the row are written anew.
    page->ReplaceKeyBinding(existing, next);
    m_list.SetItemText(row, 0, KeyWordText(next.code).c_str());
    m_list.SetItemText(row, 1, PathText(next.command).c_str());
    page->SaveKeyMap();
}

BOOL CDlgSetShortcut::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // Without a page the buttons have nothing to work on, and the message goes on to the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED && m_page) {
        if (id == kRemove) {
            OnRemove();
            return TRUE;
        }
        if (id == kAssign) {
            OnAssign();
            return TRUE;
        }
        if (id == kEdit) {
            OnEdit();
            return TRUE;
        }
        for (int control : kSwitches)
            if (control == id) {
                // Only saved: the player reads the switches when it needs them.
                if (auto* flag = ValueOf<ValueBool>(id)) {
                    // The value is flipped, not read from the control. A switch without a value
                    // behind it is still treated as handled.
                    flag->Toggle();
                    m_page->CommitValue(flag);
                }
                return TRUE;
            }
        if (id == kAssignKey) {
            // The dialog changes bindings through AssignKeyToCommand and RemoveCommandKey, which
            // save at once, so its result is not needed here.
            CDlgMenuCust assign(this, m_page->GetDirector());
            runModal(assign);
            return TRUE;
        }
    }
    return PageDialog::OnCommand(wParam, lParam);
}

BOOL CDlgSetShortcut::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kList && header->code == LVN_ITEMCHANGED) {
        // The notification starts with an NMHDR whatever its kind; the wider type may be read only
        // after the code has been checked.
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Follows the row's new state: selecting a row enables the button, deselecting it disables
        // the button. The message still goes on to the base class.
        GetDlgItem(kRemove)->EnableWindow((change->uNewState & LVIS_SELECTED) != 0);
    }
    return PageDialog::OnNotify(wParam, lParam, result);
}

// ---- Overlay key

CDlgSetShortcutRV::CDlgSetShortcutRV(CWnd* parent)
    : PageDialog({{0x1900, 0}, {0x1901, 1736}, {0x1902, 1737}, {0x1903, IDOK}, {0x1904, IDCANCEL}}, L"shortcut_rv",
                 static_cast<UINT>(IDD_SET_SHORTCUT_RV), parent),
      showFailure([this](int code) { ShowViewResultMessage(DirectorOf(m_page), code); })
{}

BOOL CDlgSetShortcutRV::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    m_capture.SubclassDlgItem(kCaptureBox, this);
    FillSpecialKeyCombo(this, kSpecialCombo);
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    const auto* key = ValueAt<ValueInt>(PageShortcutRV::kToogleKeyCode);
    // A missing value counts as 0, the code for no key.
    const DWORD code = key ? static_cast<DWORD>(key->Get()) : 0;
    // The stored key is shown in one of the two controls, the other being cleared. A stored 9 is
    // VK_TAB at index 3, so the combo selects 3 and the box is empty; 0x0800004B matches no
    // special key, so the combo has no selection and the box shows the key's text.
    int special = -1;
    for (int i = 0; i < 5; ++i)
        if (kSpecialKeys[i] == code)
            special = i;
    SendDlgItemMessage(kSpecialCombo, CB_SETCURSEL, static_cast<WPARAM>(special));
    m_capture.SetKeyCode(special >= 0 ? 0 : code);
    if (special < 0)
        m_capture.UpdateText();
    else
        m_capture.SetWindowText(L"");
    return TRUE;
}

BOOL CDlgSetShortcutRV::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Combo and capture box exclude each other: picking a special key here empties the box, and
    // entering the box below clears the combo. OnOK relies on this, because it asks the combo
    // first.
    if (id == kSpecialCombo && code == CBN_SELCHANGE) {
        m_capture.SetKeyCode(0);
        m_capture.SetWindowText(L"");
        return TRUE;
    }
    // Entering the box drops the key it held, so a new one has to be pressed. Unlike the branch
    // above, this one lets the base class see the message too.
    if (id == kCaptureBox && code == EN_SETFOCUS) {
        m_capture.SetKeyCode(0);
        m_capture.SetWindowText(L"");
        m_capture.SetSel(0, -1);
        SendDlgItemMessage(kSpecialCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    }
    return PageDialog::OnCommand(wParam, lParam);
}

void CDlgSetShortcutRV::OnOK()
{
    const int special = ComboSelection(kSpecialCombo);
    // An index from 0 to 4 names a special key; with no selection the captured key counts.
    const DWORD key = special >= 0 && special < 5 ? kSpecialKeys[special] : m_capture.m_dwKeyCode;
    // Without a key the dialog reports it and stays open, leaving the stored value as it was.
    if (key == 0) {
        showFailure(kFailNoKeyChosen);
        return;
    }
    // The value is shown, saved and applied only if Set reports success; the dialog closes with OK
    // in either case.
    if (auto* value = ValueAt<ValueInt>(PageShortcutRV::kToogleKeyCode); value && value->Set(static_cast<int>(key))) {
        m_page->RefreshValue(value);
        m_page->SaveValue(value);
        m_page->ApplyValue(value);
    }
    EndDialog(IDOK);
}
