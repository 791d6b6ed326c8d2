#pragma once
// The play view: the main frame's child in which the video shows, and the
// hub of the player. It owns the playback controller, the option tree, the
// options window, the render window, the current player and the loading
// thread, and registers itself as the current play view for its lifetime.
#include "platform/mfcwin/afxwin.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/dshow/chapter_bag.h"
#include "framework/files/media_hash.h"
#include "framework/system/current_objects.h"
#include "framework/threading/sync.h"
#include "platform/atl/atlbase.h"
#include "player/app/play_sections.h"
#include "player/app/render_wnd.h"
#include "player/app/seek_thread.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/library/playlist/playlist_dialog.h"
#include "player/playback/handler_view.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/ui_thread_poster.h"
#include "player/ui/skin/skin_manager.h"
#include "player/ui/skin/skin_play_view.h"
#include "player/ui/skin/window_frame.h"
#include "player/video/osd_host.h"
#include "player/video/overlay_bitmap.h"

class AudioMixer;
class CCaptureDialog;
class CFilterInfoDialog;
class CLoadingThread;
class CWorkThread;
class CTaskbarNotifier;
class CUnzipper;
class CPixelShaderDialog;
class CSimpleOpenDialog;
class CLogoWindow;
namespace OvMMPlayer::Option {
class ValueBool;
}
namespace KW::System::Net {
struct XMLElement;
}
namespace OvMMPlayer::Web {
class OSServer;
}
namespace OvMMPlayer::Player {
class Player;
class BDAPlayer;
class WDMPlayer;
}  // namespace OvMMPlayer::Player

// Messages of the opening road and the graph.
inline constexpr UINT kMsgBeforeRender = 0x2C34;
inline constexpr UINT kMsgGraphIgnored = 0x8C56;
inline constexpr UINT kMsgGraphReady = 0x8C57;
inline constexpr UINT kMsgMediaOpened = 0x8C58;
inline constexpr UINT kMsgMediaEnded = 0x8C59;
inline constexpr UINT kMsgGraphEvent = 0x76F3;
inline constexpr UINT kMsgRestorePanels = 0x3800;
inline constexpr UINT kMsgLoadRequest = 0x7B78;  // thread message of the loading thread
// A second start's command record waits in the hand-over queue.
inline constexpr UINT kMsgHandOver = 0x9401;
inline constexpr UINT kMsgFitWindow = 0x3500;
inline constexpr UINT kMsgSeekAudioNotice = 0x3900;  // the audio switcher after a seek
inline constexpr UINT kMsgStatusText = 0x3501;

// Timers of the view window.
enum PlayViewTimer : UINT_PTR {
    kTimerCursor = 0,
    kTimerIdle = 1,
    kTimerPosition = 2,
    kTimerPausedRepaint = 3,
    kTimerClock = 4,
    kTimerSections = 5,
    kTimerOsdMessage = 6,
    kTimerSingleClick = 100,
    kTimerDelayedSeek = 101,
};

// Display states.
enum DisplayState : int {
    kDisplayBlank = 0,
    kDisplayLogo = 1,
    kDisplayVideo = 2,
    kDisplayAudio = 3,
    kDisplayFlash = 4,
    kDisplayLoading = 5,
};

inline constexpr const wchar_t* kPlayViewClass = L"__XELO_PLAY_VIEW_CLASS__";
inline constexpr const wchar_t* kPlayViewText = L"__XELO_PLAY_VIEW__";

