#pragma once
// The user's key bindings (the list with removal and the multimedia-key
// switches) and the key that toggles the in-game overlay.
#include <functional>
#include <string>

#include "platform/mfcwin/afxcmn.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/ui/controls/key_code_edit.h"

// The five keys a key-capture box cannot take, in list order.
inline constexpr DWORD kSpecialKeys[5] = {VK_RETURN, VK_SPACE, VK_ESCAPE, VK_TAB, VK_BACK};
void FillSpecialKeyCombo(CWnd* dialog, int comboId);
// The display text of a key word; empty when it names nothing.
std::wstring KeyWordText(DWORD key);
// The result-code box of the director's play view, with the caller's text in
// place of the code's own when given; 0 without a view.
int ShowViewResultMessage(OvMMPlayer::Option::Director* director, int code, const wchar_t* text = nullptr);

class CDlgSetShortcut : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetShortcut(CWnd* parent = nullptr);

    // What the key-assignment dialog changes bindings with; saved at once.
    bool AssignKeyToCommand(int command, DWORD key);
    bool RemoveCommandKey(int command, DWORD key);
    CListCtrl& GetList() { return m_list; }

    // The command's place in the menus, as the list's second column shows it.
    std::wstring PathText(int command) const;
    // The delete confirmation; tests answer it.
    std::function<bool()> confirmDelete;
    // Runs the key assignment by menu and the add-or-edit dialog; tests drive them.
    std::function<INT_PTR(CDialog&)> runModal;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }

private:
    void AppendRow(DWORD key, int command);
    void OnRemove();
    void OnAssign();
    void OnEdit();
    void LayoutButtons();

    CListCtrl m_list;
};

class CDlgSetShortcutRV : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetShortcutRV(CWnd* parent = nullptr);
    CKeyCodeEdit& GetCaptureBox() { return m_capture; }
    // The failure message; tests see it.
    std::function<void(int)> showFailure;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }

private:
    CKeyCodeEdit m_capture;
};
