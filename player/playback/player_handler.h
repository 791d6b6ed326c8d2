// The playback controller of the play view: every user interface reaches
// playback through it. It turns the view's lifecycle into numbered state
// notifications that run the option apply callbacks, reports playback to the
// in-game overlay, and implements transport, speed, frame step, finish modes
// and resume positions on top of the view's current player.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/commands/command_handler.h"
#include "player/commands/key_mapper.h"
#include "player/playback/audio_transform_sink.h"
#include "player/playback/file_notifier.h"
#include "player/playback/handler_neighbours.h"
#include "player/playback/handler_view.h"
#include "player/settings/neighbours/media_option_callbacks.h"

namespace OvMMPlayer {

// Only pointers to these types are held here, so their headers stay out of this one. The history
// is owned through a unique_ptr, which needs the full type to delete it; the destructor is
// therefore defined in the source file.
class MediaHistoryManager;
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

// Owns the history, the volume and effect objects, the key maps and the folder watcher; the view
// and the registered neighbours are borrowed. It belongs to the user-interface thread, apart from
// NotifyState, which hands itself over, and the folder watcher reports, which arrive on another
// thread.
class PlayerHandler : public MediaOptionCallbacks, public IFileNotifier {
public:
    // State masks of NotifyState.
    static constexpr unsigned kPhaseStartup = 1;
    // Each phase is a single bit, so one option can ask for several of them in its mask. This one
    // is sent at the end of OnMediaOpened, once history and sound processing are set up.
    static constexpr unsigned kPhaseOpened = 2;
    static constexpr unsigned kPhasePaused = 4;
    static constexpr unsigned kPhaseResumed = 8;
    // Sent while the view still has its player, so that callbacks can read the last position from
    // it.
    static constexpr unsigned kPhaseStopped = 16;
    static constexpr unsigned kPhaseViewDestroyed = 32;
    // Sent by NotifyOption64, whose name carries the number of this bit.
    static constexpr unsigned kPhaseSourceLoaded = 64;
    static constexpr unsigned kPhaseGraphReady = 128;
    // Sent when playback reaches the end, ahead of any finish action.
    static constexpr unsigned kPhaseCompleted = 512;
    static constexpr unsigned kPhaseDialog = 1024;
    // Sent when the player has started; bookmarks and stored positions are applied in this phase.
    static constexpr unsigned kPhaseRunning = 2048;
    // A combination: 0x1600 is 4096 + 1024 + 512, so it includes kPhaseDialog and kPhaseCompleted.
    // Callbacks that compare the current phase with == match none of the single phases during such
    // a notification.
    static constexpr unsigned kPhaseRefresh = 0x1600;

    // Finish modes.
    static constexpr int kFinishNone = 0;
    // The two file modes act whenever a file ends; the two list modes wait for the last playlist
    // row.
    static constexpr int kShutdownAfterFile = 1;
    static constexpr int kShutdownAfterList = 2;
    static constexpr int kCloseAfterFile = 3;
    static constexpr int kCloseAfterList = 4;

    // Constructed on the user-interface thread, where notifications are applied.
    // Fills the command handler and the key maps with the defaults.
    explicit PlayerHandler(HandlerView* view = nullptr);
    // Copying is ruled out because the object deletes raw pointers and hands out its own address
    // to the watcher, the command handler and the key maps.
    PlayerHandler(const PlayerHandler&) = delete;
    PlayerHandler& operator=(const PlayerHandler&) = delete;
    ~PlayerHandler() override;

    // The one way to the play view.
    HandlerView* GetPlayView() const { return m_playView; }
    // Points to a member, so it is valid for as long as this handler and must not be deleted.
    CommandHandler* GetCommandHandler() { return &m_commandHandler; }
    Option::Director* GetDirector() const;
    // Null when there is no director or no such page; callers have to test it.
    Option::Value* GetOptionValue(int page, int value) const;

