// Screen modes, process priority, screen-saver suppression, skip ranges,
// multithreaded decoding and the overlay toggle key.
#include "player/playback/player_handler.h"

#include <iterator>

#include "player/graph/transform_feature_set.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

constexpr int kNormalWindow = 1;
constexpr int kFullScreen = 2;
constexpr int kFullScreenKeepAspect = 3;
constexpr int kFullScreen2 = 4;
constexpr int kCompactWindow = 5;

constexpr int kMultiThreadFeature = 1047;

// The system power settings the screen-saver option saves and restores, in
// the order of the saved group's members.
struct PowerSetting {
    UINT get;
    UINT set;
};
constexpr PowerSetting kPowerSettings[] = {
    {SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE},
    {SPI_GETLOWPOWERACTIVE, SPI_SETLOWPOWERACTIVE},
    {SPI_GETPOWEROFFACTIVE, SPI_SETPOWEROFFACTIVE},
};

using SavedPowerSettings = Option::ValueGroup<Option::ValueBool>;

void SavePowerSettings(Option::Value* value)
{
    auto* saved = new SavedPowerSettings(0, L"ProhibitScreenSaver", 0);
    for (const PowerSetting& setting : kPowerSettings) {
        BOOL on = FALSE;
        SystemParametersInfoW(setting.get, 0, &on, 0);
        saved->AddItem(new Option::ValueBool(0, L"", on != FALSE));
    }
    delete value->SetAttachment(saved);
}

void SuppressScreenSaver()
{
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE);
    SystemParametersInfoW(SPI_SETLOWPOWERACTIVE, FALSE, nullptr, 0);
    SystemParametersInfoW(SPI_SETPOWEROFFACTIVE, FALSE, nullptr, 0);
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

void RestoreScreenSaver(Option::Value* saved)
{
    SetThreadExecutionState(ES_CONTINUOUS);
    auto* group = dynamic_cast<Option::ValueGroupBase*>(saved);
    if (!group)
        return;
    for (int i = 0; i < group->GetCount() && i < static_cast<int>(std::size(kPowerSettings)); ++i)
        if (auto* on = dynamic_cast<Option::ValueBool*>(group->GetMember(i)))
            SystemParametersInfoW(kPowerSettings[i].set, on->Get() ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE);
}

// A full-screen mode and back to the mode before it.
void ToggleScreenMode(HandlerView* view, int mode)
{
    if (view)
        view->SetScreenMode(view->GetScreenMode() == mode ? view->GetPreviousScreenMode() : mode);
}

int CopySkipSetting(HandlerView* view, HandlerView::SkipSetting which, Option::Value* value)
{
    if (view)
        view->SetSkipSetting(which, Player::ValueNumber(value));
    return 1;
}

}  // namespace

// ---- commands

void PlayerHandler::ToggleFullScreen()
{
    ToggleScreenMode(m_playView, kFullScreen);
}

void PlayerHandler::ToggleFullScreenKeepAspect()
{
    ToggleScreenMode(m_playView, kFullScreenKeepAspect);
}

void PlayerHandler::ToggleFullScreen2()
{
    ToggleScreenMode(m_playView, kFullScreen2);
}

// ---- Play page

int PlayerHandler::ApplyProcessPriority(Option::Value* value)
{
    // The option's classes stop below real time (a class above the
    // system's own threads can starve input and sound); 0 changes nothing.
    if (const DWORD priorityClass = Option::ProcessPriorityClassOf(Player::ValueNumber(value)))
        SetPriorityClass(GetCurrentProcess(), priorityClass);
    return 1;
}

int PlayerHandler::UpdateScreenSaver(Option::Value* value)
{
    if (!value)
        return 1;
    // Pausing hands over the saved settings themselves.
    if (dynamic_cast<Option::ValueGroupBase*>(value)) {
        RestoreScreenSaver(value);
        return 1;
    }
    if (m_phase & kPhaseStartup) {
        // Taken once per run, so every restore returns to the start-up state.
        SavePowerSettings(value);
        return 1;
    }
    if (m_phase & (kPhaseViewDestroyed | kPhaseStopped)) {
        RestoreScreenSaver(value->GetAttachment());
        return 1;
    }
    if (!HasPlayer() || !m_playView->IsPlaying())
        return 1;
    if (Player::ValueNumber(value))
        SuppressScreenSaver();
    else
        RestoreScreenSaver(value->GetAttachment());
    return 1;
}

int PlayerHandler::ApplyMultiThreadDecode(Option::Value* value)
{
    if (CComPtr<ovavf::ITransformControl> control = BoundVideoControl())
        control->SetFeature(kMultiThreadFeature, Player::ValueNumber(value) ? 21 : 1);
    return 1;
}

// ---- Skip page

int PlayerHandler::ApplyUseSkip(Option::Value* value)
{
    return CopySkipSetting(m_playView, HandlerView::kSkipOn, value);
}

int PlayerHandler::ApplyUseSkipOpening(Option::Value* value)
{
    return CopySkipSetting(m_playView, HandlerView::kSkipOpening, value);
}

int PlayerHandler::ApplySkipOpeningSec(Option::Value* value)
{
    return CopySkipSetting(m_playView, HandlerView::kSkipOpeningSeconds, value);
}

int PlayerHandler::ApplyUseSkipClose(Option::Value* value)
{
    return CopySkipSetting(m_playView, HandlerView::kSkipClosing, value);
}

int PlayerHandler::ApplySkipCloseSec(Option::Value* value)
{
    return CopySkipSetting(m_playView, HandlerView::kSkipClosingSeconds, value);
}

// ---- Video page: window and layout

int PlayerHandler::ApplyScreenNaked(Option::Value* value)
{
    if (m_playView)
        m_playView->SetScreenMode(Player::ValueNumber(value) ? kCompactWindow : kNormalWindow);
    return 1;
}

// A new custom ratio lays the video out again, as a new ratio choice does.
int PlayerHandler::ApplyCustomRatio(Option::Value* value)
{
    return ApplyScreenRatio(value);
}

int PlayerHandler::ApplyUseVideoOffset(Option::Value*)
{
    if (Player::Player* player = CurrentPlayer())
        player->RefreshVideoPosition(0);
    return 1;
}

int PlayerHandler::ApplyUseVideoOffsetForce(Option::Value* value)
{
    return ApplyUseVideoOffset(value);
}

int PlayerHandler::ApplyVideoOffsetSubtitleLine(Option::Value* value)
{
    return ApplyUseVideoOffset(value);
}

int PlayerHandler::ApplyVideoOffsetOption(Option::Value* value)
{
    return ApplyUseVideoOffset(value);
}

// The renderer set-up reads these itself.
int PlayerHandler::ApplyVMR79Surface(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyLockBackBuffer(Option::Value*)
{
    return 1;
}

// ---- keys

int PlayerHandler::ApplyToogleKeyCode(Option::Value* value)
{
    if (!m_playView)
        return 1;
    if (m_playView->IsOverlayRunning()) {
        CString element;
        element.Format(L"<togglekey value='%d'/>", Player::ValueNumber(value));
        SendOverlay(element);
    }
    m_playView->RefreshOverlayIntro();
    return 1;
}

// The key handling and the subtitle search read these where they need them.
int PlayerHandler::ApplyUseMultimediaKey(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyRecognizeMultimediaKeyAnywhere(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyUseMultimeidaVolumeKey(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplySearchFirst(Option::Value*)
{
    return 1;
}

}  // namespace OvMMPlayer
