/*
 * Carries the view's lifecycle calls and the user's commands to the current player, the filter
 * graph and the options. Lifecycle calls go through NotifyState, which keeps its mask in m_phase
 * while the option director runs the apply callbacks chosen by that mask. Callbacks such as
 * UpdateResumePosition and UpdateTopmost read m_phase to tell an event in playback from a plain
 * option change, for which it is 0. State that callbacks rely on, such as the history and the
 * video effect, is therefore set up before the notification and torn down after it. Transport
 * calls reach the player through the view and do nothing when there is none.
 */
#include "player/playback/player_handler.h"

#include <cmath>
#include <cstdarg>

#include "framework/dshow/device_lists.h"
#include "framework/dshow/running_filters.h"
#include "framework/shell/shell_helpers.h"
#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/text/ui_text.h"
#include "framework/ui/caption.h"
#include "framework/text/xml_escape.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/dvd_player.h"
#include "player/playback/handler_audio.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/video_effect.h"
#include "player/playback/volume_control.h"
#include "player/settings/director.h"
#include "player/commands/command_handler.h"
#include "player/settings/page.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/ui_thread_poster.h"
#include "player/settings/values.h"
#include "player/ui/script/script_bindings.h"
#include "player/ui/script/script_manager.h"
#include "splitters/base/interfaces.h"

namespace OvMMPlayer {

namespace {

// Pages and values read here.
constexpr int kGeneral = 0;
// These numbers, up to kTypeRunPlayComplete, are rows of page kGeneral. Page and row numbers
// overlap (kGeneral and kTopMost are both 0), so the argument order of GetOptionValue, page first,
// is not checked by the compiler.
constexpr int kTopMost = 0;
constexpr int kTopMostFullscreen = 1;
constexpr int kShowMessage = 6;
constexpr int kWatchFolder = 24;
constexpr int kUseRunPlayComplete = 30;
constexpr int kTypeRunPlayComplete = 31;
// kPlay is a page and the next two constants are its rows; kAudio and kVolume form a pair in the
// same way.
constexpr int kPlay = 4;
constexpr int kProhibitScreenSaver = 2;
constexpr int kHistoryNum = 5;
constexpr int kAudio = 16;
constexpr int kVolume = 23;

// Posted to the playlist window by the folder watcher reports, with wParam 1 for an added file and
// 2 for a removed one.
constexpr UINT kPlaylistNotify = 0x3601;
// Command numbers that ApplyScreenSize runs through the command handler for sizes 7 and 8.
constexpr int kFullScreenKeepAspect = 5650;
constexpr int kFullScreenFill = 5651;

// The 16 speeds, so a chosen step is always the exact tenth.
constexpr double kSpeeds[21] = {0,   0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0};

// Screen modes 2, 3 and 4 all count as full screen; every other number is treated as a window
// mode.
bool IsFullScreen(int mode)
{
    return mode >= 2 && mode <= 4;
}

FilterDirector* GraphDirector()
{
    return Singleton<FilterDirector>::Instance();
}

// Gives null when the graph has no video transform or the transform lacks the interface, so
// callers test the result before use. The smart pointer holds the reference that QueryInterface
// adds.
CComPtr<ovavf::IVideoTransformInfo> VideoTransformInfo()
{
    CComPtr<ovavf::IVideoTransformInfo> info;
    if (CComPtr<IBaseFilter> transform = GraphDirector()->GetVideoTransform())
        transform->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info));
    return info;
}

// A value that cannot be read as a number counts as 0, which the callbacks treat as switched off.
int NumberOf(Option::Value* value)
{
    int n = 0;
    Player::ReadValueNumber(value, &n);
    return n;
}

}  // namespace

PlayerHandler::PlayerHandler(HandlerView* view)
    : m_playView(view),
      m_commandHandler(this),
      m_keyMap(this),
      m_dvdKeyMap(this),
      m_poster(std::make_unique<Option::UiThreadPoster>())
{
    Singleton<AudioRendererList>::Instance()->LoadInBackground();
    // The registration has to run in the body: it fills the key maps, which are members built
    // after m_commandHandler and do not exist yet while that one is constructed.
    m_commandHandler.RegisterCommands();
    m_commandHandler.RegisterOSDTexts();
    m_commandHandler.RegisterHandlers();
    // The audio side now holds the address of a member, which is why the destructor has to detach
    // it again.
    SetAudioSink(&m_transformSink);
}

