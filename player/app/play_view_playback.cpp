// Playback operations of the view: state tests, play, pause, resume, stop,
// close and seek, each on the current player under the view lock.
#include "player/app/play_view.h"

#include <algorithm>

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/library/frame_capture.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::kStatePaused;
using OvMMPlayer::Player::kStateRunning;
using OvMMPlayer::Player::kStateStopped;
using OvMMPlayer::Util::FilterDirector;

namespace {

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// Whether the graph reports Stopped within 10 ms.
bool GraphStopped()
{
    CComQIPtr<IMediaControl, &IID_IMediaControl> control = Director()->GetGraph().p;
    OAFilterState state = State_Stopped;
    return !control || (control->GetState(10, &state) != E_FAIL && state == State_Stopped);
}

}  // namespace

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

bool CPlayView::Play(bool ask)
{
    if (IsLoading())
        return false;
    if (m_mediaPath.empty())
        return !ask;  // the open dialog comes with the playback controller
    ScopedLock guard(m_lock);
    if (m_player) {
        m_player->Run();
        SetDisplayState(m_player->IsAudioOnly() ? kDisplayAudio : kDisplayVideo);
        CallResetButtons();
        return true;
    }
    const std::wstring path = m_mediaPath;
    OpenFile(path.c_str(), false);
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

bool CPlayView::Stop()
{
    const bool closed = Close(true);
    auto* restore = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kRestoreWindowOnCloseMedia));
    if (restore && restore->Get())
        ReturnToWindowMode();
    return closed;
}

bool CPlayView::Close(bool user)
{
    if (user && IsLoading())
        return false;
    m_openType = 0;
    m_webCheck = 0;
    ShowOsdMessage(L" ", 3000, true);
    ClearGraphOsd();
    m_playerHandler.OnStopped(user);
    bool closed = false;
    {
        ScopedLock guard(m_lock);
        if (m_player) {
            m_player->Stop();
            m_player->SetVideoVisible(false);
            DropPlayer();
            closed = true;
        }
    }
    SetCaption(L"");
    SetDisplayState(user ? kDisplayLogo : kDisplayBlank);
    if (m_mediaFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_mediaFile);
        m_mediaFile = INVALID_HANDLE_VALUE;
    }
    Director()->Reset();
    return closed;
}

bool CPlayView::Seek(double seconds, int commandId)
{
    if (IsLoading())
        return false;
    bool sought = false;
    {
        ScopedLock guard(m_lock);
        if (!m_player)
            return false;
        KillTimer(101);
        // Without a seek thread the seek runs at once.
        sought = SeekTo(seconds);
    }
    // The seek's feedback: the asking command's, or a seek without one.
    if (sought)
        m_playerHandler.GetCommandHandler()->ShowCommandOSD(commandId ? commandId : 0x1815);
    return sought;
}

bool CPlayView::SeekTo(double seconds)
{
    ScopedLock guard(m_lock);
    if (!m_player)
        return false;
    const double stop = m_player->GetStopTime();
    if (stop != 0 && stop < seconds)
        return false;
    if (GraphStopped())
        return false;
    return SUCCEEDED(m_player->Seek(seconds));
}

void CPlayView::LayoutVideo()
{
    if (!m_hWnd)
        return;
    CRect rc(GetVideoArea());
    // What the skin keeps around the video, for sizing by the frame's border.
    CRect client;
    GetClientRect(&client);
    m_frameMarginWidth = std::max(0, client.Width() - rc.Width());
    m_frameMarginHeight = std::max(0, client.Height() - rc.Height());
    if (m_player)
        m_player->UpdateVideoPosition(rc);
}

