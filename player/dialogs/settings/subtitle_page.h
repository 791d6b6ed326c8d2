#pragma once
// The Subtitle page: output, font, colours and transparency, outline and
// shadow, position and margins, subtitle sharing with its login and the
// timing step; and its folder and language dialog. With the character-set
// menu the play window's menus use.
#include <functional>

#include "platform/mfcwin/afxdlgs.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/ui/controls/color_button.h"

class CPlayView;

class CDlgSubtitleFolder : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSubtitleFolder(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }

private:
    void OnAdd();
    void OnRemove();
    void EnableRemove();
};

class CDlgSettingSubtitle : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingSubtitle();

    PageHandler* GetSubHandler(int pageIndex) override { return pageIndex == 13 ? &m_folder : nullptr; }
    void OnTextsApplied() override;
    void FillCharsetCombo();

    // The modal windows; tests answer them without showing one.
    std::function<bool(CFontDialog&)> runFontDialog;
    std::function<bool(CColorDialog&)> runColorDialog;
    // The member login dialog; true when the login succeeded.
    std::function<bool(CWnd* owner)> runLogin;
    std::function<INT_PTR(CDialog&)> runModal;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnClick(int id);
    void OnColor(int id);
    void OnFont();
    void OnLogin();
    void OnEditChanged(int id);
    void OnTenthsChanged(int id);
    void OnSpin(int id);
    void ShowTenths(int editId, int position);

    CDlgSubtitleFolder m_folder;
    CColorButton m_colors[3];
    CEdit m_edits[9];
};

// The 19 character sets as option radios (command 0x8000 + index) into the
// menu, built over the view's option tree; without a view only counted.
// The number of items.
int BuildSubtitleCharsetMenu(HMENU menu, CPlayView* view);
