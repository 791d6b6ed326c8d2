// Playback operations of the view: state tests, play, pause, resume, stop,
// close and seek, each on the current player under the view lock.
#include "player/app/play_view.h"

#include <algorithm>

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/library/frame_capture.h"
#include "player/playback/handler_audio.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Player::kStatePaused;
using OvMMPlayer::Player::kStateRunning;
using OvMMPlayer::Player::kStateStopped;
using OvMMPlayer::Util::FilterDirector;

namespace {

// "play/seek/random": the command a seek reports when its caller gave none.
constexpr int kSeekCommandDefault = 0x1815;

// Whether the graph reports Stopped within 10 ms.
bool GraphStopped()
{
    // The wait is capped at 10 ms so a graph still changing state cannot block the caller. Without
    // a media control the graph counts as stopped, and so it does when GetState fails with a code
    // other than E_FAIL and leaves the initial State_Stopped in place.
    CComQIPtr<IMediaControl, &IID_IMediaControl> control = Director()->GetGraph().p;
    OAFilterState state = State_Stopped;
    return !control || (control->GetState(10, &state) != E_FAIL && state == State_Stopped);
}

}  // namespace

// No player counts as stopped, while IsPaused and IsPlaying need one. These tests take no lock
// themselves.
bool CPlayView::IsStopped() const
{
    return !m_player || m_player->GetState() == kStateStopped;
}

bool CPlayView::IsPaused() const
{
    return m_player && m_player->GetState() == kStatePaused;
}

bool CPlayView::IsPlaying() const
{
    return m_player && m_player->GetState() == kStateRunning;
}

// True does not always mean that something plays: with no media path and ask false there is
// nothing to do, and that counts as success.
bool CPlayView::Play(bool ask)
{
    if (IsLoading())
        return false;
    if (m_mediaPath.empty()) {
        if (!ask)
            return true;
        m_playerHandler.ShowOpenFileDialog();
        return !m_mediaPath.empty();
    }
    ScopedLock guard(m_lock);
    if (m_player) {
        m_player->Run();
        SetDisplayState(m_player->IsAudioOnly() ? kDisplayAudio : kDisplayVideo);
        CallResetButtons();
        return true;
    }
    // A copy, so the pointer given to OpenFile stays valid even if m_mediaPath is assigned while
    // the file opens.
    const std::wstring path = m_mediaPath;
    OpenFile(path.c_str(), false);
    if (m_playList)
        m_playList->SelectPlayingItem();
    return true;
}

bool CPlayView::Pause()
{
    if (IsLoading())
        return false;
    m_playerHandler.OnPaused();
    ScopedLock guard(m_lock);
    if (!m_player)
        return false;
    const HRESULT hr = m_player->Pause();
    CallResetButtons();
    return SUCCEEDED(hr);
}

bool CPlayView::Resume()
{
    if (IsLoading())
        return false;
    m_playerHandler.OnResumed();
    ScopedLock guard(m_lock);
    if (!m_player)
        return false;
    SetDisplayState(m_player->IsAudioOnly() ? kDisplayAudio : kDisplayVideo);
    const HRESULT hr = m_player->Resume();
    CallResetButtons();
    return SUCCEEDED(hr);
}

// The result is that of Close, but the step back to window mode does not depend on it. A missing
// option, or one of another type, gives a null pointer and leaves the window as it is.
bool CPlayView::Stop()
{
    const bool closed = Close(true);
    auto* restore = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kRestoreWindowOnCloseMedia));
    if (restore && restore->Get())
        ReturnToWindowMode();
    return closed;
}

