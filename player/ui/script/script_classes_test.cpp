// The skin script classes "Application" and "Player" as scripts call them:
// results, error texts, the receiver rule, the view they act on, and the
// widgets they show, hide and check.
#include "player/ui/script/script_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/shell/shell_helpers.h"
#include "framework/threading/singleton.h"
#include "player/playback/player.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/ui/control_box/testing/panel_rig.h"
#include "player/ui/script/script_bindings.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"

using namespace KW::Window::UI;
using PanelTest::RunTest;

namespace {

// Adds nothing to the base; it gives the view a player that exists, for the cases whose state is 0
// or more.
class StillPlayer : public OvMMPlayer::Player::Player {};

// Global, because a window procedure gets no pointer to the fixture; SetUp resets it.
int g_checkMessages = 0;
WNDPROC g_staticProc = nullptr;

LRESULT CALLBACK SpyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMsgCheckChanged)
        ++g_checkMessages;
    return CallWindowProcW(g_staticProc, window, message, wParam, lParam);
}

// Gives each test the rig's main window, wrapped in host, and helpers that run a script and read
// the message queue. Tests that need widgets call Section themselves.
class ScriptClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a script error from opening a modal message box, which would hold up the run.
        SetScriptMessageBox([](const wchar_t*) {});
        host.Attach(rig.view.main);
        g_checkMessages = 0;
    }
    void TearDown() override
    {
        // The sections were made against host, so they go while it still has its window.
        DestroySkinSections(&host);
        host.Detach();
        SetScriptMessageBox(nullptr);
    }
    // A section of the main window with a push button, a check button
    // reporting to the spy and the title static.
    CSkinWnd* Section()
    {
        CSkinWnd* section = CreateSkinSection(L"0", L"0", L"#", L"#", &host, L"control");
        button = section->AddButton(L"0", L"0", L"10", L"10", L"", L"btn_play", L"", 0x0C89, 0, 0xFF00FF, nullptr);
        check = section->AddCheckButton(L"20", L"0", L"10", L"10", L"", L"mute", L"", 0x0C89, 0, 0xFF00FF, nullptr);
        // MainMenuPopsUnderTheTitle computes with this place: left 30, top 4, height 12.
        section->AddStatic(L"30", L"4", L"50", L"12", L"", L"top_title", L"", 0xFF00FF, nullptr);
        spy = CreateWindowExW(0, L"STATIC", L"spy", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // The call returns the previous procedure, which has to be kept so that the spy still
        // behaves as a static.
        g_staticProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(spy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
        check->SetHost(spy);
        LayoutSkinSections(&host);
        return section;
    }
    std::wstring Result(const wchar_t* script)
    {
        // RunSkinScript starts a fresh VM, so no Test of an earlier script is left over. A script
        // that fails gives an empty string.
        Singleton<ScriptManager>::Instance()->SetScriptText(script);
        Singleton<ScriptManager>::Instance()->RunSkinScript();
        return Singleton<ScriptManager>::Instance()->CallFunctionString(L"Test");
    }
    bool Posted(UINT message, WPARAM* wParam = nullptr, LPARAM* lParam = nullptr)
    {
        MSG msg;
        // PM_REMOVE takes the message out, so each call consumes one, and a loop over Posted
        // drains the queue of that kind.
        if (!PeekMessageW(&msg, rig.view.main, message, message, PM_REMOVE))
            return false;
        if (wParam)
            *wParam = msg.wParam;
        if (lParam)
            *lParam = msg.lParam;
        return true;
    }

    PanelTest::PanelRig rig;
    CWnd host;
    XButton* button = nullptr;
    XCheckButton* check = nullptr;
    HWND spy = nullptr;
};

}  // namespace

TEST_F(ScriptClassesTest, ClassesNameThemselves)
{
    // "_typeof" is the classes' metamethod: what typeof of an instance gives.
    EXPECT_EQ(Result(L"function Test() { return typeof Application() + \"/\" + typeof Player(); }"),
              L"Application/Player");
}