PlayerHandler::~PlayerHandler()
{
    // The sink is a member: the module is detached while it still exists.
    StopDsp();
    SetAudioSink(nullptr);
    m_history.reset();
    DeleteVolumeAndEffect();
    // The watcher reports to this object; it stops before anything goes.
    m_watcher.Stop();
}

Option::Director* PlayerHandler::GetDirector() const
{
    return GetOptionDirector();
}

// Null comes back both when there is no director and when the page is missing, so every caller has
// to cope with a null value.
Option::Value* PlayerHandler::GetOptionValue(int page, int value) const
{
    Option::Director* director = GetDirector();
    Option::Page* p = director ? director->GetPage(page) : nullptr;
    return p ? p->GetValue(value) : nullptr;
}

bool PlayerHandler::OptionOn(int page, int value) const
{
    return OptionNumber(page, value, 0) != 0;
}

int PlayerHandler::OptionNumber(int page, int value, int fallback) const
{
    // The fallback is put in first and stays if ReadValueNumber writes nothing, so a missing
    // option yields the number the caller chose.
    int n = fallback;
    Player::ReadValueNumber(GetOptionValue(page, value), &n);
    return n;
}

// The player is asked for on every call and not kept, because the view can replace or drop it
// between two calls. A result that is not null also proves that m_playView is set, and FrameStep
// and GoToBookmark rely on that.
Player::Player* PlayerHandler::CurrentPlayer() const
{
    return m_playView ? m_playView->GetPlayer() : nullptr;
}

bool PlayerHandler::HasPlayer() const
{
    return CurrentPlayer() != nullptr;
}

// ---- state notifications

void PlayerHandler::NotifyState(unsigned mask)
{
    // Apply callbacks touch windows and the graph; they must not run on the
    // presenter's thread, which also holds the presenter's lock here.
    if (!m_poster->IsOwnThread()) {
        // The mask is copied into the posted call, which then enters this method again on the
        // right thread. The sender goes on before any option has been applied.
        m_poster->Post([this, mask] { NotifyState(mask); });
        return;
    }
    // Callbacks see the mask only while ApplyByFlag runs. A notification nested in another one
    // would leave m_phase at 0 for the remaining callbacks of the outer one.
    m_phase = mask;
    if (Option::Director* director = GetDirector())
        director->ApplyByFlag(mask);
    m_phase = 0;
}

void PlayerHandler::OnStartup()
{
    // The history is opened before the notification so that start-up callbacks already find it.
    // When opening fails the pointer goes back to null, and playback carries on without a history.
    m_history = std::make_unique<MediaHistoryManager>();
    if (!m_history->Open())
        m_history.reset();
    NotifyState(kPhaseStartup);
}

void PlayerHandler::NotifyOption64()
{
    NotifyState(kPhaseSourceLoaded);
}

void PlayerHandler::OnGraphReady()
{
    // The effect must exist before the notification: callbacks such as ApplyUseHwOverlay skip
    // their work when m_videoEffect is null.
    CreateVideoEffect();
    SelectPreferredSubtitleLanguage();
    NotifyState(kPhaseGraphReady);
}

void PlayerHandler::OnMediaOpened()
{
    // The audio delay belongs to one medium and starts at 0 again for each one opened.
    m_audioDelay = 0;
    // A medium without a hash (no file behind it) has nothing to be known by.
    if (m_playView && m_history && !m_playView->GetMediaHash().empty()) {
        m_history->SetCurrentMedia(m_playView->GetMediaPath(), m_playView->GetMediaHash());
        TouchHistory();
    }
    StartDsp();
    ApplyPanScan();
    NotifyState(kPhaseOpened);
    if (m_playView && m_playView->IsOverlayRunning()) {
        // Path and type land inside quoted attributes, and a file name may hold characters such as
        // an ampersand that would break the element, so both are escaped first.
        CString element;
        element.Format(L"<play src='%s' type='%s'/>", XmlEscape(m_playView->GetMediaPath().c_str()).GetString(),
                       XmlEscape(m_playView->GetOpenTypeName()).GetString());
        SendOverlay(element);
    }
}