// The result says whether there was a player to drop; the display, slider and time text are reset
// either way. Only a user's close is refused during loading, so Close(false) goes through then.
bool CPlayView::Close(bool user)
{
    if (user && IsLoading())
        return false;
    m_openType = 0;
    // A resume position still waiting belongs to this media, not the next.
    if (m_hWnd)
        KillTimer(kTimerDelayedSeek);
    m_webCheck = 0;
    HideSubtitleNotice();
    ShowOsdMessage(L" ", 3000, true);
    ClearGraphOsd();
    m_playerHandler.OnStopped(user);
    bool closed = false;
    {
        // The inner scope holds the lock just for taking the player down; the interface is reset
        // after its release.
        ScopedLock guard(m_lock);
        if (m_player) {
            m_player->Stop();
            m_player->SetVideoVisible(false);
            DropPlayer();
            closed = true;
        }
    }
    m_chapters.Release();
    SetCaption(L"");
    SetDisplayState(user ? kDisplayLogo : kDisplayBlank);
    if (m_seekSlider) {
        m_seekSlider->SetPos(0);
        m_seekSlider->SetSecondPos(0);
    }
    if (m_timeStatus)
        m_timeStatus->SetText(L"00:00:00/00:00:00", true);
    FollowRenamedMedia();
    m_mediaFile.Close();
    Director()->Reset();
    RefreshFilterInfoDialog(false);
    return closed;
}

// With a seek thread, true only means that the request was handed over, and the position is cut to
// whole seconds: 12.7 is requested as 12. Without one the seek runs here with its fraction, and
// true means that it succeeded.
bool CPlayView::Seek(double seconds, int commandId)
{
    if (IsLoading())
        return false;
    ScopedLock guard(m_lock);
    if (!m_player)
        return false;
    // A direct seek overrides a position still waiting from DelayedSeek, which would otherwise
    // pull playback back when its timer fires.
    KillTimer(kTimerDelayedSeek);
    if (commandId == 0)
        commandId = kSeekCommandDefault;
    if (m_seekThread) {
        m_seekThread->RequestSeek(static_cast<int>(seconds), commandId);
        return true;
    }
    if (!SeekTo(seconds))
        return false;
    m_playerHandler.GetCommandHandler()->ShowCommandOSD(commandId);
    return true;
}

LRESULT CPlayView::OnSeekRequest(WPARAM commandId, LPARAM seconds)
{
    SeekTo(static_cast<double>(seconds));
    m_playerHandler.GetCommandHandler()->ShowCommandOSD(static_cast<int>(commandId));
    return 0;
}

LRESULT CPlayView::OnSeekPending(WPARAM commandId, LPARAM)
{
    if (!m_seekThread)
        return 0;
    // The request is taken before the graph is tested, so one that meets a stopped graph is
    // dropped, not kept for later. A negative value means no request.
    const int seconds = m_seekThread->TakeRequest();
    if (seconds < 0 || (m_player && GraphStopped()))
        return 0;
    SeekTo(seconds);
    m_playerHandler.GetCommandHandler()->ShowCommandOSD(static_cast<int>(commandId));
    return 0;
}

// One position and one timer serve all calls: each call replaces the position and starts the 500
// ms again, so of several quick calls the last one counts.
void CPlayView::DelayedSeek(double seconds)
{
    m_delayedSeekPosition = seconds;
    KillTimer(kTimerDelayedSeek);
    SetTimer(kTimerDelayedSeek, 500, nullptr);
}

void CPlayView::ApplyPlaybackRate()
{
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player)
        return;
    // Read before the rate is set, so a player that was paused is paused again even if setting the
    // rate starts it.
    const bool paused = IsPaused();
    m_player->SetRate(m_player->GetRate());
    if (paused)
        Pause();
}

bool CPlayView::SeekTo(double seconds)
{
    // Seek already holds this lock when it calls here, so m_lock must allow the same thread to
    // enter again.
    ScopedLock guard(m_lock);
    if (!m_player)
        return false;
    const double stop = m_player->GetStopTime();
    // A stop time of 0 sets no limit. With a stop time of 60, a seek to 75 is refused and one to
    // exactly 60 goes on.
    if (stop != 0 && stop < seconds)
        return false;
    if (GraphStopped())
        return false;
    // The switcher tells the view once it restarted its time stamps, which
    // then sets the rate again (a seek may come back at the normal rate).
    OvMMPlayer::SetAudioSwitcherNotice(m_hWnd, kMsgSeekAudioNotice);
    // The notice is set before this call because the time stamps may restart while the seek is
    // still running.
    if (FAILED(m_player->Seek(seconds)))
        return false;
    SendPositionToOverlay();
    return true;
}
