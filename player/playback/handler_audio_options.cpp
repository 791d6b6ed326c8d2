// The audio option rows and audio commands of the player handler: output
// device, equaliser and effects of the audio transform, volume and mute,
// channels through the audio switcher, the audio delay, mixer volumes and
// audio stream selection.
#include "player/playback/player_handler.h"

#include <cmath>

#include "framework/dshow/device_lists.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/feature_level.h"
#include "player/playback/graph_streams.h"
#include "player/playback/handler_audio.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/volume_control.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/page.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"
// After the class library's strings, which the DirectShow headers' safe-string
// macros would otherwise rename.
#include "player/filters/audio/audio_switcher.h"

namespace OvMMPlayer {

namespace {

using OvMMPlayer::Option::kAudioPage;
using OvMMPlayer::Option::kSetAudioPage;
// kBitCountRow and kOutputRow are rows of kSetAudioPage; the level rows below belong to
// kAudioPage. The same number on the other page is a different option.
constexpr int kBitCountRow = 3;
constexpr int kOutputRow = 15;
constexpr int kNormLevelRow = 14;
constexpr int kEchoLevelRow = 16;
constexpr int kFreeverbLevelRow = 18;
constexpr int kVoiceLevelRow = 20;
constexpr int kNoiseLevelRow = 22;

constexpr DWORD kSpeakersLine = 4;      // MIXERLINE_COMPONENTTYPE_DST_SPEAKERS
constexpr DWORD kWaveOutLine = 0x1008;  // MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT
// In milliseconds and applied in both directions, so the delay runs from -20000 to 20000.
constexpr int kMaxAudioDelay = 20000;

// Feature numbers of the audio transform the options drive.
constexpr int kBitRateFeature = 1313;
constexpr int kOutputBitsFeature = 1310;
constexpr int kNormalizerFeature = 2404;
constexpr int kNormalizerLevelFeature = 2406;
constexpr int kEqualizerFeature = 2431;
constexpr int kChannelFeature = 2482;
constexpr int kFreeverbFeature = 2501;
constexpr int kFreeverbLevelFeature = 2504;
constexpr int kResampleFeature = 2531;
constexpr int kResampleRateFeature = 2534;
constexpr int kNoiseReductionFeature = 2551;
constexpr int kNoiseReductionLevelFeature = 2554;
constexpr int kVoiceFeature = 2624;
constexpr int kVoiceLevelFeature = 2626;
constexpr int kEchoFeature = 2751;
constexpr int kEchoLevelFeatures[] = {2755, 2758};
constexpr int kAc3EncodeOnly6Feature = 3379;
constexpr int kDrcFeature = 3509;
constexpr int kLpcmOutput = 64;
constexpr int kAc3SpdifOutput = 16;

// The tables are indexed by the option's item number, so their order must match the items of the
// option page: item 8 here selects 128. Inserting an entry shifts the meaning of those after it.
constexpr int kBitRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
// Codes do not follow the item order: item 6 is code 6, but item 7 is code 21.
constexpr int kChannelCodes[] = {0, 1, 2, 3, 4, 5, 6, 21, 23, 14, 15, 7, 8, 9, 10, 11, 12, 13, 22, 24, 19, 20, 16};
constexpr int kBitCounts[] = {15, 1, 2, 4, 8};
// The 0 entry is not a rate; ApplyResampling takes it as resampling off.
constexpr int kResampleRates[] = {0, 96000, 48000, 44000, 24000, 22000, 12000, 11000, 8000};

// The pass-through device is stored under both codes the transform reports.
constexpr int kPassThroughCodes[] = {146, 0xFFFE};

// An item outside the table answers false and leaves value untouched, so callers send nothing:
// kBitCounts has five entries, and item 5 or -1 is refused.
template <size_t N>
bool ItemOf(const int (&table)[N], int item, int* value)
{
    if (item < 0 || item >= static_cast<int>(N))
        return false;
    *value = table[item];
    return true;
}

// Null when the feature set is missing or not bound. Many callbacks use this just as a test for a
// usable transform and then send the value through SetAudioFeature.
TransformFeatureSet* AudioFeatures()
{
    TransformFeatureSet* features = Player::Director()->GetAudioTransformFeatures();
    return features && features->IsBound() ? features : nullptr;
}

// Null both without an audio transform in the graph and when the transform lacks the interface, so
// one test covers both.
CComPtr<ovavf::ITransformControl> AudioControl()
{
    CComPtr<ovavf::ITransformControl> control;
    if (CComPtr<IBaseFilter> transform = Player::Director()->GetAudioTransform())
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control;
}

CComPtr<ovavf::IAudioTransformControl> AudioTransformControl()
{
    CComPtr<ovavf::IAudioTransformControl> control;
    if (CComPtr<IBaseFilter> transform = Player::Director()->GetAudioTransform())
        transform->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&control));
    return control;
}

