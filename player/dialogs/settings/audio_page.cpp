/*
 * Connects the audio page's controls with the values behind them. Commands arrive in OnCommand and
 * slider moves in WindowProc; both pick a handler that sets one value of m_page and reports it
 * through Changed, and many handlers then show the new state as an on-screen message. The kEffects
 * table lets one set of handlers serve all the effects. The renderer and equaliser preset combos
 * are rebuilt whenever texts are applied, and each also has its own trigger: OnRefresh for
 * renderers, a window message for presets.
 */
#include "player/dialogs/settings/audio_page.h"

#include <algorithm>

#include "framework/dshow/device_lists.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/audio_output_summary.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/dialogs/settings/eq_preset_menu.h"
#include "player/dialogs/settings/renderer_combo.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageAudio;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValuePercent;
using OvMMPlayer::Option::ValueString;

namespace {

// The band sliders 1176 to 1185 must stay consecutive and in band order, because OnBand computes
// the value index from the control id.
enum : int {
    kRenderer = 1004,
    kEqualizerSwitch = 1175,
    kPresetButton = 1186,
    kPresetList = 1187,
    kZeroDb = 1190,
    kFirstBand = 1176,
    kLastBand = 1185,
    kCodecButton = 1213,
    kDspButton = 1193,
    kVolumeStep = 1276,
    kOutputPresetButton = 1699,
    kOutputPresetList = 1780,
};
using OvMMPlayer::Option::kDspPluginPage;
using OvMMPlayer::Option::kSetAudioPage;

// One row ties an effect's three controls to its level value and its name. The on/off value is not
// listed; OnEffectSwitch finds it by the check box id.
struct Effect {
    int check;
    int slider;
    int reset;
    int level;  // value index
    const wchar_t* name;
};
const Effect kEffects[] = {
    {1188, 1189, 1198, PageAudio::kNewNormLevel, L"//common/audio_effect/normalizer"},
    {1191, 1192, 1201, PageAudio::kEchoLevel, L"//common/audio_effect/echo"},
    {1203, 1204, 1207, PageAudio::kFreeverbLevel, L"//common/audio_effect/freeverb"},
    {1209, 1210, 1212, PageAudio::kVoiceControlLevel, L"//common/audio_effect/voice_control"},
    {1215, 1216, 1218, PageAudio::kNoiseReductionLevel, L"//common/audio_effect/denoise"},
};
constexpr wchar_t kEqualizerName[] = L"//common/audio_effect/equalizer";

// Accepts any of an effect's three controls: 1203, 1204 and 1207 all give 2. Callers that need one
// kind of control must compare the id themselves.
int EffectOf(int control)
{
    for (int i = 0; i < static_cast<int>(std::size(kEffects)); ++i)
        if (kEffects[i].check == control || kEffects[i].slider == control || kEffects[i].reset == control)
            return i;
    return -1;
}

CString OnOffText(const wchar_t* name, bool on)
{
    CString text;
    text.Format(L"%s : %s", GetUiText(name).GetString(), GetUiText(on ? L"//common/on" : L"//common/off").GetString());
    return text;
}

// The choice is not returned here. Windows sends it to the owner as WM_COMMAND with a zero lParam,
// so the owner decides who handles the menu.
void TrackAtCursor(HMENU menu, HWND owner)
{
    POINT at;
    ::GetCursorPos(&at);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

// The name is written only on success; after a cancelled summary the caller's string is unchanged.
bool AskPresetNameBySummary(const OvMMPlayer::Option::AudioOutputSettings& settings, CWnd* parent, CString& name)
{
    CDlgAudioOutputSummary summary(settings, parent);
    if (summary.DoModal() != IDOK)
        return false;
    name = summary.GetPresetName();
    return true;
}

}  // namespace

CDlgSettingAudio::CDlgSettingAudio()
    : PageDialog({{0x5100, 1174}, {0x5101, 1194}, {0x5102, 1004}, {0x5103, 1195}, {0x5104, 1175}, {0x5105, 1186},
                  {0x5106, 1187}, {0x5107, 1190}, {0x5108, 1196}, {0x5109, 1188}, {0x510A, 1197}, {0x510B, 1199},
                  {0x510C, 1191}, {0x510D, 1200}, {0x510E, 1205}, {0x510F, 1203}, {0x5110, 1206}, {0x5111, 1208},
                  {0x5112, 1209}, {0x5113, 1211}, {0x5114, 1214}, {0x5115, 1215}, {0x5116, 1217}, {0x5117, 1202},
                  {0x5118, 1213}, {0x5119, 1193}, {0x511A, 1176}, {0x511B, 1177}, {0x511C, 1178}, {0x511D, 1179},
                  {0x511E, 1180}, {0x511F, 1181}, {0x5120, 1182}, {0x5121, 1183}, {0x5122, 1184}, {0x5123, 1185},
                  {0x5124, 1189}, {0x5125, 1192}, {0x5126, 1204}, {0x5127, 1210}, {0x5128, 1216}, {0x5129, 1198},
                  {0x512A, 1201}, {0x512B, 1207}, {0x512C, 1212}, {0x512D, 1218}, {0x512E, 1710}, {0x512F, 1276},
                  {0x5130, 1780}},
                 static_cast<UINT>(IDD_PAGE_AUDIO), nullptr),
      runModal([](CDialog& dialog) { return dialog.DoModal(); }), trackMenu(TrackAtCursor),
      askPresetName(AskPresetNameBySummary)
{}

OvMMPlayer::Option::PageHandler* CDlgSettingAudio::GetSubHandler(int pageIndex)
{
    // The sub-dialogs are members, so these pointers are valid only as long as this dialog exists.
    switch (pageIndex) {
    case kSetAudioPage: return &m_codecDialog;
    case kDspPluginPage: return &m_dspDialog;
    default: return nullptr;
    }
}

PageAudio* CDlgSettingAudio::AudioPage() const
{
    // Null both when no page is attached and when the page is of another type, so callers test the
    // result.
    return dynamic_cast<PageAudio*>(m_page);
}

BOOL CDlgSettingAudio::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These controls are enabled and shown whatever state the template gives them.
    for (int id : {kDspButton, kOutputPresetButton, kOutputPresetList})
        if (CWnd* control = GetDlgItem(id)) {
            control->EnableWindow(TRUE);
            control->ShowWindow(SW_SHOW);
        }
    FillOutputPresets();
    // The steps "1" to "10" are the template's own items.
    for (int step = 1; step <= 10; ++step)
        SendDlgItemMessage(kVolumeStep, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(step).c_str()));
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    return TRUE;
}