void PlayerHandler::TouchHistory()
{
    History* history = m_history ? m_history->GetHistory() : nullptr;
    // The history number from the Play page goes along with the path on each touch; it is 0 when
    // the option cannot be read.
    if (history && m_playView)
        history->Touch(m_playView->GetMediaPath(), OptionNumber(kPlay, kHistoryNum, 0));
}

void PlayerHandler::OnRunning()
{
    Singleton<RunningFilterInfo>::Instance()->Refresh();
    NotifyState(kPhaseRunning);
    SendStatus(L"running");
    // m_playSpeed is kept from one medium to the next, so the player that has just started is
    // given the chosen speed here.
    ApplyPlaySpeed();
}

void PlayerHandler::OnPaused()
{
    NotifyState(kPhasePaused);
    SendStatus(L"paused");
}

void PlayerHandler::OnResumed()
{
    NotifyState(kPhaseResumed);
    SendStatus(L"running");
}

void PlayerHandler::OnStopped(bool sendStatus)
{
    if (m_history)
        m_history->ClearCurrentMedia();
    Singleton<RunningFilterInfo>::Instance()->Clear();
    // The notification comes before the clean-up below because callbacks may still use the volume
    // and effect objects. The view must also still have its player at this point:
    // UpdateResumePosition reads the position to store from it.
    NotifyState(kPhaseStopped);
    DeleteVolumeAndEffect();
    FilterDirector* director = GraphDirector();
    // The feature sets are fetched from the shared director and may be absent or not bound to a
    // filter, for example for a medium without video; only a bound one is cleared.
    if (TransformFeatureSet* video = director->GetVideoTransformFeatures(); video && video->IsBound())
        video->Clear();
    if (TransformFeatureSet* audio = director->GetAudioTransformFeatures(); audio && audio->IsBound())
        audio->Clear();
    if (sendStatus)
        SendStatus(L"stopped");
}

void PlayerHandler::OnPlaybackEnded()
{
    Singleton<RunningFilterInfo>::Instance()->Refresh();
    // The callbacks run before the finish action, so the stored resume position is dealt with
    // before the program or the system may go down.
    NotifyState(kPhaseCompleted);
    RunFinishAction();
}

void PlayerHandler::OnViewDestroy()
{
    // A history number of 0 means that no history is kept, so it is wiped when the view goes. The
    // fallback is 0 too, so an unreadable option has the same effect.
    if (m_history && OptionNumber(kPlay, kHistoryNum, 0) == 0)
        m_history->ClearHistory();
    NotifyState(kPhaseViewDestroyed);
}

void PlayerHandler::NotifyOption1024()
{
    NotifyState(kPhaseDialog);
}

void PlayerHandler::SendOverlay(const CString& element)
{
    if (m_overlay)
        m_overlay->Send(element);
}

void PlayerHandler::SendStatus(const wchar_t* type)
{
    if (!m_playView || !m_playView->IsOverlayRunning())
        return;
    CString element;
    // The type goes in without escaping, so it has to be a plain word such as "paused".
    element.Format(L"<status type='%s'/>", type);
    SendOverlay(element);
}

// ---- transport

void PlayerHandler::Play()
{
    if (!m_playView)
        return;
    m_playView->Resume();
    // This follows Resume because, outside a notification, UpdateTopmost asks the view whether it
    // is paused.
    UpdateTopmost(GetOptionValue(kGeneral, kTopMost));
    if (Option::Value* saver = GetOptionValue(kPlay, kProhibitScreenSaver))
        UpdateScreenSaver(saver);
    // Minimize may have blanked the caption when it paused playback; it is written again here.
    if (HasPlayer())
        if (HWND main = m_playView->GetMainWindow())
            SetWindowTextW(main, m_playView->GetCaptionText().GetString());
}

void PlayerHandler::Pause()
{
    if (!m_playView)
        return;
    m_playView->Pause();
    // The screen saver option carries a second value as its attachment. Applying that one on pause
    // undoes what Play applied from the option itself.
    Option::Value* saver = GetOptionValue(kPlay, kProhibitScreenSaver);
    if (Option::Value* restore = saver ? saver->GetAttachment() : nullptr)
        UpdateScreenSaver(restore);
}

void PlayerHandler::PlayPause(int flag)
{
    if (!m_playView)
        return;
    // Without a player there is nothing to pause or resume, so the view is asked to start playing.
    // The flag matters only on this path, and the script buttons are not reset on it.
    if (!HasPlayer()) {
        m_playView->Play(flag != 0);
        return;
    }
    if (m_playView->IsPlaying())
        Pause();
    else
        Play();
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
}

