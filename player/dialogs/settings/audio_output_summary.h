#pragma once
// The summary shown before an audio output preset is saved: every setting of
// the preset in readable form, and the preset's name.
#include <string>
#include <utility>
#include <vector>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxwin.h"
#include "player/settings/pages/audio_output_presets.h"

class CDlgAudioOutputSummary : public CDialog {
public:
    CDlgAudioOutputSummary(const OvMMPlayer::Option::AudioOutputSettings& settings, CWnd* parent = nullptr);

    const CString& GetPresetName() const { return m_name; }
    // The list's rows: label, value.
    static std::vector<std::pair<std::wstring, std::wstring>> SummaryRows(
        const OvMMPlayer::Option::AudioOutputSettings& settings);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSave();
    afx_msg void OnClose() { EndDialog(IDCANCEL); }
    DECLARE_MESSAGE_MAP()

private:
    OvMMPlayer::Option::AudioOutputSettings m_settings;
    CString m_name;
    CListCtrl m_list;
};
