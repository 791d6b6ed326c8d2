#pragma once
// What the skin script classes "Application" and "Player" do: the wrappers
// over the play view, its command handler and the skin widgets. The play
// view sets itself here for its lifetime; without it every wrapper that
// needs it does nothing and answers false or 0 ("Stop" answers true).
// The widget wrappers and "Navigate" work without a view.
#include <windows.h>

namespace OvMMPlayer {
class HandlerView;
class PlayerHandler;
}  // namespace OvMMPlayer

// How the view stops its media (it may then leave full screen); null for a
// plain close.
using ScriptStop = bool (*)(OvMMPlayer::HandlerView* view);

class ScriptBinding {
public:
    void SetView(OvMMPlayer::HandlerView* view, OvMMPlayer::PlayerHandler* handler, ScriptStop stop = nullptr)
    {
        m_view = view;
        m_handler = handler;
        m_stop = stop;
    }
    OvMMPlayer::HandlerView* GetView() const { return m_view; }

protected:
    // Runs the command through the view's command handler, with its
    // on-screen feedback.
    bool Run(int command) const;

    OvMMPlayer::HandlerView* m_view = nullptr;
    OvMMPlayer::PlayerHandler* m_handler = nullptr;
    ScriptStop m_stop = nullptr;
};

class ScriptApplication : public ScriptBinding {
public:
    // The main window, the view itself without one, null without a view.
    HWND GetTopWindow() const;
    bool IsZoomed() const;
    void Minimize();
    void Maximize();
    void Restore();
    void Close();
    static bool ShowWidget(const wchar_t* id);
    static bool HideWidget(const wchar_t* id);
    static bool CheckWidget(const wchar_t* id);
    static bool UncheckWidget(const wchar_t* id);
    bool IsFullScreen() const;
    void SetFullScreen(bool on);
    // Absolute http:// and https:// addresses only: a skin opens no
    // program, local file or share.
    static bool Navigate(const wchar_t* address);
};

class ScriptPlayer : public ScriptBinding {
public:
    bool IsStopped() const;
    bool IsPlaying() const;
    bool IsPaused() const;
    bool Play();
    bool Stop();
    bool Pause();
    bool Resume();
    bool Forward();
    bool Backward();
    bool Seek(int seconds);
    bool SetVolume(int percent);
    void Open();
    void ShowPlayList();
    void ShowControlBox();
    void ShowConfigDialog();
    void Mute();
    void Ravelo();
    void ShowMainMenu();
    void StartAndStopOS();
    bool IsRavelo() const;
};

// The bindings the script classes use, one each for the process; the play
// view sets itself in both for its lifetime (null clears them).
ScriptApplication* GetScriptApplication();
ScriptPlayer* GetScriptPlayer();
void SetScriptPlayView(OvMMPlayer::HandlerView* view, OvMMPlayer::PlayerHandler* handler, ScriptStop stop = nullptr);

// True for an absolute http or https address with a host, as a parser reads it.
bool IsAbsoluteWebAddress(const wchar_t* address);
