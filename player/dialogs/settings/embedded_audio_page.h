#pragma once
// How the built-in audio decoding delivers sound: output method, bit rate,
// speakers, sample format, resampling and quality, the three volumes,
// pass-through of the coded formats and the device it goes to.
#include "platform/mfc/afxcoll.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"

class CDlgSetEmbeddedAudioCodec : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetEmbeddedAudioCodec(CWnd* parent = nullptr);
    void OnRefresh() override;

protected:
    void FillLists() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillDeviceList();
    void OnVolume(int slider);

    CStringArray m_deviceNames;
};