void PlayerHandler::StopPlayback()
{
    if (!m_playView)
        return;
    m_playView->Close(true);
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
}

bool PlayerHandler::SeekTo(double seconds, int commandId)
{
    // A jump back past the beginning lands on it: from 3 seconds, ten back gives -7, which is sent
    // as 0. SeekPlayer does not do this and passes its number on unchanged.
    return m_playView && m_playView->Seek(seconds < 0 ? 0 : seconds, commandId);
}

bool PlayerHandler::SeekPlayer(double seconds)
{
    Player::Player* player = CurrentPlayer();
    return player && SUCCEEDED(player->Seek(seconds));
}

double PlayerHandler::GetPosition()
{
    Player::Player* player = CurrentPlayer();
    return player ? player->GetPosition() : 0;
}

void PlayerHandler::FrameStep(int frames)
{
    Player::Player* player = CurrentPlayer();
    IGraphBuilder2* graph = player ? player->GetGraph() : nullptr;
    if (!player)
        return;
    // Forward steps are left to the graph, which can count frames itself. Playback is paused only
    // once the graph has said that it can step, so a graph that cannot keeps running.
    if (frames >= 0) {
        CComQIPtr<IVideoFrameStep> step(graph);
        if (step && step->CanStep(0, nullptr) == S_OK) {
            if (m_playView->IsPlaying())
                m_playView->Pause();
            step->Step(frames, nullptr);
        }
        return;
    }
    // The graph has no backward step, so going back is a seek to the position one frame earlier.
    // Any negative count moves by a single frame: -5 has the same effect as -1.
    if (m_playView->IsPlaying())
        m_playView->Pause();
    CComQIPtr<IMediaSeeking> seeking(graph);
    if (!seeking)
        return;
    if (CComPtr<IBaseFilter> source = GraphDirector()->GetSourceFilter()) {
        if (CComQIPtr<IKeyFrameSetting> keys = source.p) {
            keys->SetKeyFrameSeek(0);  // the exact position, not the splitter's key frame
            keys->SetSeekDirection(-1);
        }
    }
    // The current time format decides what one frame is worth. In frames it is 1; in media time,
    // counted in units of 100 ns, position 10000000 with a frame duration of 400000 gives 9600000.
    // Other formats have no known frame length and end the step.
    GUID format = GUID_NULL;
    LONGLONG position = 0;
    if (FAILED(seeking->GetTimeFormat(&format)) || FAILED(seeking->GetCurrentPosition(&position)))
        return;
    if (format == TIME_FORMAT_FRAME)
        position -= 1;
    else if (format == TIME_FORMAT_MEDIA_TIME)
        position -= player->GetFrameDuration();
    else
        return;
    // Stepping back from within the first frame would give a negative position, so it stops at 0.
    if (position < 0)
        position = 0;
    seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

bool PlayerHandler::SetPlaySpeed(double factor)
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return false;
    // Bounded as a double: a script's NaN or huge factor never reaches the
    // conversion to int.
    if (std::isnan(factor))
        return false;
    // The 0.05 lifts values lying just under a tenth before the cast cuts the fraction off: 1.199
    // gives 12.04, step 12 and speed 1.2, while 1.26 gives 12.65 and also 1.2. Steps are held
    // between 5 and 20, so 0.3 becomes 0.5 and 7 becomes 2.0.
    const double scaled = factor * 10 + 0.05;
    const int step = scaled < 5 ? 5 : scaled > 20 ? 20 : static_cast<int>(scaled);
    const double speed = kSpeeds[step];
    // A refused rate keeps the stored speed.
    if (FAILED(player->SetRate(speed)) || player->GetRate() != speed)
        return true;
    // Only a rate that the player reports back exactly is stored and passed to the audio switcher,
    // which keeps the two in step.
    m_playSpeed = speed;
    SetAudioSwitcherRate(static_cast<float>(speed));
    return true;
}

void PlayerHandler::ApplyPlaySpeed()
{
    // Normal speed needs no call and no message, so most starts leave here.
    if (m_playSpeed == 1.0)
        return;
    SetPlaySpeed(m_playSpeed);
    if (m_playView) {
        CString text;
        text.Format(L"%s : %.1f", GetUiText(L"//common/play_speed").GetString(), m_playSpeed);
        m_playView->ShowOsdMessage(text, 3000, false);
    }
}

