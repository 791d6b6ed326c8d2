#pragma once
// The play view as the player handler drives it. The program's view
// implements it; the handler's tests give a light one instead of a window.
// The defaults stand for a view without media (or a part not built yet).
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

    virtual Player::Player* GetPlayer() const { return nullptr; }
    virtual HWND GetViewWindow() const { return nullptr; }
    virtual HWND GetMainWindow() const { return nullptr; }
    virtual bool Resume() { return false; }
    virtual bool Pause() { return false; }
    virtual bool Play(bool /*ask*/) { return false; }
    virtual bool Close(bool /*sendStatus*/) { return false; }
    virtual bool Seek(double /*seconds*/, int /*commandId*/) { return false; }
    virtual void DelayedSeek(double /*seconds*/) {}
    virtual bool IsPlaying() const { return false; }
    virtual bool IsPaused() const { return false; }
    virtual bool IsDVDPlayer() const { return false; }
    virtual bool IsFlashPlayer() const { return false; }
    virtual const std::wstring& GetMediaPath() const { return Empty(); }
    virtual const std::wstring& GetMediaHash() const { return Empty(); }
    virtual LONGLONG GetMediaFileSize() const { return 0; }
    // "none", "file", "url", "dvd", "cd", "bda" or "wdm".
    virtual const wchar_t* GetOpenTypeName() const { return L"none"; }
    virtual bool IsOverlayRunning() const { return false; }
    virtual int GetScreenMode() const { return 1; }
    virtual int GetPreviousScreenMode() const { return 1; }
    virtual void SetScreenMode(int /*mode*/) {}
    virtual void SetTopMost(bool /*on*/) {}
    virtual void FitWindowToVideo(int /*a*/, int /*b*/) {}
    virtual void LayoutVideo() {}
    virtual void ShowOsdMessage(const CString& /*text*/, UINT /*milliseconds*/, bool /*restartClock*/) {}
    // True when the command handler took the command.
    virtual bool ExecuteCommand(int /*id*/) { return false; }
    // The DVD player's navigator control; null without a DVD player.
    virtual IDvdControl2* GetDvdControl() const { return nullptr; }
    // The open source's chapter list with a reference for the caller, or null.
    virtual IDSMChapterBag* GetChapterBag() const { return nullptr; }
    virtual void ShowPixelShaderDialog(int /*flag*/) {}
    // The skinned message box of a result code; 2 when the user confirms.
    virtual int ShowResultMessage(int /*code*/) { return 0; }
    // Loads "lang\<name>" as the language document; false when it does not load.
    virtual bool LoadLanguage(const wchar_t* /*name*/) { return false; }
    // The logo window's overlay introduction, when the logo window exists.
    virtual void RefreshOverlayIntro() {}
    // The skip ranges of the view, set by the Skip options.
    enum SkipSetting { kSkipOn, kSkipOpening, kSkipOpeningSeconds, kSkipClosing, kSkipClosingSeconds };
    virtual void SetSkipSetting(SkipSetting /*which*/, int /*value*/) {}
    virtual const CString& GetCaptionText() const
    {
        static const CString none;
        return none;
    }

    // What the audio and subtitle options and commands use.
    virtual bool IsStopped() const { return GetPlayer() == nullptr; }
    virtual void ApplyPlaybackRate() {}
    virtual void SwitchAudioStream(int /*index*/) {}
    virtual void EnableSubtitleStream(int /*index*/) {}
    virtual void SetSubtitleCharset(int /*charset*/) {}
    virtual void SetPassThroughDeviceText(int /*code*/, const CString& /*text*/) {}
    // The system mixer line of a component type (4 speakers, 0x1008 wave-out), percent; -1 without one.
    virtual int GetMixerVolume(DWORD /*componentType*/) const { return -1; }
    virtual void SetMixerVolume(int /*percent*/, DWORD /*componentType*/) {}
    virtual CWnd* GetSkinWindow() const { return nullptr; }
    // The program's private font was registered at start-up.
    virtual bool IsPrivateFontLoaded() const { return false; }
    // Opening media and the windows the commands open and close.
    virtual bool OpenFile(const wchar_t* /*path*/, bool /*webCheck*/) { return false; }
    virtual bool OpenURL(const wchar_t* /*address*/) { return false; }
    virtual bool OpenDVD(const wchar_t* /*folder*/) { return false; }
    virtual bool OpenDisc(const wchar_t* /*root*/) { return false; }
    virtual bool OpenBDA(int /*flag*/) { return false; }
    virtual bool OpenWDM(int /*flag*/) { return false; }
    virtual bool TuneChannel(const TVChannel& /*channel*/) { return false; }
    virtual void ShowSimpleOpenDialog(int /*flag*/) {}
    virtual void ShowSimpleOpenSubtitleDialog(int /*flag*/) {}
    // Refits the window when fit is set and tells overlay clients the languages.
    virtual void SendSubtitleLanguages(IUnknown* /*subtitles*/, bool /*fit*/) {}
    // The caption, which shows the playlist position, after the rows changed.
    virtual void UpdateTitle() {}
    virtual bool IsPlayListVisible() const { return false; }
    virtual void ShowPlayList(bool /*show*/) {}
    virtual bool IsControlBoxVisible() const { return false; }
    virtual void ShowControlBox(bool /*show*/) {}
    virtual bool IsFilterInfoVisible() const { return false; }
    virtual void ShowFilterInfoDialog() {}
    virtual void CloseFilterInfoDialog() {}
    virtual void ShowSettingFrame(int /*page*/) {}  // -1 keeps the page
    virtual void ShowFilterSettings() {}
    virtual void ShowMouseCursor(bool /*force*/) {}
    // What the popup menus use: the installed skins, the menu-open flag
    // (clearing it frees the bookmark thumbnails) and whether the loaded
    // subtitle can be uploaded.
    virtual SkinManager* GetSkinManager() { return nullptr; }
    virtual void SetMenuOpen(bool /*open*/) {}
    virtual bool HasUploadableSubtitle() const { return false; }
    virtual void ShowAbout() {}

    // What the subtitle, window, overlay, skin and bookmark commands use.
    virtual bool IsSettingFrameVisible() const { return false; }
    virtual void SetDisplayState(int /*state*/) {}
    // The in-game overlay of the view; false when it did not start.
    virtual bool StartOverlay() { return false; }
    virtual void StopOverlay(bool /*sendNote*/) {}
    // The web service's subtitle page for the open media, and its question
    // whether subtitles exist for it.
    virtual void OpenSubtitleViewPage() {}
    virtual void CheckSubtitleOnServer() {}
    // What the playback, screen, video and DVD commands use.
    // A view without a main window counts as not maximised.
    virtual bool IsMainWindowMaximized() const
    {
        HWND main = GetMainWindow();
        return main && IsZoomed(main);
    }
    // The next or previous channel of the current TV player; false without one.
    virtual bool NextChannel() { return false; }
    virtual bool PrevChannel() { return false; }
    // The section repeat's begin or end in milliseconds, 0 unset.
    virtual int GetRepeatPoint(bool /*end*/) const { return 0; }
    virtual void SetRepeatPoint(bool /*end*/, int /*milliseconds*/) {}
    // The current subtitle line's repeat: on when off, off when on.
    virtual bool ToggleSayAgain(BYTE* /*on*/) { return false; }
    virtual bool IsSayAgainOn() const { return false; }
    // The position "hh:mm:ss", and with percent " / p.p%" (one percent sign:
    // a finished text); the zero time without a player.
    virtual CString FormatPlayPosition(bool withPercent) const;
    // The current frame as a packed bitmap (40-byte header, then the pixels)
    // that the caller frees with delete[]; false when no frame came.
    virtual bool CaptureCurrentFrame(BYTE** /*dib*/, long* /*size*/) { return false; }
    virtual void ShowCaptureDialog() {}

private:
    static const std::wstring& Empty()
    {
        static const std::wstring none;
        return none;
    }
};

}  // namespace OvMMPlayer
