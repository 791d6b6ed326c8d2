// A player handler over a real option tree for the command family tests: a
// view that records what the commands ask of it, a player whose position and
// state the test sets, a playlist that logs its steps, and the feedback lines
// read back from the view's on-screen messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/commands/testing/language_fixture.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"

namespace PlaybackCommandsTest {

// A fixture language document: "[path]" for every text the lines use, so a
// line shows which pieces it was built from.
inline constexpr wchar_t kRigTexts[] = LR"(<configuration>
<common><on title="ON"/><off title="OFF"/><restore title="RESTORE"/><play title="PLAY"/><pause title="PAUSE"/>
  <play_speed title="SPEED"/><move title="MOVE"/><space title=" "/><next title="NEXT"/><prev title="PREV"/>
  <keyframe title="KEY"/><set title="SET"/><reset title="RESET"/><position title="POS"/>
  <pan_square title="SIZE"/><pan_width title="W"/><pan_height title="H"/>
  <day title="d"/><hour title="h"/><min title="m"/><sec title="s"/>
  <open_mode title="MODE"><file title="FILE"/><url title="URL"/><folder title="FOLDER"/></open_mode>
  <playback><section_repeat title="AB"/><start title="BEGIN"/><stop title="END"/></playback>
  <capture><clipboard title="CLIP"/><image title="IMAGE"/></capture></common>
<contextmenu><general>
  <screen title="SCREEN"><ratio><ratio16x9 title="16:9"/><default title="ORIGINAL"/></ratio>
    <videoSize title="VSIZE"><double title="DOUBLE"/><maximize title="MAX"/><fit title="FIT"/></videoSize>
    <full title="FULL"/><full_crop title="CROP"/><full2 title="FULL2"/><naked title="NAKED"/></screen>
  <play><skip title="SKIP"/><repeat><clearall title="CLEARALL"/><say_again title="AGAIN"/></repeat>
    <frameStep><forward title="STEP+"/><backward title="STEP-"/></frameStep></play>
  <video><flip><input title="FLIPV"/><mirror title="MIRROR"/></flip>
    <adjust title="ADJUST"><default title="DEFAULT"/><use_hw_overlay title="HWOVL"/></adjust></video>
  <etc><topmost_when_play title="TOPPLAY"/><topmost title="TOP"/>
    <finish><nop title="NOP"/><play><shutdown title="FILE-SHUT"/><close title="FILE-CLOSE"/></play>
      <playlist><shutdown title="LIST-SHUT"/><close title="LIST-CLOSE"/></playlist></finish></etc>
</general></contextmenu>
<option><video><image_processing><smooth title="SMOOTH"/><deinterlace title="DEINT"/></image_processing>
  <property><luminosity title="LUM"/><color_tone title="TONE"/></property></video></option>
<snapshot_dialog title="SHEET"><error_not_playing title="NOT-PLAYING"/><error_no_filter title="NO-FILTER"/></snapshot_dialog>
</configuration>)";

// A player whose position, duration and state the test sets.
class FakePlayer : public OvMMPlayer::Player::Player {
public:
    double position = 0;
    double duration = 0;
    // Running by default, so SetPlayer() without an argument makes IsPlaying true.
    int state = OvMMPlayer::Player::kStateRunning;
    double GetPosition() override { return position; }
    double GetDuration() override { return duration; }
    int GetState() override { return state; }
};