class CPlayView : public CWnd,
                  public PlaybackSection,
                  public SubPlaybackSection,
                  public PlaySkipSection,
                  public WindowFrame,
                  public OvMMPlayer::HandlerView,
                  public KW::Window::UI::SkinPlayView,
                  private SkinManagerOwner,
                  private PlayViewHooks {
public:
    CPlayView();
    ~CPlayView() override;

    // What the option model reads of the view.
    CWnd* GetSkinWindow() const override { return m_skinWindow; }
    CWnd* GetControlBox() const { return m_controlBox; }
    // Position of a skin in the skin catalogue, -1 when absent.
    int FindSkin(const wchar_t* name) const { return m_skinManager.FindSkin(name); }
    // Skins: a skin folder or archive dresses the view, the logo window and
    // the panels (the fallback folder's documents for what the skin lacks);
    // false, changing nothing, when its main document does not load.
    bool LoadSkinFolder(const wchar_t* folder, const wchar_t* fallback) override;
    bool LoadSkinArchive(const wchar_t* archive, const wchar_t* fallback) override;
    // "ls": copies a skin archive into the skins folder and wears it.
    bool InstallSkinFile(const wchar_t* path);
    // The logo window of the current skin (null when it could not be made).
    bool CreateLogoWindow(const wchar_t* path, CUnzipper* archive);
    void DestroyLogoWindow();
    CLogoWindow* GetLogoWindow() const { return m_logoWindow; }
    OvMMPlayer::CPlayListDialog* GetPlayListWindow() const { return m_playList.get(); }
    SkinManager* GetSkinManager() override { return &m_skinManager; }
    // SkinPlayView: what the skin loader binds to the view.
    CWnd* GetSkinViewWnd() override { return this; }
    void SetVideoAreaExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) override;
    void SetSeekSlider(KW::Window::UI::XProgress* slider) override { m_seekSlider = slider; }
    void SetVolumeSlider(KW::Window::UI::XProgress* slider) override { m_volumeSlider = slider; }
    void SetTimeStatusWidget(KW::Window::UI::XDigit* digit) override { m_timeStatus = digit; }
    void SetClockWidget(KW::Window::UI::XDigit* digit) override { m_clock = digit; }
    void SetCenterTextWidget(KW::Window::UI::XStatic* text) override { m_centerText = text; }
    BOOL FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Input: the raw messages of the main window and the skin sections; 0
    // when consumed, 1 to pass on, the DVD result when the DVD menu took a key.
    LRESULT FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT dvdResult);
    // Runs the pending input code, with the modifiers held now, through the
    // key maps; true when a command ran.
    bool DispatchInput(bool checkPointer);
    bool IsInputOnVideo(DWORD code) const;
    bool IsScreenSaverBlocked() const;
    DWORD GetInputCode() const { return m_inputCode; }
    // Files of a drop or a copied file list, with the similar files of each.
    bool CollectDroppedFiles(std::vector<std::wstring>& list, HDROP drop, std::wstring& first);
    void ShowContextMenu();
    void ShowMouseCursor(bool force) override;
    // Timer work.
    void UpdateTimeStatus();
    void RefreshPausedVideo(bool allowFlicker);
    // Under the view lock: the zero time while loading or without a player.
    CString FormatPlayPosition(bool withPercent) const override;
    void SetSkipSetting(SkipSetting which, int value) override;
    // Seeks: the seek thread's coalescing, the delayed seek of timer 101, the rate again.
    SeekThread* GetSeekThread() const { return m_seekThread.get(); }
    void DelayedSeek(double seconds) override;
    void ApplyPlaybackRate() override;
    // The video's place in the client area: the skin's "player_view", else all of it.
    RECT GetVideoArea() const;

    // The options window (pages whose dialogs live there call it first),
    // created hidden on the view's thread the first time.
    virtual CDlgSettingFrame* GetSettingFrame();
    // Shows the options window on the item (-1 keeps the current one),
    // creating it hidden first when it has no window yet.
    void ShowSettingFrame(int item) override;
    bool IsSettingFrameVisible() const override;
    // The codec and filter window of the options window's Play page.
    void ShowFilterSettings() override;
    // The renderer's current picture (then the graph's), for a bookmark.

    OvMMPlayer::PlayerHandler* GetPlayerHandler() { return &m_playerHandler; }
    // Keys, menu picks and skin widgets run their commands here.
    bool ExecuteCommand(int id) override { return m_playerHandler.GetCommandHandler()->Execute(id); }
    OvMMPlayer::Option::Director* GetDirector() { return &m_director; }
    CRenderWnd* GetRenderWindow() { return &m_renderWnd; }

    // Routing: command ids to the command handler (and DVD menu commands on
    // a DVD player), the view's mouse, and the main window's procedure while
    // the view lives.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    static LRESULT CALLBACK ParentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleDvdMenuInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The skinned box of a result code (2 confirmed, 4 cancelled, else 1).
    int ShowResultMessage(int code, const wchar_t* text = nullptr) override;

    // Popup menus through the menu generator; the cursor stays shown while one is open.
    void SetMenuOpen(bool open) override;
    bool IsMenuOpen() const { return m_cursorForced; }
    // Dragging the main window by the video area; a press and release
    // without a move in between stays a click (EndWindowDrag false).
    bool BeginWindowDrag(POINT point);
    bool DragWindow(UINT flags);
    bool EndWindowDrag();
    bool IsDraggingWindow() const { return m_dragging != 0; }
    // Picture-based subtitle streams of the graph.
    std::wstring GetCurrentSubtitleName() const;
    int CountPictureSubtitleStreams() const;

    // Loads "lang\<name>" from the program folder and, the first time, the
    // option tree; false when the document cannot be loaded.
    bool LoadLanguageDocument(const wchar_t* name);
    // What ends the program when the loading thread outlives its stop time;
    // the view waits on for the thread should it return. Tests set it.
    using LoadingStuckHandler = void (*)(CPlayView* view);
    static void SetLoadingStuckHandler(LoadingStuckHandler handler);
    bool LoadLanguage(const wchar_t* name) override;
    const std::wstring& GetLanguageFileName() const { return m_languageFile; }
    bool LoadOptions();

    // Display state (what the view shows); every change goes through here.
    void SetDisplayState(int state) override;
    int GetDisplayState() const { return m_displayState; }

    // Opening media.
    bool OpenFile(const wchar_t* path, bool webCheck) override;
    bool OpenURL(const wchar_t* address) override;
    bool OpenDVD(const wchar_t* folder) override;
    bool OpenDisc(const wchar_t* root) override;
    bool OpenPlayListFile(const wchar_t* path, bool play);
    bool DoOpenFile(const wchar_t* path, bool webCheck);
    bool DoOpenURL(const wchar_t* address);
    // Discs, television, capture devices and Flash movies.
    bool DoOpenDVD(const wchar_t* folder);
    bool OpenBDA(int run) override;
    bool OpenWDM(int run) override;
    bool DoOpenBDA(int run);
    bool DoOpenWDM(int run);
    bool DoOpenFlash(const wchar_t* path, bool run);
    bool IsDVDPlayer() const override;
    bool IsFlashPlayer() const override;
    IDvdControl2* GetDvdControl() const override;
    bool IsLoading() const { return m_loading != 0; }
    // Another thread builds the graph now and waits for nothing of this one.
    bool GraphBeingBuiltElsewhere() const;
    CLoadingThread* GetLoadingThread() const { return m_loadingThread; }
    // The subtitle web worker; null when it did not start.
    CWorkThread* GetSubtitleWorker() const { return m_subtitleWorker; }

    // Subtitles on the web service (play_view_subtitle_web.cpp).
    void SendSubtitleCheck();
    bool GatherSubtitleInfo(std::wstring& hash, std::wstring& path, std::wstring& subtitle, std::wstring& language);
    void CheckSubtitleOnServer() override;
    void OpenSubtitleViewPage() override;
    // A "xelods://" link (command kind 9): true when its download was asked for.
    bool OpenSubtitleLink(const wchar_t* text);
    bool HasUploadableSubtitle() const override;
    // Set by a shell drop: the main window comes forward when the media is ready.
    void SetActivateAfterOpen(bool on) { m_activateAfterOpen = on; }

    // Playback operations.
    bool IsStopped() const override;
    bool IsPaused() const override;
    bool IsPlaying() const override;
    bool Play(bool ask) override;
    bool Pause() override;
    bool Resume() override;
    bool Stop();
    bool Close(bool user) override;
    bool Seek(double seconds, int commandId = 0) override;
    bool SeekTo(double seconds);
    // The next or previous entry when the playlist has more than one, else a seek step.
    bool Next();
    bool Previous();
    // Percent: the Volume option, else the player's; the setter moves the volume slider too.
    int GetVolume();
    bool SetVolume(int percent);
    bool IsMuted();
    OvMMPlayer::Player::Player* GetPlayer() const override { return m_player; }
    const std::wstring& GetMediaPath() const override { return m_mediaPath; }
    const std::wstring& GetMediaHash() const override { return m_mediaHash; }
    LONGLONG GetMediaFileSize() const override { return m_mediaFileSize; }
    int GetOpenType() const { return m_openType; }
    const wchar_t* GetOpenTypeName() const override;

    // The window the video shows in, the main frame, and the screen modes.
    HWND GetViewWindow() const override { return m_hWnd; }
    HWND GetMainWindow() const override { return m_parentWindow ? m_parentWindow->m_hWnd : nullptr; }
    int GetScreenMode() const override { return m_screenMode; }
    int GetPreviousScreenMode() const override { return m_previousWindowMode; }
    void SetScreenMode(int mode) override;
    // A mode to take once the next media has opened (0: none).
    void SetPendingScreenMode(int mode) { m_pendingScreenMode = mode; }
    bool IsOverlayRunning() const override;
    // The in-game overlay (play_view_overlay.cpp): its server with the hooks,
    // and the toggle command's whole road.
    bool StartOverlay() override;
    void StopOverlay(bool sendNote) override;
    void ToggleOverlay() { ExecuteCommand(0x2601); }
    KW::System::Net::SocketProcessor* GetOverlayServer() const override;
    void HandleOverlayCommand(const KW::System::Net::XMLElement& element);
    // Lays the video out over the whole view.
    void LayoutVideo() override;
    void ToggleFullScreen(bool on);
    void FitWindowToVideo(int keepWidth, int subtitles) override
    {
        FitWindowToVideoEx(keepWidth != 0, true, subtitles != 0);
    }
    void FitWindowToVideoEx(bool keepWidth, bool clamp, bool subtitles);
    // Chooses the window that shows the video and moves the skin sections onto it.
    void PlaceVideoWindow();
    HWND GetVideoWindowHandle() const { return m_videoWindow; }
    // The frame now shown as a packed bitmap (40-byte header, then rows) in a
    // new[] block the caller frees; false without one.
    bool CaptureCurrentFrame(BYTE** block, DWORD* size);
    // The same for the commands (copy frame, bookmark thumbnail).
    bool CaptureCurrentFrame(BYTE** dib, long* size) override;
    const HeldMediaFile& GetHeldMediaFile() const { return m_mediaFile; }
    // "[row/rows] name [subtitle mark]" as the caption.
    void UpdateTitle() override;
    // What the video transform holds of subtitles for the open media.
    struct SubtitleState {
        bool control = false;   // the transform answers at all
        bool has = false;       // it shows subtitles of its own
        bool fromFile = false;  // loaded from a file, named below
        std::wstring file;
    };
    SubtitleState ReadSubtitleState() const;
    // "[row/rows] " in a playlist, the file name and the subtitle mark.
    CString ComposeCaption(const SubtitleState& subtitles) const;
    // The main frame's WM_SIZING step: with VideoSizeTracking on, the dragged
    // rectangle keeps the shape of the video area (plus margins and band).
    void AdjustSizingRect(UINT edge, RECT* rect);

    // Caption of the skin, mirrored to the main frame.
    void SetCaption(const wchar_t* text);
    const CString& GetCaptionText() const override { return m_captionText; }

    KW::System::Threading::Sync::CriticalSection& GetLock() { return m_lock; }

    // The OSD slots (0 window, 1 presenter, 2 image OSD) and the on-screen
    // message: the window OSD's text for 3000 ms, the video transform's for ms.
    OsdSlotTable& GetOsdSlots() { return m_osdSlots; }
    void ShowOsdMessage(const CString& text, UINT milliseconds, bool restartClock) override;
    // A graph's end and a close: the presenter and image OSDs go.
    void ClearGraphOsd();
    // The output device for an audio format code the audio transform reports.
    void SetPassThroughDevice(int code, const CString& text) override;

    // What the playback and video commands read and write of the view.
    int GetRepeatPoint(bool end) const override { return end ? m_sectionEnd : m_sectionStart; }
    void SetRepeatPoint(bool end, int milliseconds) override { (end ? m_sectionEnd : m_sectionStart) = milliseconds; }
    bool IsSayAgainOn() const override { return m_sayAgain != 0; }
    // The subtitle line shown now as a repeat section, or the repeat off;
    // true (and *on set) when it was switched on.
    bool RepeatSubtitleLine(BYTE* on);
    bool ToggleSayAgain(BYTE* on) override { return RepeatSubtitleLine(on); }
    // The renderer's frame while a player is open.
    // A new frame capture dialog in place of an open one.
    void ShowCaptureDialog() override;
    // The filter information dialog: toggled by "mhi_filter_info", rebuilt
    // after a graph is set up or a medium closed.
    bool IsFilterInfoVisible() const override;
    void ShowFilterInfoDialog() override;
    void CloseFilterInfoDialog() override;
    void RefreshFilterInfoDialog(bool onlyVisible);

    // The panels (control box, playlist window) and dialogs on demand.
    void CreateControlBox();
    void DestroyControlBox();
    void CreatePlayListWindow(bool loadAutoSave);
    void DestroyPlayListWindow();
    bool IsControlBoxVisible() const override;
    bool IsPlayListVisible() const override;
    void ShowControlBox(bool show) override;
    void ShowPlayList(bool show) override;
    void ClearPlayList();
    bool AddToPlayList(const std::wstring& joined, bool play, bool clear);
    bool OpenFolderAsPlaylist(const std::wstring& folder, bool play);
    void SetTopMost(bool on) override;
    void ResumeMediaAfterUpdate();
    // Media opened: the resumed media seeks now when its open went to the loading thread.
    void SeekResumedMedia();
    // Panel positions between runs, and the panels hidden with the frame.
    void SavePanelPositions();
    void HidePanelsWithFrame(bool shown);
    void OnGetMinMaxInfo(MINMAXINFO* info);

    // Television channels.
    bool TuneChannel(const TVChannel& channel) override;
    bool NextChannel() override;
    bool PrevChannel() override;
    OvMMPlayer::Player::BDAPlayer* GetBDAPlayer() const;
    OvMMPlayer::Player::WDMPlayer* GetWDMPlayer() const;

    // Remembered streams, the chapter list and the status text.
    void SwitchAudioStream(int index) override;
    void EnableSubtitleStream(int index) override;
    // The Subtitle page's GDI character set, kept under the view lock.
    void SetSubtitleCharset(int charset) override;
    bool RecordAudioStreamsInGraph(int index);
    bool RecordSubpictureStreams(int index);
    bool ReselectAudioStream();
    bool ReselectAudioStreamInGraph();
    bool ReselectSubpictureStream();
    void BuildChapterList();
    IDSMChapterBag* GetChapterBag() const override;
    void SetStatusText(const wchar_t* text);
    const CString& GetStatusText() const { return m_statusText; }
    const std::vector<std::wstring>& GetRememberedAudioNames() const { return m_audioNames; }
    const std::vector<std::wstring>& GetRememberedSubpictureNames() const { return m_subpictureNames; }

    // The subtitle picture over the video.
    void UpdateSubtitlePicture();
    OverlayBitmap& GetOverlayBitmap() { return m_overlayBitmap; }

    // Tool windows, overlay feeds, the presenter's notice and the mixer.
    void ShowPixelShaderDialog(int show) override;
    CPixelShaderDialog* GetPixelShaderDialog() const { return m_pixelShaderDialog.get(); }
    void ShowSimpleOpenDialog(int show) override;
    void ShowSimpleOpenSubtitleDialog(int show) override;
    // mode 0 media, 1 subtitles; null until first shown.
    CSimpleOpenDialog* GetSimpleOpenDialog(int mode) const;
    bool ShowImageSelectDialog();
    void ConfigureTransformForOverlay();
    void SendSubtitleLanguages(IUnknown* subtitles, bool fit) override;
    void ShowAbout() override;
    void RefreshOverlayIntro() override;
    bool IsPrivateFontLoaded() const override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnRestorePanels(WPARAM, LPARAM);
    afx_msg LRESULT OnGraphEvent(WPARAM, LPARAM);
    afx_msg LRESULT OnGraphReady(WPARAM, LPARAM);
    afx_msg LRESULT OnMediaOpened(WPARAM start, LPARAM);
    afx_msg LRESULT OnMediaEnded(WPARAM ended, LPARAM);
    afx_msg LRESULT OnBeforeRender(WPARAM, LPARAM);
    afx_msg LRESULT OnIgnored(WPARAM, LPARAM);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system);
    afx_msg void OnInitMenu(CMenu* menu);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg LRESULT OnSeekRequest(WPARAM commandId, LPARAM seconds);
    afx_msg LRESULT OnSeekPending(WPARAM commandId, LPARAM);
    afx_msg LRESULT OnFitWindowMessage(WPARAM keepWidth, LPARAM);
    afx_msg void OnClose();
    afx_msg LRESULT OnAboutMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnSeekAudioNotice(WPARAM, LPARAM);
    afx_msg LRESULT OnSubtitleCheckAnswer(WPARAM answer, LPARAM serviceHasIt);
    afx_msg LRESULT OnSubtitleDownloadProgress(WPARAM percent, LPARAM status);
    afx_msg LRESULT OnSubtitleDownloaded(WPARAM hash, LPARAM path);
    afx_msg LRESULT OnSubtitleNotice(WPARAM kind, LPARAM state);
    afx_msg LRESULT OnStatusText(WPARAM, LPARAM);
    afx_msg LRESULT OnCreateSettingFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnPresenterNotify(WPARAM, LPARAM);
    afx_msg LRESULT OnOverlayConnect(WPARAM, LPARAM socketId);
    afx_msg LRESULT OnOverlayElement(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // Skin hosts (null while no skin is loaded).
    CWnd* m_skinWindow = nullptr;
    CWnd* m_controlBox = nullptr;  // a CControlBoxDialog, owned

    // The control box dressed by the skin's "cp" document (or the fallback
    // folder's); the panel goes when neither loads.
    void LoadControlBoxSkin(const wchar_t* folder, CUnzipper* archive, const wchar_t* fallback);
    // The system mixer of the view's window; its changes come as 0x3D1.
    void CreateMixer();
    void DestroyMixer();
    int GetMixerVolume(DWORD componentType) const override;
    void SetMixerVolume(int percent, DWORD componentType) override;
    afx_msg LRESULT OnMixerControlChange(WPARAM, LPARAM);
    AudioMixer* m_mixer = nullptr;

private:
    // The Subtitle page's "send" or "recv"; null without the option tree.
    OvMMPlayer::Option::ValueBool* SubtitleSharingOption(bool send) const;
    // The media hash, computed now when still empty.
    const std::wstring& EnsureMediaHash();
    void ShowSubtitleNotice(const wchar_t* kind, const std::wstring& answer, const wchar_t* question);
    void HideSubtitleNotice();
    void RunUploadDialog(const std::wstring& media, const std::wstring& subtitle, const std::wstring& hash,
                         const std::wstring& subtitleHash, const std::wstring& language);

    // SkinManagerOwner.
    void StoreSkinName(const wchar_t* name) override;
    bool SetOptionsWindowSkin(const wchar_t* folder) override;
    void ResetSkinWidgets();
    // What both loaders do once the main document is on: the logo window
    // and the panels from the skin (folder, or the archive's root), else
    // from the fallback folder.
    void FinishSkinLoad(const std::wstring& folder, CUnzipper* archive, const wchar_t* fallback);
    void LoadPlayListSkin(const std::wstring& folder, CUnzipper* archive, const wchar_t* fallback);
    // The logo window's part of a display state; the on-screen message on it.
    void ShowOnLogoWindow(int state);
    void RepaintLogoForMessage(UINT milliseconds);
    void EndLogoMessage();

    // PlayViewHooks: what the framework's caption and OSD helpers need.
    void SetCaptionText(const wchar_t* text) override { m_captionText = text; }
    void ShowOSD(const wchar_t* text) override;

    // The main window's procedure goes through ParentWindowProc while the view lives.
    void SubclassParent();
    void UnsubclassParent();
    // Sizing the main window from the view's 8-pixel border zones.
    bool HandleBorderSizing(UINT message, POINT screen, LRESULT* result);

    class LoadingScope;
    // Runs the work on the view's thread and waits for it: the current
    // player is replaced or dropped only there, under the view lock, so
    // the view's callbacks never see it go. False when the program is
    // ending (an open on the loading thread then stops).
    bool OnViewThread(const std::function<void()>& work);
    // Drops the current player under the view lock.
    void DropPlayer();
    // What every open does first: the old player stopped, hidden and gone.
    void ClosePlayerForOpen();
    // What the synchronous opens do first: sizes, hash and caption cleared,
    // the old media closed.
    void ResetForOpen();
    // An open that does not end within the loading thread's stop time (a
    // graph build blocked on an unresponsive share or a stalled stream)
    // would use the view after it has gone: the settings are saved and the
    // process ends there.
    void StopLoadingThread();
    // A graph without a source for the television and capture players.
    HRESULT PrepareDeviceGraph();
    // A failed device open: the caption, no graph, the logo, no player.
    void FailDeviceOpen(const CString& caption);
    void SaveOptions();
    void CallResetButtons();
    // From full screen back to the window mode it came from (1 or 5), the
    // main window 640 x 480; nothing in the other modes.
    void ReturnToWindowMode();
    // The aspect option that mode 4 overrode goes back to its saved value.
    void RestoreSavedAspect();
    // Graph events 0x8100 and 0x8200.
    void ForwardTransformEvent(LONG_PTR second, LONG_PTR first);
    void OnOutputFormatEvent(LONG_PTR format);
    // Graph ready: the video transform's features as the image OSD of slot 2.
    void SlotImageOsd();
    // Media opened: "[ name ]", and the no-sound notice for video without an
    // audio renderer.
    void ShowOpenedMediaOsd();

    // Timer, mouse and input steps.
    void CheckPlaySections();
    void UpdateClock();
    void HideRevealedSections();
    void SendPositionToOverlay();
    void OpenForOverlay(const std::wstring& type, const std::wstring& source);
    void ApplyOverlaySubtitle(const KW::System::Net::XMLElement& element);
    void SendOverlayStatus(bool connected);
    bool RevealSkinSections(CPoint point);
    void OnDoubleClick();
    bool PasteFromClipboard();
    void ReadHandOverRecord();
    // Neighbours: the menus track a popup menu, the DVD menu takes keys.
    bool TrackViewMenu(int menuId, const POINT* at);
    bool HandleDvdMenuInput(UINT key);
    // The media file renamed while it played: its ".smi" follows, the path too.
    void FollowRenamedMedia();
    void ShowTvCaption(const std::wstring& device, const CString& channel);
    bool StepChannel(bool next);
    void AttachOverlayBitmap();
    // Media opened: the overlay hears the subtitle languages of the one group loaded.
    void SendOpenedSubtitleLanguages();
    void DetachOverlayBitmap();

    mutable KW::System::Threading::Sync::CriticalSection m_lock;
    OsdSlotTable m_osdSlots;
    DWORD m_osdClockTick = 0;
    volatile LONG m_loading = 0;
    std::unique_ptr<SeekThread> m_seekThread;
    double m_delayedSeekPosition = 0;
    DWORD m_inputCode = 0;
    DWORD m_inputKeyData = 0;
    POINT m_pressPoint{};
    bool m_pressed = false;
    CPoint m_lastClickPoint{0, 0};
    DWORD m_lastClickTick = 0;
    bool m_cursorForced = false;
    int m_cursorShowCount = 0;
    CWnd* m_parentWindow = nullptr;
    CRenderWnd m_renderWnd;
    HWND m_videoWindow = nullptr;
    CLoadingThread* m_loadingThread = nullptr;
    CWorkThread* m_subtitleWorker = nullptr;
    std::wstring m_noticeKind;
    std::wstring m_noticeData;
    std::unique_ptr<CTaskbarNotifier> m_subtitleNotifier;
    bool m_activateAfterOpen = false;
    std::wstring m_languageFile;
    int m_screenMode = 1;
    int m_previousWindowMode = 1;
    int m_pendingScreenMode = 0;
    std::wstring m_resumePath;  // the media of an update, opening on the loading thread
    int m_resumeSeconds = 0;
    int m_runningMode = 0;
    int m_savedAspect = -1;
    // Client size minus the video area's, by the last layout (the video
    // fills the view until the skin gives it an area of its own).
    int m_frameMarginWidth = 0;
    int m_frameMarginHeight = 0;
    BYTE m_dragEnabled = 1;
    CDlgSettingFrame m_settingFrame{this};
    int m_openType = 0;
    OvMMPlayer::Player::Player* m_player = nullptr;
    BYTE m_runningNotice = 0;
    bool m_errorAborted = false;  // the graph's EC_ERRORABORT ended this media
    std::wstring m_mediaPath;
    LONGLONG m_mediaFileSize = 0;
    BYTE m_webCheck = 0;
    std::wstring m_subtitleFile;
    OvMMPlayer::PlayerHandler m_playerHandler;
    std::unique_ptr<OvMMPlayer::CPlayListDialog> m_playList;
    OvMMPlayer::Option::Director m_director;
    CString m_captionText;
    std::wstring m_mediaHash;
    BYTE m_sayAgain = 0;
    int m_displayState = kDisplayLogo;
    HeldMediaFile m_mediaFile;
    bool m_optionsLoaded = false;
    OvMMPlayer::Option::UiThreadPoster m_viewThread;
    SkinManager m_skinManager{this};
    std::wstring m_videoArea[4];
    KW::Window::UI::XProgress* m_seekSlider = nullptr;
    KW::Window::UI::XProgress* m_volumeSlider = nullptr;
    KW::Window::UI::XDigit* m_timeStatus = nullptr;
    KW::Window::UI::XDigit* m_clock = nullptr;
    KW::Window::UI::XStatic* m_centerText = nullptr;
    std::map<WORD, CString> m_audioOutputMap;
    struct CaptureDialogDeleter {
        void operator()(CCaptureDialog* dialog) const;
    };
    std::unique_ptr<CCaptureDialog, CaptureDialogDeleter> m_captureDialog;
    struct FilterInfoDeleter {
        void operator()(CFilterInfoDialog* dialog) const;
    };
    std::unique_ptr<CFilterInfoDialog, FilterInfoDeleter> m_filterInfo;
    struct OverlayServerDeleter {
        void operator()(OvMMPlayer::Web::OSServer* server) const;
    };
    std::unique_ptr<OvMMPlayer::Web::OSServer, OverlayServerDeleter> m_overlayServer;
    POINT m_lastCursor{};
    POINT m_dragOffset{};
    BYTE m_dragging = 0;
    BYTE m_dragMoved = 0;
    BYTE m_controlBoxHiddenByFrame = 0;
    BYTE m_playListHiddenByFrame = 0;
    int m_audioIndex = 0;
    std::vector<std::wstring> m_audioNames;
    int m_subpictureIndex = 0;
    int m_subtitleCharset = DEFAULT_CHARSET;
    std::vector<std::wstring> m_subpictureNames;
    CString m_statusText;
    CComPtr<IDSMChapterBag> m_chapters;
    OverlayBitmap m_overlayBitmap;
    HBITMAP m_subtitleBitmap = nullptr;
    int m_subtitlePictureState = 0;
    std::unique_ptr<CPixelShaderDialog> m_pixelShaderDialog;
    struct SimpleOpenDeleter {
        void operator()(CSimpleOpenDialog* dialog) const;
    };
    std::unique_ptr<CSimpleOpenDialog, SimpleOpenDeleter> m_simpleOpenDialog[2];
    CLogoWindow* m_logoWindow = nullptr;
    BYTE m_skinInstalled = 0;
    IUnknown* m_fileCopier = nullptr;  // the elevated copier of skin installs, kept once made
};
