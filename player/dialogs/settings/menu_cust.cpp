/*
 * Lets the user pick a command in an embedded popup-menu list and add or remove the keys bound to
 * it. The list reports a choice with the kChosen message, and OnChosen then shows that command's
 * keys and enables the input controls. A binding comes from the capture box, the special-key list
 * or the mouse buttons, all reduced to one DWORD key word. OnAdd and OnRemove pass changes to the
 * owning shortcut dialog at once and update the key list only when it accepts them, so closing has
 * nothing left to save.
 */
#include "player/dialogs/settings/menu_cust.h"

#include <shlwapi.h>

#include <string>
#include <vector>

#include "framework/text/ui_text.h"
#include "player/commands/result_codes.h"
#include "player/commands/key_codes.h"
#include "player/commands/key_mapper.h"
#include "player/dialogs/settings/menu_cust_res.h"
#include "player/dialogs/settings/popup_menu_list.h"
#include "player/dialogs/settings/shortcut_dialogs.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"

namespace {

enum : int {
    kCapture = 1756,
    kSpecialCombo = 1276,
    kKeyList = 1375,
    kAdd = 1279,
    kRemove = 1280,
    kClose = 1748,
    kPopupFrame = 1760,
    kPath = 1783,
    kCtrl = 1729,
    kAlt = 1730,
    kShift = 1731,
    // The button ids up to kLastButton must stay consecutive, since loops run over them and the
    // offset from kFirstButton is the index into kButtonCodes.
    kFirstButton = 1534,
    kLastButton = 1541,
};
// Part of each button code but of no modifier, which is how OnAdd tells a complete gesture from
// modifiers alone.
constexpr DWORD kMouseBit = 0x01000000;
// In the order of the button ids: 1537, the middle button, has index 3 and so 0x01800000.
constexpr DWORD kButtonCodes[8] = {0x01100000, 0x01400000, 0x01200000, 0x01800000,
                                   0x01010000, 0x01020000, 0x01040000, 0x01080000};

constexpr UiTextRow kTexts[] = {
    {1757, L"//option/general/shortcut/addkey/key"},
    {1758, L"//option/general/shortcut/addkey/ext_key"},
    {1759, L"//option/general/shortcut/addkey/mouse"},
    {1534, L"//option/general/shortcut/addkey/mouse/lbutton"},
    {1535, L"//option/general/shortcut/addkey/mouse/rbutton"},
    {1536, L"//option/general/shortcut/addkey/mouse/lbutton_dbl"},
    {1537, L"//option/general/shortcut/addkey/mouse/mbutton"},
    {1538, L"//option/general/shortcut/addkey/mouse/wheelup"},
    {1539, L"//option/general/shortcut/addkey/mouse/wheeldown"},
    {1540, L"//option/general/shortcut/addkey/mouse/x1button"},
    {1541, L"//option/general/shortcut/addkey/mouse/x2button"},
    {1781, L"//option/general/shortcut/addkey/assign_key"},
    {1782, L"//option/general/shortcut/addkey/cur_path"},
    {1279, L"//common/add"},
    {1280, L"//common/delete"},
    {1748, L"//common/close"},
};

}  // namespace

// By default messages go to the play view through the director; showResult can be replaced to
// answer them differently.
CDlgMenuCust::CDlgMenuCust(CDlgSetShortcut* owner, OvMMPlayer::Option::Director* director)
    : CDialog(IDD_MENU_CUST, owner),
      showResult([this](int code, const wchar_t* text) { return ShowViewResultMessage(m_director, code, text); }),
      m_owner(owner), m_director(director)
{}

CDlgMenuCust::~CDlgMenuCust() = default;

BOOL CDlgMenuCust::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_capture.SubclassDlgItem(kCapture, this);
    // Input stays disabled until OnChosen receives a command, because a key entered earlier would
    // have nothing to be bound to.
    EnableInput(false);
    SetUiText(m_hWnd, 0, L"//option/general/shortcut/addkey");
    SetUiTexts(m_hWnd, kTexts);

    m_popup = std::make_unique<CDlgPopupMenu>(m_director);
    CRect place;
    // The frame control only marks the place for the list. Its screen rectangle is converted to
    // this dialog's coordinates and shrunk by one pixel on each side so the frame's edge stays
    // visible.
    GetDlgItem(kPopupFrame)->GetWindowRect(&place);
    ScreenToClient(&place);
    place.DeflateRect(1, 1);
    if (m_popup->Create(IDD_POPUP_MENU, this)) {
        m_popup->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER);
        m_popup->ShowMenu(m_popup->GetCurrentMenu());
        m_popup->ShowWindow(SW_SHOW);
    } else {
        // A null m_popup means there is no list; OnAdd and OnRemove test for it and then change
        // nothing.
        m_popup.reset();
    }
    FillSpecialKeyCombo(this, kSpecialCombo);
    m_capture.SetKeyCode(0);
    m_capture.UpdateText();
    return TRUE;
}

