#pragma once
// Tab 2 of the codec and filter window: the decoder of each audio format and
// a button to the built-in audio decoder's output settings.
#include "player/dialogs/codecs/filter_pane.h"

class CDlgFilterAudioCodecPane : public CDlgFilterPane {
public:
    static constexpr int kSettingsButton = 39968;

    explicit CDlgFilterAudioCodecPane(CWnd* parent);

    void LayoutControls() override;
    int GetChoiceId(int comboId) override { return comboId + 0x26800; }
    int GetGroupBoxId() override;
    bool OnRowCreated(CComboBox* combo) override;
    void ResetToDefaults() override { ResetRowChoices(0x30000); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnAudioSettings();

    CButton m_settings;
};
