#include "player/settings/pages/page_general.h"

#include <commctrl.h>

#include "framework/system/current_objects.h"
#include "framework/text/similar_name.h"
#include "platform/atl/atlconv.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/settings/director.h"
#include "player/app/play_view.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

bool IsLoginValue(int index)
{
    return index == PageGeneral::kSxi || index == PageGeneral::kSxp || index == PageGeneral::kSxs;
}

std::string NarrowKey(const wchar_t* key)
{
    return std::string(CW2A(key ? key : L"", CP_UTF8));
}

}  // namespace

void PageGeneral::FillValueTable()
{
    const unsigned kTopMostPhases = kPhaseStartup | kPhaseOpened | kPhasePaused | kPhaseResumed | kPhaseStopped;
    const unsigned kPositionPhases = kPhaseRunning | kPhaseEnded | kPhaseStopped | kPhaseViewDestroy;
    FillRows(
        m_rows,
        {
            ValueRow(kTypeInt, L"TopMost", 0, 0x1102, &PlayerHandler::UpdateTopmost, kTopMostPhases),
            ValueRow(kTypeBool, L"TopMostFullscreen", 1, 0x1103),
            ValueRow(kTypeInt, L"OpenSimilarFile", 0, 0x1105),
            ValueRow(kTypePercent, L"OpenFileAccuracy", 70),
            ValueRow(kTypeBool, L"UseSpaceForAccuracy", 0),
            ValueRow(kTypeBool, L"ExactLetterForAccuracy", 0),
            ValueRow(kTypeBool, L"ShowMessage", 1, 0x1106),
            ValueRow(kTypeBool, L"PlayRepeat", 0, 0x1107),
            ValueRow(kTypeBool, L"PlayRandom", 0, 0x1108),
            ValueRow(kTypeBool, L"StartLatestPos", 1, 0x1109),
            ValueRow(kTypeBool, L"RemeberLatestPlayList", 1, 0x110A),
            ValueRow(kTypeBool, L"ShowTooltip", 1, 0x110D, nullptr, kPhaseStartup | kPhaseOpened),
            ValueRow(kTypeBool, L"ShowTrayIcon", 0, 0x110E, nullptr, kPhaseStartup | kPhaseOpened),
            ValueRow(kTypeBool, L"AllowMultiInstance", 0, 0x110F),
            ValueRow(kTypeBool, L"PauseWhenMinimize", 1, 0x1110, &PlayerHandler::Minimize, 0),
            ValueRow(kTypeBool, L"ShowLogoDuringPause", 1, 0x1111),
            TextRow(L"Skin", L"Default", 0, nullptr, kPhaseStartup),
            ValueRow(kTypeInt, L"OpenMode", 0),
            TextRow(L"Sxi", L""),
            TextRow(L"Sxp", L""),
            ValueRow(kTypeBool, L"Sxs", 0),
            TextRow(L"LangFile", L"korean.xml"),
            ValueRow(kTypeInt, L"AutoUpdate", 2, 0x1117),
            TextRow(L"AutoUpdateLastCheckTime", L"0"),
            ValueRow(kTypeBool, L"WatchFolder", 1, 0x111C, &PlayerHandler::UpdateFolderWatch, kPhaseOpened),
            ValueRow(kTypeBool, L"RemberPosition", 1, 0x110B, &PlayerHandler::UpdateResumePosition, kPositionPhases),
            ValueRow(kTypeBool, L"OpenAllFile", 0, 0x110C),
            ValueRow(kTypeBool, L"ShowClock", 0, 0x111D),
            TextRow(L"ShowClockTimeFormat", L"[%TIME%] - %SRCNAME%"),
            ValueRow(kTypeBool, L"RemeberWindowPosition", 1, 0x111F),
            ValueRow(kTypeBool, L"UseRunPlayComplete", 0, 0x1120),
            ValueRow(kTypeInt, L"TypeRunPlayComplete", 0, 0, &PlayerHandler::ApplyFinishMode, kPhaseStartup),
            ValueRow(kTypeBool, L"LoadWorkThread", 1, 0x1121),
            ValueRow(kTypeBool, L"", 1),
            ValueRow(kTypeBool, L"RestoreWindowOnPlayEnd", 0, 0x1122),
            ValueRow(kTypeBool, L"RestoreWindowOnCloseMedia", 0, 0x1123),
        });
}

