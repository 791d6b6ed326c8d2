#pragma once
// Adds or edits one key binding of the shortcut list: a command from the
// catalogue and a key, a special key or a mouse gesture.
#include <functional>
#include <string>

#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/ui/controls/key_code_edit.h"

class CDlgSetShortcut;
namespace OvMMPlayer {
class KeyMapper;
}
namespace OvMMPlayer::Option {
class Director;
}

class CDlgAddShortcut : public OvMMPlayer::CfgSkinDlg {
public:
    explicit CDlgAddShortcut(CDlgSetShortcut* owner);

    // The capture box's key, else the mouse gesture, else the special key; 0 for none.
    DWORD GetKeyCode() const;
    // 0 when no command is chosen.
    int GetCommand() const { return m_command; }
    std::wstring GetCommandText() const;
    // A mouse gesture goes to the mouse buttons, a key to the capture box.
    void SetKeyCode(DWORD key);
    // Preset of the command shown.
    void SetCommand(int command);
    DWORD GetMouseCode() const { return m_mouseCode; }
    CKeyCodeEdit& GetCaptureBox() { return m_capture; }

    // Result-code boxes (failure, confirmation), the play view's unless
    // tests answer them.
    std::function<int(int code, const wchar_t* text)> showResult;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }

private:
    // The options tree of the shortcut list's page; null without one.
    OvMMPlayer::Option::Director* Director() const;
    OvMMPlayer::KeyMapper* MainKeyMap() const;
    void FillCommands();
    void AddCommand(int command, OvMMPlayer::KeyMapper* keys);
    void ShowState();
    void OnMouseButton(int id);
    int ShowResult(int code, const wchar_t* text = nullptr);

    CDlgSetShortcut* m_owner;
    CKeyCodeEdit m_capture;
    int m_command = 0;
    int m_commandPosition = -1;
    int m_specialKey = -1;
    DWORD m_mouseCode = 0;
};
