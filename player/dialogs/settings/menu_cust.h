#pragma once
// Key assignment by menu: the user finds a command where it stands in the
// menus (the list on the left) and gives it a key or a mouse gesture, or
// takes one away; the bindings change through the shortcut list's dialog.
#include <functional>
#include <memory>

#include "platform/mfcwin/afxwin.h"
#include "player/ui/controls/key_code_edit.h"

class CDlgPopupMenu;
class CDlgSetShortcut;
namespace OvMMPlayer {
class KeyMapper;
}
namespace OvMMPlayer::Option {
class Director;
}

class CDlgMenuCust : public CDialog {
public:
    CDlgMenuCust(CDlgSetShortcut* owner, OvMMPlayer::Option::Director* director);
    ~CDlgMenuCust() override;

    CDlgPopupMenu* GetPopup() const { return m_popup.get(); }
    int GetCurrentCommand() const { return m_currentCommand; }
    CKeyCodeEdit& GetCaptureBox() { return m_capture; }
    // The key word of the checked mouse buttons and modifiers.
    DWORD GetMouseCode();
    // Result-code boxes (failure, confirmation), the play view's unless
    // tests answer them.
    std::function<int(int code, const wchar_t* text)> showResult;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

private:
    OvMMPlayer::KeyMapper* KeyMapOf(int command) const;
    void OnChosen(int command, int menu);
    void EnableInput(bool enable);
    void ClearKeyInput();
    void ClearMouseInput();
    void OnAdd();
    void OnRemove();

    CDlgSetShortcut* m_owner;
    OvMMPlayer::Option::Director* m_director;
    std::unique_ptr<CDlgPopupMenu> m_popup;
    CKeyCodeEdit m_capture;
    int m_currentCommand = 0;
};
