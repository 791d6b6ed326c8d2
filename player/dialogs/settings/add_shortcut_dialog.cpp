/*
 * Lets the user pair a command with a captured key, a special key from a list, or a mouse gesture.
 * The choice is kept in three places, the capture control, m_mouseCode and m_specialKey, and
 * GetKeyCode takes the first that is set, in that order. Event handlers change these members, and
 * ShowState carries them over to the controls. OnOK only checks the choice, asks before reusing a
 * key that is taken and closes the dialog; it does not change the key map, so the caller reads the
 * result afterwards.
 */
#include "player/dialogs/settings/add_shortcut_dialog.h"

#include <algorithm>

#include "framework/dshow/device_lists.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "player/commands/result_codes.h"
#include "player/commands/command_catalog.h"
#include "player/commands/key_codes.h"
#include "player/commands/key_mapper.h"
#include "player/commands/menu_item_ids.h"
#include "player/dialogs/settings/key_dialogs_res.h"
#include "player/dialogs/settings/shortcut_dialogs.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"

using OvMMPlayer::CommandCatalog;
namespace ItemId = OvMMPlayer::ItemId;

namespace {

enum : int {
    kCapture = 1480,
    kSpecialCombo = 1481,
    kCommandCombo = 1483,
    kCtrl = 1507,
    kAlt = 1508,
    kShift = 1509,
    kReset = 1513,
};
// Ties a check control to the bits it stands for in m_mouseCode.
struct Button {
    int id;
    DWORD bits;
};
// The eight entries share the bit 0x01000000 and differ in one bit each, so an entry is recognised
// only by comparing all its bits.
constexpr Button kButtons[] = {{1502, 0x01100000}, {1503, 0x01200000}, {1512, 0x01400000}, {1504, 0x01800000},
                               {1505, 0x01010000}, {1506, 0x01020000}, {1510, 0x01040000}, {1511, 0x01080000}};
constexpr Button kModifiers[] = {
    {kCtrl, OvMMPlayer::kKeyCtrl}, {kAlt, OvMMPlayer::kKeyAlt}, {kShift, OvMMPlayer::kKeyShift}};
// The union of all bits in kButtons, the shared one included, used to remove the old button before
// another is set.
constexpr DWORD kAllButtonBits = 0x01FF0000;
// The commands that end the session after the playlist get no keys.
constexpr int kShutDownAfterList = 0x2004;
constexpr int kCloseAfterList = 0x2006;

constexpr UiTextRow kTexts[] = {
    {1482, L"//option/general/shortcut/addkey/set"},
    {1516, L"//option/general/shortcut/addkey/set/desc"},
    {1517, L"//option/general/shortcut/addkey/key"},
    {1518, L"//option/general/shortcut/addkey/key/desc"},
    {1519, L"//option/general/shortcut/addkey/mouse"},
    {1502, L"//option/general/shortcut/addkey/mouse/lbutton"},
    {1503, L"//option/general/shortcut/addkey/mouse/lbutton_dbl"},
    {1512, L"//option/general/shortcut/addkey/mouse/rbutton"},
    {1504, L"//option/general/shortcut/addkey/mouse/mbutton"},
    {1505, L"//option/general/shortcut/addkey/mouse/wheelup"},
    {1506, L"//option/general/shortcut/addkey/mouse/wheeldown"},
    {1510, L"//option/general/shortcut/addkey/mouse/x1button"},
    {1511, L"//option/general/shortcut/addkey/mouse/x2button"},
    {IDOK, L"//common/ok"},
    {IDCANCEL, L"//common/cancel"},
};

}  // namespace

// The message display is a replaceable function; by default it looks up the director at the time
// of the call, not here.
CDlgAddShortcut::CDlgAddShortcut(CDlgSetShortcut* owner)
    : CfgSkinDlg(L"addshortcut", IDD_ADD_SHORTCUT, owner),
      showResult([this](int code, const wchar_t* text) { return ShowViewResultMessage(Director(), code, text); }),
      m_owner(owner)
{}

// Zero means that nothing is chosen. The range test keeps -1, the mark for no special key, from
// being used as an index.
DWORD CDlgAddShortcut::GetKeyCode() const
{
    if (m_capture.m_dwKeyCode)
        return m_capture.m_dwKeyCode;
    if (m_mouseCode)
        return m_mouseCode;
    return m_specialKey >= 0 && m_specialKey < 5 ? kSpecialKeys[m_specialKey] : 0;
}

std::wstring CDlgAddShortcut::GetCommandText() const
{
    return m_command ? CommandCatalog::GetDisplayName(m_command) : std::wstring();
}

