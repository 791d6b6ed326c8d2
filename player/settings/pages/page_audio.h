#pragma once
// Output device, equaliser, audio effects and volume; owns the equaliser
// presets ("eqlist.xef") and the audio output presets.
#include "player/filters/audio/eq_presets.h"
#include "player/settings/page.h"
#include "player/settings/pages/audio_output_presets.h"

namespace OvMMPlayer::Option {

class PageAudio : public PageTables<Page, 27, 20736, 20785> {
public:
    PageAudio(Director* director, PageHandler* handler);
    ~PageAudio() override;

    enum : int {
        kSoundRenderer = 0,
        kUseEqualizer = 1,
        kEQ0 = 2,
        kEQLevelList = 12,
        kUseNewNormalizer = 13,
        kNewNormLevel = 14,
        kUseEcho = 15,
        kEchoLevel = 16,
        kUseFreeverb = 17,
        kFreeverbLevel = 18,
        kUseVoiceControl = 19,
        kVoiceControlLevel = 20,
        kUseNoiseReduction = 21,
        kNoiseReductionLevel = 22,
        kVolume = 23,
        kUseChannel = 24,
        kVolumeStep = 25,
        kOutputPreset = 26,
    };
    static constexpr UINT kEqPresetsChangedMessage = 0x9501;

    bool CreateValues() override;
    void ResetAll() override;
    void RefreshValue(Value* value) override;
    void LoadRegistry() override;
    void SaveRegistry() override;
    void LoadStream(DataStream* stream) override;
    void SaveStream(DataStream* stream) override;
    void FillValueTable() override;
    void FillControlTable() override;

    AudioOutputPresetMan* GetOutputPresets() { return &m_outputPresets; }
    EqPresetList* GetEqPresets() { return &m_eqPresets; }
    bool ApplyEqPreset(int index);
    void NotifyEqPresetsChanged();
    // Empties the list and loads the built-in presets again.
    bool RestoreEqPresets();

    // The preset file in the data folder.
    static std::wstring GetEqPresetFilePath();

private:
    EqPresetList m_eqPresets;
    AudioOutputPresetMan m_outputPresets;
};

// The equaliser menu's import (either file kind) and export (own format).
bool ImportEqPresets(PageAudio* page, const wchar_t* path);
bool ExportEqPresets(PageAudio* page, const wchar_t* path);

}  // namespace OvMMPlayer::Option