    // Registration points of the neighbours; null detaches.
    void SetPlaylist(PlaylistPeer* playlist) { m_playlist = playlist; }
    PlaylistPeer* GetPlaylist() const { return m_playlist; }
    // The media database opened at start-up; null when it could not be opened.
    MediaHistoryManager* GetMediaHistory() const { return m_history.get(); }
    // The sender is not owned. Without one, overlay elements are dropped silently.
    void SetOverlaySender(OverlaySender* sender) { m_overlay = sender; }
    void SetOpenDialogs(OpenDialogsPeer* dialogs) { m_dialogs = dialogs; }
    OpenDialogsPeer* GetOpenDialogs() const { return m_dialogs; }
    // Closing the application (finish modes 3 and 4); by default WM_CLOSE
    // to the main window.
    void SetApplicationCloser(std::function<void()> closer) { m_closer = std::move(closer); }

    // The general key map and the DVD key map.
    KeyMapper& GetKeyMap() { return m_keyMap; }
    KeyMapper& GetDvdKeyMap() { return m_dvdKeyMap; }
    // Lets callers find the right map from the command number alone, so that a DVD command does
    // not end up among the general keys.
    KeyMapper& KeyMapOf(int command) { return IsDvdKeyMapCommand(command) ? m_dvdKeyMap : m_keyMap; }
    FileNotifier& GetFolderWatcher() { return m_watcher; }

    // Lifecycle, called by the play view.
    // Re-applies every option whose phase mask holds the bits. From another
    // thread (a video presenter's) the call is handed to the user-interface
    // thread and returns at once.
    void NotifyState(unsigned mask);
    // The mask of the notification in progress; 0 outside NotifyState.
    unsigned GetNotification() const { return m_phase; }
    // Has to come before the first medium is opened, because the history used by OnMediaOpened is
    // created here.
    void OnStartup();
    void NotifyOption64();
    // Creates the video effect for the new graph, so the graph must already hold its video
    // transform.
    void OnGraphReady();
    // Expects the view to know the path and hash of the medium already; both are read here for the
    // history.
    void OnMediaOpened();
    // Also sets the chosen speed again, so the player must be ready to take a rate.
    void OnRunning();
    void OnPaused();
    void OnResumed();
    // With sendStatus false the overlay is not told that playback stopped; everything else happens
    // in the same way.
    void OnStopped(bool sendStatus);
    // Does not release anything. The clean-up follows in OnStopped, which knows from the completed
    // flag not to store a position.
    void OnPlaybackEnded();
    // Wipes the history first if the user keeps none, then tells the callbacks.
    void OnViewDestroy();
    void NotifyOption1024();

    // Transport.
    void Play();
    // Also applies the screen saver setting meant for pauses, which a direct call to the view's
    // own Pause would leave out.
    void Pause();
    // The flag is handed to the view when there is no player yet and is ignored otherwise.
    void PlayPause(int flag);
    void StopPlayback();
    // Goes through the view with the command that asked for it, and negative times become 0.
    bool SeekTo(double seconds, int commandId);
    // Goes straight to the player, without the view and without a lower limit. False means that
    // there is no player or that it refused.
    bool SeekPlayer(double seconds);
    // Gives 0 without a player, the same as at the very start; HasPlayer tells the two apart.
    double GetPosition();
    // Zero and above steps forward by that many frames; a negative number goes back by exactly
    // one. Playback stays paused afterwards.
    void FrameStep(int frames);
    double GetPlaySpeed() const { return m_playSpeed; }
    // False means no player or a factor that is not a number. True does not mean that the speed
    // was taken: the player may have refused it, and GetPlaySpeed then still gives the old one.
    bool SetPlaySpeed(double factor);
    void ApplyPlaySpeed();
    bool HasPlayer() const;
    // Seconds are used when the file has to be opened first, the index when it is already the
    // current medium.
    void GoToBookmark(const std::wstring& path, float seconds, int bookmarkIndex);
    // The bookmark jump opens its file with OpenFile unless an opener is set.
    void SetFileOpener(std::function<bool(const std::wstring& path, int flag)> opener) { m_opener = std::move(opener); }

    // Opening media (handler_open.cpp).
    bool OpenFile(const std::wstring& path, bool sort);
    bool OpenFileList(const std::wstring& path, const std::vector<std::wstring>& list, bool sort, bool play);
    bool OpenDroppedFiles(const std::vector<std::wstring>& paths, bool sort);
    bool CollectSimilarFiles(const std::wstring& path, std::vector<std::wstring>& list);
    void FindSimilarFiles(const std::wstring& path, std::vector<std::wstring>& list);
    std::wstring FindMediaForSubtitle(const std::wstring& subtitlePath);
    void ShowOpenFileDialog();
    bool OpenChosenFiles(const std::vector<std::wstring>& files);
    void ShowOpenURLDialog();
    bool OpenAddress(const std::wstring& address, const std::wstring& title);
    void ShowSimpleOpen();
    void OpenFolder();
    bool OpenDVD();
    void ShowOpenDVDDialog();
    bool OpenCD(const std::wstring& path);
    bool OpenBDA();
    bool OpenWDM();