// Sends the number as it is, and does nothing without a transform; SetAudioLevel is the one for
// percentages.
void SetAudioFeature(int id, int value)
{
    if (CComPtr<ovavf::ITransformControl> control = AudioControl())
        control->SetFeature(id, value);
}

void SetAudioLevel(int id, int percent)
{
    CComPtr<ovavf::ITransformControl> control = AudioControl();
    int level = 0;
    // The control goes in untested, so FeatureLevel has to answer false for a null one; otherwise
    // the call below would use it.
    if (FeatureLevel(control, id, percent, &level))
        control->SetFeature(id, level);
}

// A null value or one that is not a string gives an empty text, which callers take as no device
// named.
CString ValueText(Option::Value* value)
{
    auto* text = dynamic_cast<Option::ValueString*>(value);
    return text ? text->Get() : CString();
}

void EnableAudioFeature(int id)
{
    if (TransformFeatureSet* features = AudioFeatures())
        features->Enable(id);
}

void DisableAudioFeature(int id)
{
    if (TransformFeatureSet* features = AudioFeatures())
        features->Disable(id, false);
}

// The skin's "mute" check button shows the mute flag.
void ShowMuteState(HandlerView* view, bool mute)
{
    CWnd* skin = view ? view->GetSkinWindow() : nullptr;
    // The cast gives null when the skin has no such widget or it is another kind of widget; the
    // flag then changes without being shown there.
    if (auto* button = dynamic_cast<KW::Window::UI::XCheckButton*>(FindSkinWidgetInHost(skin, L"mute")))
        button->SetCheck(mute);
}

}  // namespace

// ---- commands

void PlayerHandler::ShowAudioSettings()
{
    if (m_playView)
        m_playView->ShowSettingFrame(4);
}

int PlayerHandler::GetSpeakerVolume() const
{
    // -1 means there is no play view, which keeps it apart from a volume of 0.
    return m_playView ? m_playView->GetMixerVolume(kSpeakersLine) : -1;
}

void PlayerHandler::SetSpeakerVolume(int percent)
{
    if (m_playView)
        m_playView->SetMixerVolume(std::clamp(percent, 0, 100), kSpeakersLine);
}

int PlayerHandler::GetWaveOutVolume() const
{
    return m_playView ? m_playView->GetMixerVolume(kWaveOutLine) : -1;
}

void PlayerHandler::SetWaveOutVolume(int percent)
{
    if (m_playView)
        m_playView->SetMixerVolume(std::clamp(percent, 0, 100), kWaveOutLine);
}

void PlayerHandler::ToggleMute()
{
    // The flag flips first because the overlay, the player and the skin button are then all given
    // the new state. It also changes without a player or view, and ApplyVolume mutes the player
    // from it in the graph-ready pass.
    m_mute = !m_mute;
    if (m_playView && m_playView->IsOverlayRunning()) {
        CString element;
        element.Format(L"<mute value='%d'/>", m_mute ? 1 : 0);
        SendOverlay(element);
    }
    if (Player::Player* player = CurrentPlayer())
        player->SetMute(m_mute);
    ShowMuteState(m_playView, m_mute);
}

void PlayerHandler::SetAudioDelay(int ms)
{
    CComPtr<ovavf::IAudioTransformControl> control = AudioTransformControl();
    if (!control)
        return;
    // Clamping comes before the comparison, so asking for 25000 when the delay is already 20000
    // ends below without a call. A changed delay is sent multiplied by 10000, in units of 100 ns:
    // 250 becomes 2500000.
    ms = std::clamp(ms, -kMaxAudioDelay, kMaxAudioDelay);
    if (ms == m_audioDelay)
        return;
    // The old delay stays when the transform refuses the new one.
    if (SUCCEEDED(control->SetTimeShift(static_cast<LONGLONG>(ms) * 10000)))
        m_audioDelay = ms;
}

// ---- audio streams

