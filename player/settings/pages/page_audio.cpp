/*
 * Runs the audio settings: it lists the page's values and controls, ties six switches to the
 * controls they enable, and holds the equaliser presets in memory between construction and
 * destruction. Value rows name the PlayerHandler method that carries a setting to playback. The
 * registry and stream methods run the base page first, then handle the output device and the
 * output presets, which have their own storage. The two free functions at the end move equaliser
 * presets in and out of a file the caller names.
 */
#include "player/settings/pages/page_audio.h"

#include "framework/dshow/device_lists.h"
#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/page_handler.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

constexpr int kEqListResource = 174;
constexpr wchar_t kEqListType[] = L"EQLIST";

// The booleans that switch the equaliser and the five effects, with the
// controls they enable.
struct Switch {
    // Index into the value table, not a control id. The switch's own check box is not among its
    // controls, as it must stay usable to turn the effect on again.
    int value;
    std::initializer_list<int> controls;
};
// The equaliser governs its ten sliders, 20762 to 20771, and the three controls after its check
// box. Each effect governs its slider, one button and its caption: for echo these are 20773, 20778
// and 20749.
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
    // Clears whatever the failed read may have left, so that the second load starts from an empty
    // list.
    list.RemoveAll();
    // The copy becomes "eqlist.xef.bad". Without the replace flag the move would fail as soon as a
    // copy from an earlier run existed.
    MoveFileExW(path.c_str(), (path + L".bad").c_str(), MOVEFILE_REPLACE_EXISTING);
    // If the built-in list cannot be written or read either, the page goes on with no presets.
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
    // The list in memory is the master while the page exists: it is written out whole here,
    // replacing what the file holds by then.
    m_eqPresets.SaveToFile(GetEqPresetFilePath().c_str());
}

bool PageAudio::RestoreEqPresets()
{
    // Read into a list of its own first: a resource that cannot be written
    // or read leaves the user's presets in place (and saved at exit).
    const std::wstring path = GetEqPresetFilePath();
    EqPresetList restored;
    if (!ExtractResourceToFile(kEqListResource, kEqListType, path.c_str()) || !restored.LoadFromFile(path.c_str()))
        return false;
    // The list object stays the same and just its contents are exchanged, so pointers from
    // GetEqPresets remain good. No change message is sent from here, unlike in ImportEqPresets.
    m_eqPresets.RemoveAll();
    m_eqPresets.AddAll(restored);
    return true;
}

