// The playback controller of the play view: every user interface reaches
// playback through it. It turns the view's lifecycle into numbered state
// notifications that run the option apply callbacks, reports playback to the
// in-game overlay, and implements transport, speed, frame step, finish modes
// and resume positions on top of the view's current player.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "player/commands/key_mapper.h"
#include "player/playback/file_notifier.h"
#include "player/playback/handler_neighbours.h"
#include "player/playback/handler_view.h"
#include "player/settings/neighbours/media_option_callbacks.h"

namespace OvMMPlayer {

class CommandHandler;
class VideoEffect;
class VolumeBasic;
namespace Option {
class Director;
class UiThreadPoster;
class Value;
}  // namespace Option
namespace Player {
class Player;
}

class PlayerHandler : public MediaOptionCallbacks, public IFileNotifier {
public:
    // State masks of NotifyState.
    static constexpr unsigned kPhaseStartup = 1;
    static constexpr unsigned kPhaseOpened = 2;
    static constexpr unsigned kPhasePaused = 4;
    static constexpr unsigned kPhaseResumed = 8;
    static constexpr unsigned kPhaseStopped = 16;
    static constexpr unsigned kPhaseViewDestroyed = 32;
    static constexpr unsigned kPhaseSourceLoaded = 64;
    static constexpr unsigned kPhaseGraphReady = 128;
    static constexpr unsigned kPhaseCompleted = 512;
    static constexpr unsigned kPhaseDialog = 1024;
    static constexpr unsigned kPhaseRunning = 2048;
    static constexpr unsigned kPhaseRefresh = 0x1600;

    // Finish modes.
    static constexpr int kFinishNone = 0;
    static constexpr int kShutdownAfterFile = 1;
    static constexpr int kShutdownAfterList = 2;
    static constexpr int kCloseAfterFile = 3;
    static constexpr int kCloseAfterList = 4;

    // Constructed on the user-interface thread, where notifications are applied.
    explicit PlayerHandler(HandlerView* view = nullptr, CommandHandler* commands = nullptr);
    PlayerHandler(const PlayerHandler&) = delete;
    PlayerHandler& operator=(const PlayerHandler&) = delete;
    ~PlayerHandler() override;

    // The one way to the play view.
    HandlerView* GetPlayView() const { return m_playView; }
    CommandHandler* GetCommandHandler() const { return m_commandHandler; }
    Option::Director* GetDirector() const;
    Option::Value* GetOptionValue(int page, int value) const;

    // Registration points of the neighbours; null detaches.
    void SetCommandHandler(CommandHandler* commands) { m_commandHandler = commands; }
    void SetPlaylist(PlaylistPeer* playlist) { m_playlist = playlist; }
    PlaylistPeer* GetPlaylist() const { return m_playlist; }
    void SetMediaHistoryFactory(std::function<std::unique_ptr<MediaHistoryPeer>()> factory)
    {
        m_historyFactory = std::move(factory);
    }
    MediaHistoryPeer* GetMediaHistory() const { return m_history.get(); }
    void SetOverlaySender(OverlaySender* sender) { m_overlay = sender; }
    // Closing the application (finish modes 3 and 4); by default WM_CLOSE
    // to the main window.
    void SetApplicationCloser(std::function<void()> closer) { m_closer = std::move(closer); }

    // The general key map and the DVD key map.
    KeyMapper& GetKeyMap() { return m_keyMap; }
    KeyMapper& GetDvdKeyMap() { return m_dvdKeyMap; }
    KeyMapper& KeyMapOf(int command) { return IsDvdKeyMapCommand(command) ? m_dvdKeyMap : m_keyMap; }
    FileNotifier& GetFolderWatcher() { return m_watcher; }

    // Lifecycle, called by the play view.
    // Re-applies every option whose phase mask holds the bits. From another
    // thread (a video presenter's) the call is handed to the user-interface
    // thread and returns at once.
    void NotifyState(unsigned mask);
    // The mask of the notification in progress; 0 outside NotifyState.
    unsigned GetNotification() const { return m_phase; }
    void OnStartup();
    void NotifyOption64();
    void OnGraphReady();
    void OnMediaOpened();
    void OnRunning();
    void OnPaused();
    void OnResumed();
    void OnStopped(bool sendStatus);
    void OnPlaybackEnded();
    void OnViewDestroy();
    void NotifyOption1024();
    // Loads the subtitles that match a newly opened media file; runs on the
    // thread of the open.
    bool AutoLoadSubtitle(const std::wstring& mediaPath);

    // Transport.
    void Play();
    void Pause();
    void PlayPause(int flag);
    void StopPlayback();
    bool SeekTo(double seconds, int commandId);
    bool SeekPlayer(double seconds);
    double GetPosition();
    void FrameStep(int frames);
    double GetPlaySpeed() const { return m_playSpeed; }
    bool SetPlaySpeed(double factor);
    void ApplyPlaySpeed();
    bool HasPlayer() const;
    void GoToBookmark(const std::wstring& path, float seconds, int bookmarkIndex);
    // Opening a file is the open operations' (not built here); the bookmark
    // jump reaches it through this.
    void SetFileOpener(std::function<bool(const std::wstring& path, int flag)> opener) { m_opener = std::move(opener); }

