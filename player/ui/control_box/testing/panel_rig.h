// The script classes and the control box over a real option tree and player
// handler: a view that records what they ask of it, real windows for the
// main window and the view, and the skin sections the tests make.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/commands/testing/language_fixture.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"

namespace PanelTest {

class ScriptView : public PlaybackTest::RecordingView, public PlayViewHooks {
public:
    ScriptView();
    ~ScriptView() override;

    HWND GetViewWindow() const override { return view; }
    HWND GetMainWindow() const override { return main; }
    bool IsPlaying() const override { return state == 2; }
    bool IsPaused() const override { return state == 1; }
    bool IsStopped() const override { return state <= 0; }
    int GetScreenMode() const override { return screenMode; }
    bool IsOverlayRunning() const override { return overlay; }
    bool ExecuteCommand(int id) override;
    bool Play(bool ask) override
    {
        calls.push_back(ask ? L"play 1" : L"play 0");
        return true;
    }
    bool Stop()
    {
        calls.push_back(L"stop");
        return false;
    }
    bool Seek(double seconds, int commandId) override
    {
        calls.push_back(L"seek " + std::to_wstring(static_cast<int>(seconds)) + L" " + std::to_wstring(commandId));
        return true;
    }
    void ShowCaptureDialog() override { calls.push_back(L"capture"); }
    int GetMixerVolume(DWORD type) const override { return type == 4 ? master : wave; }
    void SetMixerVolume(int percent, DWORD type) override
    {
        calls.push_back(L"mixer " + std::to_wstring(percent) + L" " + std::to_wstring(type));
    }
    int GetRepeatPoint(bool end) const override { return end ? repeatEnd : repeatStart; }

    // PlayViewHooks: the on-screen texts.
    void SetCaptionText(const wchar_t*) override {}
    KW::System::Net::SocketProcessor* GetOverlayServer() const override { return nullptr; }
    void ShowOSD(const wchar_t* text) override { osd.push_back(text); }

    // Calls that start with the prefix.
    int Count(const std::wstring& call) const;

    HWND main;
    HWND view;
    int state = -1;  // -1 no player, 0 stopped, 1 paused, 2 playing
    int screenMode = 1;
    bool overlay = false;
    int master = 40;
    int wave = 60;
    int repeatStart = 0;
    int repeatEnd = 0;
    std::vector<std::wstring> osd;
};

class PanelRig {
public:
    PanelRig();
    ~PanelRig();
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    OvMMPlayer::Option::Page* Page(int index) { return director.GetPage(index); }
    // The value was saved to the registry (committed).
    bool Stored(int page, int value);

    CommandsTest::LanguageFixture language;
    CPlayView anchor;
    OptionTest::TestFrame frame;
    OvMMPlayer::Option::Director director{&frame};
    ScriptView view;
    OptionTest::RecordingHandler handler{&view};
};

// Counts the apply callbacks of one option value while it lives (the value
// row's callback, in the page's own copy of its table, is swapped for the
// recording one).
class AppliedCounter {
public:
    AppliedCounter(PanelRig& rig, int page, int value);
    ~AppliedCounter();
    int Count() const { return static_cast<int>(m_rig.handler.calls.size() - m_start); }

private:
    PanelRig& m_rig;
    OvMMPlayer::Option::ValueTableRow* m_row;
    OvMMPlayer::Option::ApplyCallback m_saved;
    size_t m_start;
};

// Runs a script and calls its function "Test" with the root table as this;
// the text of the error that ended it, or empty.
std::wstring RunTest(const wchar_t* script);

}  // namespace PanelTest
