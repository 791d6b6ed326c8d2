#pragma once
// The play view as the player handler drives it. The program's view
// implements it; the handler's tests give a light one instead of a window
// (testing/null_handler_view.h answers as a view without media).
#include <windows.h>

#include <string>

#include "platform/mfc/afxstr.h"

class CWnd;
class SkinManager;
struct IDSMChapterBag;
struct IDvdControl2;
struct TVChannel;

namespace OvMMPlayer {
namespace Player {
class Player;
}

class HandlerView {
public:
    virtual ~HandlerView() = default;

    virtual Player::Player* GetPlayer() const = 0;
    virtual HWND GetViewWindow() const = 0;
    virtual HWND GetMainWindow() const = 0;
    virtual bool Resume() = 0;
    virtual bool Pause() = 0;
    virtual bool Play(bool ask) = 0;
    virtual bool Close(bool sendStatus) = 0;
    virtual bool Seek(double seconds, int commandId) = 0;
    virtual void DelayedSeek(double seconds) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsDVDPlayer() const = 0;
    virtual bool IsFlashPlayer() const = 0;
    virtual const std::wstring& GetMediaPath() const = 0;
    virtual const std::wstring& GetMediaHash() const = 0;
    virtual LONGLONG GetMediaFileSize() const = 0;
    // "none", "file", "url", "dvd", "cd", "bda" or "wdm".
    virtual const wchar_t* GetOpenTypeName() const = 0;
    virtual bool IsOverlayRunning() const = 0;
    virtual int GetScreenMode() const = 0;
    virtual int GetPreviousScreenMode() const = 0;
    virtual void SetScreenMode(int mode) = 0;
    virtual void SetTopMost(bool on) = 0;
    virtual void FitWindowToVideo(int a, int b) = 0;
    virtual void LayoutVideo() = 0;
    virtual void ShowOsdMessage(const CString& text, UINT milliseconds, bool restartClock) = 0;
    // True when the command handler took the command.
    virtual bool ExecuteCommand(int id) = 0;
    // The DVD player's navigator control; null without a DVD player.
    virtual IDvdControl2* GetDvdControl() const = 0;
    // The open source's chapter list with a reference for the caller, or null.
    virtual IDSMChapterBag* GetChapterBag() const = 0;
    virtual void ShowPixelShaderDialog(int flag) = 0;
    // The skinned message box of a result code, with the caller's text in
    // place of the code's own when given; 2 when the user confirms.
    virtual int ShowResultMessage(int code, const wchar_t* text = nullptr) = 0;
    // Loads "lang\<name>" as the language document; false when it does not load.
    virtual bool LoadLanguage(const wchar_t* name) = 0;
    // The logo window's overlay introduction, when the logo window exists.
    virtual void RefreshOverlayIntro() = 0;
    // The skip ranges of the view, set by the Skip options.
    enum SkipSetting { kSkipOn, kSkipOpening, kSkipOpeningSeconds, kSkipClosing, kSkipClosingSeconds };
    virtual void SetSkipSetting(SkipSetting which, int value) = 0;
    virtual const CString& GetCaptionText() const = 0;