void PlayerHandler::SelectAudioStream(int index)
{
    if (!HasPlayer() || !m_playView)
        return;
    // The graph's stream-selection filter is asked first and the transform only if that fails. The
    // view hears of the switch only after one of them has accepted it.
    if (SelectAudioStreamInGraph(index)) {
        m_playView->SwitchAudioStream(index);
        return;
    }
    if (CComPtr<ovavf::IAudioTransformControl> control = AudioTransformControl())
        if (SUCCEEDED(control->SelectStream(index)))
            m_playView->SwitchAudioStream(index);
}

bool PlayerHandler::SelectAudioStreamInGraph(int index)
{
    CComPtr<IGraphBuilder2> graph = Player::Director()->GetGraph();
    const StreamChoice choice = EnableGraphStream(graph, StreamKind::kAudio, index, nullptr);
    // A stream that was enabled already counts as success; otherwise SelectAudioStream would go on
    // to ask the transform.
    return choice == StreamChoice::kEnabled || choice == StreamChoice::kWasEnabled;
}

void PlayerHandler::RestoreAudioStream()
{
    CComPtr<IGraphBuilder2> graph = Player::Director()->GetGraph();
    int preferred = -1;
    // The walk stops at the first named stream that matches the preference, so with several
    // matches the lowest number wins.
    ForEachGraphStream(graph, StreamKind::kAudio, [&](int number, const std::wstring& name, bool) {
        if (name.empty() || !IsPreferredSubtitleLanguage(name.c_str()))
            return false;
        preferred = number;
        return true;
    });
    // Selection waits until the walk is over, because it walks the streams again and may stop the
    // graph to switch.
    if (preferred >= 0) {
        SelectAudioStream(preferred);
        return;
    }
    // Reached when no graph stream has a preferred name, which includes a graph without a stream
    // selector. The names known to the transform are tried next, again taking the first match.
    CComPtr<ovavf::IAudioTransformControl> control = AudioTransformControl();
    if (!control)
        return;
    const int count = static_cast<int>(control->GetStreamCount());
    for (int i = 0; i < count; ++i) {
        wchar_t name[512] = {};
        if (SUCCEEDED(control->GetStreamName(i, name, 512)) && IsPreferredSubtitleLanguage(name)) {
            SelectAudioStream(i);
            return;
        }
    }
}

// ---- Audio page

int PlayerHandler::ApplySoundRenderer(Option::Value* value)
{
    CString name = ValueText(value);
    // The automatic entry stands for the first renderer in the list. If the list gives no name, or
    // the value holds no text, the current renderer stays.
    if (name == L"##AUTOSELECT##")
        name = Singleton<AudioRendererList>::Instance()->GetDisplayName(0);
    if (!name.IsEmpty())
        Player::Director()->ChangeAudioRenderer(name.GetString());
    // The row callbacks here answer 1 even when they skipped their work, so the result does not
    // tell whether a setting reached a filter.
    return 1;
}

int PlayerHandler::ApplyUseEqualizer(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    if (!Player::ValueNumber(value)) {
        DisableAudioFeature(kEqualizerFeature);
        return 1;
    }
    EnableAudioFeature(kEqualizerFeature);
    // Outside the graph-ready pass the bands are sent along with the switch, as nothing else
    // applies them then. The loop adds the band to kEQ0, so the band rows must be consecutive and
    // in band order.
    if (m_phase != kPhaseGraphReady)
        for (int band = 0; band < ovavf::kEqualizerBands; ++band)
            if (Option::Value* level = Option::GetOptionValue(kAudioPage, Option::PageAudio::kEQ0 + band))
                ApplyEqBand(band, level);
    return 1;
}

int PlayerHandler::ApplyEqBand(int band, Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    CComPtr<ovavf::ITransformControl> control = AudioControl();
    const int feature = ovavf::EqualizerBandFeature(band);
    ovavf::FeatureInfo info = {};
    if (!control || FAILED(control->GetFeatureInfo(feature, &info)))
        return 1;
    // The level is capped 50 below the feature's maximum: if the transform reports 200, no more
    // than 150 is sent. The range is read on each call, so it fits the transform now in the graph.
    control->SetFeature(feature, std::min(LinearLevel(info, Player::ValueNumber(value)), info.maximum - 50));
    return 1;
}