    // Display and window.
    // printf-style; shown as "[ text ]" unless starting up or messages are off.
    void ShowOSD(const wchar_t* format, ...);
    void Minimize(bool pauseWhenMinimized);
    void FitVideoSize();

    // Finish modes.
    int GetFinishMode() const { return m_finishMode; }
    void SetFinishMode(int mode);
    void RunFinishAction();
    void RunFileFinishAction();
    void ShutdownSystem();
    void CloseApplication();

    // Effects.
    bool CreateVolumeControl();
    bool CreateVideoEffect();
    VolumeBasic* GetVolumeControl() const { return m_volume; }
    VideoEffect* GetVideoEffect() const { return m_videoEffect; }

    // State read by the commands and callbacks of other parts.
    bool GetMute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    int GetAudioDelay() const { return m_audioDelay; }
    void SetAudioDelay(int ms) { m_audioDelay = ms; }
    bool IsCompleted() const { return m_completed; }
    float GetPendingBookmark() const { return m_pendingBookmark; }

    // Folder watcher reports (on a completion thread).
    void OnFileAdded(std::wstring path, const FILE_NOTIFY_INFORMATION* record) override;
    void OnFileRemoved(std::wstring path, const FILE_NOTIFY_INFORMATION* record) override;

    // Apply callbacks of the General, Play, SeekTime, SetOSD, Shortcut and
    // Skip pages.
    virtual int UpdateTopmost(Option::Value* value);
    virtual int Minimize(Option::Value* value);
    virtual int UpdateFolderWatch(Option::Value* value);
    virtual int UpdateResumePosition(Option::Value* value);
    virtual int ApplyFinishMode(Option::Value* value);
    virtual int ApplyScreenSize(Option::Value* value);
    virtual int ApplyProcessPriority(Option::Value* value);
    virtual int UpdateScreenSaver(Option::Value* value);
    virtual int ApplyCorrectTempo(Option::Value* value);
    virtual int ApplyDvdMenuLanguage(Option::Value* value);
    virtual int ApplyDvdAudioLanguage(Option::Value* value);
    virtual int ApplyDvdSubtitleLanguage(Option::Value* value);
    virtual int ApplyMultiThreadDecode(Option::Value* value);
    virtual int ApplyMoveKeyFrameUnit(Option::Value* value);
    virtual int ApplyOsdAutoSize(Option::Value* value);
    virtual int ApplyOsdTextColor(Option::Value* value);
    virtual int ApplyOsdOutlineColor(Option::Value* value);
    virtual int ApplyOsdBold(Option::Value* value);
    virtual int ApplyOsdItalic(Option::Value* value);
    virtual int ApplyOsdUnderline(Option::Value* value);
    virtual int ApplyOsdStrike(Option::Value* value);
    virtual int ApplyOsdSize(Option::Value* value);
    virtual int ApplyOsdFont(Option::Value* value);
    virtual int ApplyUseMultimediaKey(Option::Value* value);
    virtual int ApplyRecognizeMultimediaKeyAnywhere(Option::Value* value);
    virtual int ApplyUseMultimeidaVolumeKey(Option::Value* value);
    virtual int ApplyToogleKeyCode(Option::Value* value);
    virtual int ApplyUseSkip(Option::Value* value);
    virtual int ApplyUseSkipOpening(Option::Value* value);
    virtual int ApplySkipOpeningSec(Option::Value* value);
    virtual int ApplyUseSkipClose(Option::Value* value);
    virtual int ApplySkipCloseSec(Option::Value* value);
    // Video page rows owned here.
    int ApplyScreenRatio(Option::Value* value);
    int ApplyUseAspectRatio(Option::Value* value);
    int ApplyUseHwOverlay(Option::Value* value);

protected:
    unsigned CurrentPhase() const override { return m_phase; }
    Player::Player* CurrentPlayer() const;

    HandlerView* m_playView;
    CommandHandler* m_commandHandler;

private:
    void SendOverlay(const CString& element);
    void SendStatus(const wchar_t* type);
    void UpdateTopmost(int mode);
    bool OptionOn(int page, int value) const;
    int OptionNumber(int page, int value, int fallback) const;
    void TouchHistory();
    void DeleteVolumeAndEffect();
    bool IsLastPlaylistRow() const;
    bool ShouldNotifyPlaylist() const;

    KeyMapper m_keyMap;
    KeyMapper m_dvdKeyMap;
    unsigned m_phase = 0;
    unsigned m_osdTimeFactor = 3;
    VolumeBasic* m_volume = nullptr;
    VideoEffect* m_videoEffect = nullptr;
    int m_finishMode = kFinishNone;
    std::unique_ptr<MediaHistoryPeer> m_history;
    float m_pendingBookmark = 0;
    FileNotifier m_watcher;
    double m_playSpeed = 1.0;
    bool m_mute = false;
    bool m_completed = false;
    int m_audioDelay = 0;
    int m_panScan[5] = {100, 100, 100, 0, 0};

    PlaylistPeer* m_playlist = nullptr;
    OverlaySender* m_overlay = nullptr;
    std::function<std::unique_ptr<MediaHistoryPeer>()> m_historyFactory;
    std::function<void()> m_closer;
    std::function<bool(const std::wstring&, int)> m_opener;
    std::unique_ptr<Option::UiThreadPoster> m_poster;
};

}  // namespace OvMMPlayer
