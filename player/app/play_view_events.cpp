// Graph events of the view: the graph's event queue, graph ready, media
// opened, media ended, before rendering, and the presenter's device-reset
// notice.
#include "player/app/play_view.h"

#include <dvdevcod.h>

#include <optional>

#include "framework/dshow/filter_create.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/runtime_bindings.h"
#include "player/app/view_options.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/ui/controls/taskbar_notifier.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Player::kStateStopped;
using OvMMPlayer::Util::FilterDirector;

namespace {

// Private codes of the transforms: one for the video transform itself, one
// naming the output format the audio transform switched to.
constexpr long kEventForTransform = 0x8100;
constexpr long kEventAudioOutput = 0x8200;

using OvMMPlayer::Option::kPlayPage;
constexpr int kScreenSize = 0;
using OvMMPlayer::Option::kSetAudioPage;
constexpr int kFirstSpdifOption = 9;  // UseAC3SPDIF ... UseDTSHDSPDIF
constexpr int kLastSpdifOption = 13;

// Hides the subtitles while it lives, unless they were hidden already.
class SubtitlesHiddenScope {
public:
    SubtitlesHiddenScope() : control_(OvMMPlayer::SubtitleControl())
    {
        BOOL hidden = TRUE;
        if (control_ && SUCCEEDED(control_->GetHideSubtitles(&hidden)) && !hidden)
            hid_ = SUCCEEDED(control_->PutHideSubtitles(TRUE));
    }
    ~SubtitlesHiddenScope()
    {
        if (hid_)
            control_->PutHideSubtitles(FALSE);
    }
    SubtitlesHiddenScope(const SubtitlesHiddenScope&) = delete;
    SubtitlesHiddenScope& operator=(const SubtitlesHiddenScope&) = delete;

private:
    CComPtr<ovavf::ISubtitleControl> control_;
    bool hid_ = false;
};

bool AnySpdifPassThrough()
{
    for (int value = kFirstSpdifOption; value <= kLastSpdifOption; ++value)
        if (OptionNumber(kSetAudioPage, value))
            return true;
    return false;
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
        // A DVD's new chapter or a navigator warning may come with another picture size.
        if (IsDVDPlayer() && (code == EC_DVD_CHAPTER_START || code == EC_DVD_WARNING)) {
            LayoutVideo();
            if (code == EC_DVD_CHAPTER_START && m_player)
                m_player->OnSetupDone();
        }
        bool resetButtons = false;
        switch (code) {
        case EC_COMPLETE:
            // After an error abort the media has ended already.
            if (m_errorAborted)
                break;
            m_playerHandler.OnPlaybackEnded();
            PostMessage(kMsgMediaEnded, 1, 0);
            break;
        case EC_ERRORABORT:
            // The graph gave up (a damaged file, a failing filter): the media ends here,
            // with the error shown once it has closed.
            if (m_errorAborted)
                break;
            m_errorAborted = true;
            m_playerHandler.OnPlaybackEnded();
            PostMessage(kMsgMediaEnded, 1, static_cast<LPARAM>(p1 ? p1 : E_FAIL));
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
        case EC_VIDEO_SIZE_CHANGED:
            if (OptionNumber(kPlayPage, kScreenSize) != 0)
                FitWindowToVideo(1, 1);
            break;
        case EC_OLE_EVENT: break;  // its two texts are freed below, unused
        case kEventForTransform: ForwardTransformEvent(p2, p1); break;
        case kEventAudioOutput: OnOutputFormatEvent(p1); break;
        default: break;
        }
        events->FreeEventParams(code, p1, p2);
        if (resetButtons)
            CallResetButtons();
    }
    return 0;
}

void CPlayView::ForwardTransformEvent(LONG_PTR second, LONG_PTR first)
{
    CComPtr<ovavf::ISubtitleControl> control;
    if (CComPtr<IUnknown> unknown = Director()->GetTransformControl())
        unknown->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&control));
    if (control)
        control->OnPrivateEvent(second, first);
}

void CPlayView::OnOutputFormatEvent(LONG_PTR format)
{
    if (!AnySpdifPassThrough())
        return;
    const auto found = m_audioOutputMap.find(static_cast<WORD>(format & 0xFFFF));
    if (found != m_audioOutputMap.end() && !found->second.IsEmpty())
        Director()->ChangeAudioRenderer(found->second.GetString());
}

void CPlayView::SetPassThroughDevice(int code, const CString& text)
{
    m_audioOutputMap[static_cast<WORD>(code)] = text;
}

