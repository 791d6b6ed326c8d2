#include "player/settings/pages/page_audio.h"

#include "framework/dshow/device_lists.h"
#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

using namespace Rows;

namespace {

constexpr int kEqListResource = 174;
constexpr wchar_t kEqListType[] = L"EQLIST";

// The booleans that switch the equaliser and the five effects, with the
// controls they enable.
struct Switch {
    int value;
    std::initializer_list<int> controls;
};
const Switch kSwitches[] = {
    {PageAudio::kUseEqualizer,
     {20762, 20763, 20764, 20765, 20766, 20767, 20768, 20769, 20770, 20771, 20741, 20742, 20743}},
    {PageAudio::kUseNewNormalizer, {20772, 20777, 20746}},
    {PageAudio::kUseEcho, {20773, 20778, 20749}},
    {PageAudio::kUseFreeverb, {20774, 20779, 20752}},
    {PageAudio::kUseVoiceControl, {20775, 20780, 20755}},
    {PageAudio::kUseNoiseReduction, {20776, 20781, 20758}},
};

// Seeds the file from the built-in list when it is missing, and when it
// cannot be read: the unreadable file is kept beside it, the built-in list
// takes its place.
void LoadEqPresets(EqPresetList& list, const std::wstring& path)
{
    if (!FileExists(path.c_str()))
        ExtractResourceToFile(kEqListResource, kEqListType, path.c_str());
    if (list.LoadFromFile(path.c_str()))
        return;
    list.RemoveAll();
    MoveFileExW(path.c_str(), (path + L".bad").c_str(), MOVEFILE_REPLACE_EXISTING);
    if (ExtractResourceToFile(kEqListResource, kEqListType, path.c_str()) && !list.LoadFromFile(path.c_str()))
        list.RemoveAll();
}

}  // namespace

std::wstring PageAudio::GetEqPresetFilePath()
{
    // Rewritten by the program, so it lives in the data folder, which is the
    // program folder only when that is writable.
    return GetDataFilePath(L"eqlist.xef");
}

PageAudio::PageAudio(Director* director, PageHandler* handler) : PageTables(L"Audio", director, handler)
{
    LoadEqPresets(m_eqPresets, GetEqPresetFilePath());
}

PageAudio::~PageAudio()
{
    m_eqPresets.SaveToFile(GetEqPresetFilePath().c_str());
}

bool PageAudio::RestoreEqPresets()
{
    m_eqPresets.RemoveAll();
    const std::wstring path = GetEqPresetFilePath();
    return ExtractResourceToFile(kEqListResource, kEqListType, path.c_str()) && m_eqPresets.LoadFromFile(path.c_str());
}

