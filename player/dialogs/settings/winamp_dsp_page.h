#pragma once
// The DSP plug-in page: the plug-in folder, one of the libraries the host
// loaded from it, one of the library's modules and the module's own
// configuration.
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"

namespace OvMMPlayer {
class WinampDspHost;
}

class CDlgSetWinampDsp : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetWinampDsp(CWnd* parent = nullptr);
    ~CDlgSetWinampDsp() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    OvMMPlayer::WinampDspHost* Host() const;
    void FillLibraryList();
    void FillModuleList();
    void OnChooseFolder();
    void OnLibrary();
    void OnModule();
    // Sets one of the three values; commits and applies a change.
    void SetText(int index, const wchar_t* text);

    HBRUSH m_windowBrush;
};