    // Subtitles at open (handler_subtitles.cpp).
    bool AutoLoadSubtitle(const std::wstring& mediaPath);
    bool LoadSubtitleFromExtraFolders(const std::wstring& name);
    bool LoadMatchingSubtitle(const std::wstring& path, bool fit);
    void SelectPreferredSubtitleLanguage();
    bool IsPreferredSubtitleLanguage(const wchar_t* name) const;
    void SelectPreferredSubtitleStream();
    bool IsSubtitleShown();
    void ShowOpenSubtitleDialog();
    void ShowSimpleOpenSubtitle();

    // Pan-and-scan and window commands (handler_panscan.cpp).
    int GetPanScanSize() const { return m_panScan[0]; }
    // The getters read fixed places of m_panScan, so their numbers have to match the order of that
    // array.
    int GetPanScanWidth() const { return m_panScan[1]; }
    int GetPanScanHeight() const { return m_panScan[2]; }
    int GetPanScanOffsetX() const { return m_panScan[3]; }
    int GetPanScanOffsetY() const { return m_panScan[4]; }
    void SetPanScanSize(int percent);
    void SetPanScanWidth(int percent);
    void SetPanScanHeight(int percent);
    void SetPanScanOffsetX(int percent);
    void SetPanScanOffsetY(int percent);
    void SetPanScanOffset(int x, int y);
    void ResetPanScan();
    void CenterPanScan();
    void ApplyPanScan();
    void CloseMedia();
    void TogglePlaylist();
    void ShowConfiguration();
    void ToggleControlBox();
    void ToggleFilterInfo();
    void ShowAbout();
    void ShowFilterSettings();

    // Display and window.
    // printf-style; shown as "[ text ]" unless starting up or messages are off.
    void ShowOSD(const wchar_t* format, ...);
    // Pauses only if the flag is set and video is playing; the window is minimized either way.
    void Minimize(bool pauseWhenMinimized);
    void FitVideoSize();

    // Finish modes.
    int GetFinishMode() const { return m_finishMode; }
    // Works as a switch: passing the mode that is already set turns it off. Use kFinishNone to
    // clear it for certain.
    void SetFinishMode(int mode);
    // Handles all four modes, but only if the option for finish actions is on. RunFileFinishAction
    // is the narrower one, for when a file ends without regard to the list.
    void RunFinishAction();
    void RunFileFinishAction();
    // Acts at once, without looking at the option that allows finish actions; that test is made by
    // the callers above.
    void ShutdownSystem();
    void CloseApplication();

    // Effects.
    bool CreateVolumeControl();
    // Replaces the effect object, so a pointer taken from GetVideoEffect earlier is no longer
    // valid. Returns false, with no effect object, when the graph has no video transform.
    bool CreateVideoEffect();
    // Null until a control has been created and again after a stop. The pointer must not be kept,
    // since the next CreateVolumeControl deletes the object behind it.
    VolumeBasic* GetVolumeControl() const { return m_volume; }
    VideoEffect* GetVideoEffect() const { return m_videoEffect; }

    // State read by the commands and callbacks of other parts.
    bool GetMute() const { return m_mute; }
    // Only records the state for others to read; it does not touch the sound itself.
    void SetMute(bool mute) { m_mute = mute; }
    int GetAudioDelay() const { return m_audioDelay; }
    // Stays true from the end of a file until the running phase of the next one, and follows
    // playback only while resuming is switched on or a bookmark jump is made.
    bool IsCompleted() const { return m_completed; }
    // In seconds; 0 means that no jump is waiting.
    float GetPendingBookmark() const { return m_pendingBookmark; }

    // Folder watcher reports (on a completion thread).
    void OnFileAdded(std::wstring path, const FILE_NOTIFY_INFORMATION* record) override;
    // The path is not used: the playlist is only told that something has gone.
    void OnFileRemoved(std::wstring path, const FILE_NOTIFY_INFORMATION* record) override;