void CDlgSettingAudio::OnTextsApplied()
{
    FillRendererList();
    if (m_page)
        FillEqPresetList();
}

void CDlgSettingAudio::OnRefresh()
{
    // The device list is refreshed first, since the combo is filled from it.
    Singleton<AudioRendererList>::Instance()->Refresh();
    FillRendererList();
}

void CDlgSettingAudio::FillRendererList()
{
    auto* renderer = ValueAt<ValueString>(PageAudio::kSoundRenderer);
    // Before the window exists a null combo is passed. Fill also gets m_rendererNames, which
    // OnRenderer later uses to turn the selection back into a name.
    audio_renderer_combo::Fill(GetSafeHwnd() ? GetDlgItem(kRenderer) : nullptr, m_rendererNames,
                               GetUiText(L"//common/auto_select"), renderer ? renderer->Get() : CString());
}

void CDlgSettingAudio::FillEqPresetList()
{
    PageAudio* audio = AudioPage();
    CWnd* list = GetSafeHwnd() ? GetDlgItem(kPresetList) : nullptr;
    auto* selected = ValueAt<ValueInt>(PageAudio::kEQLevelList);
    // Texts can be applied before the window exists, so a missing combo is a normal case here.
    if (!audio || !list || !selected)
        return;
    list->SendMessage(CB_RESETCONTENT);
    const OvMMPlayer::EqPresetList* presets = audio->GetEqPresets();
    for (int i = 0; i < presets->GetCount(); ++i)
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(presets->GetAt(i)->name.c_str()));
    // The list may have become shorter than the stored index: with 5 presets, index 5 or above
    // falls back to 0.
    if (selected->Get() >= presets->GetCount())
        selected->Set(0);  // in memory only
    list->SendMessage(CB_SETCURSEL, selected->Get());
}

