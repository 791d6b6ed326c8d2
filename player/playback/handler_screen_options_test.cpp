// Screen, window and system options over a real graph: the process
// priority and the system's power settings (real calls into the Wine
// prefix), the screen modes, skip ranges and toggle key reaching the view,
// and the OSD style reaching real OSD objects and through the image OSD
// our video transform.
#include "player/playback/testing/option_handler_rig.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/settings/values.h"
#include "player/video/image_osd.h"
#include "player/video/osd_host.h"
#include "player/video/window_osd.h"

using OvMMPlayer::PlayerHandler;
using PlaybackTest::OptionHandlerTest;

namespace {

constexpr int kShortcutRV = 2;
constexpr int kSetOsd = 3;
constexpr int kPlay = 4;
constexpr int kSkip = 11;
constexpr int kVideo = 14;

constexpr UINT kPowerGets[] = {SPI_GETSCREENSAVEACTIVE, SPI_GETLOWPOWERACTIVE, SPI_GETPOWEROFFACTIVE};
constexpr UINT kPowerSets[] = {SPI_SETSCREENSAVEACTIVE, SPI_SETLOWPOWERACTIVE, SPI_SETPOWEROFFACTIVE};

// The three power settings as "111" / "000".
std::string PowerSettings()
{
    std::string text;
    for (UINT get : kPowerGets) {
        BOOL on = FALSE;
        SystemParametersInfoW(get, 0, &on, 0);
        text += on ? '1' : '0';
    }
    return text;
}

void SetPowerSettings(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        SystemParametersInfoW(kPowerSets[i], text[i] == '1', nullptr, 0);
}

class ScreenOptionsTest : public OptionHandlerTest {};

}  // namespace

// The option's classes stop below real time; anything else keeps the class.
TEST_F(ScreenOptionsTest, PriorityNeverBecomesRealTime)
{
    struct Case {
        int option;
        DWORD expected;
    } const cases[] = {
        {0, BELOW_NORMAL_PRIORITY_CLASS}, {2, HIGH_PRIORITY_CLASS},   {3, HIGH_PRIORITY_CLASS},
        {1, NORMAL_PRIORITY_CLASS},       {3, NORMAL_PRIORITY_CLASS}, {7, NORMAL_PRIORITY_CLASS},
        {-1, NORMAL_PRIORITY_CLASS},
    };
    for (const Case& c : cases) {
        Change(kPlay, 1, c.option);
        EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), c.expected) << c.option;
    }
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

// Real system settings of the test prefix, put back at the end.
TEST_F(ScreenOptionsTest, ScreenSaverIsHeldOffWhilePlayingAndRestoredToTheStartUpState)
{
    const std::string before = PowerSettings();
    SetPowerSettings("111");
    ASSERT_EQ(PowerSettings(), "111");
    handler.NotifyState(PlayerHandler::kPhaseStartup);
    ASSERT_NE(rig.Option(kPlay, 2)->GetAttachment(), nullptr);

    handler.NotifyState(PlayerHandler::kPhaseRunning);  // not running yet: nothing
    EXPECT_EQ(PowerSettings(), "111");
    ASSERT_TRUE(view.Resume());
    handler.NotifyState(PlayerHandler::kPhaseRunning);
    EXPECT_EQ(PowerSettings(), "000");
    Change(kPlay, 2, 0);  // switched off while playing: restored at once
    EXPECT_EQ(PowerSettings(), "111");
    Change(kPlay, 2, 1);
    EXPECT_EQ(PowerSettings(), "000");
    handler.Pause();
    EXPECT_EQ(PowerSettings(), "111");
    handler.Play();
    EXPECT_EQ(PowerSettings(), "000");
    handler.NotifyState(PlayerHandler::kPhaseStopped);
    EXPECT_EQ(PowerSettings(), "111");
    Change(kPlay, 2, 1);
    handler.NotifyState(PlayerHandler::kPhaseViewDestroyed);
    EXPECT_EQ(PowerSettings(), "111");
    // The display may sleep again.
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));

    SetPowerSettings(before);
}

TEST_F(ScreenOptionsTest, FullScreenCommandsReturnToTheModeBefore)
{
    using Command = void (PlayerHandler::*)();
    struct Case {
        int from;
        Command command;
        std::vector<int> modes;  // after one press, then a second
    } const cases[] = {
        {1, &PlayerHandler::ToggleFullScreen, {2, 1}},
        {5, &PlayerHandler::ToggleFullScreen, {2, 5}},
        {3, &PlayerHandler::ToggleFullScreen, {2, 3}},  // from the other full screen: to mode 2
        {1, &PlayerHandler::ToggleFullScreenKeepAspect, {3, 1}},
        {2, &PlayerHandler::ToggleFullScreenKeepAspect, {3, 2}},
        {5, &PlayerHandler::ToggleFullScreen2, {4, 5}},
    };
    for (const Case& c : cases) {
        view.mode = view.previousMode = c.from;
        view.modes.clear();
        (handler.*c.command)();
        (handler.*c.command)();
        EXPECT_EQ(view.modes, c.modes) << c.from;
    }
}