    // Apply callbacks of the General, Play, SeekTime, SetOSD, Shortcut and
    // Skip pages.
    virtual int UpdateTopmost(Option::Value* value);
    // Shares its name with the call that takes a bool. An Option::Value pointer picks this one,
    // but an unrelated pointer would convert to bool and silently pick the other.
    virtual int Minimize(Option::Value* value);
    // Also serves to move the watch to the folder of a new medium, because it always stops and
    // starts again.
    virtual int UpdateFolderWatch(Option::Value* value);
    // Stores, restores or deletes the position depending on the phase, so the same call has a
    // different effect in each notification.
    virtual int UpdateResumePosition(Option::Value* value);
    virtual int ApplyFinishMode(Option::Value* value);
    // Takes 1 to 5 for fitting the window, 6 for fitting it to the video in the other way, and 7
    // and 8 for the two kinds of full screen.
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
    // Has an effect only after CreateVideoEffect has made an object for the current graph.
    int ApplyUseHwOverlay(Option::Value* value);

    // Audio operations of the commands (handler_audio_options.cpp).
    void ShowAudioSettings();
    int GetSpeakerVolume() const;
    void SetSpeakerVolume(int percent);
    int GetWaveOutVolume() const;
    void SetWaveOutVolume(int percent);
    void ToggleMute();
    void SetAudioDelay(int ms);
    void SelectAudioStream(int index);
    bool SelectAudioStreamInGraph(int index);
    void RestoreAudioStream();
    // Audio and Audio\SetAudio page rows.
    int ApplySoundRenderer(Option::Value* value);
    int ApplyUseEqualizer(Option::Value* value);
    // Apply callbacks receive nothing but the value, so each row has its own function that adds
    // the band number, 0 to 9, for the shared ApplyEqBand.
    int ApplyEQ0(Option::Value* value) { return ApplyEqBand(0, value); }
    int ApplyEQ1(Option::Value* value) { return ApplyEqBand(1, value); }
    int ApplyEQ2(Option::Value* value) { return ApplyEqBand(2, value); }
    int ApplyEQ3(Option::Value* value) { return ApplyEqBand(3, value); }
    int ApplyEQ4(Option::Value* value) { return ApplyEqBand(4, value); }
    int ApplyEQ5(Option::Value* value) { return ApplyEqBand(5, value); }
    int ApplyEQ6(Option::Value* value) { return ApplyEqBand(6, value); }
    int ApplyEQ7(Option::Value* value) { return ApplyEqBand(7, value); }
    int ApplyEQ8(Option::Value* value) { return ApplyEqBand(8, value); }
    int ApplyEQ9(Option::Value* value) { return ApplyEqBand(9, value); }
    int ApplyEQLevelList(Option::Value* value);
    int ApplyUseNewNormalizer(Option::Value* value);
    int ApplyNewNormLevel(Option::Value* value);
    int ApplyUseEcho(Option::Value* value);
    int ApplyEchoLevel(Option::Value* value);
    int ApplyUseFreeverb(Option::Value* value);
    int ApplyFreeverbLevel(Option::Value* value);
    int ApplyUseVoiceControl(Option::Value* value);
    int ApplyVoiceControlLevel(Option::Value* value);
    int ApplyUseNoiseReduction(Option::Value* value);
    int ApplyNoiseReductionLevel(Option::Value* value);
    int ApplyVolume(Option::Value* value);
    int ApplyUseChannel(Option::Value* value);
    int ApplyAC3EncodeOnly6Channel(Option::Value* value);
    int ApplyBPS(Option::Value* value);
    int ApplyChannel(Option::Value* value);
    int ApplyBitCount(Option::Value* value);
    int ApplyResampling(Option::Value* value);
    int ApplyQuality(Option::Value* value);
    int ApplyVolumeCenter(Option::Value* value);
    int ApplyVolumeSurround(Option::Value* value);
    int ApplyVolumeLFE(Option::Value* value);
    int ApplyUseAC3SPDIF(Option::Value* value);
    int ApplyUseEAC3SPDIF(Option::Value* value);
    int ApplyUseTrueHDSPDIF(Option::Value* value);
    int ApplyUseDTSSPDIF(Option::Value* value);
    int ApplyUseDTSHDSPDIF(Option::Value* value);
    int ApplyUseDRC(Option::Value* value);
    int ApplyOutput(Option::Value* value);
    int ApplyPassThroughOutputDevice(Option::Value* value);