LRESULT CDlgSettingAudio::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Rebuilds the combo when the equaliser presets have changed elsewhere; 1 tells the sender it
    // was handled.
    if (message == PageAudio::kEqPresetsChangedMessage) {
        FillEqPresetList();
        return 1;
    }
    // A non-zero lParam is the slider's window handle; the dialog's own scroll bars send 0 and go
    // to the base class. Vertical sliders are equaliser bands, horizontal ones effect levels.
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam) {
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (message == WM_VSCROLL && id >= kFirstBand && id <= kLastBand)
            OnBand(id);
        else if (message == WM_HSCROLL)
            OnLevel(id);
        return 0;
    }
    return PageDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgSettingAudio::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Handled before the control check below, because these ids come from a popup menu. They name
    // no control, so GetDlgItem would find nothing and the command would go to the base class.
    if (lParam == 0 && (id == kSaveOutputPreset || id == kDeleteOutputPreset)) {
        if (id == kSaveOutputPreset)
            SaveOutputPreset();
        else
            DeleteOutputPreset();
        return TRUE;
    }
    // Handlers below, such as OnZeroDb and OnPresetMenu, use m_page without testing it and rely on
    // this check.
    if (!m_page || !GetDlgItem(id))
        return PageDialog::OnCommand(wParam, lParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case kRenderer: OnRenderer(); return TRUE;
        case kPresetList: OnEqPreset(); return TRUE;
        case kVolumeStep: OnVolumeStep(); return TRUE;
        case kOutputPresetList: OnOutputPreset(); return TRUE;
        default: return PageDialog::OnCommand(wParam, lParam);
        }
    }
    if (code != BN_CLICKED)
        return PageDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kEqualizerSwitch: OnEqualizerSwitch(); return TRUE;
    case kZeroDb: OnZeroDb(); return TRUE;
    case kPresetButton: OnPresetMenu(); return TRUE;
    case kCodecButton: runModal(m_codecDialog); return TRUE;
    case kDspButton: runModal(m_dspDialog); return TRUE;
    case kOutputPresetButton: OnOutputPresetMenu(); return TRUE;
    default: break;
    }
    // What remains may be an effect's check box or its reset button; the table tells which.
    if (const int effect = EffectOf(id); effect >= 0) {
        if (kEffects[effect].check == id)
            OnEffectSwitch(id);
        else
            OnLevelReset(id);
        return TRUE;
    }
    return PageDialog::OnCommand(wParam, lParam);
}

void CDlgSettingAudio::OnRenderer()
{
    auto* renderer = ValueAt<ValueString>(PageAudio::kSoundRenderer);
    CString name;
    // The combo shows friendly texts, so the value is set from the name found through
    // m_rendererNames, not from the displayed text.
    if (renderer && audio_renderer_combo::SelectedName(GetDlgItem(kRenderer), m_rendererNames, name))
        Changed(renderer, renderer->FromString(name));
}

void CDlgSettingAudio::OnEqualizerSwitch()
{
    auto* on = ValueAt<ValueBool>(PageAudio::kUseEqualizer);
    if (!on)
        return;
    // The value is flipped rather than read from the check box, so both must agree before the
    // click.
    on->Toggle();
    Changed(on, true);
    m_page->ShowOsdMessage(OnOffText(kEqualizerName, on->Get()));
}

void CDlgSettingAudio::OnEqPreset()
{
    PageAudio* audio = AudioPage();
    auto* selected = ValueAt<ValueInt>(PageAudio::kEQLevelList);
    if (!audio || !selected)
        return;
    // The index is read back from the value afterwards, so the message names the preset that is
    // really stored. An index without a preset shows an empty name.
    Changed(selected, selected->Set(ComboSelection(kPresetList)));
    // The preset's name shows even when it was chosen already.
    const OvMMPlayer::EqPreset* preset = audio->GetEqPresets()->GetAt(selected->Get());
    CString text;
    text.Format(L"%s : %s", GetUiText(kEqualizerName).GetString(), preset ? preset->name.c_str() : L"");
    m_page->ShowOsdMessage(text);
}