LRESULT CPlayView::OnGraphReady(WPARAM, LPARAM)
{
    m_errorAborted = false;
    Director()->FindVideoRenderer();
    BuildChapterList();
    SlotImageOsd();
    m_playerHandler.OnGraphReady();
    m_sectionStart = m_sectionEnd = 0;
    m_subSectionStart = m_subSectionEnd = 0;
    m_sayAgain = 0;
    if (!m_player)
        return 0;
    if (!ReselectAudioStream())
        m_playerHandler.RestoreAudioStream();
    ReselectSubpictureStream();
    if (m_player->IsAudioOnly()) {
        Director()->ReleaseVideoFilters();
        return 0;
    }
    SetDisplayState(kDisplayVideo);
    AttachOverlayBitmap();
    return 0;
}

LRESULT CPlayView::OnMediaOpened(WPARAM start, LPARAM)
{
    // No subtitle line flashes up while the window is fitted and the media starts.
    std::optional<SubtitlesHiddenScope> hidden(std::in_place);
    SendOpenedSubtitleLanguages();
    if (m_player) {
        // A notice about the previous media has nothing to say about this one.
        HideSubtitleNotice();
        UpdateSubtitlePicture();
        SetDisplayState(m_player->IsAudioOnly() ? kDisplayAudio : kDisplayVideo);
        LayoutVideo();
        CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
        if (!m_player->IsAudioOnly() && main && main->IsWindowVisible() && !main->IsIconic() && start)
            main->BringWindowToTop();
        // A shell drop brings the window forward once its media is ready.
        if (m_activateAfterOpen && main) {
            if (SwitchToThisWindowFn switchTo = GetSwitchToThisWindow())
                switchTo(main->m_hWnd, TRUE);
            else
                main->PostMessage(WM_SETFOCUS);
            // Wine's SwitchToThisWindow only raises the window; the drop's
            // player is to take the keyboard too.
            ::SetForegroundWindow(main->m_hWnd);
            m_activateAfterOpen = false;
        }
        m_playerHandler.OnMediaOpened();
    }
    RefreshFilterInfoDialog(false);
    ShowOpenedMediaOsd();
    if (start && m_player) {
        m_player->Run();
        m_runningNotice = 1;
    }
    SeekResumedMedia();
    // After the run, so that the skin's buttons see the player running.
    CallResetButtons();
    hidden.reset();
    m_runningMode = m_screenMode;
    if (const int pending = m_pendingScreenMode) {
        SetScreenMode(pending);
        m_pendingScreenMode = 0;
    }
    return 0;
}

LRESULT CPlayView::OnMediaEnded(WPARAM ended, LPARAM error)
{
    // An end that arrives while the next medium opens belongs to the old
    // graph; the open has closed it already, and its player must stay.
    if (IsLoading())
        return 0;
    Close(ended == 1);
    if (FAILED(static_cast<HRESULT>(error))) {
        CString text = GetDirectShowErrorText(static_cast<HRESULT>(error));
        if (text.IsEmpty())
            text.Format(L"0x%08X", static_cast<unsigned>(error));
        ShowOsdMessage(text, 5000, true);
    }
    m_pendingScreenMode = 0;
    OvMMPlayer::PlaylistPeer* playlist = m_playerHandler.GetPlaylist();
    const bool next = playlist && playlist->PlayNext();
    if (!next && ended == 1 && OptionNumber(0, PageGeneral::kRestoreWindowOnPlayEnd))
        ReturnToWindowMode();
    m_runningMode = 0;
    CallResetButtons();
    return 0;
}

LRESULT CPlayView::OnBeforeRender(WPARAM, LPARAM)
{
    m_playerHandler.NotifyOption64();
    ConfigureTransformForOverlay();
    return 0;
}

void CPlayView::SendOpenedSubtitleLanguages()
{
    CComPtr<ovavf::ISubtitleControl> control = OvMMPlayer::SubtitleControl();
    if (!control)
        return;
    int languages = 0, first = 0, second = 0;
    control->GetLanguageCount(&languages);
    control->GetGroupLanguageCount(0, &first);
    control->GetGroupLanguageCount(1, &second);
    if (languages - second > 0 && languages - second == first && !IsStopped())
        SendSubtitleLanguages(control, OptionNumber(kPlayPage, kScreenSize) != 0);
}

LRESULT CPlayView::OnPresenterNotify(WPARAM, LPARAM)
{
    m_playerHandler.NotifyState(0x1600);
    return 0;
}