void CDlgAddShortcut::SetKeyCode(DWORD key)
{
    // The key word replaces whatever key or gesture was set before.
    const bool mouse = OvMMPlayer::KeyMapper::IsMouseCode(key);
    // At most one of the two is set, so GetKeyCode returns the new word and nothing older; a key
    // of 0 clears both.
    m_mouseCode = mouse ? key : 0;
    m_capture.m_dwKeyCode = mouse ? 0 : key;
    m_specialKey = -1;
    // Can be called before the dialog has a window: the members keep the values and OnInitDialog
    // shows them through ShowState.
    if (GetSafeHwnd())
        ShowState();
}

void CDlgAddShortcut::SetCommand(int command)
{
    m_command = command;
    if (GetSafeHwnd())
        ShowState();
}

// Reached through the owner's page; a missing owner or page gives null, which MainKeyMap passes on
// to its callers.
OvMMPlayer::Option::Director* CDlgAddShortcut::Director() const
{
    OvMMPlayer::Option::Page* page = m_owner ? m_owner->GetPage() : nullptr;
    return page ? page->GetDirector() : nullptr;
}

OvMMPlayer::KeyMapper* CDlgAddShortcut::MainKeyMap() const
{
    OvMMPlayer::Option::Director* director = Director();
    OvMMPlayer::PlayerHandler* handler = director ? director->GetPlayerHandler() : nullptr;
    return handler ? &handler->GetKeyMap() : nullptr;
}

int CDlgAddShortcut::ShowResult(int code, const wchar_t* text)
{
    return showResult ? showResult(code, text) : 0;
}

BOOL CDlgAddShortcut::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    // The capture control must be attached before ShowState, which writes its text. Likewise the
    // command list must be filled first, because ShowState searches it for the current command.
    m_capture.SubclassDlgItem(kCapture, this);
    SetUiText(m_hWnd, 0, L"//option/general/shortcut/addkey");
    SetUiTexts(m_hWnd, kTexts);
    FillSpecialKeyCombo(this, kSpecialCombo);
    FillCommands();
    ShowState();
    ApplySkin(nullptr);
    return TRUE;
}