    // Subtitle operations of the commands (handler_subtitle_options.cpp).
    void ShowSubtitleSettings();
    void ResetSubtitleTiming();
    void SubtitleTimingEarlier();
    void SubtitleTimingLater();
    void SaveSubtitleTiming();
    void SelectSubtitleStream(int index);
    void SelectSubtitleGroup(int group);
    void SelectSubtitleLanguage(int language);
    // Subtitle page rows.
    int ApplySubtitleOutputDevice(Option::Value* value);
    int ApplyShowSubtitle(Option::Value* value);
    int ApplyAutoBRTag(Option::Value* value);
    int ApplyForceStyle(Option::Value* value);
    int ApplyExtendVideo(Option::Value* value);
    int ApplyExtendVideoBySize(Option::Value* value);
    int ApplyRestrictVideoRect(Option::Value* value);
    int ApplySubtitleFont(Option::Value* value);
    int ApplyCharSet(Option::Value* value);
    int ApplyFontSize(Option::Value* value);
    int ApplySubtitleBold(Option::Value* value);
    int ApplyLetterSpacing_v2(Option::Value* value);
    int ApplyLineSpacing_v3(Option::Value* value);
    int ApplyScaleX(Option::Value* value);
    int ApplyScaleY(Option::Value* value);
    int ApplyColorSubtitle(Option::Value* value);
    int ApplyColorOutline(Option::Value* value);
    int ApplyColorShadow(Option::Value* value);
    int ApplyOpacitySubtitle(Option::Value* value);
    int ApplyOpacityOutline(Option::Value* value);
    int ApplyOpacityShadow(Option::Value* value);
    int ApplyWidthOutline_v2(Option::Value* value);
    int ApplyDepthShadow_v2(Option::Value* value);
    int ApplyTextAlignment(Option::Value* value);
    int ApplyHorz(Option::Value* value);
    int ApplyVert(Option::Value* value);
    int ApplyMarginTop(Option::Value* value);
    int ApplyMarginLeft(Option::Value* value);
    int ApplyMarginRight(Option::Value* value);
    int ApplyMarginBottom(Option::Value* value);
    int ApplySubtitleItalic(Option::Value* value);

    // Screen and window: commands and Video page rows
    // (handler_screen_options.cpp).
    void ToggleFullScreen();
    void ToggleFullScreenKeepAspect();
    void ToggleFullScreen2();
    int ApplyCustomRatio(Option::Value* value);
    int ApplyScreenNaked(Option::Value* value);
    int ApplyUseVideoOffset(Option::Value* value);
    int ApplyUseVideoOffsetForce(Option::Value* value);
    int ApplyVideoOffsetSubtitleLine(Option::Value* value);
    int ApplyVideoOffsetOption(Option::Value* value);
    int ApplyVMR79Surface(Option::Value* value);
    int ApplyLockBackBuffer(Option::Value* value);
    int ApplySearchFirst(Option::Value* value);

    // Picture: commands and Video page rows (handler_picture_options.cpp).
    void ShowVideoSettings();
    void ShowPixelShaderDialog();
    void ResetVideoAdjust();
    int ApplyLuminosity(Option::Value* value);
    int ApplyContrast(Option::Value* value);
    int ApplyChroma(Option::Value* value);
    int ApplyColorTone(Option::Value* value);
    int ApplyVideoOutput(Option::Value* value);
    int ApplyFlipVert(Option::Value* value);
    int ApplyFlipInput(Option::Value* value);
    int ApplyFlipHorz(Option::Value* value);
    int ApplyFlipOutput(Option::Value* value);
    int ApplySmooth(Option::Value* value);
    int ApplySmoothLevel(Option::Value* value);
    int ApplySharpen(Option::Value* value);
    int ApplySharpenLevel(Option::Value* value);
    int ApplyDeblock(Option::Value* value);
    int ApplyDeblockLevel(Option::Value* value);
    int ApplyDeinterace(Option::Value* value);
    int ApplyDeinterlaceLevel(Option::Value* value);
    int ApplyDenoise(Option::Value* value);
    int ApplyDenoiseLevel(Option::Value* value);
    int ApplyNoise(Option::Value* value);
    int ApplyNoiseLevel(Option::Value* value);
    int ApplyColorNoise(Option::Value* value);
    int ApplyAdjustLevel(Option::Value* value);
    int ApplyColorSpace(Option::Value* value);
    int ApplyHighQualityRGB(Option::Value* value);
    int ApplyColorSpaceIturbt(Option::Value* value);
    int ApplyColorSpaceInputLevel(Option::Value* value);
    int ApplyColorSpaceOutputLevel(Option::Value* value);
    int ApplyUsingPixelShaders(Option::Value* value);

protected:
    // Gives the base class the same mask as GetNotification, so callbacks written there can react
    // to the phase as well.
    unsigned CurrentPhase() const override { return m_phase; }
    // The player belongs to the view; the pointer is for immediate use and may be null.
    Player::Player* CurrentPlayer() const;
    // The DVD player's navigator control; null for other players.
    IDvdControl2* CurrentDvdControl() const;