// Methods with an argument need a table as this and their own type; the
// natives' own error names the class and the method.
TEST_F(ScriptClassesTest, ArgumentChecksAndTheirErrors)
{
    // The first five arguments pass the engine's mask, as a float or an instance, and fail the
    // native's exact check. The starred cases are stopped earlier, by type, receiver or count.
    // Calling through a local passes a table as this, whereas Player.Seek(5) passes the class and
    // Application().HideButton an instance.
    struct Case {
        const wchar_t* call;
        const wchar_t* error;  // the whole text, or its start before "*"
    } const cases[] = {
        {L"local f = Player.Seek; f(10.5);", L"Player.Seek invalid parameter type"},
        {L"local f = Player.SetVolume; f(Player());", L"Player.SetVolume invalid parameter type"},
        {L"local f = Application.Navigate; f(Application());", L"Application.Navigate invalid parameter type"},
        {L"local f = Application.FullScreen; f(Player());", L"Application.FullScreen invalid parameter type"},
        {L"local f = Application.ShowWindow; f(Player());", L"Application.ShowWindow invalid parameter type"},
        {L"local f = Player.SetVolume; f(\"loud\");", L"*parameter 1 has an invalid type"},
        {L"local f = Application.Navigate; f(3);", L"*parameter 1 has an invalid type"},
        {L"local f = Application.UncheckButton; f(null);", L"*parameter 1 has an invalid type"},
        {L"Application.ShowButton(\"btn_play\");", L"*parameter 0 has an invalid type"},
        {L"Application().HideButton(\"btn_play\");", L"*parameter 0 has an invalid type"},
        {L"Player.Seek(5);", L"*parameter 0 has an invalid type"},
        {L"local f = Application.ShowButton; f(\"a\", \"b\");", L"*wrong number of parameters"},
        {L"local f = Player.Seek; f(5);", L""},
        {L"local f = Application.ShowButton; f(\"btn_play\");", L""},
        {L"Player.IsPlaying(1, 2, 3);", L""},
    };
    for (const Case& c : cases) {
        const std::wstring script = std::wstring(L"function Test() { ") + c.call + L" }";
        const std::wstring error = RunTest(script.c_str());
        // With position 0, rfind tests only the start of the text, so this is a prefix check; the
        // star itself is skipped.
        if (c.error[0] == L'*')
            EXPECT_EQ(error.rfind(c.error + 1, 0), 0u) << c.call << " gave " << error.c_str();
        else
            EXPECT_EQ(error, c.error) << c.call;
    }
}

TEST_F(ScriptClassesTest, ShowHideAndCheckFindWidgetsInEverySection)
{
    Section();
    EXPECT_EQ(Result(L"function Test() { local hide = Application.HideButton; local show = Application.ShowWindow;"
                     L" return hide(\"btn_play\") + \" \" + show(\"nothing\"); }"),
              L"true false");
    EXPECT_FALSE(button->IsVisible());
    // The second call changes nothing and still answers true: the result tells found, not changed.
    EXPECT_EQ(Result(L"function Test() { local show = Application.ShowButton; return \"\" + show(\"btn_play\") +"
                     L" show(\"btn_play\"); }"),
              L"truetrue");
    EXPECT_TRUE(button->IsVisible());

    // Checks reach only check buttons and send 0x7623 only on a change.
    const wchar_t* checks =
        L"function Test() { local c = Application.CheckButton; local u = Application.UncheckButton;"
        L" return \"\" + c(\"btn_play\") + c(\"mute\") + c(\"mute\") + u(\"mute\") + u(\"gone\"); }";
    // In order: a push button is refused, mute is checked, is found checked already, is unchecked,
    // and the last id does not exist. Only the second and fourth calls change the state, hence the
    // two messages.
    EXPECT_EQ(Result(checks), L"falsetruetruetruefalse");
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(g_checkMessages, 2);
}