void PlayerHandler::GoToBookmark(const std::wstring& path, float seconds, int bookmarkIndex)
{
    // A jump still waiting from an earlier call is dropped first; otherwise it could be applied to
    // the file opened now.
    m_pendingBookmark = 0;
    if (HasPlayer() && m_history) {
        if (BookmarkFile* marks = m_history->GetCurrentBookmarks()) {
            const std::wstring hash = marks->GetHash();
            // The bookmark is in the current medium only if its path, compared without regard to
            // case, and its hash both match. The jump then happens in place by index and nothing
            // is opened again.
            if (_wcsicmp(m_history->GetPathName(hash).c_str(), path.c_str()) == 0 &&
                m_playView->GetMediaHash() == hash) {
                marks->SeekTo(bookmarkIndex);
                return;
            }
        }
    }
    // The position is remembered only after the open has succeeded. UpdateResumePosition uses it
    // up when the new file reaches the running phase.
    if (m_opener ? m_opener(path, 1) : OpenFile(path, true))
        m_pendingBookmark = seconds;
}

// ---- display and window

void PlayerHandler::ShowOSD(const wchar_t* format, ...)
{
    // Messages sent by apply callbacks during start-up are dropped here, since every option is
    // being set then and not changed by the user.
    if (m_phase == kPhaseStartup || !m_playView || !OptionOn(kGeneral, kShowMessage))
        return;
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    // The time stays 0 when there is no video transform to ask. With a factor of 3, a value of
    // 2000 from the transform gives 6.
    UINT time = 0;
    if (CComPtr<ovavf::IVideoTransformInfo> info = VideoTransformInfo())
        time = m_osdTimeFactor * info->GetOsdTimeValue() / 1000;
    m_playView->ShowOsdMessage(L"[ " + text + L" ]", time, true);
}

void PlayerHandler::Minimize(bool pauseWhenMinimized)
{
    if (!m_playView)
        return;
    HWND main = m_playView->GetMainWindow();
    Player::Player* player = CurrentPlayer();
    // Only playing video is paused. Sound alone goes on in a minimized window, and so does
    // playback while the in-game overlay is running.
    if (!m_playView->IsOverlayRunning() && pauseWhenMinimized && m_playView->IsPlaying() && player &&
        !player->IsAudioOnly()) {
        if (main)
            SetFrameCaption(main, L"");
        Pause();
    }
    // The window to minimize is the parent of the view window, since the view itself is a child.
    if (HWND view = m_playView->GetViewWindow())
        if (HWND parent = GetParent(view))
            ShowWindow(parent, SW_MINIMIZE);
}

void PlayerHandler::FitVideoSize()
{
    if (!m_playView)
        return;
    // Full screen goes back to the window mode before it, a maximised
    // window to its size before; only a plain window is fitted.
    if (IsFullScreen(m_playView->GetScreenMode()))
        m_playView->SetScreenMode(m_playView->GetPreviousScreenMode());
    else if (m_playView->IsMainWindowMaximized())
        ShowWindow(m_playView->GetMainWindow(), SW_RESTORE);
    else
        m_playView->FitWindowToVideo(1, 0);
}

// ---- finish modes

void PlayerHandler::SetFinishMode(int mode)
{
    // Choosing the active mode again switches it off: mode 3 while 3 is set gives kFinishNone.
    m_finishMode = mode == m_finishMode ? kFinishNone : mode;
    // The cast gives null for a missing value or one of another type, and the mode then lives only
    // in m_finishMode.
    if (auto* value = dynamic_cast<Option::ValueInt*>(GetOptionValue(kGeneral, kTypeRunPlayComplete)))
        value->Set(m_finishMode);
}

bool PlayerHandler::IsLastPlaylistRow() const
{
    // Rows count from 0, so row 3 of a list of 4 is the last one. Without a playlist window there
    // is no last row, and the modes that wait for the end of the list do nothing.
    return m_playlist && m_playlist->GetWindow() && m_playlist->GetCurrentRow() + 1 == m_playlist->GetRowCount();
}