void CDlgAddShortcut::AddCommand(int command, OvMMPlayer::KeyMapper* keys)
{
    std::wstring text = CommandCatalog::GetDisplayName(command);
    // Commands that already have keys show them after the name, in the form "Name [ keys ]".
    // Without a key map only the name is shown.
    if (keys && keys->GetKeyCount(command) > 0)
        text += L" [ " + keys->GetKeysText(command) + L" ]";
    const LRESULT item = SendDlgItemMessage(kCommandCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The command is stored with the item at the index the combo returned, so it can be found
    // again without relying on the text or on the order of adding.
    SendDlgItemMessage(kCommandCombo, CB_SETITEMDATA, static_cast<WPARAM>(item), command);
}

void CDlgAddShortcut::FillCommands()
{
    OvMMPlayer::KeyMapper* keys = MainKeyMap();
    SendDlgItemMessage(kCommandCombo, CB_RESETCONTENT);
    // Both ends of the id range count, hence the + 1. Devices beyond it are left out, as their ids
    // would run past kLastAudioDevice.
    const int devices = std::min(Singleton<AudioRendererList>::Instance()->GetCount(),
                                 ItemId::kLastAudioDevice - ItemId::kFirstAudioDevice + 1);
    for (int i = 0; i < CommandCatalog::GetCount(); ++i) {
        const int command = CommandCatalog::GetRow(i)->command;
        if (!CommandCatalog::IsListed(command) || command == kShutDownAfterList || command == kCloseAfterList)
            continue;
        AddCommand(command, keys);
        // The output devices follow the automatic choice.
        if (command == ItemId::kAutoAudioDevice)
            for (int n = 0; n < devices; ++n)
                AddCommand(ItemId::kFirstAudioDevice + n, keys);
    }
}

void CDlgAddShortcut::ShowState()
{
    SendDlgItemMessage(kSpecialCombo, CB_SETCURSEL, static_cast<WPARAM>(m_specialKey));
    // Stays -1 when no command is set or the list lacks it, and CB_SETCURSEL with -1 clears the
    // selection.
    m_commandPosition = -1;
    const int count = static_cast<int>(SendDlgItemMessage(kCommandCombo, CB_GETCOUNT));
    for (int i = 0; i < count && m_command; ++i)
        if (static_cast<int>(SendDlgItemMessage(kCommandCombo, CB_GETITEMDATA, i)) == m_command)
            m_commandPosition = i;
    SendDlgItemMessage(kCommandCombo, CB_SETCURSEL, static_cast<WPARAM>(m_commandPosition));
    // A special key is held as an index outside the capture control, so its text has to be written
    // there directly.
    if (m_specialKey >= 0 && m_specialKey < 5)
        m_capture.SetWindowText(KeyWordText(kSpecialKeys[m_specialKey]).c_str());
    else
        m_capture.UpdateText();
    for (const Button& modifier : kModifiers)
        CheckDlgButton(modifier.id, (m_mouseCode & modifier.bits) == modifier.bits ? BST_CHECKED : BST_UNCHECKED);
    // All bits must match. A code with 0x01200000 ticks only 1503; a test for any common bit would
    // tick all eight, since they share 0x01000000.
    for (const Button& button : kButtons)
        CheckDlgButton(button.id, (m_mouseCode & button.bits) == button.bits ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgAddShortcut::OnMouseButton(int id)
{
    // A gesture and a key exclude each other: the key would win at OK.
    if (id != kReset) {
        m_capture.SetKeyCode(0);
        m_capture.UpdateText();
        m_specialKey = -1;
        SendDlgItemMessage(kSpecialCombo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    }
    // Modifiers add up, and each follows the state its own box has after the click.
    for (const Button& modifier : kModifiers)
        if (modifier.id == id) {
            if (IsDlgButtonChecked(id) == BST_CHECKED)
                m_mouseCode |= modifier.bits;
            else
                m_mouseCode &= ~modifier.bits;
        }
    // Buttons replace each other: with 0x01100000 set, a click on 1503 removes those bits and
    // leaves 0x01200000, while bits outside the mask are kept.
    for (const Button& button : kButtons)
        if (button.id == id)
            m_mouseCode = (m_mouseCode & ~kAllButtonBits) | button.bits;
    // Clears only the gesture; a captured key or special key stays as it is.
    if (id == kReset) {
        m_mouseCode = 0;
        for (const Button& modifier : kModifiers)
            CheckDlgButton(modifier.id, BST_UNCHECKED);
        for (const Button& button : kButtons)
            CheckDlgButton(button.id, BST_UNCHECKED);
    }
}

BOOL CDlgAddShortcut::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kSpecialCombo && code == CBN_SETFOCUS) {
        m_capture.SetKeyCode(0);
        m_capture.SetWindowText(L"");
        return TRUE;
    }
    if (id == kSpecialCombo && code == CBN_SELCHANGE) {
        m_specialKey = static_cast<int>(SendDlgItemMessage(kSpecialCombo, CB_GETCURSEL));
        m_capture.SetKeyCode(0);
        if (m_specialKey >= 0 && m_specialKey < 5)
            m_capture.SetWindowText(KeyWordText(kSpecialKeys[m_specialKey]).c_str());
        return TRUE;
    }
    // Entering the capture box starts a new key. m_specialKey is cleared before ShowState so that
    // its combo loses the selection as well.
    if (id == kCapture && code == EN_SETFOCUS) {
        m_capture.SetKeyCode(0);
        m_specialKey = -1;
        ShowState();
        m_capture.SetSel(0, -1);
        return TRUE;
    }
    if (id == kCommandCombo && code == CBN_SELCHANGE) {
        m_commandPosition = static_cast<int>(SendDlgItemMessage(kCommandCombo, CB_GETCURSEL));
        // With nothing selected there is no item data to read, so the command becomes 0, which
        // OnOK refuses.
        m_command = m_commandPosition >= 0
                        ? static_cast<int>(SendDlgItemMessage(kCommandCombo, CB_GETITEMDATA, m_commandPosition))
                        : 0;
        return TRUE;
    }
    // OK and Cancel are clicks too and must go on to the base class, which leads to OnOK and the
    // closing of the dialog.
    if (code == BN_CLICKED && id != IDOK && id != IDCANCEL) {
        OnMouseButton(id);
        return TRUE;
    }
    return CfgSkinDlg::OnCommand(wParam, lParam);
}

void CDlgAddShortcut::OnOK()
{
    // Each refusal shows a message and returns without closing, so the user can correct the
    // choice.
    if (!m_command) {
        ShowResult(kFailNoActionChosen);
        return;
    }
    const DWORD key = GetKeyCode();
    // Modifiers without a button name no gesture.
    const bool modifiersOnly = key == m_mouseCode && !OvMMPlayer::KeyMapper::IsMouseCode(key);
    if (key == 0 || modifiersOnly) {
        ShowResult(kFailNoKeyChosen);
        return;
    }
    OvMMPlayer::KeyMapper* keys = MainKeyMap();
    // Without a key map there is nothing to compare with, and the key is accepted without a
    // question.
    if (keys && keys->HasKey(key)) {
        const std::wstring name = CommandCatalog::GetDisplayName(keys->GetCommand(key));
        std::wstring question;
        // A command without a display name gets a general question, so that no empty brackets
        // appear.
        if (name.empty()) {
            question = GetUiText(L"//option/general/shortcut/already_definded").GetString();
        } else {
            question = std::wstring(GetUiText(L"//option/general/shortcut/already_definded_1").GetString()) + L" [" +
                       name + L"] " + GetUiText(L"//option/general/shortcut/already_definded_2").GetString();
        }
        // Any answer other than confirmation leaves the dialog open with the choice intact.
        if (ShowResult(kConfirmExist, question.c_str()) != kResultConfirmed)
            return;
    }
    EndDialog(IDOK);
}