// The map depends on the command, so callers ask again for each one. The handler keeps ownership;
// without a director or handler the result is null.
OvMMPlayer::KeyMapper* CDlgMenuCust::KeyMapOf(int command) const
{
    OvMMPlayer::PlayerHandler* handler = m_director ? m_director->GetPlayerHandler() : nullptr;
    return handler ? &handler->KeyMapOf(command) : nullptr;
}

// Combines the checked modifiers and button into one word: Ctrl with wheel up gives 0x08000000 |
// 0x01010000 = 0x09010000. Modifiers alone give a nonzero word without kMouseBit.
DWORD CDlgMenuCust::GetMouseCode()
{
    DWORD code = 0;
    if (IsDlgButtonChecked(kCtrl) == BST_CHECKED)
        code |= 0x08000000;
    if (IsDlgButtonChecked(kAlt) == BST_CHECKED)
        code |= 0x04000000;
    if (IsDlgButtonChecked(kShift) == BST_CHECKED)
        code |= 0x02000000;
    for (int id = kFirstButton; id <= kLastButton; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            code |= kButtonCodes[id - kFirstButton];
    return code;
}

void CDlgMenuCust::EnableInput(bool enable)
{
    for (int id : {kCapture, kSpecialCombo, kCtrl, kAlt, kShift})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    for (int id = kFirstButton; id <= kLastButton; ++id)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
}

// Empties both keyboard sources. Neither message sends a selection change back, so OnCommand is
// not entered again.
void CDlgMenuCust::ClearKeyInput()
{
    SendDlgItemMessage(kSpecialCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_capture.SetKeyCode(0);
    m_capture.UpdateText();
}

// Leaves Ctrl, Alt and Shift as they are; OnChosen unchecks those itself.
void CDlgMenuCust::ClearMouseInput()
{
    for (int id = kFirstButton; id <= kLastButton; ++id)
        CheckDlgButton(id, BST_UNCHECKED);
}

// Starts afresh for the chosen entry: input cleared, keys listed, path shown. Command 0 leaves the
// key list empty and the input disabled; menu 0 leaves the path text unchanged.
void CDlgMenuCust::OnChosen(int command, int menu)
{
    m_currentCommand = command;
    ClearKeyInput();
    ClearMouseInput();
    for (int id : {kCtrl, kAlt, kShift})
        CheckDlgButton(id, BST_UNCHECKED);
    SendDlgItemMessage(kKeyList, LB_RESETCONTENT);
    if (command != 0)
        if (OvMMPlayer::KeyMapper* map = KeyMapOf(command)) {
            std::vector<DWORD> keys;
            map->GetKeys(command, keys);
            for (DWORD key : keys) {
                const int row = static_cast<int>(
                    SendDlgItemMessage(kKeyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(KeyWordText(key).c_str())));
                // The key word is kept with its row because OnRemove needs the number, not the
                // displayed text.
                SendDlgItemMessage(kKeyList, LB_SETITEMDATA, row, key);
            }
        }
    if (menu != 0 && m_popup) {
        std::wstring path = m_popup->Generator().GetCommandPath(menu);
        if (path.empty())
            path = L"---";
        // PathCompactPath works in place on a MAX_PATH buffer. Copying at most MAX_PATH - 1
        // characters into the zeroed array keeps the terminator.
        wchar_t shown[MAX_PATH] = {};
        wcsncpy(shown, path.c_str(), MAX_PATH - 1);
        CRect place;
        GetDlgItem(kPath)->GetClientRect(&place);
        HDC dc = ::GetDC(GetDlgItem(kPath)->m_hWnd);
        // The width is measured with the font selected in the device context, so the dialog's font
        // has to be selected first.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        ::PathCompactPathW(dc, shown, static_cast<UINT>(place.Width()));
        ::SelectObject(dc, old);
        ::ReleaseDC(GetDlgItem(kPath)->m_hWnd, dc);
        SetDlgItemText(kPath, shown);
    }
    EnableInput(command != 0);
    m_capture.SetFocus();
}

// Builds the key word, settles a conflict with an existing binding, and then has the owner store
// it.
void CDlgMenuCust::OnAdd()
{
    const int special = static_cast<int>(SendDlgItemMessage(kSpecialCombo, CB_GETCURSEL));
    // A captured key wins over the special-key list, and the range test turns "no selection" (-1)
    // into 0.
    const DWORD key = m_capture.m_dwKeyCode         ? m_capture.m_dwKeyCode
                      : special >= 0 && special < 5 ? kSpecialKeys[special]
                                                    : 0;
    const DWORD mouse = GetMouseCode();
    // Refuses empty input and modifiers without a button: Ctrl alone is 0x08000000, which lacks
    // kMouseBit.
    if ((key == 0 && mouse == 0) || (mouse != 0 && !(mouse & kMouseBit))) {
        if (showResult)
            showResult(kFailNoKeyChosen, nullptr);
        return;
    }
    const DWORD word = key ? key : mouse;
    if (!m_popup)
        return;
    const int command = m_popup->GetSelectedCommand();
    OvMMPlayer::KeyMapper* map = KeyMapOf(command);
    if (command <= 0 || !map)
        return;
    // Looks only in the map that serves the selected command. A key this command already has ends
    // here without a message, which also avoids a second row for it.
    if (const int bound = map->GetCommand(word)) {
        if (bound == command)
            return;
        const std::wstring path = m_popup->Generator().GetCommandPath(bound);
        CString question;
        // With no menu path for the command that holds the key, the question is asked in its
        // general form.
        if (path.empty())
            question = GetUiText(L"//option/general/shortcut/already_definded");
        else
            question.Format(L"%s [%s] %s", GetUiText(L"//option/general/shortcut/already_definded_1").GetString(),
                            path.c_str(), GetUiText(L"//option/general/shortcut/already_definded_2").GetString());
        if (!showResult || showResult(kConfirmExist, question) != kResultConfirmed)
            return;
    }
    // The owner goes first; if it refuses, the list keeps showing the bindings as they were.
    if (!m_owner || !m_owner->AssignKeyToCommand(command, word))
        return;
    const int row = static_cast<int>(
        SendDlgItemMessage(kKeyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(KeyWordText(word).c_str())));
    SendDlgItemMessage(kKeyList, LB_SETITEMDATA, row, word);
    Invalidate();
}

void CDlgMenuCust::OnRemove()
{
    const int row = static_cast<int>(SendDlgItemMessage(kKeyList, LB_GETCURSEL));
    // Without the list the command becomes -1, which the next check rejects.
    const int command = m_popup ? m_popup->GetSelectedCommand() : -1;
    if (row < 0 || command <= 0 || !m_owner)
        return;
    const DWORD key = static_cast<DWORD>(SendDlgItemMessage(kKeyList, LB_GETITEMDATA, row));
    if (!m_owner->RemoveCommandKey(command, key))
        return;
    SendDlgItemMessage(kKeyList, LB_DELETESTRING, row);
    Invalidate();
}

BOOL CDlgMenuCust::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kAdd: OnAdd(); return TRUE;
        case kRemove: OnRemove(); return TRUE;
        // IDCANCEL undoes nothing, since accepted changes have already gone to the owner.
        case kClose: EndDialog(IDCANCEL); return TRUE;
        // Clicking a modifier or a button starts a mouse gesture, so any keyboard input is
        // dropped.
        case kCtrl:
        case kAlt:
        case kShift: ClearKeyInput(); return TRUE;
        default: break;
        }
        if (id >= kFirstButton && id <= kLastButton) {
            ClearKeyInput();
            return TRUE;
        }
    }
    // A key and a mouse gesture exclude each other.
    if ((id == kSpecialCombo && code == CBN_SELCHANGE) || (id == kCapture && code == EN_SETFOCUS)) {
        ClearMouseInput();
        // OnAdd prefers the captured key, so an old one left here would override the special key
        // just chosen.
        if (id == kSpecialCombo) {
            m_capture.SetKeyCode(0);
            m_capture.UpdateText();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgMenuCust::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent by the embedded list, with the command in wParam and the menu entry in lParam.
    if (message == CDlgPopupMenu::kChosen) {
        OnChosen(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    // Focus given to the dialog window itself is passed on to the list, as long as the list has a
    // window.
    if (message == WM_SETFOCUS && m_popup && m_popup->GetSafeHwnd()) {
        m_popup->SetFocus();
        return 0;
    }
    // Return is swallowed so that it does not close the dialog; Escape closes it just as kClose
    // does.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        if (wParam == VK_ESCAPE)
            EndDialog(IDCANCEL);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