void PlayerHandler::RunFinishAction()
{
    if (!OptionOn(kGeneral, kUseRunPlayComplete))
        return;
    switch (m_finishMode) {
    case kShutdownAfterFile: ShutdownSystem(); break;
    case kShutdownAfterList:
        if (IsLastPlaylistRow())
            ShutdownSystem();
        break;
    case kCloseAfterFile: CloseApplication(); break;
    case kCloseAfterList:
        if (IsLastPlaylistRow())
            CloseApplication();
        break;
    default: break;
    }
}

void PlayerHandler::RunFileFinishAction()
{
    if (!OptionOn(kGeneral, kUseRunPlayComplete))
        return;
    // Only the two modes tied to a single file are handled; the list modes are left to
    // RunFinishAction.
    if (m_finishMode == kShutdownAfterFile)
        ShutdownSystem();
    else if (m_finishMode == kCloseAfterFile)
        CloseApplication();
}

void PlayerHandler::ShutdownSystem()
{
    // The mode is cleared before the shutdown starts, and SetFinishMode clears it in the option
    // too, so it cannot act again at the next file end.
    if (m_finishMode == kShutdownAfterFile || m_finishMode == kShutdownAfterList)
        SetFinishMode(kFinishNone);
    // Other programs get the chance to save: only hung ones are closed.
    ExitWindowsWithPrivilege(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG);
}

void PlayerHandler::CloseApplication()
{
    if (m_closer) {
        m_closer();
        return;
    }
    // The script class's own close, over this handler's view.
    ScriptApplication application;
    application.SetView(m_playView, this);
    application.Close();
}

// ---- effects

void PlayerHandler::DeleteVolumeAndEffect()
{
    // Both pointers are set to null after the delete, so a stop followed by the destructor deletes
    // nothing twice.
    delete m_volume;
    m_volume = nullptr;
    delete m_videoEffect;
    m_videoEffect = nullptr;
}

bool PlayerHandler::CreateVolumeControl()
{
    delete m_volume;
    m_volume = nullptr;
    TransformFeatureSet* features = GraphDirector()->GetAudioTransformFeatures();
    if (features && features->IsBound()) {
        SetAudioTransformDspDelay();
        CComPtr<IBaseFilter> transform = GraphDirector()->GetAudioTransform();
        CComPtr<IUnknown> audio;
        // The interface is only asked for, not used: its presence shows that the transform can
        // take over the volume, and the pointer is released at the end of the block.
        if (transform &&
            SUCCEEDED(transform->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&audio))))
            m_volume = new VolumeAMP;
    }
    if (!m_volume)
        m_volume = new VolumeBasic;
    // A new control knows nothing of the old volume, so it gets the stored one, or 100 when the
    // option cannot be read.
    m_volume->SetVolume(OptionNumber(kAudio, kVolume, 100));
    return true;
}

bool PlayerHandler::CreateVideoEffect()
{
    delete m_videoEffect;
    m_videoEffect = nullptr;
    CComPtr<ovavf::IVideoTransformInfo> info = VideoTransformInfo();
    // Without a video transform there is no effect object at all. m_videoEffect stays null, and
    // its users have to test for that.
    if (!info)
        return false;
    CComPtr<ovavf::IMixerColorControl> mixer;
    if (SUCCEEDED(info->GetMixerColorControl(&mixer)) && mixer)
        m_videoEffect = new VideoEffectOverlay(mixer);
    else
        m_videoEffect = new VideoEffect;
    return true;
}

// ---- folder watcher reports

bool PlayerHandler::ShouldNotifyPlaylist() const
{
    // The window checks matter because the reports are posted to the playlist window, which may
    // not have been created yet.
    return OptionOn(kGeneral, kWatchFolder) && m_playView && m_playView->GetViewWindow() && m_playlist &&
           m_playlist->GetWindow();
}

// On the watcher's thread.
void PlayerHandler::OnFileAdded(std::wstring path, const FILE_NOTIFY_INFORMATION*)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    // The failure value has all its bits set, the directory bit included, so it is ruled out
    // first. A file whose attributes cannot be read is still reported, while a new folder is not.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    std::lock_guard<std::mutex> guard(m_playlistLock);
    if (!ShouldNotifyPlaylist())
        return;
    // The path is set before the message is posted, so it is in place when the window handles it.
    // Posting lets the watcher's thread go on without waiting for the window.
    m_playlist->SetNotifiedPath(path);
    PostMessageW(m_playlist->GetWindow(), kPlaylistNotify, 1, 0);
}

