#pragma once
// A play view without media and without windows: the base of the tests'
// views, which override only what their test asks of the view.
#include <string>

#include "player/playback/handler_view.h"

namespace OvMMPlayer {

class NullHandlerView : public HandlerView {
public:
    Player::Player* GetPlayer() const override { return nullptr; }
    HWND GetViewWindow() const override { return nullptr; }
    HWND GetMainWindow() const override { return nullptr; }
    bool Resume() override { return false; }
    bool Pause() override { return false; }
    bool Play(bool) override { return false; }
    bool Close(bool) override { return false; }
    bool Seek(double, int) override { return false; }
    void DelayedSeek(double) override {}
    bool IsPlaying() const override { return false; }
    bool IsPaused() const override { return false; }
    bool IsDVDPlayer() const override { return false; }
    bool IsFlashPlayer() const override { return false; }
    const std::wstring& GetMediaPath() const override { return Empty(); }
    const std::wstring& GetMediaHash() const override { return Empty(); }
    LONGLONG GetMediaFileSize() const override { return 0; }
    const wchar_t* GetOpenTypeName() const override { return L"none"; }
    bool IsOverlayRunning() const override { return false; }
    int GetScreenMode() const override { return 1; }
    int GetPreviousScreenMode() const override { return 1; }
    void SetScreenMode(int) override {}
    void SetTopMost(bool) override {}
    void FitWindowToVideo(int, int) override {}
    void LayoutVideo() override {}
    void ShowOsdMessage(const CString&, UINT, bool) override {}
    bool ExecuteCommand(int) override { return false; }
    IDvdControl2* GetDvdControl() const override { return nullptr; }
    IDSMChapterBag* GetChapterBag() const override { return nullptr; }
    void ShowPixelShaderDialog(int) override {}
    int ShowResultMessage(int, const wchar_t* = nullptr) override { return 0; }
    bool LoadLanguage(const wchar_t*) override { return false; }
    void RefreshOverlayIntro() override {}
    void SetSkipSetting(SkipSetting, int) override {}
    const CString& GetCaptionText() const override
    {
        static const CString none;
        return none;
    }

    bool IsStopped() const override { return GetPlayer() == nullptr; }
    void ApplyPlaybackRate() override {}
    void SwitchAudioStream(int) override {}
    void EnableSubtitleStream(int) override {}
    void SetSubtitleCharset(int) override {}
    void SetPassThroughDevice(int, const CString&) override {}
    int GetMixerVolume(DWORD) const override { return -1; }
    void SetMixerVolume(int, DWORD) override {}
    CWnd* GetSkinWindow() const override { return nullptr; }
    bool IsPrivateFontLoaded() const override { return false; }
    bool OpenFile(const wchar_t*, bool) override { return false; }
    bool OpenURL(const wchar_t*) override { return false; }
    bool OpenDVD(const wchar_t*) override { return false; }
    bool OpenDisc(const wchar_t*) override { return false; }
    bool OpenBDA(int) override { return false; }
    bool OpenWDM(int) override { return false; }
    bool TuneChannel(const TVChannel&) override { return false; }
    void ShowSimpleOpenDialog(int) override {}
    void ShowSimpleOpenSubtitleDialog(int) override {}
    void SendSubtitleLanguages(IUnknown*, bool) override {}
    void UpdateTitle() override {}
    bool IsPlayListVisible() const override { return false; }
    void ShowPlayList(bool) override {}
    bool IsControlBoxVisible() const override { return false; }
    void ShowControlBox(bool) override {}
    bool IsFilterInfoVisible() const override { return false; }
    void ShowFilterInfoDialog() override {}
    void CloseFilterInfoDialog() override {}
    void ShowSettingFrame(int) override {}
    void ShowFilterSettings() override {}
    void ShowMouseCursor(bool) override {}
    SkinManager* GetSkinManager() override { return nullptr; }
    void SetMenuOpen(bool) override {}
    bool HasUploadableSubtitle() const override { return false; }
    void ShowAbout() override {}

    bool IsSettingFrameVisible() const override { return false; }
    void SetDisplayState(int) override {}
    bool StartOverlay() override { return false; }
    void StopOverlay(bool) override {}
    void OpenSubtitleViewPage() override {}
    void CheckSubtitleOnServer() override {}
    bool NextChannel() override { return false; }
    bool PrevChannel() override { return false; }
    int GetRepeatPoint(bool) const override { return 0; }
    void SetRepeatPoint(bool, int) override {}
    bool ToggleSayAgain(BYTE*) override { return false; }
    bool IsSayAgainOn() const override { return false; }
    // The test's player, when it gives one, has a position.
    CString FormatPlayPosition(bool withPercent) const override { return PlayPositionText(GetPlayer(), withPercent); }
    bool CaptureCurrentFrame(BYTE**, long*) override { return false; }
    void ShowCaptureDialog() override {}

private:
    static const std::wstring& Empty()
    {
        static const std::wstring none;
        return none;
    }
};

}  // namespace OvMMPlayer
