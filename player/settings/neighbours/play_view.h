#pragma once
// The play view as the option model sees it: the skin hosts that values
// mirror themselves into (both null while no skin is loaded), and the names
// of the installed skins.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"

class CWnd;
class CDlgSettingFrame;
namespace OvMMPlayer::Player {
class Player;
}

class CPlayView {
public:
    virtual ~CPlayView() = default;
    CWnd* GetSkinWindow() const { return m_skinWindow; }
    CWnd* GetControlBox() const { return m_controlBox; }
    // Position of a skin in the list of installed skins, -1 when absent.
    int FindSkin(const wchar_t* name) const
    {
        for (size_t i = 0; i < m_skins.size(); ++i)
            if (m_skins[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    // Makes sure the options window exists; pages whose dialogs live there
    // call it before they touch their controls.
    virtual CDlgSettingFrame* GetSettingFrame() { return nullptr; }

    // The playback side the player handler drives; the defaults stand for
    // a view without media.
    virtual OvMMPlayer::Player::Player* GetPlayer() { return nullptr; }
    virtual HWND GetViewWindow() const { return nullptr; }
    virtual HWND GetMainWindow() const { return nullptr; }
    virtual void Resume() {}
    virtual void Pause() {}
    virtual void Play(int /*flag*/) {}
    virtual void Close(bool /*sendStatus*/) {}
    virtual bool Seek(double /*seconds*/, int /*commandId*/) { return false; }
    virtual void DelayedSeek(double /*seconds*/) {}
    virtual bool IsPlaying() const { return false; }
    virtual bool IsPaused() const { return false; }
    virtual bool IsDVDPlayer() const { return false; }
    virtual bool IsFlashPlayer() const { return false; }
    virtual std::wstring GetMediaPath() const { return {}; }
    virtual std::wstring GetMediaHash() const { return {}; }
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
    virtual void ExecuteCommand(int /*id*/) {}
    virtual CString GetCaptionText() const { return {}; }

protected:
    CWnd* m_skinWindow = nullptr;
    CWnd* m_controlBox = nullptr;
    std::vector<std::wstring> m_skins;
};