void PlayerHandler::OnFileRemoved(std::wstring, const FILE_NOTIFY_INFORMATION*)
{
    std::lock_guard<std::mutex> guard(m_playlistLock);
    if (ShouldNotifyPlaylist())
        PostMessageW(m_playlist->GetWindow(), kPlaylistNotify, 2, 0);
}

// ---- apply callbacks owned here

void PlayerHandler::UpdateTopmost(int mode)
{
    if (!m_playView)
        return;
    // Mode 0 leaves it at this: on top only in full screen, and only with that option on. Mode 2
    // is always on top, and mode 1 only while playing.
    bool topMost = OptionOn(kGeneral, kTopMostFullscreen) && IsFullScreen(m_playView->GetScreenMode());
    if (mode == 2) {
        topMost = true;
    } else if (mode == 1) {
        // During a notification the phase itself tells whether playback is starting or going on.
        // With phase 0, as in a call from Play or after an option change, the view is asked.
        // Paused and stopped phases fall back to the full-screen rule above.
        if (m_phase == kPhaseOpened || m_phase == kPhaseResumed)
            topMost = true;
        else if (m_phase == 0 && HasPlayer() && !m_playView->IsPaused())
            topMost = true;
    }
    m_playView->SetTopMost(topMost);
}

int PlayerHandler::UpdateTopmost(Option::Value* value)
{
    UpdateTopmost(NumberOf(value));
    return 1;
}

int PlayerHandler::Minimize(Option::Value* value)
{
    Minimize(NumberOf(value) != 0);
    return 1;
}

int PlayerHandler::UpdateFolderWatch(Option::Value* value)
{
    // The old watch ends in every case, because the medium may now be in another folder or the
    // option may have been switched off.
    m_watcher.Stop();
    if (NumberOf(value) == 0 || !m_playView)
        return 1;
    std::wstring path = m_playView->GetMediaPath();
    // Everything before the last slash of either kind is the folder: D:\Video\a.mkv gives
    // D:\Video. A path without a slash names no folder and is not watched.
    size_t slash = path.find_last_of(L"\\/");
    if (path.empty() || slash == std::wstring::npos)
        return 1;
    m_watcher.Start(path.substr(0, slash), this, FILE_NOTIFY_CHANGE_FILE_NAME, false);
    return 1;
}

int PlayerHandler::UpdateResumePosition(Option::Value* value)
{
    if (m_playView && m_playView->IsFlashPlayer())
        return 1;
    auto* general = dynamic_cast<Option::PageGeneral*>(GetDirector() ? GetDirector()->GetPage(kGeneral) : nullptr);
    const bool on = NumberOf(value) != 0;
    // Phase 0 means that the user changed the option itself; switching it off wipes the positions
    // already stored.
    if (m_phase == 0 && !on) {
        if (general)
            general->ClearHistoryPositions();
        return 1;
    }
    Player::Player* player = CurrentPlayer();
    if (!player)
        return 1;
    // Positions are kept only for local playlist items; DVD discs go through their own player
    // object below.
    const bool local = m_playlist && m_playlist->GetWindow() && m_playlist->IsCurrentItemLocal();
    const bool dvd = m_playView->IsDVDPlayer();
    Player::DVDPlayer* disc = Player::DvdOf(player);
    // A waiting bookmark is a direct request, so it is carried out in the running phase even when
    // resuming is switched off.
    const bool bookmarkJump =
        local && !m_playlist->GetContinuation() && m_pendingBookmark > 0 && m_phase == kPhaseRunning;
    if (!bookmarkJump && !on)
        return 1;
    const std::wstring hash = m_playView->GetMediaHash();
    switch (m_phase) {
    case kPhaseCompleted:
        // The flag lasts until the next running phase. It keeps the stop that follows the end of a
        // file from storing a position again.
        m_completed = true;
        // The DVD player keeps its own positions per disc.
        if (dvd && disc)
            disc->DeleteDiscPosition();
        else if (!dvd && local && general && !hash.empty())
            general->DeleteHistoryPosition(hash.c_str());
        break;
    case kPhaseStopped:
    case kPhaseViewDestroyed:
        if (dvd && disc)
            disc->SaveOrDeletePosition();
        else if (!dvd && local && !m_completed && on && !hash.empty() && general) {
            const std::wstring path = m_playView->GetMediaPath();
            const LONGLONG size = m_playView->GetMediaFileSize();
            // The position is stored only if the file on disk still has the size the view knows,
            // so a path that no longer leads to the same file adds nothing.
            if (size > 0 && size == GetFileSize64(path.c_str())) {
                // Five seconds are taken off so that playback resumes a little earlier: stopping
                // at 65.2 stores 60200 ms, and stopping at 4 stores nothing.
                const double position = player->GetPosition() - 5;
                if (position > 0)
                    general->SetHistoryPosition(static_cast<int>(position * 1000), hash.c_str());
            }
        }
        break;
    case kPhaseRunning:
        m_completed = false;
        if (dvd) {
            if (disc)
                disc->RestoreDiscPosition();
        } else if (local) {
            // The cast drops the fraction, so a bookmark at 90.5 gives 90 and replaces the stored
            // position, while none waiting gives 0 and lets it be used. Stored positions of 10
            // seconds or less are ignored, so a stop at 12, stored as 7, starts from the
            // beginning. If the player refuses the seek, the view tries it later.
            if (static_cast<int>(m_pendingBookmark) < 1) {
                double seconds = 0;
                if (general && !hash.empty() && general->GetHistoryPosition(hash.c_str(), seconds) && seconds > 10 &&
                    FAILED(player->Seek(seconds)))
                    m_playView->DelayedSeek(seconds);
            }
            if (m_pendingBookmark > 0) {
                const double seconds = m_pendingBookmark;
                // Cleared before the seek, so the next running phase does not jump to the same
                // place again.
                m_pendingBookmark = 0;
                player->Seek(seconds);
            }
        }
        break;
    default: break;
    }
    return 1;
}