void PageGeneral::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlGroupBox, L"basic"),
                             ControlRow(kCtrlText, L"basic/topmost"),
                             ControlRow(kCtrlCombo, L"basic/topmost"),
                             ControlRow(kCtrlCheck, L"basic/topmost_fullscreen"),
                             ControlRow(kCtrlText, L"basic/open_similar_file"),
                             ControlRow(kCtrlCombo, L"basic/open_similar_file"),
                             ControlRow(kCtrlCheck, L"basic/show_msg"),
                             ControlRow(kCtrlCheck, L"basic/play_repeat", L"control_repeat"),
                             ControlRow(kCtrlCheck, L"basic/play_shuffle", L"control_random"),
                             ControlRow(kCtrlCheck, L"basic/open_latest_loc"),
                             ControlRow(kCtrlCheck, L"basic/remember_playlist"),
                             ControlRow(kCtrlCheck, L"basic/remember_position"),
                             ControlRow(kCtrlCheck, L"basic/open_all_file"),
                             ControlRow(kCtrlCheck, L"basic/show_tooltip"),
                             ControlRow(kCtrlCheck, L"basic/show_trayicon"),
                             ControlRow(kCtrlCheck, L"basic/allow_multi_instance"),
                             ControlRow(kCtrlCheck, L"basic/pause_when_minimize"),
                             ControlRow(kCtrlCheck, L"basic/show_logo_during_pause"),
                             ControlRow(kCtrlGroupBox, L"basic/group_etc"),
                             ControlRow(kCtrlText, L"basic/txt_skin_list"),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlCombo, nullptr),
                             ControlRow(kCtrlText, L"basic/txt_autoupdate"),
                             ControlRow(kCtrlCombo, L"basic/autoupdate"),
                             ControlRow(kCtrlGroupBox, L"mouse_shortcut"),
                             ControlRow(kCtrlButton, L"mouse_shortcut/shortcut"),
                             ControlRow(kCtrlButton, L"mouse_shortcut/shortcut_ravelo"),
                             ControlRow(kCtrlButton, nullptr),
                             ControlRow(kCtrlCheck, L"watch_folder"),
                             ControlRow(kCtrlCheck, L"show_clock"),
                             ControlRow(kCtrlButton, L"show_clock_time_format"),
                             ControlRow(kCtrlCheck, L"remember_window_position"),
                             ControlRow(kCtrlCheck, L"run_play_complete"),
                             ControlRow(kCtrlCheck, L"load_workthread"),
                             ControlRow(kCtrlCheck, L"restore_window_on_playlist_end"),
                             ControlRow(kCtrlCheck, L"restore_window_on_close_media"),
                         });
}

bool PageGeneral::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    if (Value* pause = GetValue(kPauseWhenMinimize))
        pause->AddDependentControl(0x1111);
    if (Value* clock = GetValue(kShowClock))
        clock->AddDependentControl(0x111E);
    return true;
}

void PageGeneral::RefreshValue(Value* value)
{
    CPlayView* view = GetDirector() ? GetDirector()->GetPlayView() : nullptr;
    if (!view)
        return;
    Page::RefreshValue(value);
    const int index = IndexOfValue(value);
    if (index == kSkin) {
        const int position = view->FindSkin(static_cast<ValueString*>(value)->Get());
        CWnd* combo = GetHandler() ? GetHandler()->GetControl(0x1114) : nullptr;
        if (position >= 0 && combo)
            combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(position));
    } else if ((index == kPauseWhenMinimize || index == kShowClock) && value->HasDependentControls()) {
        value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
    }
}

void PageGeneral::ResetAll()
{
    const IndexRange range = GetValueRange();
    for (int i = range.first; i < range.end; ++i) {
        if (i == kSkin || i == kLangFile)
            continue;
        if (ResetValue(i)) {
            Apply(i);
            Commit(i);
        }
    }
    for (int c = 0; c < GetChildCount(); ++c)
        GetChild(c)->ResetAll();
}

void PageGeneral::SaveRegistry()
{
    Page::SaveRegistry();
    m_history->DeleteOlderThan();
}

void PageGeneral::SaveValues(DataStream* stream)
{
    for (int i = 0; i < GetValueCount(); ++i) {
        Value* value = GetValue(i);
        if (IsLoginValue(i))
            continue;
        if (DataStream* node = stream->AddValueNode(value))
            value->SaveStream(node);
    }
}

void PageGeneral::LoadValues(DataStream* stream)
{
    for (int i = 0; i < GetValueCount(); ++i) {
        Value* value = GetValue(i);
        if (IsLoginValue(i))
            continue;
        if (DataStream* node = stream->FindValueNode(value))
            value->LoadStream(node);
    }
}

bool PageGeneral::GetHistoryPosition(const wchar_t* key, double& seconds)
{
    const int stored = m_history->GetSeek(NarrowKey(key));
    if (stored == -1)
        return false;
    seconds = stored / 1000.0;
    return true;
}

void PageGeneral::SetHistoryPosition(int milliseconds, const wchar_t* key)
{
    const std::string hash = NarrowKey(key);
    if (m_history->GetSeek(hash) == -1)
        m_history->Insert(hash, milliseconds);
    else
        m_history->Update(hash, milliseconds);
}

void PageGeneral::DeleteHistoryPosition(const wchar_t* key)
{
    m_history->Delete(NarrowKey(key));
}

void PageGeneral::ClearHistoryPositions()
{
    m_history->DeleteAll();
}

bool PageGeneral::IsSimilarFile(const CString& name, const CString& other) const
{
    auto* accuracy = static_cast<ValuePercent*>(GetValue(kOpenFileAccuracy));
    auto* useSpace = static_cast<ValueBool*>(GetValue(kUseSpaceForAccuracy));
    auto* exact = static_cast<ValueBool*>(GetValue(kExactLetterForAccuracy));
    const SimilarFileSettings defaults;
    return MatchSimilarFileName(name, other, accuracy ? accuracy->Get() : defaults.accuracy,
                                useSpace ? useSpace->Get() : defaults.useSpace,
                                exact ? exact->Get() : defaults.exactLetter);
}

PageGeneral* GetCurrentGeneralPage()
{
    Director* director = GetOptionDirector();
    return director ? dynamic_cast<PageGeneral*>(director->GetPage(0)) : nullptr;
}

}  // namespace OvMMPlayer::Option
