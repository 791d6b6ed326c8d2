// A real graph for a player test: the graph director opens a clip with our
// sources, the outside transforms and a Wine renderer; an option Director
// with every page serves the options; an owner and a video window stand for
// the play view.
#pragma once

#include "player/playback/player.h"

#include "platform/dshow/testkit/graph_runner.h"
#include "player/settings/director.h"
#include "player/settings/neighbours/play_view.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/page_handler.h"

#include <memory>
#include <string>

namespace PlaybackTest {

// Full path of a clip of the player fixtures, e.g. L"keys.avi".
std::wstring ClipPath(const wchar_t* name);
// The director's source for path, added and loaded (the builders only add it).
bool BuildAndLoadSource(const std::wstring& path);

struct OpenOptions {
    int rendererKind = 1;        // Wine's Video Renderer
    bool videoTransform = true;  // the outside video transform goes in
};

// The graph set-up every player test starts from: the program folder, graph
// options of a play view with the automatic sound renderer, no codec priorities.
void ResetGraphSetup();
// Builds the director's graph for the clip the way the source media does, the
// video renderer on the window (may be null); false when a step failed.
bool BuildGraph(const std::wstring& path, const OpenOptions& options, HWND video);

// Serves every page of the option tree without controls.
class RigPageHandler : public OvMMPlayer::Option::PageHandler {
public:
    OvMMPlayer::Option::PageHandler* GetSubHandler(int) override { return this; }
};

class RigFrame : public CDlgSettingFrame {
public:
    OvMMPlayer::Option::PageHandler* GetPageHandler(int) override { return &handler_; }

private:
    RigPageHandler handler_;
};

class Rig {
public:
    Rig();
    ~Rig();

    // Builds the graph for the clip; false when a step of the open failed.
    bool Open(const std::wstring& path, const OpenOptions& options = {});
    // A player made after the open (its constructor reads the key frames),
    // set up with the windows.
    std::unique_ptr<OvMMPlayer::Player::Player> MakePlayer(bool setup = true);

    OvMMPlayer::Option::Value* Option(int page, int value);
    // Sets a number or a text on an option of the Director.
    void SetOption(int page, int value, int number);
    void SetText(int page, int value, const wchar_t* text);

    HWND Owner() const { return owner_; }
    HWND Video() const { return video_; }
    int GraphReadyCount() const;
    void ResetGraphReadyCount();
    int screenMode = 1;
    // Calls of the skin script's "ResetButtons".
    int ScriptCalls() const;
    void ResetScriptCalls();

private:
    vaz::dshow::testkit::ComScope com_{COINIT_APARTMENTTHREADED};
    RigFrame frame_;
    std::unique_ptr<OvMMPlayer::Option::Director> director_;
    CPlayView view_;
    HWND owner_ = nullptr;
    HWND video_ = nullptr;
};

bool Equal(const RECT& a, const RECT& b);
std::string Text(const RECT& r);

// Waits until the graph reaches the state (bounded).
bool WaitGraphState(IGraphBuilder2* graph, OAFilterState state);
// The graph's current position through IMediaSeeking, 100-ns units.
LONGLONG SeekingPosition(IGraphBuilder2* graph);

}  // namespace PlaybackTest
