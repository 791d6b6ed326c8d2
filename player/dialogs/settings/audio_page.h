#pragma once
// The Audio page: the audio renderer, the ten-band equaliser and its presets,
// five effects with their levels, the volume step, the audio output presets,
// and the buttons of the decoder's output page and the DSP plug-in page.
#include <functional>

#include "platform/mfc/afxcoll.h"
#include "player/dialogs/settings/embedded_audio_page.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/dialogs/settings/winamp_dsp_page.h"

namespace OvMMPlayer::Option {
class PageAudio;
struct AudioOutputSettings;
}

class CDlgSettingAudio : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    static constexpr UINT kSaveOutputPreset = 0x4011;
    static constexpr UINT kDeleteOutputPreset = 0x4012;

    CDlgSettingAudio();
    PageHandler* GetSubHandler(int pageIndex) override;
    void OnTextsApplied() override;
    void OnRefresh() override;

    // Modal sub-dialogs, popup menus (tracked at the cursor for the owner)
    // and the preset summary; tests answer them.
    std::function<INT_PTR(CDialog&)> runModal;
    std::function<void(HMENU menu, HWND owner)> trackMenu;
    // True with the name to save under; false when the summary was closed.
    std::function<bool(const OvMMPlayer::Option::AudioOutputSettings&, CWnd* parent, CString& name)> askPresetName;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    OvMMPlayer::Option::PageAudio* AudioPage() const;
    void FillRendererList();
    void FillEqPresetList();
    void OnRenderer();
    void OnEqualizerSwitch();
    void OnEqPreset();
    void OnBand(int slider);
    void OnZeroDb();
    void OnEffectSwitch(int check);
    void OnLevel(int slider);
    void OnLevelReset(int button);
    void OnVolumeStep();
    void OnPresetMenu();
    void ShowEffectLevel(int effect);

    // Output presets.
    void FillOutputPresets();
    void OnOutputPresetMenu();
    void OnOutputPreset();
    void SaveOutputPreset();
    void DeleteOutputPreset();

    CStringArray m_rendererNames;
    CDlgSetWinampDsp m_dspDialog;
    CDlgSetEmbeddedAudioCodec m_codecDialog;
};