// A real window handle without registering a class: STATIC is built into the system. WS_VISIBLE is
// absent, so nothing appears on the screen. The caller destroys the window.
inline HWND RigWindow(const wchar_t* name)
{
    return CreateWindowExW(0, L"STATIC", name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

// Everything the commands ask of the view lands in log, in order.
class RigView : public PlaybackTest::RecordingView {
public:
    RigView() : main(RigWindow(L"main")), view(RigWindow(L"view")) {}
    ~RigView() override
    {
        DestroyWindow(view);
        DestroyWindow(main);
    }
    // Puts a new fake in place of the current player. The view owns it, and the returned pointer
    // is valid until the player is replaced or reset.
    FakePlayer* SetPlayer(int state = OvMMPlayer::Player::kStateRunning)
    {
        auto fake = std::make_unique<FakePlayer>();
        fake->state = state;
        // Taken before the move, since fake is null afterwards.
        FakePlayer* raw = fake.get();
        player = std::move(fake);
        return raw;
    }
    // For tests that need another player type. T must be default constructible, and IsPlaying and
    // IsPaused then follow T's own GetState.
    template <class T>
    void SetPlayerOf()
    {
        player = std::make_unique<T>();
    }

    HWND GetViewWindow() const override { return view; }
    HWND GetMainWindow() const override { return main; }
    // Without a player both this and IsPaused are false. They are also both false for a state that
    // is neither running nor paused.
    bool IsPlaying() const override { return player && player->GetState() == OvMMPlayer::Player::kStateRunning; }
    bool IsPaused() const override { return player && player->GetState() == OvMMPlayer::Player::kStatePaused; }
    const std::wstring& GetMediaPath() const override { return path; }
    int GetScreenMode() const override { return mode; }
    // Fixed, so a command that returns to the previous mode leaves "mode 1" in the log.
    int GetPreviousScreenMode() const override { return 1; }
    void SetScreenMode(int m) override
    {
        mode = m;
        log.push_back(L"mode " + std::to_wstring(m));
    }
    bool IsMainWindowMaximized() const override { return maximized; }
    void LayoutVideo() override { log.push_back(L"layout"); }
    void FitWindowToVideo(int a, int b) override
    {
        log.push_back(L"fit " + std::to_wstring(a) + L" " + std::to_wstring(b));
    }
    bool ExecuteCommand(int id) override
    {
        // Identifiers are logged in decimal: command 0x1A16 appears as "execute 6678".
        log.push_back(L"execute " + std::to_wstring(id));
        return true;
    }
    bool Seek(double seconds, int id) override
    {
        // Seconds become whole milliseconds by truncation: Seek(12.5, 0) logs "seek 12500 0". A
        // fraction that binary cannot hold exactly may come out one lower.
        log.push_back(L"seek " + std::to_wstring(static_cast<int>(seconds * 1000)) + L" " + std::to_wstring(id));
        return true;
    }
    // The comma operator logs first and then yields true, so the command sees a channel change
    // that worked.
    bool NextChannel() override { return log.push_back(L"next channel"), true; }
    bool PrevChannel() override { return log.push_back(L"prev channel"), true; }
    // The bool is the array index: false reads points[0], the start, and true reads points[1], the
    // end. Neither accessor logs, so tests look at points directly.
    int GetRepeatPoint(bool end) const override { return points[end]; }
    void SetRepeatPoint(bool end, int ms) override { points[end] = ms; }
    // Returns the state after the switch, so the first call gives true. The byte pointer is
    // ignored.
    bool ToggleSayAgain(BYTE*) override
    {
        sayAgain = !sayAgain;
        log.push_back(L"say again");
        return sayAgain;
    }
    bool IsSayAgainOn() const override { return sayAgain; }
    // The attempt is logged even when it fails. With an empty frame it returns false and leaves
    // both outputs untouched, which is how a test plays a failed capture.
    bool CaptureCurrentFrame(BYTE** dib, long* size) override
    {
        log.push_back(L"capture");
        if (frame.empty())
            return false;
        *dib = new BYTE[frame.size()];
        std::copy(frame.begin(), frame.end(), *dib);
        *size = static_cast<long>(frame.size());
        return true;
    }
    void ShowCaptureDialog() override { log.push_back(L"capture dialog"); }
    // Not owned by the view. The default null stands for media without DVD navigation.
    IDvdControl2* GetDvdControl() const override { return dvd; }
    // Keeps the text and drops the other two arguments, so tests cannot check those through osd.
    void ShowOsdMessage(const CString& text, UINT, bool) override { osd.push_back(text.GetString()); }

    // The feedback lines shown since the last call.
    std::vector<std::wstring> TakeOsd() { return std::exchange(osd, {}); }
    // Leaves the log empty, so the next call returns just what happened in between.
    std::vector<std::wstring> TakeLog() { return std::exchange(log, {}); }
    // What the recording view's own operations were asked.
    std::vector<std::wstring> Take() { return std::exchange(calls, {}); }

    HWND main;
    HWND view;
    std::wstring path;
    int mode = 1;
    bool maximized = false;
    int points[2] = {0, 0};
    bool sayAgain = false;
    std::vector<BYTE> frame;
    IDvdControl2* dvd = nullptr;
    std::vector<std::wstring> log;
    std::vector<std::wstring> osd;
};

// The window-size callback runs once per "apply once"; what it saw is logged.
class RigHandler : public OvMMPlayer::PlayerHandler {
public:
    using PlayerHandler::PlayerHandler;
    // Needs log to be set. The option's number goes into the same log as the view's requests, so
    // their order can be compared.
    int ApplyScreenSize(OvMMPlayer::Option::Value* value) override
    {
        log->push_back(L"screen size " + std::to_wstring(OptionTest::NumberOf(value)));
        return 1;
    }
    int UpdateTopmost(OvMMPlayer::Option::Value*) override { return 1; }
    // Null until SetUp points it at the view's log, so nothing may apply a screen size before
    // that.
    std::vector<std::wstring>* log = nullptr;
};

class RigPlaylist : public OvMMPlayer::PlaylistPeer {
public:
    // Shares the view's log, which puts playlist steps and view requests into one ordered list.
    explicit RigPlaylist(std::vector<std::wstring>* l) : log(l) {}
    HWND GetWindow() const override { return nullptr; }
    int GetCurrentRow() const override { return 0; }
    // Two rows with row 0 current, so there is a next item to step to.
    int GetRowCount() const override { return 2; }
    bool IsCurrentItemLocal() const override { return true; }
    bool GetContinuation() const override { return continuation; }
    // Logged as well as cleared, so a test can see at which point among the other steps the
    // command dropped the flag.
    void ClearContinuation() override
    {
        continuation = false;
        log->push_back(L"keep size cleared");
    }
    void SetNotifiedPath(const std::wstring&) override {}
    bool PlayNext() override { return log->push_back(L"playlist next"), true; }
    bool PlayPrevious() override { return log->push_back(L"playlist previous"), true; }
    bool continuation = true;
    std::vector<std::wstring>* log;
};

// SetUp connects the parts and TearDown takes them apart again. Both the play view and the command
// bindings are process-wide, so whatever stays set would reach the next test with pointers to
// destroyed members.
class CommandRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before BuildPages, so the pages are built with the keys already cleared.
        OptionTest::ClearOptionKeys();
        // A failure here leaves SetUp at once. The test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(director.BuildPages());
        director.SetPlayerHandler(&handler);
        SetPlayView(&anchor, &director);
        handler.log = &view.log;
        handler.SetPlaylist(&playlist);
    }
    void TearDown() override
    {
        // The playlist is declared after the handler and so is destroyed before it; the handler
        // has to let go of it first.
        handler.SetPlaylist(nullptr);
        SetPlayView(nullptr);
        director.SetPlayerHandler(nullptr);
        director.DeletePages();
        // A runner set by a test may capture that test's locals, which are gone by now.
        OvMMPlayer::GetCommandBindings().modalRunner = nullptr;
    }
    using CommandHandler = OvMMPlayer::CommandHandler;
    CommandHandler* Commands() { return handler.GetCommandHandler(); }
    OvMMPlayer::Option::Value* Option(int page, int value) { return director.GetValue(page, value); }
    int Number(int page, int value) { return OptionTest::NumberOf(Option(page, value)); }
    // Sets the option behind the commands' back: nothing saved, nothing applied.
    void Preset(int page, int value, int number)
    {
        OvMMPlayer::Option::Value* v = Option(page, value);
        // ASSERT and FAIL leave Preset alone, not the test that called it; the failure is recorded
        // and the test goes on.
        ASSERT_TRUE(v) << page << "." << value;
        // The casts find the option's type. A bool option takes any nonzero number as true; an
        // option of none of the three types fails the test.
        if (auto* b = dynamic_cast<OvMMPlayer::Option::ValueBool*>(v))
            b->Set(number != 0);
        else if (auto* i = dynamic_cast<OvMMPlayer::Option::ValueInt*>(v))
            i->Set(number);
        else if (auto* p = dynamic_cast<OvMMPlayer::Option::ValuePercent*>(v))
            p->Set(number);
        else
            FAIL() << "not a number " << page << "." << value;
    }
    // The feedback line of the command, run through the handler; empty for none.
    std::wstring LineOf(int command)
    {
        // Lines left by earlier commands are thrown away, so the result belongs to this command.
        // If it shows several, the last one counts.
        view.TakeOsd();
        Commands()->ShowCommandOSD(command);
        std::vector<std::wstring> shown = view.TakeOsd();
        return shown.empty() ? std::wstring() : shown.back();
    }

    // Declaration order matters. The texts come first, so they exist before the other members and
    // outlast them; frame precedes the director that points to it, and view precedes the handler
    // and playlist that do.
    CommandsTest::LanguageFixture language{kRigTexts};
    CPlayView anchor;
    OptionTest::TestFrame frame;
    OvMMPlayer::Option::Director director{&frame};
    RigView view;
    RigHandler handler{&view};
    RigPlaylist playlist{&view.log};
};

}  // namespace PlaybackCommandsTest