TEST_F(ScriptClassesTest, PlayerRowsReachTheViewAndItsCommands)
{
    // State 2 reads as playing and -1 as stopped. Command 0x1804 serves Pause from 2, Resume from
    // 1 and Play from 0 or 1, while Play from 2 or -1 is recorded as play 1. An empty recorded
    // text demands that the view was not called.
    struct Case {
        int state;
        const wchar_t* call;
        const wchar_t* result;
        const wchar_t* recorded;  // the view's last call, or empty for none
    } const cases[] = {
        {2, L"Player.Pause()", L"true", L"command 0x1804"},
        {0, L"Player.Pause()", L"false", L""},
        {1, L"Player.Resume()", L"true", L"command 0x1804"},
        {2, L"Player.Resume()", L"false", L""},
        {1, L"Player.Play()", L"true", L"command 0x1804"},
        {0, L"Player.Play()", L"true", L"command 0x1804"},
        {2, L"Player.Play()", L"true", L"play 1"},
        {-1, L"Player.Play()", L"true", L"play 1"},
        {-1, L"Player.Stop()", L"true", L"stop"},
        {2, L"Player.Forward()", L"true", L"command 0x1817"},
        {2, L"Player.Backward()", L"true", L"command 0x1816"},
        {2, L"Player.Mute()", L"0", L"command 0x1C08"},
        {2, L"Player.Ravelo()", L"0", L"command 0x2601"},
        {2, L"Player.ShowConfigDialog()", L"0", L"settings -1"},
        {2, L"Player.ShowPlayList()", L"0", L"playlist 1"},
        {2, L"Player.ShowControlBox()", L"0", L"controlbox 1"},
        {2, L"(function() { local s = Player.Seek; return s(42); })()", L"true", L"seek 42 0"},
        {2, L"(function() { local f = Application.FullScreen; return f(true); })()", L"0", L"command 0x1611"},
        {2, L"\"\" + Player.IsStoped() + Player.IsPlaying() + Player.IsPaused()", L"falsetruefalse", L""},
        {-1, L"\"\" + Player.IsStoped() + Player.IsPlaying()", L"truefalse", L""},
    };
    for (const Case& c : cases) {
        rig.view.state = c.state;
        rig.view.player.reset(c.state >= 0 ? new StillPlayer : nullptr);
        rig.view.calls.clear();
        // The empty string in front turns any result into text, so a bool reads true or false and
        // an integer 0.
        const std::wstring script = std::wstring(L"function Test() { return \"\" + ") + c.call + L"; }";
        EXPECT_EQ(Result(script.c_str()), c.result) << c.call;
        if (*c.recorded) {
            // Must stop the test here, since back() on an empty container is undefined.
            ASSERT_FALSE(rig.view.calls.empty()) << c.call;
            EXPECT_EQ(rig.view.calls.back(), c.recorded) << c.call;
        } else {
            // The streamed text is evaluated only on failure, so front() is reached only when
            // there is a call.
            EXPECT_TRUE(rig.view.calls.empty()) << c.call << " " << rig.view.calls.front().c_str();
        }
    }
    rig.view.player.reset();
}

TEST_F(ScriptClassesTest, WindowRowsActOnTheMainWindow)
{
    // Mode 3 counts as full screen and mode 1 does not; IsRavelo turns true once overlay is set.
    rig.view.screenMode = 3;
    EXPECT_EQ(Result(L"function Test() { return \"\" + Application.IsFullScreen() + Player.IsRavelo(); }"),
              L"truefalse");
    rig.view.screenMode = 1;
    rig.view.overlay = true;
    EXPECT_EQ(Result(L"function Test() { return \"\" + Application.IsFullScreen() + Player.IsRavelo(); }"),
              L"falsetrue");
    EXPECT_EQ(Result(L"function Test() { Application.Maximize(); return \"\" + Application.IsZoomed(); }"), L"1");
    EXPECT_EQ(Result(L"function Test() { Application.Restore(); return \"\" + Application.IsZoomed(); }"), L"0");
    // Drops closes queued earlier, so that the one found below comes from Application.Close.
    while (Posted(WM_CLOSE)) {}
    EXPECT_EQ(Result(L"function Test() { return \"\" + Application.Close(); }"), L"0");
    // The close is posted, not sent, so it still waits in the queue here.
    EXPECT_TRUE(Posted(WM_CLOSE));
}

TEST_F(ScriptClassesTest, WithoutAViewOnlyStopAnswersTrue)
{
    // The binding objects still exist without a view, so calls return plain defaults and throw no
    // script error.
    SetScriptPlayView(nullptr, nullptr);
    rig.view.state = 2;
    // In order: Stop true, Pause, Play and IsPlaying false, IsStoped true, then the integers 0 of
    // IsZoomed and Mute.
    EXPECT_EQ(Result(L"function Test() { return \"\" + Player.Stop() + Player.Pause() + Player.Play() +"
                     L" Player.IsPlaying() + Player.IsStoped() + Application.IsZoomed() + Player.Mute(); }"),
              L"truefalsefalsefalsetrue00");
    EXPECT_TRUE(rig.view.calls.empty());
}