TEST_F(ScreenOptionsTest, WindowSkipAndKeyOptionsReachTheView)
{
    Change(kVideo, 66, 1);  // ScreenNaked
    Change(kVideo, 66, 0);
    EXPECT_EQ(view.modes, (std::vector<int>{5, 1}));
    Change(kVideo, 1, 700);  // CustomRatio
    EXPECT_EQ(view.layouts, 1);

    Change(kSkip, 0, 1);
    Change(kSkip, 1, 0);
    Change(kSkip, 2, 45);
    Change(kSkip, 3, 1);
    Change(kSkip, 4, 12);
    using V = OvMMPlayer::HandlerView;
    EXPECT_EQ(view.skips, (std::vector<std::pair<int, int>>{{V::kSkipOn, 1},
                                                            {V::kSkipOpening, 0},
                                                            {V::kSkipOpeningSeconds, 45},
                                                            {V::kSkipClosing, 1},
                                                            {V::kSkipClosingSeconds, 12}}));

    Change(kShortcutRV, 0, 120);  // no overlay: nothing sent
    view.overlay = true;
    Change(kShortcutRV, 0, 121);
    EXPECT_EQ(overlay.sent, std::vector<std::wstring>{L"<togglekey value='121'/>"});
    EXPECT_EQ(view.introRefreshes, 2);

    Change(kPlay, 17, 0);  // MultiThreadDecodMethod_v4
    EXPECT_EQ(PlaybackTest::VideoTransformControl()->IsFeatureOn(1047), 1);
    Change(kPlay, 17, 1);
    EXPECT_EQ(PlaybackTest::VideoTransformControl()->IsFeatureOn(1047), 21);
}

// The SetOSD page reaches every OSD in the view's slots: the window's GDI
// OSD and the image OSD, which hands the style to our video transform.
TEST_F(ScreenOptionsTest, OsdStyleReachesEveryOsdObject)
{
    CComPtr<ovavf::ITransformControl> control = PlaybackTest::VideoTransformControl();
    ASSERT_TRUE(control);
    OsdSlotTable host;
    SetOsdHost(&host);
    auto* window = new OvMMPlayer::WindowOSD(rig.Video());
    auto* image = new OvMMPlayer::ImageOSD(control);
    host.SetOsd(0, window);
    host.SetOsd(2, image);
    const RECT playerRect = {0, 0, 640, 480};
    host.SetPlayerWindowRect(&playerRect);

    rig.SetOption(kSetOsd, 0, 1);         // AutoSize
    rig.SetOption(kSetOsd, 1, 0x123456);  // TextColor
    rig.SetOption(kSetOsd, 2, 0x010203);  // OutlineColor
    rig.SetOption(kSetOsd, 3, 1);         // Bold
    rig.SetOption(kSetOsd, 4, 1);         // Italic
    rig.SetOption(kSetOsd, 7, 30);        // Size
    rig.SetText(kSetOsd, 8, L"Tahoma");   // Font
    handler.NotifyState(PlayerHandler::kPhaseGraphReady);

    for (OvMMPlayer::OSD* osd : {static_cast<OvMMPlayer::OSD*>(window), static_cast<OvMMPlayer::OSD*>(image)}) {
        EXPECT_EQ(osd->Face(), L"Tahoma");
        EXPECT_EQ(osd->Size(), 30);
        EXPECT_TRUE(osd->Bold());
        EXPECT_TRUE(osd->Italic());
        EXPECT_TRUE(osd->AutoSize());
        EXPECT_EQ(osd->TextColor(), 0x123456u);
        EXPECT_EQ(osd->OutlineColor(), 0x010203u);
    }
    EXPECT_EQ(control->IsFeatureOn(1508), 0x123456);
    EXPECT_EQ(control->IsFeatureOn(3393), 0x010203);
    EXPECT_EQ(control->IsFeatureOn(1504), 700);

    // A user change of one value; Bold alone waits for the font.
    Change(kSetOsd, 7, 12);
    Change(kSetOsd, 3, 0);
    EXPECT_EQ(window->Size(), 12);
    EXPECT_TRUE(window->Bold());
    Page(kSetOsd)->Apply(8);
    EXPECT_FALSE(window->Bold());
    EXPECT_EQ(control->IsFeatureOn(1504), 400);

    // An OSD put into its slot loads the page through the same callbacks.
    auto* fresh = new OvMMPlayer::WindowOSD(rig.Video());
    {
        OsdLock lock(&host);
        host.SetOsd(0, fresh);
        fresh->LoadSettings();
    }
    EXPECT_EQ(fresh->Face(), L"Tahoma");
    EXPECT_EQ(fresh->Size(), 12);
    EXPECT_EQ(fresh->TextColor(), 0x123456u);
    EXPECT_TRUE(fresh->AutoSize());

    SetOsdHost(nullptr);
}