void PageAudio::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned g = kPhaseGraphReady;
    // Rows stand in the order of the header's index constants, and the other methods address
    // values by those: kEQ0 is 2 and kVolumeStep 25. A row added in the middle shifts all later
    // indexes. Rows with control id 0, such as Volume, have no control in this page's range.
    const ValueTableRow rows[] = {
        TextRow(L"SoundRenderer", L"", 20738, &H::ApplySoundRenderer),
        ValueRow(kTypeBool, L"UseEqualizer", 0, 20740, &H::ApplyUseEqualizer, g),
        ValueRow(kTypePercent, L"EQ0", 50, 20762, &H::ApplyEQ0, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ1", 50, 20763, &H::ApplyEQ1, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ2", 50, 20764, &H::ApplyEQ2, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ3", 50, 20765, &H::ApplyEQ3, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ4", 50, 20766, &H::ApplyEQ4, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ5", 50, 20767, &H::ApplyEQ5, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ6", 0, 20768, &H::ApplyEQ6, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ7", 50, 20769, &H::ApplyEQ7, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ8", 50, 20770, &H::ApplyEQ8, g, kUseEqualizer),
        ValueRow(kTypePercent, L"EQ9", 50, 20771, &H::ApplyEQ9, g, kUseEqualizer),
        ValueRow(kTypeInt, L"EQLevelList", 0, 20742, &H::ApplyEQLevelList, 0, kUseEqualizer),
        ValueRow(kTypeBool, L"UseNewNormalizer", 1, 20745, &H::ApplyUseNewNormalizer, g),
        ValueRow(kTypePercent, L"NewNormLevel", 0, 20772, &H::ApplyNewNormLevel, g, kUseNewNormalizer),
        ValueRow(kTypeBool, L"UseEcho", 0, 20748, &H::ApplyUseEcho, g),
        ValueRow(kTypePercent, L"EchoLevel", 70, 20773, &H::ApplyEchoLevel, g, kUseEcho),
        ValueRow(kTypeBool, L"UseFreeverb", 0, 20751, &H::ApplyUseFreeverb, g),
        ValueRow(kTypePercent, L"FreeverbLevel", 50, 20774, &H::ApplyFreeverbLevel, g, kUseFreeverb),
        ValueRow(kTypeBool, L"UseVoiceControl", 0, 20754, &H::ApplyUseVoiceControl, g),
        ValueRow(kTypePercent, L"VoiceControlLevel", 50, 20775, &H::ApplyVoiceControlLevel, g, kUseVoiceControl),
        ValueRow(kTypeBool, L"UseNoiseReduction", 0, 20757, &H::ApplyUseNoiseReduction, g),
        ValueRow(kTypePercent, L"NoiseReductionLevel", 20, 20776, &H::ApplyNoiseReductionLevel, g, kUseNoiseReduction),
        ValueRow(kTypePercent, L"Volume", 100, 0, &H::ApplyVolume, 0x481),
        ValueRow(kTypeInt, L"UseChannel", 0, 0, &H::ApplyUseChannel, g),
        ValueRow(kTypeInt, L"VolumeStep", 4, 20783),
        TextRow(L"OutputPreset", L"", 0),
    };
    FillRows(m_rows, rows);
}

void PageAudio::FillControlTable()
{
    // Rows stand in control id order from 20736, and the value rows and kSwitches refer to those
    // ids. The device combo at offset 2 is 20738, and the first slider at offset 26 is 20762.
    // Adding or removing a row moves every id after it, so the unnamed buttons and combos must
    // keep their places.
    const ControlTableRow rows[] = {
        ControlRow(kCtrlGroupBox, L"output"),
        ControlRow(kCtrlText, L"output/device"),
        ControlRow(kCtrlCombo, L"output/device"),
        ControlRow(kCtrlGroupBox, L"equalizer"),
        ControlRow(kCtrlCheck, L"equalizer/use", nullptr, L"client_audio_eq_on"),
        ControlRow(kCtrlButton, L"equalizer/preset"),
        ControlRow(kCtrlCombo, L"equalizer/preset", nullptr, L"client_audio_eq_preset"),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlGroupBox, L"normalizer"),
        ControlRow(kCtrlCheck, L"normalizer/use"),
        ControlRow(kCtrlText, L"normalizer/amp"),
        ControlRow(kCtrlGroupBox, L"echo"),
        ControlRow(kCtrlCheck, L"echo/use"),
        ControlRow(kCtrlText, L"echo/level"),
        ControlRow(kCtrlGroupBox, L"freeverb"),
        ControlRow(kCtrlCheck, L"freeverb/use"),
        ControlRow(kCtrlText, L"freeverb/level"),
        ControlRow(kCtrlGroupBox, L"voicecontrol"),
        ControlRow(kCtrlCheck, L"voicecontrol/use"),
        ControlRow(kCtrlText, L"voicecontrol/level"),
        ControlRow(kCtrlGroupBox, L"noise_reduction"),
        ControlRow(kCtrlCheck, L"noise_reduction/use"),
        ControlRow(kCtrlText, L"noise_reduction/level"),
        ControlRow(kCtrlGroupBox, L"misc"),
        ControlRow(kCtrlButton, L"misc/embedded"),
        ControlRow(kCtrlButton, L"misc/winamp"),
        ControlRow(kCtrlSlider, L"equalizer/eq0", nullptr, L"client_audio_eq0"),
        ControlRow(kCtrlSlider, L"equalizer/eq1", nullptr, L"client_audio_eq1"),
        ControlRow(kCtrlSlider, L"equalizer/eq2", nullptr, L"client_audio_eq2"),
        ControlRow(kCtrlSlider, L"equalizer/eq3", nullptr, L"client_audio_eq3"),
        ControlRow(kCtrlSlider, L"equalizer/eq4", nullptr, L"client_audio_eq4"),
        ControlRow(kCtrlSlider, L"equalizer/eq5", nullptr, L"client_audio_eq5"),
        ControlRow(kCtrlSlider, L"equalizer/eq6", nullptr, L"client_audio_eq6"),
        ControlRow(kCtrlSlider, L"equalizer/eq7", nullptr, L"client_audio_eq7"),
        ControlRow(kCtrlSlider, L"equalizer/eq8", nullptr, L"client_audio_eq8"),
        ControlRow(kCtrlSlider, L"equalizer/eq9", nullptr, L"client_audio_eq9"),
        ControlRow(kCtrlSlider, L"normalizer/amp"),
        ControlRow(kCtrlSlider, L"echo/level"),
        ControlRow(kCtrlSlider, L"freeverb/level"),
        ControlRow(kCtrlSlider, L"voicecontrol/level"),
        ControlRow(kCtrlSlider, L"noise_reduction/level"),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlText, L"volume_step"),
        ControlRow(kCtrlCombo),
        ControlRow(kCtrlCombo),
    };
    FillRows(m_controls, rows);
}