void PageAudio::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned g = kPhaseGraphReady;
    const ValueTableRow rows[] = {
        Text(L"SoundRenderer", L"", 20738, &H::ApplySoundRenderer),
        V(kTypeBool, L"UseEqualizer", 0, 20740, &H::ApplyUseEqualizer, g),
        V(kTypePercent, L"EQ0", 50, 20762, &H::ApplyEQ0, g, kUseEqualizer),
        V(kTypePercent, L"EQ1", 50, 20763, &H::ApplyEQ1, g, kUseEqualizer),
        V(kTypePercent, L"EQ2", 50, 20764, &H::ApplyEQ2, g, kUseEqualizer),
        V(kTypePercent, L"EQ3", 50, 20765, &H::ApplyEQ3, g, kUseEqualizer),
        V(kTypePercent, L"EQ4", 50, 20766, &H::ApplyEQ4, g, kUseEqualizer),
        V(kTypePercent, L"EQ5", 50, 20767, &H::ApplyEQ5, g, kUseEqualizer),
        V(kTypePercent, L"EQ6", 0, 20768, &H::ApplyEQ6, g, kUseEqualizer),
        V(kTypePercent, L"EQ7", 50, 20769, &H::ApplyEQ7, g, kUseEqualizer),
        V(kTypePercent, L"EQ8", 50, 20770, &H::ApplyEQ8, g, kUseEqualizer),
        V(kTypePercent, L"EQ9", 50, 20771, &H::ApplyEQ9, g, kUseEqualizer),
        V(kTypeInt, L"EQLevelList", 0, 20742, &H::ApplyEQLevelList, 0, kUseEqualizer),
        V(kTypeBool, L"UseNewNormalizer", 1, 20745, &H::ApplyUseNewNormalizer, g),
        V(kTypePercent, L"NewNormLevel", 0, 20772, &H::ApplyNewNormLevel, g, kUseNewNormalizer),
        V(kTypeBool, L"UseEcho", 0, 20748, &H::ApplyUseEcho, g),
        V(kTypePercent, L"EchoLevel", 70, 20773, &H::ApplyEchoLevel, g, kUseEcho),
        V(kTypeBool, L"UseFreeverb", 0, 20751, &H::ApplyUseFreeverb, g),
        V(kTypePercent, L"FreeverbLevel", 50, 20774, &H::ApplyFreeverbLevel, g, kUseFreeverb),
        V(kTypeBool, L"UseVoiceControl", 0, 20754, &H::ApplyUseVoiceControl, g),
        V(kTypePercent, L"VoiceControlLevel", 50, 20775, &H::ApplyVoiceControlLevel, g, kUseVoiceControl),
        V(kTypeBool, L"UseNoiseReduction", 0, 20757, &H::ApplyUseNoiseReduction, g),
        V(kTypePercent, L"NoiseReductionLevel", 20, 20776, &H::ApplyNoiseReductionLevel, g, kUseNoiseReduction),
        V(kTypePercent, L"Volume", 100, 0, &H::ApplyVolume, 0x481),
        V(kTypeInt, L"UseChannel", 0, 0, &H::ApplyUseChannel, g),
        V(kTypeInt, L"VolumeStep", 4, 20783),
        Text(L"OutputPreset", L"", 0),
    };
    Fill(m_rows, rows);
}

void PageAudio::FillControlTable()
{
    const ControlTableRow rows[] = {
        C(kCtrlGroupBox, L"output"),
        C(kCtrlText, L"output/device"),
        C(kCtrlCombo, L"output/device"),
        C(kCtrlGroupBox, L"equalizer"),
        C(kCtrlCheck, L"equalizer/use", L"client_audio_eq_on"),
        C(kCtrlButton, L"equalizer/preset"),
        C(kCtrlCombo, L"equalizer/preset", L"client_audio_eq_preset"),
        C(kCtrlButton),
        C(kCtrlGroupBox, L"normalizer"),
        C(kCtrlCheck, L"normalizer/use"),
        C(kCtrlText, L"normalizer/amp"),
        C(kCtrlGroupBox, L"echo"),
        C(kCtrlCheck, L"echo/use"),
        C(kCtrlText, L"echo/level"),
        C(kCtrlGroupBox, L"freeverb"),
        C(kCtrlCheck, L"freeverb/use"),
        C(kCtrlText, L"freeverb/level"),
        C(kCtrlGroupBox, L"voicecontrol"),
        C(kCtrlCheck, L"voicecontrol/use"),
        C(kCtrlText, L"voicecontrol/level"),
        C(kCtrlGroupBox, L"noise_reduction"),
        C(kCtrlCheck, L"noise_reduction/use"),
        C(kCtrlText, L"noise_reduction/level"),
        C(kCtrlGroupBox, L"misc"),
        C(kCtrlButton, L"misc/embedded"),
        C(kCtrlButton, L"misc/winamp"),
        C(kCtrlSlider, L"equalizer/eq0", L"client_audio_eq0"),
        C(kCtrlSlider, L"equalizer/eq1", L"client_audio_eq1"),
        C(kCtrlSlider, L"equalizer/eq2", L"client_audio_eq2"),
        C(kCtrlSlider, L"equalizer/eq3", L"client_audio_eq3"),
        C(kCtrlSlider, L"equalizer/eq4", L"client_audio_eq4"),
        C(kCtrlSlider, L"equalizer/eq5", L"client_audio_eq5"),
        C(kCtrlSlider, L"equalizer/eq6", L"client_audio_eq6"),
        C(kCtrlSlider, L"equalizer/eq7", L"client_audio_eq7"),
        C(kCtrlSlider, L"equalizer/eq8", L"client_audio_eq8"),
        C(kCtrlSlider, L"equalizer/eq9", L"client_audio_eq9"),
        C(kCtrlSlider, L"normalizer/amp"),
        C(kCtrlSlider, L"echo/level"),
        C(kCtrlSlider, L"freeverb/level"),
        C(kCtrlSlider, L"voicecontrol/level"),
        C(kCtrlSlider, L"noise_reduction/level"),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlText, L"volume_step"),
        C(kCtrlCombo),
        C(kCtrlCombo),
    };
    Fill(m_controls, rows);
}