void CDlgSettingAudio::OnBand(int slider)
{
    // Slider 1180 gives kEQ0 + 4, the fifth band.
    auto* band = ValueAt<ValuePercent>(PageAudio::kEQ0 + slider - kFirstBand);
    if (!band)
        return;
    // The top of the slider is 100.
    const int maximum = static_cast<int>(SendDlgItemMessage(slider, TBM_GETRANGEMAX));
    // A vertical trackbar has its minimum at the top, so the position is turned round: with a
    // maximum of 100, position 30 stores 70.
    const int position = static_cast<int>(SendDlgItemMessage(slider, TBM_GETPOS));
    Changed(band, band->Set(maximum - position));
}

void CDlgSettingAudio::OnZeroDb()
{
    // Only bands that the reset really altered are reported, so pressing the button twice does not
    // report them again.
    for (int index = PageAudio::kEQ0; index < PageAudio::kEQ0 + 10; ++index)
        if (m_page->ResetValue(index))
            Changed(m_page->GetValue(index), true);
}

void CDlgSettingAudio::OnEffectSwitch(int check)
{
    // The index is used unchecked: OnCommand calls this only with a check box id found in the
    // table.
    const Effect& effect = kEffects[EffectOf(check)];
    auto* on = ValueOf<ValueBool>(check);
    if (!on)
        return;
    on->Toggle();
    Changed(on, true);
    m_page->ShowOsdMessage(OnOffText(effect.name, on->Get()));
}

void CDlgSettingAudio::ShowEffectLevel(int effect)
{
    // Shows the stored level, not the slider's position, as in "Echo : 40".
    auto* level = ValueAt<ValuePercent>(kEffects[effect].level);
    if (!level)
        return;
    CString text;
    text.Format(L"%s : %d", GetUiText(kEffects[effect].name).GetString(), level->Get());
    m_page->ShowOsdMessage(text);
}

void CDlgSettingAudio::OnLevel(int slider)
{
    const int effect = EffectOf(slider);
    // WindowProc does not test m_page as OnCommand does, so it is tested here. Horizontal sliders
    // outside the table are ignored.
    if (!m_page || effect < 0 || kEffects[effect].slider != slider)
        return;
    auto* level = ValueAt<ValuePercent>(kEffects[effect].level);
    if (!level)
        return;
    // Unlike the bands, the position is stored as it is. The level is shown even when it did not
    // change.
    Changed(level, level->Set(static_cast<int>(SendDlgItemMessage(slider, TBM_GETPOS))));
    ShowEffectLevel(effect);
}

void CDlgSettingAudio::OnLevelReset(int button)
{
    const int effect = EffectOf(button);
    // A level already at its default is not reported as changed, but its message still appears.
    if (m_page->ResetValue(kEffects[effect].level))
        Changed(m_page->GetValue(kEffects[effect].level), true);
    ShowEffectLevel(effect);
}

void CDlgSettingAudio::OnVolumeStep()
{
    // A combo without a selection gives a negative index, which is stored as 0.
    if (auto* step = ValueAt<ValueInt>(PageAudio::kVolumeStep))
        Changed(step, step->Set(std::max(0, ComboSelection(kVolumeStep))));
}

void CDlgSettingAudio::OnPresetMenu()
{
    CPlayView* view = m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
    if (!view)
        return;
    // The play view's window owns the menu, so the chosen command goes there and not to this
    // page's OnCommand. The menu is destroyed whether or not it could be built and shown.
    HMENU menu = ::CreatePopupMenu();
    if (BuildEqualizerPresetMenu(menu, view))
        trackMenu(menu, view->GetSafeHwnd());
    ::DestroyMenu(menu);
}