    // What the audio and subtitle options and commands use.
    virtual bool IsStopped() const = 0;
    virtual void ApplyPlaybackRate() = 0;
    virtual void SwitchAudioStream(int index) = 0;
    virtual void EnableSubtitleStream(int index) = 0;
    virtual void SetSubtitleCharset(int charset) = 0;
    virtual void SetPassThroughDevice(int code, const CString& text) = 0;
    // The system mixer line of a component type (4 speakers, 0x1008 wave-out), percent; -1 without one.
    virtual int GetMixerVolume(DWORD componentType) const = 0;
    virtual void SetMixerVolume(int percent, DWORD componentType) = 0;
    virtual CWnd* GetSkinWindow() const = 0;
    // The program's private font was registered at start-up.
    virtual bool IsPrivateFontLoaded() const = 0;
    // Opening media and the windows the commands open and close.
    virtual bool OpenFile(const wchar_t* path, bool webCheck) = 0;
    virtual bool OpenURL(const wchar_t* address) = 0;
    virtual bool OpenDVD(const wchar_t* folder) = 0;
    virtual bool OpenDisc(const wchar_t* root) = 0;
    virtual bool OpenBDA(int flag) = 0;
    virtual bool OpenWDM(int flag) = 0;
    virtual bool TuneChannel(const TVChannel& channel) = 0;
    virtual void ShowSimpleOpenDialog(int flag) = 0;
    virtual void ShowSimpleOpenSubtitleDialog(int flag) = 0;
    // Refits the window when fit is set and tells overlay clients the languages.
    virtual void SendSubtitleLanguages(IUnknown* subtitles, bool fit) = 0;
    // The caption, which shows the playlist position, after the rows changed.
    virtual void UpdateTitle() = 0;
    virtual bool IsPlayListVisible() const = 0;
    virtual void ShowPlayList(bool show) = 0;
    virtual bool IsControlBoxVisible() const = 0;
    virtual void ShowControlBox(bool show) = 0;
    virtual bool IsFilterInfoVisible() const = 0;
    virtual void ShowFilterInfoDialog() = 0;
    virtual void CloseFilterInfoDialog() = 0;
    virtual void ShowSettingFrame(int page) = 0;  // -1 keeps the page
    virtual void ShowFilterSettings() = 0;
    virtual void ShowMouseCursor(bool force) = 0;
    // What the popup menus use: the installed skins, the menu-open flag
    // (clearing it frees the bookmark thumbnails) and whether the loaded
    // subtitle can be uploaded.
    virtual SkinManager* GetSkinManager() = 0;
    virtual void SetMenuOpen(bool open) = 0;
    virtual bool HasUploadableSubtitle() const = 0;
    virtual void ShowAbout() = 0;

    // What the subtitle, window, overlay, skin and bookmark commands use.
    virtual bool IsSettingFrameVisible() const = 0;
    virtual void SetDisplayState(int state) = 0;
    // The in-game overlay of the view; false when it did not start.
    virtual bool StartOverlay() = 0;
    virtual void StopOverlay(bool sendNote) = 0;
    // The web service's subtitle page for the open media, and its question
    // whether subtitles exist for it.
    virtual void OpenSubtitleViewPage() = 0;
    virtual void CheckSubtitleOnServer() = 0;
    // What the playback, screen, video and DVD commands use.
    // A view without a main window counts as not maximised.
    virtual bool IsMainWindowMaximized() const
    {
        HWND main = GetMainWindow();
        return main && IsZoomed(main);
    }
    // The next or previous channel of the current TV player; false without one.
    virtual bool NextChannel() = 0;
    virtual bool PrevChannel() = 0;
    // The section repeat's begin or end in milliseconds, 0 unset.
    virtual int GetRepeatPoint(bool end) const = 0;
    virtual void SetRepeatPoint(bool end, int milliseconds) = 0;
    // The current subtitle line's repeat: on when off, off when on.
    virtual bool ToggleSayAgain(BYTE* on) = 0;
    virtual bool IsSayAgainOn() const = 0;
    // The position "hh:mm:ss", and with percent " / p.p%" (one percent sign:
    // a finished text); the zero time without a player or while media loads.
    virtual CString FormatPlayPosition(bool withPercent) const = 0;
    // The current frame as a packed bitmap (40-byte header, then the pixels)
    // that the caller frees with delete[]; false when no frame came.
    virtual bool CaptureCurrentFrame(BYTE** dib, long* size) = 0;
    virtual void ShowCaptureDialog() = 0;
};

// The player's position as FormatPlayPosition gives it; the zero time without one.
CString PlayPositionText(Player::Player* player, bool withPercent);

}  // namespace OvMMPlayer