    // Not owned, and null when the handler is built without a view, which is why most methods test
    // it first.
    HandlerView* m_playView;
    // Built before the key maps, which it fills, and destroyed after them.
    CommandHandler m_commandHandler;
    KeyMapper m_keyMap;
    KeyMapper m_dvdKeyMap;

private:
    // The band comes from the ten callbacks above and runs from 0 to 9.
    int ApplyEqBand(int band, Option::Value* value);
    void ApplyEffectSwitch(Option::Value* value, int feature, int levelPage, int levelRow);
    void StepSubtitleTiming(int direction);
    void RefreshVideo();
    // Tests only for a sender. Whether the overlay is running is checked by the callers,
    // SendStatus among them.
    void SendOverlay(const CString& element);
    void SendStatus(const wchar_t* type);
    // The mode is 0, 1 or 2. It is private so that outside code goes through the option value.
    void UpdateTopmost(int mode);
    bool OptionOn(int page, int value) const;
    // The fallback covers a missing director, page or value alike; OptionOn uses 0, so a missing
    // switch counts as off.
    int OptionNumber(int page, int value, int fallback) const;
    void TouchHistory();
    void DeleteVolumeAndEffect();
    bool IsLastPlaylistRow() const;
    bool ShouldNotifyPlaylist() const;

    // Written only by NotifyState on the user-interface thread. It goes back to 0 at the end, and
    // callbacks take 0 to mean a direct change by the user.
    unsigned m_phase = 0;
    // Multiplies the time value of the video transform when ShowOSD works out how long a message
    // stays.
    unsigned m_osdTimeFactor = 3;
    // This and the effect object are owned through raw pointers. Whoever replaces one has to
    // delete the old object first, as the two Create methods do.
    VolumeBasic* m_volume = nullptr;
    VideoEffect* m_videoEffect = nullptr;
    int m_finishMode = kFinishNone;
    std::unique_ptr<MediaHistoryManager> m_history;
    // Set by GoToBookmark after a successful open and used up in the running phase, so it bridges
    // the time until the new player can seek.
    float m_pendingBookmark = 0;
    // Calls back into this object from its own thread, so the destructor stops it explicitly.
    FileNotifier m_watcher;
    // Holds one of the steps from 0.5 to 2.0 and changes only when a player has accepted the rate.
    // It outlasts the medium.
    double m_playSpeed = 1.0;
    bool m_mute = false;
    bool m_completed = false;
    int m_audioDelay = 0;
    // In order: size, width, height, horizontal offset and vertical offset, all in percent. The
    // start values are full size and no shift.
    int m_panScan[5] = {100, 100, 100, 0, 0};

    // The three neighbours are borrowed and may be null at any time before registration or after
    // detaching, so each use tests them.
    PlaylistPeer* m_playlist = nullptr;
    OverlaySender* m_overlay = nullptr;
    OpenDialogsPeer* m_dialogs = nullptr;
    // While empty, CloseApplication uses the script class's own close instead.
    std::function<void()> m_closer;
    std::function<bool(const std::wstring&, int)> m_opener;
    // Built with the handler, so the thread that constructs the handler is the one on which
    // notifications are applied.
    std::unique_ptr<Option::UiThreadPoster> m_poster;
    // The DSP plug-in reaches the current graph's audio transform here.
    GraphAudioTransformSink m_transformSink;
};

}  // namespace OvMMPlayer
