// Graph events of the view: the graph's event queue, graph ready, media
// opened, media ended and before rendering.
#include "player/app/play_view.h"

#include "framework/threading/singleton.h"
#include "player/app/runtime_bindings.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::kStateStopped;
using OvMMPlayer::Util::FilterDirector;

namespace {

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

}  // namespace

LRESULT CPlayView::OnGraphEvent(WPARAM, LPARAM)
{
    CComQIPtr<IMediaEvent, &IID_IMediaEvent> events = Director()->GetGraph().p;
    if (!events)
        return 1;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (SUCCEEDED(events->GetEvent(&code, &p1, &p2, 0))) {
        bool resetButtons = false;
        switch (code) {
        case EC_COMPLETE:
            m_playerHandler.OnPlaybackEnded();
            PostMessage(kMsgMediaEnded, 1, 0);
            break;
        case EC_PAUSED:
            // The first pause completion after the start: the run has taken effect.
            if (m_runningNotice) {
                m_runningNotice = 0;
                m_playerHandler.OnRunning();
            }
            resetButtons = true;
            break;
        case EC_STATE_CHANGE: resetButtons = true; break;
        default: break;
        }
        events->FreeEventParams(code, p1, p2);
        if (resetButtons)
            CallResetButtons();
    }
    return 0;
}

LRESULT CPlayView::OnGraphReady(WPARAM, LPARAM)
{
    Director()->FindVideoRenderer();
    SlotImageOsd();
    m_playerHandler.OnGraphReady();
    m_sectionStart = m_sectionEnd = 0;
    m_subSectionStart = m_subSectionEnd = 0;
    m_sayAgain = 0;
    if (!m_player)
        return 0;
    if (m_player->IsAudioOnly()) {
        Director()->ReleaseVideoFilters();
        return 0;
    }
    SetDisplayState(kDisplayVideo);
    return 0;
}

LRESULT CPlayView::OnMediaOpened(WPARAM start, LPARAM)
{
    if (m_player) {
        SetDisplayState(m_player->IsAudioOnly() ? kDisplayAudio : kDisplayVideo);
        LayoutVideo();
        CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
        if (!m_player->IsAudioOnly() && main && main->IsWindowVisible() && !main->IsIconic() && start)
            main->BringWindowToTop();
        m_playerHandler.OnMediaOpened();
    }
    ShowOpenedMediaOsd();
    CallResetButtons();
    if (start && m_player) {
        m_player->Run();
        m_runningNotice = 1;
    }
    m_runningMode = m_screenMode;
    if (m_pendingScreenMode)
        m_pendingScreenMode = 0;
    return 0;
}

LRESULT CPlayView::OnMediaEnded(WPARAM ended, LPARAM)
{
    // An end that arrives while the next medium opens belongs to the old
    // graph; the open has closed it already, and its player must stay.
    if (IsLoading())
        return 0;
    Close(ended == 1);
    m_pendingScreenMode = 0;
    if (OvMMPlayer::PlaylistPeer* playlist = m_playerHandler.GetPlaylist())
        playlist->PlayNext();
    m_runningMode = 0;
    CallResetButtons();
    return 0;
}

LRESULT CPlayView::OnBeforeRender(WPARAM, LPARAM)
{
    m_playerHandler.NotifyOption64();
    return 0;
}