bool PageAudio::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    for (const Switch& s : kSwitches)
        for (int id : s.controls)
            GetValue(s.value)->AddDependentControl(id);
    return true;
}

void PageAudio::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    const int index = IndexOfValue(value);
    for (const Switch& s : kSwitches)
        if (s.value == index && value->HasDependentControls())
            value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
    if (index != kSoundRenderer || !GetHandler())
        return;
    CWnd* combo = GetHandler()->GetControl(20738);
    if (!combo || !IsWindow(combo->GetSafeHwnd()))
        return;
    const int found = Singleton<AudioRendererList>::Instance()->IndexOf(static_cast<ValueString*>(value)->Get());
    combo->SendMessage(CB_SETCURSEL, found < 0 ? 0 : found + 1);
}

void PageAudio::ResetAll()
{
    Page::ResetAll();
    if (GetHandler())
        GetHandler()->OnRefresh();
}

bool PageAudio::ApplyEqPreset(int index)
{
    const EqPreset* preset = m_eqPresets.GetAt(index);
    if (!preset)
        return false;
    for (int band = 0; band < 10; ++band) {
        if (static_cast<ValuePercent*>(GetValue(kEQ0 + band))->Set(preset->bands[band])) {
            Commit(kEQ0 + band);
            Apply(kEQ0 + band);
        }
    }
    return true;
}

void PageAudio::NotifyEqPresetsChanged()
{
    CWnd* window = GetHandler() ? GetHandler()->AsWnd() : nullptr;
    if (window && window->GetSafeHwnd())
        window->SendMessage(kEqPresetsChangedMessage, 0, reinterpret_cast<LPARAM>(this));
}

void PageAudio::LoadRegistry()
{
    Page::LoadRegistry();
    m_outputPresets.Load();
}

void PageAudio::SaveRegistry()
{
    Page::SaveRegistry();
    m_outputPresets.Save();
}

void PageAudio::LoadStream(DataStream* stream)
{
    Page::LoadStream(stream);
    // An imported file does not change this machine's output device. A
    // portable copy has no registry to keep it in; its file holds it.
    if (CRegistry* registry = IsPortableMode() ? nullptr : OpenRegistryKey(false))
        GetValue(kSoundRenderer)->LoadRegistry(registry);
    m_outputPresets.Load();
}

void PageAudio::SaveStream(DataStream* stream)
{
    Page::SaveStream(stream);
    if (!static_cast<ValueString*>(GetValue(kSoundRenderer))->Get().IsEmpty())
        if (CRegistry* registry = IsPortableMode() ? nullptr : OpenRegistryKey(true))
            GetValue(kSoundRenderer)->SaveRegistry(registry);
    m_outputPresets.Save();
}

bool ImportEqPresets(PageAudio* page, const wchar_t* path)
{
    if (!page)
        return false;
    EqPresetList read;
    ReadEqPresetFile(path, read);
    if (read.GetCount() == 0 || page->GetEqPresets()->AddAll(read) == 0)
        return false;
    page->NotifyEqPresetsChanged();
    return true;
}

bool ExportEqPresets(PageAudio* page, const wchar_t* path)
{
    return page && page->GetEqPresets()->SaveToFile(path);
}

}  // namespace OvMMPlayer::Option