int PlayerHandler::ApplyFinishMode(Option::Value* value)
{
    SetFinishMode(NumberOf(value));
    return 1;
}

int PlayerHandler::ApplyScreenSize(Option::Value* value)
{
    if (!m_playView)
        return 1;
    const int size = NumberOf(value);
    const bool continuation = m_playlist && m_playlist->GetContinuation();
    // Choosing a size by hand first leaves the maximized or full-screen state, since the window
    // cannot be fitted in it. The opening and running phases keep that state, as do size 5 and a
    // playlist that continues.
    if (size != 5 && !continuation && m_phase != kPhaseOpened && m_phase != kPhaseRunning) {
        HWND main = m_playView->GetMainWindow();
        if (main && IsZoomed(main))
            ShowWindow(main, SW_RESTORE);
        if (IsFullScreen(m_playView->GetScreenMode()))
            m_playView->SetScreenMode(m_playView->GetPreviousScreenMode());
    }
    // Sizes outside 1 to 8 end here, but the window may already have been restored above.
    if (size < 1 || size > 8)
        return 1;
    if (size == 6) {
        m_playView->FitWindowToVideo(1, 0);
    } else if (size == 7 || size == 8) {
        m_commandHandler.Execute(size == 7 ? kFullScreenKeepAspect : kFullScreenFill);
    } else {
        // Sizes 1 to 5 fit the window unless the playlist is continuing from the previous item.
        // That mark is used up here, so the next call fits again.
        if (!continuation)
            m_playView->FitWindowToVideo(0, 0);
        if (m_playlist)
            m_playlist->ClearContinuation();
    }
    return 1;
}

int PlayerHandler::ApplyCorrectTempo(Option::Value* value)
{
    SetAudioSwitcherTempoCorrection(NumberOf(value) != 0);
    return 1;
}

int PlayerHandler::ApplyScreenRatio(Option::Value*)
{
    // The value is not passed on; a change only asks the view to lay out the video again.
    if (m_playView)
        m_playView->LayoutVideo();
    return 1;
}

int PlayerHandler::ApplyUseAspectRatio(Option::Value*)
{
    if (m_playView)
        m_playView->LayoutVideo();
    return 1;
}

int PlayerHandler::ApplyUseHwOverlay(Option::Value* value)
{
    // Without an effect object there is nothing to switch, and the option itself keeps the
    // setting.
    if (m_videoEffect)
        m_videoEffect->SetUseOverlay(NumberOf(value) != 0);
    return 1;
}

}  // namespace OvMMPlayer