bool PageAudio::CreateValues()
{
    // The base call has to come first, since the loop below fetches the values it creates.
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
    // The cast holds because each index in kSwitches belongs to a kTypeBool row; the index is
    // compared before the cast is made.
    for (const Switch& s : kSwitches)
        if (s.value == index && value->HasDependentControls())
            value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
    if (index != kSoundRenderer || !GetHandler())
        return;
    // The settings can change while the page's dialog is closed, so a missing control or window
    // ends the refresh quietly.
    CWnd* combo = GetHandler()->GetControl(20738);
    if (!combo || !IsWindow(combo->GetSafeHwnd()))
        return;
    // Row 0 of the combo stands before the listed devices, so a device at index 2 selects row 3. A
    // name that is not in the list gives a negative index and selects row 0.
    const int found = Singleton<AudioRendererList>::Instance()->IndexOf(static_cast<ValueString*>(value)->Get());
    combo->SendMessage(CB_SETCURSEL, found < 0 ? 0 : found + 1);
}

void PageAudio::ResetAll()
{
    // The values are reset before the handler is told, so a refresh shows the new ones.
    Page::ResetAll();
    if (GetHandler())
        GetHandler()->OnRefresh();
}

bool PageAudio::ApplyEqPreset(int index)
{
    const EqPreset* preset = m_eqPresets.GetAt(index);
    if (!preset)
        return false;
    // Relies on the ten band values being consecutive: band 3 is index 5, the EQ3 row. A band that
    // already has the preset's level is neither committed nor applied, and the result is true even
    // when no band changed.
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
    // SendMessage returns after the window has dealt with the message, so the page pointer passed
    // along is valid throughout.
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
    // Runs before the registry read below; in the opposite order the file's device name would
    // overwrite the local one.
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
    // Outside portable mode the device goes to the registry as well, where LoadStream finds it
    // again. An empty name is not written.
    if (!static_cast<ValueString*>(GetValue(kSoundRenderer))->Get().IsEmpty())
        if (CRegistry* registry = IsPortableMode() ? nullptr : OpenRegistryKey(true))
            GetValue(kSoundRenderer)->SaveRegistry(registry);
    m_outputPresets.Save();
}

bool ImportEqPresets(PageAudio* page, const wchar_t* path)
{
    if (!page)
        return false;
    // Reads into a separate list, so a file that yields nothing leaves the page's presets alone.
    // AddAll's result is checked too: when it adds none, the import counts as failed and no
    // message goes out.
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