// The volume is clamped, committed and applied only when it changes; the
// line shows either way.
TEST_F(ScriptClassesTest, SetVolumeClampsAndShowsItsLine)
{
    auto* volume = dynamic_cast<OvMMPlayer::Option::ValuePercent*>(
        rig.Page(OvMMPlayer::Option::kAudioPage)->GetValue(OvMMPlayer::Option::PageAudio::kVolume));
    ASSERT_TRUE(volume);
    // Starting at 50 makes 150, clamped to 100, a real change; the second run of the same script
    // meets 100 and returns false.
    volume->Set(50);
    const wchar_t* loud = L"function Test() { local v = Player.SetVolume; return \"\" + v(150); }";
    EXPECT_EQ(Result(loud), L"true");
    EXPECT_EQ(volume->Get(), 100);
    EXPECT_TRUE(rig.Stored(OvMMPlayer::Option::kAudioPage, OvMMPlayer::Option::PageAudio::kVolume));
    EXPECT_EQ(Result(loud), L"false");
    ASSERT_EQ(rig.view.osd.size(), 2u);
    EXPECT_EQ(rig.view.osd[0], L"Volume : 100");
    EXPECT_EQ(rig.view.osd[1], L"Volume : 100");
    EXPECT_EQ(Result(L"function Test() { local v = Player.SetVolume; return \"\" + v(-5); }"), L"true");
    EXPECT_EQ(volume->Get(), 0);
}

TEST_F(ScriptClassesTest, MainMenuPopsUnderTheTitle)
{
    const wchar_t* menu = L"function Test() { return \"\" + Player.ShowMainMenu(); }";
    while (Posted(0x9402)) {}
    EXPECT_EQ(Result(menu), L"0");
    // Without the title static there is no place for the menu: nothing is posted, though the
    // script still gets 0.
    EXPECT_FALSE(Posted(0x9402));
    Section();
    EXPECT_EQ(Result(menu), L"0");
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    ASSERT_TRUE(Posted(0x9402, &wParam, &lParam));
    EXPECT_EQ(wParam, 256u);
    // lParam packs the point, x in the low word and y in the high: the title's left 30, and its
    // top 4 plus height 12 plus a gap of 2, so 18.
    EXPECT_EQ(LOWORD(lParam), 30);
    EXPECT_EQ(HIWORD(lParam), 4 + 12 + 2);
}

TEST(ScriptNavigate, OpensOnlyAbsoluteWebAddresses)
{
    // Static, because a lambda without captures can reach it only that way; cleared at once, as it
    // outlives the test body.
    static std::vector<std::wstring> opened;
    opened.clear();
    ShellSeams seams;
    // Records the address in place of opening it. It reports success, so a false from Navigate
    // comes from its own check.
    seams.shellOpen = [](const wchar_t* address) {
        opened.push_back(address);
        return true;
    };
    SetShellSeams(seams);
    // Accepted are http and https in any letter case, with two slashes and a host. Refused are a
    // missing slash or host, other schemes, file and share paths, spaces, a quote and empty text.
    struct Case {
        const wchar_t* address;
        bool opens;
    } const cases[] = {
        {L"http://example.com/page?a=1", true},
        {L"https://example.com", true},
        {L"HTTPS://Example.com:8443/x", true},
        {L"http:/example.com", false},
        {L"http:example.com", false},
        {L"http://", false},
        {L"https:///path", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"\\\\server\\share\\run.exe", false},
        {L"ftp://example.com/", false},
        {L"mailto:someone@example.com", false},
        {L"javascript:alert(1)", false},
        {L" http://example.com", false},
        {L"http://example.com/a b", false},
        {L"http://example.com/\"x", false},
        {L"notepad.exe", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(ScriptApplication::Navigate(c.address), c.opens) << c.address;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    }
    SetShellSeams(ShellSeams{});
}