int PlayerHandler::ApplyEQLevelList(Option::Value* value)
{
    Option::Director* director = GetDirector();
    // A missing director or page ends up as a null pointer here, and the preset is then ignored.
    if (auto* page = dynamic_cast<Option::PageAudio*>(director ? director->GetPage(kAudioPage) : nullptr))
        page->ApplyEqPreset(Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyUseNewNormalizer(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    const bool on = Player::ValueNumber(value) != 0;
    // The switcher takes precedence and the transform's own normalizer serves only in its absence.
    // This call also resets the boost to 1.0.
    if (CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl())
        switcher->SetLevelSettings(on, true, 1.0f);
    else
        SetAudioFeature(kNormalizerFeature, on ? 1 : 0);
    // Has to follow the switch: the call above has just reset the switcher's boost, and
    // ApplyNewNormLevel reads the normalize flag back to decide whether a boost applies.
    if (Option::Value* level = Option::GetOptionValue(kAudioPage, kNormLevelRow))
        ApplyNewNormLevel(level);
    return 1;
}

int PlayerHandler::ApplyNewNormLevel(Option::Value* value)
{
    const int p = Player::ValueNumber(value);
    if (CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl()) {
        bool normalize = false, recover = false;
        float boost = 1.0f;
        // The present settings are read first so that the switch and the recover flag go back
        // unchanged and only the boost differs.
        if (FAILED(switcher->GetLevelSettings(&normalize, &recover, &boost)))
            return 1;
        // The boost grows exponentially: 0 gives 1, 50 gives 10 and 100 gives 100. With
        // normalizing off it stays at 1 whatever the row says.
        boost = normalize ? static_cast<float>(std::pow(10.0, p / 50.0)) : 1.0f;
        switcher->SetLevelSettings(normalize, recover, boost);
        return 1;
    }
    // The transform takes a linear level from 50 to 300 instead: 50 percent gives 50 + 50 * 250 /
    // 100 = 175.
    if (AudioFeatures())
        SetAudioFeature(kNormalizerLevelFeature, p == 0 ? 50 : p == 100 ? 300 : 50 + p * 250 / 100);
    return 1;
}

// On: the feature, then (outside the graph-ready pass, where the level row
// applies itself) the level row; off: the feature goes.
void PlayerHandler::ApplyEffectSwitch(Option::Value* value, int feature, int levelPage, int levelRow)
{
    if (!Player::ValueNumber(value)) {
        DisableAudioFeature(feature);
        return;
    }
    // The feature is enabled before its level is sent. In the graph-ready pass the function ends
    // after this step.
    EnableAudioFeature(feature);
    if (m_phase == kPhaseGraphReady)
        return;
    if (Option::Value* level = Option::GetOptionValue(levelPage, levelRow)) {
        // The level goes through the callback in its own row of the value table, so the caller
        // names only the row. A row without a callback is skipped.
        if (const Option::ValueTableRow* row = level->GetOwner()->GetValueRow(levelRow); row && row->apply)
            (this->*row->apply)(level);
    }
}

int PlayerHandler::ApplyUseEcho(Option::Value* value)
{
    if (HasPlayer())
        ApplyEffectSwitch(value, kEchoFeature, kAudioPage, kEchoLevelRow);
    return 1;
}

// One percentage drives both echo features; SetAudioLevel works out the level for each of them
// separately.
int PlayerHandler::ApplyEchoLevel(Option::Value* value)
{
    if (HasPlayer())
        for (int feature : kEchoLevelFeatures)
            SetAudioLevel(feature, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyUseFreeverb(Option::Value* value)
{
    if (HasPlayer())
        ApplyEffectSwitch(value, kFreeverbFeature, kAudioPage, kFreeverbLevelRow);
    return 1;
}

int PlayerHandler::ApplyFreeverbLevel(Option::Value* value)
{
    if (HasPlayer())
        SetAudioLevel(kFreeverbLevelFeature, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyUseVoiceControl(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    ApplyEffectSwitch(value, kVoiceFeature, kAudioPage, kVoiceLevelRow);
    // Switching off also puts the level at a plain 100, not converted from a percentage. This
    // comes after the switch, so it is the last thing the transform receives.
    if (!Player::ValueNumber(value))
        SetAudioFeature(kVoiceLevelFeature, 100);
    return 1;
}

int PlayerHandler::ApplyVoiceControlLevel(Option::Value* value)
{
    if (HasPlayer())
        SetAudioLevel(kVoiceLevelFeature, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyUseNoiseReduction(Option::Value* value)
{
    if (HasPlayer())
        ApplyEffectSwitch(value, kNoiseReductionFeature, kAudioPage, kNoiseLevelRow);
    return 1;
}

int PlayerHandler::ApplyNoiseReductionLevel(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    const int p = Player::ValueNumber(value);
    // Scales 0 to 100 up to 0 to 500 and makes odd results even by adding one: 33 gives 165 and
    // then 166. The top value 500 is even already, so rounding never exceeds it.
    int level = p == 0 ? 0 : p == 100 ? 500 : p * 500 / 100;
    if (level % 2)
        ++level;
    SetAudioFeature(kNoiseReductionLevelFeature, level);
    return 1;
}

int PlayerHandler::ApplyVolume(Option::Value* value)
{
    const int percent = Player::ValueNumber(value);
    // A new graph gets its volume control; a user's change is heard, so it unmutes.
    if (m_phase == kPhaseGraphReady) {
        // Must come before the test of m_volume below, so that the volume goes to the new graph's
        // control.
        CreateVolumeControl();
    } else if (m_mute) {
        m_mute = false;
        ShowMuteState(m_playView, m_mute);
    }
    // Without a volume control the percentage goes to the view's hook, if one is set; the overlay
    // is told in either case.
    if (m_volume) {
        m_volume->SetVolume(percent);
    } else if (auto& setViewVolume = Player::GetPlayerNeighbours().setViewVolume) {
        setViewVolume(percent);
    }
    if (m_playView && m_playView->IsOverlayRunning()) {
        CString element;
        element.Format(L"<volume value='%d'/>", percent);
        SendOverlay(element);
    }
    // The flag can still be set only in the graph-ready pass, since the other path has cleared it
    // above. This carries a mute over to the new graph after its volume is set.
    if (Player::Player* player = CurrentPlayer(); player && m_mute)
        player->SetMute(true);
    return 1;
}

int PlayerHandler::ApplyUseChannel(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl();
    if (!switcher)
        return 1;
    // Row 1 of the map is the one for two input channels; entries are masks of input channels.
    DWORD left = 1, right = 2;
    bool custom = false;
    // Value 0 keeps left and right apart, 1 feeds input 1 to both outputs and 2 feeds input 2 to
    // both. Another value changes nothing.
    switch (Player::ValueNumber(value)) {
    case 0: break;
    case 1:
        right = 1;
        custom = true;
        break;
    case 2:
        left = 2;
        custom = true;
        break;
    default: return 1;
    }
    // The one-sided maps make sense only for two input channels. Value 0 passes with any count, so
    // a custom map can be switched off after the input has changed.
    if (custom && switcher->GetInputChannelCount() != 2)
        return 1;
    DWORD matrix[kMaxAudioChannels][kMaxAudioChannels] = {};
    bool wasCustom = false;
    // The whole matrix is read before one row is replaced, so the maps for other channel counts
    // are written back as they were. The old custom flag is not used.
    if (FAILED(switcher->GetChannelMatrix(&wasCustom, &matrix)))
        return 1;
    matrix[1][0] = left;
    matrix[1][1] = right;
    switcher->SetChannelMatrix(custom, &matrix);
    return 1;
}

// ---- Audio\SetAudio page

int PlayerHandler::ApplyAC3EncodeOnly6Channel(Option::Value* value)
{
    if (!AudioFeatures())
        return 1;
    SetAudioFeature(kAc3EncodeOnly6Feature, Player::ValueNumber(value));
    // The rate is applied again only at phase 0, and after the feature is set; ApplyOutput does
    // the same.
    if (m_phase == 0 && m_playView)
        m_playView->ApplyPlaybackRate();
    return 1;
}

int PlayerHandler::ApplyBPS(Option::Value* value)
{
    int rate = 0;
    if (AudioFeatures() && ItemOf(kBitRates, Player::ValueNumber(value), &rate))
        SetAudioFeature(kBitRateFeature, rate);
    return 1;
}

int PlayerHandler::ApplyChannel(Option::Value* value)
{
    if (!AudioFeatures())
        return 1;
    const bool dvd = m_playView && m_playView->IsDVDPlayer();
    // The channel code is held back in one phase for each kind of player: a DVD skips kPhaseOpened
    // but takes it at kPhaseSourceLoaded, and other players the reverse. Without a view the second
    // rule applies.
    if ((m_phase == kPhaseOpened && dvd) || (m_phase == kPhaseSourceLoaded && !dvd))
        return 1;
    int code = 0;
    if (ItemOf(kChannelCodes, Player::ValueNumber(value), &code))
        SetAudioFeature(kChannelFeature, code);
    return 1;
}

int PlayerHandler::ApplyBitCount(Option::Value* value)
{
    // The bit count and the output choice share kOutputBitsFeature. With an output other than 0
    // selected, sending a bit count would overwrite the code that ApplyOutput has put there.
    if (!AudioFeatures() || OptionNumber(kSetAudioPage, kOutputRow, 0) != 0)
        return 1;
    int code = 0;
    if (ItemOf(kBitCounts, Player::ValueNumber(value), &code))
        SetAudioFeature(kOutputBitsFeature, code);
    return 1;
}

int PlayerHandler::ApplyResampling(Option::Value* value)
{
    int rate = 0;
    if (!AudioFeatures() || !ItemOf(kResampleRates, Player::ValueNumber(value), &rate))
        return 1;
    // Resampling is switched on before its rate is sent. Item 0 only switches it off and leaves
    // the last rate in the transform.
    if (rate) {
        SetAudioFeature(kResampleFeature, 1);
        SetAudioFeature(kResampleRateFeature, rate);
    } else {
        SetAudioFeature(kResampleFeature, 0);
    }
    return 1;
}

int PlayerHandler::ApplyQuality(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyVolumeCenter(Option::Value* value)
{
    // Feature 2626 is also kVoiceLevelFeature, so this row and the voice level write to the same
    // setting, this one without converting the percentage.
    if (AudioFeatures())
        SetAudioFeature(2626, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyVolumeSurround(Option::Value* value)
{
    if (AudioFeatures())
        SetAudioFeature(2627, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyVolumeLFE(Option::Value* value)
{
    if (AudioFeatures())
        SetAudioFeature(2628, Player::ValueNumber(value));
    return 1;
}

// The pass-through switches reach the transform only once the source is loaded.
#define VAZ_SPDIF_CALLBACK(name, feature)                                                                              \
    int PlayerHandler::name(Option::Value* value)                                                                      \
    {                                                                                                                  \
        if (AudioFeatures() && m_phase == kPhaseSourceLoaded)                                                          \
            SetAudioFeature(feature, Player::ValueNumber(value) ? 1 : 0);                                              \
        return 1;                                                                                                      \
    }
// Any nonzero option value is sent as 1. A change made in another phase is not sent from these
// callbacks.
VAZ_SPDIF_CALLBACK(ApplyUseAC3SPDIF, 3501)
VAZ_SPDIF_CALLBACK(ApplyUseEAC3SPDIF, 3526)
VAZ_SPDIF_CALLBACK(ApplyUseTrueHDSPDIF, 3524)
VAZ_SPDIF_CALLBACK(ApplyUseDTSSPDIF, 3502)
VAZ_SPDIF_CALLBACK(ApplyUseDTSHDSPDIF, 3525)
#undef VAZ_SPDIF_CALLBACK

int PlayerHandler::ApplyUseDRC(Option::Value* value)
{
    if (!AudioFeatures())
        return 1;
    if (Player::ValueNumber(value))
        EnableAudioFeature(kDrcFeature);
    else
        DisableAudioFeature(kDrcFeature);
    return 1;
}

int PlayerHandler::ApplyOutput(Option::Value* value)
{
    if (!AudioFeatures())
        return 1;
    switch (Player::ValueNumber(value)) {
    case 0:
        // Output 0 has no code of its own; the bit count row is applied again to replace the code
        // left by output 1 or 2. ApplyBitCount sends it only if the output option reads 0.
        if (Option::Value* bits = Option::GetOptionValue(kSetAudioPage, kBitCountRow))
            bits->GetOwner()->Apply(kBitCountRow);
        break;
    case 1: SetAudioFeature(kOutputBitsFeature, kLpcmOutput); break;
    case 2: SetAudioFeature(kOutputBitsFeature, kAc3SpdifOutput); break;
    default: return 1;
    }
    if (m_phase == 0 && m_playView)
        m_playView->ApplyPlaybackRate();
    return 1;
}

int PlayerHandler::ApplyPassThroughOutputDevice(Option::Value* value)
{
    if (!AudioFeatures() || !m_playView)
        return 1;
    // Automatic choice and a value without text both become an empty name, unlike
    // ApplySoundRenderer, which picks the first renderer.
    CString text = ValueText(value);
    if (text == L"##AUTOSELECT##")
        text.Empty();
    // Both codes get the same device, so a lookup under either one finds the same choice.
    for (int code : kPassThroughCodes)
        m_playView->SetPassThroughDevice(code, text);
    return 1;
}

}  // namespace OvMMPlayer
