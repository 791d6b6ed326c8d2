#include "player/settings/pages/page_play.h"

#include <commctrl.h>

#include "platform/mfcwin/wnd.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

DWORD ProcessPriorityClassOf(int option)
{
    switch (option) {
    case 0: return BELOW_NORMAL_PRIORITY_CLASS;
    case 1: return NORMAL_PRIORITY_CLASS;
    case 2: return HIGH_PRIORITY_CLASS;
    default: return 0;
    }
}

void PagePlay::FillValueTable()
{
    FillRows(m_rows,
             {
                 ValueRow(kTypeInt, L"ScreenSize", 6, 0x2102, &PlayerHandler::ApplyScreenSize, kPhaseRunning),
                 // Normal on any machine: a higher class can starve input and sound.
                 ValueRow(kTypeInt, L"Priority", 1, 0x2104, &PlayerHandler::ApplyProcessPriority, kPhaseStartup),
                 ValueRow(kTypeBool, L"ProhibitScreenSaver", 1, 0x2105, &PlayerHandler::UpdateScreenSaver,
                          kPhaseStartup | kPhaseStopped | kPhaseViewDestroy | kPhaseRunning),
                 ValueRow(kTypeBool, L"CorrectTempo", 1, 0x210A, &PlayerHandler::ApplyCorrectTempo, kPhaseGraphReady),
                 ValueRow(kTypeBool, L"HideCursor", 1, 0x210B),
                 ValueRow(kTypeInt, L"HistoryNum", 0, 0x210E),
                 ValueRow(kTypeGroup, L"DVDLocation", 0, 0x2112),
                 TextRow(L"DVDLocationUser", L"", 0x2114),
                 ValueRow(kTypeInt, L"LangMenu", 0, 0x2117, &PlayerHandler::ApplyDvdMenuLanguage, kPhaseOpened),
                 ValueRow(kTypeInt, L"LangAudio", 0, 0x2119, &PlayerHandler::ApplyDvdAudioLanguage, kPhaseOpened),
                 ValueRow(kTypeInt, L"LangSubtitle", 0, 0x211B, &PlayerHandler::ApplyDvdSubtitleLanguage, kPhaseOpened),
                 ValueRow(kTypeBool, L"PlaylistSortFolder", 0),
                 ValueRow(kTypeBool, L"PlaylistAutoSave", 0),
                 TextRow(L"PlaylistLastFolder", L""),
                 ValueRow(kTypeBool, L"BookMarkAddSilent", 0),
                 ValueRow(kTypeBool, L"ShowBookmarkThumbnail", 1),
                 TextRow(L"FullScreenMonitor", L"##CURRENT_MONITOR##"),
                 ValueRow(kTypeInt, L"MultiThreadDecodMethod_v4", 1, 0, &PlayerHandler::ApplyMultiThreadDecode, 0),
             });
}

void PagePlay::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlGroupBox, L"set"),
                             ControlRow(kCtrlText, L"set/screen_size"),
                             ControlRow(kCtrlCombo, L"set/screen_size"),
                             ControlRow(kCtrlText, L"set/priority"),
                             ControlRow(kCtrlCombo, L"set/priority"),
                             ControlRow(kCtrlCheck, L"set/run_screen_saver"),
                             ControlRow(kCtrlGroupBox, L"advanced"),
                             ControlRow(kCtrlButton, L"advanced/codec_filter"),
                             ControlRow(kCtrlButton, L"advanced/seek_time"),
                             ControlRow(kCtrlButton, L"advanced/skip"),
                             ControlRow(kCtrlCheck, L"set/correct_tempo"),
                             ControlRow(kCtrlCheck, L"set/hidecursor"),
                             ControlRow(kCtrlGroupBox, L"history"),
                             ControlRow(kCtrlEdit, nullptr),
                             ControlRow(kCtrlSpin, nullptr),
                             ControlRow(kCtrlText, L"history/num"),
                             ControlRow(kCtrlText, L"history/desc"),
                             ControlRow(kCtrlGroupBox, L"dvd"),
                             ControlRow(kCtrlRadio, L"dvd/location/system"),
                             ControlRow(kCtrlRadio, L"dvd/location/user"),
                             ControlRow(kCtrlEdit, nullptr),
                             ControlRow(kCtrlButton, nullptr),
                             ControlRow(kCtrlText, L"dvd/lang/menu"),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlText, L"dvd/lang/audio"),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlText, L"dvd/lang/sub"),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlGroupBox, L"fullscreen_monitor"),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlText, L"advanced/multi_thread_decode"),
                             ControlRow(kCtrlCombo, L"advanced/multi_thread_decode"),
                         });
}

bool PagePlay::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    auto* location = dynamic_cast<ValueGroup<Value>*>(GetValue(kDVDLocation));
    if (!location)
        return false;
    location->AddItem(new ValueBool(0x2112, L"DVDLocation", true));
    location->AddItem(new ValueBool(0x2113, L"DVDLocation", false));
    location->AddDependentControl(0x2114);
    location->AddDependentControl(0x2115);
    return true;
}

void PagePlay::ClampLoadedValues()
{
    if (auto* history = static_cast<ValueInt*>(GetValue(kHistoryNum)); history && history->Get() > kMaxHistoryNum) {
        history->Set(kMaxHistoryNum);
        CommitValue(history);
    }
    // A stored real-time (or unknown) class is read as the highest one offered.
    if (auto* priority = static_cast<ValueInt*>(GetValue(kPriority))) {
        const int stored = priority->Get();
        if (stored < 0 || stored > kMaxPriority) {
            priority->Set(stored < 0 ? 1 : kMaxPriority);
            CommitValue(priority);
        }
    }
}

void PagePlay::LoadRegistry()
{
    Page::LoadRegistry();
    ClampLoadedValues();
}

void PagePlay::LoadValues(DataStream* stream)
{
    Page::LoadValues(stream);
    ClampLoadedValues();
}

bool PagePlay::ResetValue(int index)
{
    // Kept as they are, but reported changed so that a reset applies and
    // stores them again.
    if (index == kHistoryNum || index == kMultiThreadDecodMethod)
        return GetValue(index) != nullptr;
    return Page::ResetValue(index);
}

LocaleNames& PagePlay::GetLocaleNames()
{
    m_locales.Build();
    return m_locales;
}

void PagePlay::RefreshLanguageCombo(Value* value)
{
    PageHandler* handler = GetHandler();
    CWnd* combo = handler ? handler->GetControl(value->GetControlId()) : nullptr;
    if (!combo)
        return;
    const int locale = static_cast<ValueInt*>(value)->Get();
    if (locale == 0) {
        combo->SendMessage(CB_SETCURSEL, 0);
        return;
    }
    const int position = GetLocaleNames().PositionOf(static_cast<LCID>(locale));
    if (position >= 0)
        combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(position + 1));
}

void PagePlay::RefreshValue(Value* value)
{
    const int index = IndexOfValue(value);
    // A locale identifier is no combo position: these combos are set here only.
    if (index == kLangMenu || index == kLangAudio || index == kLangSubtitle) {
        RefreshLanguageCombo(value);
        return;
    }
    Page::RefreshValue(value);
    if (index == kDVDLocation && value->HasDependentControls())
        value->EnableDependentControls(static_cast<ValueGroupBase*>(value)->GetSelected() == 1);
}

}  // namespace OvMMPlayer::Option
