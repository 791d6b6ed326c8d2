// The audio and subtitle options and commands of the player handler over a
// real graph: our AVI source, the outside video and audio transforms and the
// audio switcher, with every option page. What the options send is read back
// from the filters themselves: feature values of the audio transform, the
// switcher's level settings and channel map, the subtitle side's style,
// placement, flags and timing.
#include "player/playback/player_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/current_objects.h"
#include "framework/testutil/temp_folder_test.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/graph_streams.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
// After the class library's strings (see handler_audio.cpp).
#include "player/filters/audio/audio_switcher.h"

using OvMMPlayer::PlayerHandler;

namespace {

// Page numbers for Set, SetText and Number. The rows within a page are written as plain numbers in
// the tests.
constexpr int kPlay = 4, kSubtitle = 12, kAudio = 16, kSetAudio = 17;

// The play view as these options use it; records what they ask of it.
class AvView : public OvMMPlayer::NullHandlerView {
public:
    // Owned here but built by the fixture, which resets it in TearDown before the rig goes.
    std::unique_ptr<OvMMPlayer::Player::Player> player;
    // One text entry per recorded call, in call order, so a test can compare a whole sequence at
    // once. Mixer volume changes are not logged here; they show only in the two level fields
    // below.
    std::vector<std::wstring> calls;
    int speakers = 50;
    int waveOut = 50;
    bool overlay = false;
    bool privateFont = false;
    CWnd* skin = nullptr;

    OvMMPlayer::Player::Player* GetPlayer() const override { return player.get(); }
    CWnd* GetSkinWindow() const override { return skin; }
    bool IsOverlayRunning() const override { return overlay; }
    // Both arguments are packed into one number: (1, 1) is logged as "fit 11" and (1, 0) as "fit
    // 10". This stays unambiguous only while b is a single digit.
    void FitWindowToVideo(int a, int b) override { Record(L"fit", a * 10 + b); }
    void ApplyPlaybackRate() override { Record(L"rate", 0); }
    void SwitchAudioStream(int index) override { Record(L"audio", index); }
    void EnableSubtitleStream(int index) override { Record(L"subtitle", index); }
    void SetSubtitleCharset(int charset) override { Record(L"charset", charset); }
    void SetPassThroughDevice(int code, const CString& text) override
    {
        calls.push_back(L"device " + std::to_wstring(code) + L" " + text.GetString());
    }
    // Type 4 reads the speakers level and 0x1008 the waveOut level; any other type gives -1.
    int GetMixerVolume(DWORD type) const override { return type == 4 ? speakers : type == 0x1008 ? waveOut : -1; }
    // Unlike the getter, this writes waveOut for every type other than 4.
    void SetMixerVolume(int percent, DWORD type) override { (type == 4 ? speakers : waveOut) = percent; }
    void ShowSettingFrame(int page) override { Record(L"settings", page); }
    bool IsPrivateFontLoaded() const override { return privateFont; }
    // Messages are logged as they come, without a prefix word, which lets Run recognise a feedback
    // line by its leading "[ ".
    void ShowOsdMessage(const CString& text, UINT, bool) override { calls.push_back(text.GetString()); }

    // Hands over the log and leaves it empty, so the next comparison sees only the calls made
    // after this one.
    std::vector<std::wstring> Take() { return std::exchange(calls, {}); }

private:
    void Record(const wchar_t* what, int n) { calls.push_back(std::wstring(what) + L" " + std::to_wstring(n)); }
};

// Keeps each element sent to the overlay, in order. Nothing empties the list during a test, so
// comparisons cover everything sent since SetUp.
class TestOverlay : public OvMMPlayer::OverlaySender {
public:
    void Send(const CString& element) override { sent.push_back(element.GetString()); }
    std::vector<std::wstring> sent;
};

// Reads in binary mode so that the "\r\n" line ends come back untranslated and two reads can be
// compared byte for byte. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives every test its own rig, player and handler over one open clip; a derived fixture picks
// another clip through the constructor. Set and SetText drive the options, Run drives the
// commands, and Audio, Switcher, Subtitles and Style read the result back from the filters.
class AvOptionsTest : public TempFolderTest {
protected:
    explicit AvOptionsTest(const wchar_t* clip = L"handler_clip.avi") : TempFolderTest(L"vaz_avopt_"), clip_(clip) {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        rig_ = std::make_unique<PlaybackTest::Rig>();
        // The handler is registered before the clip is opened, so options applied through the
        // director reach this test's handler.
        GetOptionDirector()->SetPlayerHandler(&handler_);
        handler_.SetOverlaySender(&overlay_);
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown has
        // to cope with a player that was never made.
        ASSERT_TRUE(rig_->Open(PlaybackTest::ClipPath(clip_)));
        view_.player = rig_->MakePlayer();
        // The view must already hold the player at this point, as the handler reaches it through
        // GetPlayer. Whatever calls this makes are dropped by the Take below, so each test starts
        // with an empty log.
        handler_.OnGraphReady();
        view_.Take();
        // The tests use these three interfaces without checking for null, so a graph that lacks
        // one of them must stop the test here.
        ASSERT_TRUE(Audio());
        ASSERT_TRUE(Switcher());
        ASSERT_TRUE(Subtitles());
    }
    void TearDown() override
    {
        // The director is reached through a global function while handler_ dies with the fixture,
        // so its pointer is cleared first. The player then goes before the rig that made it.
        GetOptionDirector()->SetPlayerHandler(nullptr);
        view_.player.reset();
        rig_.reset();
        TempFolderTest::TearDown();
    }

    // Runs a command through the command handler; its feedback line, the
    // commands tests' concern, is left out of the calls.
    bool Run(int command)
    {
        // The count taken before the command keeps Run from removing a feedback line that an
        // earlier call left in the log.
        const size_t before = view_.calls.size();
        const bool handled = handler_.GetCommandHandler()->Execute(command);
        // Only the last entry is looked at, so the feedback line has to be the command's final
        // call. rfind with position 0 tests for a prefix. Without such a line lastLine_ keeps its
        // old text, which is why the tests that read it clear it first.
        if (view_.calls.size() > before && view_.calls.back().rfind(L"[ ", 0) == 0) {
            lastLine_ = view_.calls.back();
            view_.calls.pop_back();
        }
        return handled;
    }

    // Sets an option as the options window would and applies it.
    void Set(int page, int row, int number)
    {
        // Colour rows are set through their own type as a COLORREF; all other rows take the number
        // through the rig.
        if (auto* colour = dynamic_cast<OvMMPlayer::Option::ValueColor*>(rig_->Option(page, row)))
            colour->Set(static_cast<COLORREF>(number));
        else
            rig_->SetOption(page, row, number);
        // Storing a value and applying it are separate steps. Tests that want a value stored but
        // not applied call rig_->SetOption directly.
        GetOptionDirector()->GetPage(page)->Apply(row);
    }
    void SetText(int page, int row, const wchar_t* text)
    {
        rig_->SetText(page, row, text);
        GetOptionDirector()->GetPage(page)->Apply(row);
    }
    int Number(int page, int row)
    {
        // Starts at -1, so a row whose number cannot be read does not pass for an option that is
        // off.
        int n = -1;
        OvMMPlayer::Player::ReadValueNumber(rig_->Option(page, row), &n);
        return n;
    }
    CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> Audio()
    {
        // The smart pointer asks the filter for the interface and holds its own reference. It is
        // null when there is no filter or the filter lacks the interface; SetUp asserts on that.
        return Singleton<FilterDirector>::Instance()->GetAudioTransform().p;
    }
    CComQIPtr<IAudioSwitcherFilter, &IID_IAudioSwitcherFilter> Switcher()
    {
        return Singleton<FilterDirector>::Instance()->GetAudioSwitcher().p;
    }
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> Subtitles()
    {
        return Singleton<FilterDirector>::Instance()->GetTransformControl().p;
    }
    ovavf::SubtitleStyle Style()
    {
        // Read afresh from the filter on every call, so it shows the state after the latest Set. A
        // failed read marks the test as failed but does not stop it.
        ovavf::SubtitleStyle style;
        EXPECT_EQ(Subtitles()->GetTextStyle(&style), S_OK);
        return style;
    }
    std::filesystem::path LoadSubRip()
    {
        const std::filesystem::path srt = dir_ / L"handler_clip.srt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the subtitle side opens it.
        std::ofstream(srt, std::ios::binary) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n";
        EXPECT_EQ(Subtitles()->LoadSubtitleFile(CComBSTR(srt.c_str())), S_OK);
        return srt;
    }

    const wchar_t* clip_;
    std::unique_ptr<PlaybackTest::Rig> rig_;
    AvView view_;
    std::wstring lastLine_;  // the feedback line Run left out
    // Declared after view_ because it takes its address: the view is built first and destroyed
    // last.
    PlayerHandler handler_{&view_};
    TestOverlay overlay_;
};

// Each row is applied in order as a user change (phase 0) and what the audio
// transform holds afterwards is read back; rows build on the ones before.
TEST_F(AvOptionsTest, AudioOptionsSendTheirFeatureValuesToTheAudioTransform)
{
    // Each pair in features is a feature id and the number expected after the row is applied. Some
    // rows prove that nothing changed by expecting the earlier value: bit rate item 19 still reads
    // 320 from item 13. The LPCM rows show a delayed effect: format item 2 leaves 1310 at 64, and
    // only the switch back to PCM output turns it into 2.
    struct Case {
        const char* what;
        int page, row, value;
        std::vector<std::pair<int, int>> features;
    } const cases[] = {
        {"equaliser on re-applies every band",
         kAudio,
         1,
         1,
         {{2431, 1}, {2433, 500}, {2438, 500}, {2440, 0}, {2443, 500}}},
        {"EQ3 at 25 %", kAudio, 5, 25, {{2436, 250}}},
        {"EQ9 at 100 % is capped 50 below the maximum", kAudio, 11, 100, {{2443, 950}}},
        {"equaliser off", kAudio, 1, 0, {{2431, 0}, {2443, 950}}},
        {"echo on; its level has no range here", kAudio, 15, 1, {{2751, 1}, {2755, 0}, {2758, 0}}},
        {"echo off", kAudio, 15, 0, {{2751, 0}}},
        {"reverb on", kAudio, 17, 1, {{2501, 1}}},
        {"voice control on", kAudio, 19, 1, {{2624, 1}}},
        {"voice control off resets its level", kAudio, 19, 0, {{2624, 0}, {2626, 100}}},
        {"noise reduction on sends its level", kAudio, 21, 1, {{2551, 1}, {2554, 100}}},
        {"noise reduction 33 % rounds 165 up to even", kAudio, 22, 33, {{2554, 166}}},
        {"noise reduction 100 %", kAudio, 22, 100, {{2554, 500}}},
        {"noise reduction 0 %", kAudio, 22, 0, {{2554, 0}}},
        {"volume through the amplifier", kAudio, 23, 40, {{2401, 1}, {2403, 40}}},
        {"bit rate item 13", kSetAudio, 1, 13, {{1313, 320}}},
        {"bit rate beyond the items", kSetAudio, 1, 19, {{1313, 320}}},
        {"channels item 9 (Pro Logic)", kSetAudio, 2, 9, {{2482, 14}}},
        {"channels item 22 (input kept)", kSetAudio, 2, 22, {{2482, 16}}},
        {"sample format item 3 with PCM output", kSetAudio, 3, 3, {{1310, 4}}},
        {"LPCM output", kSetAudio, 15, 1, {{1310, 64}}},
        {"sample format ignored while the output is not PCM", kSetAudio, 3, 2, {{1310, 64}}},
        {"PCM output re-applies the sample format", kSetAudio, 15, 0, {{1310, 2}}},
        {"AC-3 encoding output", kSetAudio, 15, 2, {{1310, 16}}},
        {"resampling item 2", kSetAudio, 4, 2, {{2531, 1}, {2534, 48000}}},
        {"resampling item 3 sends 44000", kSetAudio, 4, 3, {{2531, 1}, {2534, 44000}}},
        {"resampling off", kSetAudio, 4, 0, {{2531, 0}, {2534, 44000}}},
        {"centre level", kSetAudio, 6, 150, {{2626, 150}}},
        {"surround level", kSetAudio, 7, 30, {{2627, 30}}},
        {"LFE level", kSetAudio, 8, 250, {{2628, 250}}},
        {"dynamic range control on", kSetAudio, 14, 1, {{3509, 1}}},
        {"dynamic range control off", kSetAudio, 14, 0, {{3509, 0}}},
        {"AC-3 of six channels only", kSetAudio, 0, 1, {{3379, 1}}},
        {"S/PDIF switches wait for the source-loaded phase", kSetAudio, 9, 1, {{3501, 0}}},
    };
    // The order of the rows matters, as the log is compared only once after the loop. It then
    // holds four "rate 0" entries: three from row 15 (values 1, 0 and 2) and one from row 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(c.page, c.row, c.value);
        // Despite its name, IsFeatureOn returns the feature's number, so levels and rates are
        // compared with it as well as switches.
        for (const auto& [id, value] : c.features)
            EXPECT_EQ(Audio()->IsFeatureOn(id), value) << id;
    }
    // Rows 0 and 15 restart playback as user changes (the pass-through
    // device row then stores its text under both codes).
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{L"rate 0", L"rate 0", L"rate 0", L"rate 0"}));
    SetText(kSetAudio, 16, L"@device:sw:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\DirectSound: x");
    // This text stands for automatic choice and is passed on as an empty device name, again under
    // both codes.
    SetText(kSetAudio, 16, L"##AUTOSELECT##");
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{
                                L"device 146 @device:sw:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\DirectSound: x",
                                L"device 65534 @device:sw:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\DirectSound: x",
                                L"device 146 ", L"device 65534 "}));

    // The source-loaded pass applies every row of that phase: the S/PDIF
    // switches now, and the channel row of a file player is left out there.
    Set(kSetAudio, 2, 3);
    // Stored without being applied: the filter still holds 3 from the Set above, so reading 3
    // after the pass proves that the channel row was skipped, while 9 would have changed it.
    rig_->SetOption(kSetAudio, 2, 9);
    handler_.NotifyOption64();
    // The table's last row stored this switch and still read 0; no further Set was needed for it
    // to become 1.
    EXPECT_EQ(Audio()->IsFeatureOn(3501), 1);
    EXPECT_EQ(Audio()->IsFeatureOn(2482), 3);
}

TEST_F(AvOptionsTest, NormaliserAndChannelsGoToTheAudioSwitcher)
{
    bool normalize = false, recover = false;
    float boost = 0;
    // Turning the normaliser on also turns recover on, with the boost still at 1.0.
    Set(kAudio, 13, 1);
    ASSERT_EQ(Switcher()->GetLevelSettings(&normalize, &recover, &boost), S_OK);
    EXPECT_TRUE(normalize);
    EXPECT_TRUE(recover);
    EXPECT_FLOAT_EQ(boost, 1.0f);
    // The level is not passed on as a percentage: 50 reads back as a boost of 10.0. The comparison
    // allows a small tolerance because the factor is a computed float.
    Set(kAudio, 14, 50);
    ASSERT_EQ(Switcher()->GetLevelSettings(&normalize, &recover, &boost), S_OK);
    EXPECT_NEAR(boost, 10.0f, 1e-4);
    // Only the switch is changed, yet the boost returns to 1.0 although the level row was last set
    // to 50.
    Set(kAudio, 13, 0);
    ASSERT_EQ(Switcher()->GetLevelSettings(&normalize, &recover, &boost), S_OK);
    EXPECT_FALSE(normalize);
    EXPECT_FLOAT_EQ(boost, 1.0f);

    // The clip is mono: left or right only is refused, both channels is written.
    DWORD matrix[kMaxAudioChannels][kMaxAudioChannels] = {};
    // Starts as true, so the EXPECT_FALSE below passes only if the switcher really wrote the flag.
    bool custom = true;
    ASSERT_EQ(Switcher()->GetInputChannelCount(), 1);
    // The map is zeroed first so that a refused change and a written one can be told apart: after
    // a refusal matrix[1][0] is still 0, after a write it is 1.
    ASSERT_EQ(Switcher()->SetChannelMatrix(false, &matrix), S_OK);
    Set(kAudio, 24, 1);
    ASSERT_EQ(Switcher()->GetChannelMatrix(&custom, &matrix), S_OK);
    EXPECT_FALSE(custom);
    EXPECT_EQ(matrix[1][0], 0u);
    Set(kAudio, 24, 0);
    ASSERT_EQ(Switcher()->GetChannelMatrix(&custom, &matrix), S_OK);
    EXPECT_FALSE(custom);
    EXPECT_EQ(matrix[1][0], 1u);
    EXPECT_EQ(matrix[1][1], 2u);
}

TEST_F(AvOptionsTest, VolumeMuteAndDelayFollowTheirRules)
{
    // The skin's mute button shows the flag, whatever changed it.
    CWnd skin;
    // STATIC is a system window class, so no class has to be registered. The window serves only as
    // the parent for the skin section and is never shown.
    skin.Attach(CreateWindowExW(0, L"STATIC", L"skin", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr));
    CSkinWnd* section = CreateSkinSection(L"0", L"0", L"#", L"#", &skin, L"control");
    ASSERT_NE(section, nullptr);
    auto* button = section->AddCheckButton(L"0", L"0", L"10", L"10", L"", L"mute", L"", 0x0C89, 0, 0xFF00FF, nullptr);
    ASSERT_NE(button, nullptr);
    // The handler finds the button through the view's skin window, so this must be set before the
    // first mute.
    view_.skin = &skin;

    view_.overlay = true;
    handler_.ToggleMute();
    EXPECT_TRUE(handler_.GetMute());
    EXPECT_TRUE(button->GetCheck());
    // A user's volume change is heard: it unmutes.
    Set(kAudio, 23, 70);
    EXPECT_FALSE(handler_.GetMute());
    EXPECT_FALSE(button->GetCheck());
    EXPECT_EQ(Audio()->IsFeatureOn(2403), 70);
    // A new graph while muted gets the stored volume and stays muted.
    handler_.ToggleMute();
    handler_.OnGraphReady();
    EXPECT_TRUE(handler_.GetMute());
    EXPECT_EQ(Audio()->IsFeatureOn(2403), 70);
    // Other overlay elements may be sent along the way, so only the mute and volume ones are kept,
    // in their order.
    std::vector<std::wstring> sent;
    for (const std::wstring& element : overlay_.sent)
        if (element.find(L"<mute") == 0 || element.find(L"<volume") == 0)
            sent.push_back(element);
    // The four elements follow the steps above: mute, volume set to 70, mute again, new graph. The
    // unmute caused by the volume change sends no mute element of its own.
    EXPECT_EQ(sent, (std::vector<std::wstring>{L"<mute value='1'/>", L"<volume value='70'/>", L"<mute value='1'/>",
                                               L"<volume value='70'/>"}));

    // The sync line (no language document here: only its number) has a
    // sign only above zero.
    struct Step {
        // Delays are in milliseconds and are limited to 20000 either way, so 25000 becomes 20000
        // and -30000 becomes -20000. Command 0x1C0E adds 100, 0x1C0D takes 100 away and 0x1C0F
        // returns to 0. The line shows seconds with one decimal, so 19900 reads +19.9. Each step
        // starts from the delay the one before left.
        int command;  // 0: SetAudioDelay(value)
        int value;
        int delay;
        const wchar_t* line;
    } const steps[] = {
        {0, 25000, 20000, L""},          {0x1C0E, 0, 20000, L"[  : +20.0  ]"}, {0x1C0D, 0, 19900, L"[  : +19.9  ]"},
        {0x1C0F, 0, 0, L"[  : 0.0  ]"}, {0x1C0D, 0, -100, L"[  : -0.1  ]"},   {0, -30000, -20000, L""},
        {0x1C0D, 0, -20000, L"[  : -20.0  ]"}, {0x1C0E, 0, -19900, L"[  : -19.9  ]"},
    };
    for (const Step& s : steps) {
        // Only Run fills lastLine_, so without this a SetAudioDelay step would be compared with
        // the previous command's line.
        lastLine_.clear();
        if (s.command)
            EXPECT_TRUE(Run(s.command));
        else
            handler_.SetAudioDelay(s.value);
        EXPECT_EQ(handler_.GetAudioDelay(), s.delay) << s.command << " " << s.value;
        EXPECT_EQ(lastLine_, s.line) << s.command << " " << s.value;
    }
    // The view must let go of the window before it is destroyed. The sections go next, while their
    // parent still exists, and Detach then takes the handle from the CWnd so that its destructor
    // does not destroy the window a second time.
    view_.skin = nullptr;
    DestroySkinSections(&skin);
    ::DestroyWindow(skin.Detach());
}

TEST_F(AvOptionsTest, AudioCommandsTable)
{
    rig_->SetOption(kAudio, 25, 4);  // VolumeStep: commands move by 5
    // Both levels start closer to a limit than one step, which shows the clamping: 97 + 5 stops at
    // 100 and 3 - 5 stops at 0. The next commands then move from the clamped values, to 95 and 5.
    view_.speakers = 97;
    view_.waveOut = 3;
    struct Case {
        int command;
        int speakers, waveOut;
        std::vector<std::wstring> calls;
    } const cases[] = {
        {0x1C04, 100, 3, {}},
        {0x1C05, 95, 3, {}},
        {0x1C07, 95, 0, {}},
        {0x1C06, 95, 5, {}},
        {0x1C01, 95, 5, {L"settings 4"}},
        {7286, 95, 5, {L"audio 0"}},  // no stream selector in the graph: the transform's only stream
        {7287, 95, 5, {}},            // a stream the transform does not have
    };
    // Both levels are checked after every command, so a command that moves the wrong one is
    // noticed. Execute returns true even for 7287, which finds no stream and makes no call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(view_.speakers, c.speakers);
        EXPECT_EQ(view_.waveOut, c.waveOut);
        EXPECT_EQ(view_.Take(), c.calls);
    }
}

// Style rows change one field of the subtitle side's style each.
TEST_F(AvOptionsTest, SubtitleStyleRowsReachTheSubtitleTransform)
{
    // The checks are lambdas without captures, so they fit a plain function pointer. Several rows
    // are converted on the way: letter spacing 25 becomes 2.5, line spacing 3 becomes 15, and
    // opacity 50 % becomes 127, since 127.5 loses its fraction. Placement row 4 is reversed: 0
    // gives relativeTo 1.
    struct Case {
        const char* what;
        int row, value;
        bool (*check)(const ovavf::SubtitleStyle&);
    } const cases[] = {
        {"font size", 10, 30, [](const ovavf::SubtitleStyle& s) { return s.fontSize == 30; }},
        {"not bold", 11, 0, [](const ovavf::SubtitleStyle& s) { return s.fontWeight == 0; }},
        {"bold", 11, 1, [](const ovavf::SubtitleStyle& s) { return s.fontWeight == 700; }},
        {"letter spacing", 12, 25, [](const ovavf::SubtitleStyle& s) { return s.fontSpacing == 2.5; }},
        {"line spacing", 13, 3, [](const ovavf::SubtitleStyle& s) { return s.lineSpacing == 15; }},
        {"horizontal scale", 14, 120, [](const ovavf::SubtitleStyle& s) { return s.fontScaleX == 120; }},
        {"vertical scale", 15, 80, [](const ovavf::SubtitleStyle& s) { return s.fontScaleY == 80; }},
        {"colour", 16, 0x123456, [](const ovavf::SubtitleStyle& s) { return s.colors[0] == 0x123456; }},
        {"outline colour", 17, 0xFF, [](const ovavf::SubtitleStyle& s) { return s.colors[2] == 0xFF; }},
        {"shadow colour", 18, 0xFF00, [](const ovavf::SubtitleStyle& s) { return s.colors[3] == 0xFF00; }},
        {"opacity 0 %", 19, 0, [](const ovavf::SubtitleStyle& s) { return s.alpha[0] == 0; }},
        {"outline opacity 100 %", 20, 100, [](const ovavf::SubtitleStyle& s) { return s.alpha[2] == 255; }},
        {"shadow opacity 50 %", 21, 50, [](const ovavf::SubtitleStyle& s) { return s.alpha[3] == 127; }},
        {"outline width", 22, 25, [](const ovavf::SubtitleStyle& s) { return s.outlineWidth == 2.5; }},
        {"shadow depth", 23, 15, [](const ovavf::SubtitleStyle& s) { return s.shadowDepth == 1.5; }},
        {"alignment right", 24, 2, [](const ovavf::SubtitleStyle& s) { return s.textAlignment == 3; }},
        {"top margin", 27, 7, [](const ovavf::SubtitleStyle& s) { return s.marginRect.top == 7; }},
        {"left margin", 28, 8, [](const ovavf::SubtitleStyle& s) { return s.marginRect.left == 8; }},
        {"right margin", 29, 9, [](const ovavf::SubtitleStyle& s) { return s.marginRect.right == 9; }},
        {"bottom margin", 30, 10, [](const ovavf::SubtitleStyle& s) { return s.marginRect.bottom == 10; }},
        {"italic", 34, 1, [](const ovavf::SubtitleStyle& s) { return s.italic == 1; }},
        {"character set Hangul", 9, 5, [](const ovavf::SubtitleStyle& s) { return s.charSet == 129; }},
        {"placement against the picture", 4, 0, [](const ovavf::SubtitleStyle& s) { return s.relativeTo == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The style keeps the fields set by earlier rows, so each check looks at its own field
        // only.
        Set(kSubtitle, c.row, c.value);
        EXPECT_TRUE(c.check(Style()));
    }
    // The character set also goes to the view and, as feature 1502, to the video transform.
    CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> video =
        Singleton<FilterDirector>::Instance()->GetVideoTransform().p;
    EXPECT_EQ(video->IsFeatureOn(1502), 129);
    // Of all the rows in the table only the character set calls the view, so this is the whole
    // log.
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{L"charset 129"}));

    // The font: the options' name, or the program's own font when it was loaded.
    Set(kSubtitle, 7, 1);
    SetText(kSubtitle, 8, L"Tahoma");
    EXPECT_STREQ(Style().fontName.GetString(), L"Tahoma");
    // The same switch value is applied again because the result depends on this flag as well: with
    // row 7 on but no private font loaded, the font name from row 8 was used.
    view_.privateFont = true;
    Set(kSubtitle, 7, 1);
    EXPECT_STREQ(Style().fontName.GetString(), L"필기체");
    // Turning the switch off brings back the name stored in row 8, which was not set again.
    Set(kSubtitle, 7, 0);
    EXPECT_STREQ(Style().fontName.GetString(), L"Tahoma");

    // Placement, forced style and visibility.
    Set(kSubtitle, 25, 30);
    // The two rows arrive as the x and y of one placement, and the override flag is on once they
    // are applied.
    Set(kSubtitle, 26, 80);
    BOOL override = FALSE, first = FALSE, forced = FALSE, third = FALSE, hidden = FALSE;
    int x = 0, y = 0;
    ASSERT_EQ(Subtitles()->GetPlacement(&override, &x, &y), S_OK);
    EXPECT_TRUE(override);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 80);
    Set(kSubtitle, 3, 1);
    // Switched on first and then off, so the false read below comes from a real change and not
    // from the filter's starting state.
    Set(kSubtitle, 3, 0);
    ASSERT_EQ(Subtitles()->GetStyleFlags(&first, &forced, &third), S_OK);
    EXPECT_FALSE(forced);
    Set(kSubtitle, 3, 1);
    ASSERT_EQ(Subtitles()->GetStyleFlags(&first, &forced, &third), S_OK);
    EXPECT_TRUE(forced);
    // Drops what the rows above logged, so the comparison at the end covers only the two
    // visibility changes.
    view_.Take();
    view_.overlay = true;
    // The option says show and the filter stores hide, so 0 here reads back as TRUE.
    Set(kSubtitle, 1, 0);
    ASSERT_EQ(Subtitles()->GetHideSubtitles(&hidden), S_OK);
    EXPECT_TRUE(hidden);
    Set(kSubtitle, 1, 1);
    ASSERT_EQ(Subtitles()->GetHideSubtitles(&hidden), S_OK);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{L"fit 11", L"fit 11"}));
    // The overlay list is never emptied, so this also shows that none of the earlier rows in this
    // test sent an element.
    EXPECT_EQ(overlay_.sent, (std::vector<std::wstring>{L"<subtitle show='false'/>", L"<subtitle show='true'/>"}));
}

TEST_F(AvOptionsTest, VideoAreaSwitchesTurnEachOtherOff)
{
    // Switched on one after another with no check between: only the last may stay on, so rows 4
    // and 5 must both read 0 afterwards.
    Set(kSubtitle, 4, 1);
    Set(kSubtitle, 5, 1);
    Set(kSubtitle, 6, 1);
    EXPECT_EQ(Number(kSubtitle, 4), 0);
    EXPECT_EQ(Number(kSubtitle, 5), 0);
    EXPECT_EQ(Style().relativeTo, 1);  // the ExtendVideo callback ran with false
    Set(kSubtitle, 4, 1);
    // The exclusion works in the other direction too, and relativeTo goes back to 0 because row 4
    // is on again.
    EXPECT_EQ(Number(kSubtitle, 6), 0);
    EXPECT_EQ(Style().relativeTo, 0);
    Set(kSubtitle, 6, 1);
    Set(kSubtitle, 5, 1);
    EXPECT_EQ(Number(kSubtitle, 6), 0);
}

TEST_F(AvOptionsTest, SubtitleTimingCommandsAndASaveThatMustNotTouchTheFile)
{
    const std::filesystem::path srt = LoadSubRip();
    // The bytes as written by the test, kept to compare with the file after each save.
    const std::string original = ReadBytes(srt);
    int delay = 0, multiplier = 0, divisor = 0;
    // Refills the three captured variables on each call and returns them as one vector, so a step
    // is compared in a single check.
    const auto timing = [&] {
        EXPECT_EQ(Subtitles()->GetSubtitleTiming(&delay, &multiplier, &divisor), S_OK);
        return std::vector<int>{delay, multiplier, divisor};
    };
    // SyncUnit item 4 is 0.5 s per step.
    rig_->SetOption(kSubtitle, 37, 4);
    // The timing line shows the delay without a sign or unit word.
    struct Step {
        // With half a second per step, 0x1E16 takes 500 ms off the delay and 0x1E17 adds 500,
        // while the multiplier and divisor stay at 1000. Command 0x1E18 is the save: it changes no
        // timing and shows no line. The table ends with a delay of 500, so that save runs with a
        // delay in force.
        int command;
        std::vector<int> timing;
        const wchar_t* line;
    } const steps[] = {
        {0x1E15, {0, 1000, 1000}, L"[  :  ]"},       {0x1E16, {-500, 1000, 1000}, L"[  : -0.5 ]"},
        {0x1E17, {0, 1000, 1000}, L"[  : 0.0 ]"},    {0x1E17, {500, 1000, 1000}, L"[  : 0.5 ]"},
        {0x1E18, {500, 1000, 1000}, L""},
    };
    for (const Step& s : steps) {
        // The save shows no line, so the text of the step before must not be left here.
        lastLine_.clear();
        EXPECT_TRUE(Run(s.command));
        EXPECT_EQ(timing(), s.timing) << s.command;
        EXPECT_EQ(lastLine_, s.line) << s.command;
    }
    // A ".srt" file is never rewritten, with a delay or without.
    EXPECT_EQ(ReadBytes(srt), original);
    Run(0x1E15);
    Run(0x1E18);
    EXPECT_EQ(ReadBytes(srt), original);

    EXPECT_TRUE(Run(0x1E01));
    EXPECT_TRUE(Run(7739));  // language 0 of the loaded file
    // No stream selector in an AVI graph: the stream command does nothing.
    EXPECT_TRUE(Run(7772));
    // Execute returns false only for a command it does not handle; 7772 above is handled although
    // it has nothing to do.
    EXPECT_FALSE(Run(7805));
    // Run has already taken out the feedback lines, so only the calls for the settings page and
    // the window fit remain.
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{L"settings 2", L"fit 10"}));
}

// The command handler's language and group choices confirm what they chose.
TEST_F(AvOptionsTest, SubtitleLanguageAndGroupCommandsShowTheirChoice)
{
    LoadSubRip();
    LPWSTR name = nullptr;
    ASSERT_EQ(Subtitles()->GetLanguageName(0, &name), S_OK);
    // The name is copied before it is freed: the caller owns the returned string and has to
    // release it with CoTaskMemFree. A null name counts as empty.
    const std::wstring language = name ? name : L"";
    CoTaskMemFree(name);
    view_.Take();
    // Execute is called directly because Run would take the feedback lines out of the log, and
    // they are what this test is about.
    OvMMPlayer::CommandHandler* commands = handler_.GetCommandHandler();
    EXPECT_TRUE(commands->Execute(7739));  // language 0
    EXPECT_TRUE(commands->Execute(7706));  // group 0
    std::vector<std::wstring> lines;
    for (const std::wstring& call : view_.Take())
        if (call.rfind(L"[ ", 0) == 0)
            lines.push_back(call);
    // Fatal on purpose, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L" : "), std::wstring::npos);
    // The extra 2 covers the closing " ]": for a name of three characters the last five of the
    // line are compared.
    EXPECT_EQ(lines[0].substr(lines[0].size() - language.size() - 2), language + L" ]");
    EXPECT_NE(lines[1].find(L" : "), std::wstring::npos);
}

// Repeats the set-up with a two-channel clip, as the left-only and right-only choices are refused
// for the mono one.
class StereoOptionsTest : public AvOptionsTest {
protected:
    StereoOptionsTest() : AvOptionsTest(L"stereo.avi") {}
};

// Left or right only routes that input channel to both speakers.
TEST_F(StereoOptionsTest, ChannelChoiceRewritesTheTwoChannelRowOfTheSwitcherMap)
{
    ASSERT_EQ(Switcher()->GetInputChannelCount(), 2);
    // An entry of 1 means the first input channel and 2 the second, so {1, 1} puts the first on
    // both speakers and {1, 2} is the normal map. Items 0 and 3 come last, so they have to undo
    // what item 2 wrote.
    struct Case {
        int item;
        bool custom;
        DWORD left, right;
    } const cases[] = {{1, true, 1, 1}, {2, true, 2, 2}, {0, false, 1, 2}, {3, false, 1, 2}};
    for (const Case& c : cases) {
        Set(kAudio, 24, c.item);
        DWORD matrix[kMaxAudioChannels][kMaxAudioChannels] = {};
        // Starts as the opposite of the expected value, so the check fails if the switcher leaves
        // the flag unwritten.
        bool custom = !c.custom;
        ASSERT_EQ(Switcher()->GetChannelMatrix(&custom, &matrix), S_OK);
        EXPECT_EQ(custom, c.custom) << c.item;
        EXPECT_EQ(matrix[1][0], c.left) << c.item;
        EXPECT_EQ(matrix[1][1], c.right) << c.item;
    }
}

// Uses a clip with two audio streams, whose source offers a stream selector; the AVI graphs of the
// other fixtures have none.
class StreamOptionsTest : public AvOptionsTest {
protected:
    StreamOptionsTest() : AvOptionsTest(L"two_audio.ts") {}
    // Whether audio stream n of the source's stream selector is the enabled one.
    bool AudioEnabled(int n)
    {
        // Stays false when the graph has no audio stream n, so a missing stream and a disabled one
        // give the same answer.
        bool enabled = false;
        OvMMPlayer::ForEachGraphStream(Singleton<FilterDirector>::Instance()->GetGraph(),
                                       OvMMPlayer::StreamKind::kAudio, [&](int number, const std::wstring&, bool on) {
                                           if (number == n)
                                               enabled = on;
                                           return number == n;
                                       });
        return enabled;
    }
};

// Our MPEG source selects the streams: the second audio stream is enabled
// with the graph stopped around it and the graph goes on running.
TEST_F(StreamOptionsTest, AudioStreamsAreChosenInTheSourcesStreamSelector)
{
    IGraphBuilder2* graph = view_.player->GetGraph();
    // The start state is asserted because the switch to the second stream proves nothing if that
    // one was already enabled.
    ASSERT_TRUE(AudioEnabled(0));
    ASSERT_FALSE(AudioEnabled(1));
    ASSERT_TRUE(SUCCEEDED(view_.player->Run()));
    // A graph may still be changing state when Run returns, so the test waits until it is really
    // running before it switches streams.
    ASSERT_TRUE(PlaybackTest::WaitGraphState(graph, State_Running));

    // 7286 is the first audio stream, so 7287 is index 1.
    EXPECT_TRUE(Run(7287));
    EXPECT_TRUE(AudioEnabled(1));
    EXPECT_FALSE(AudioEnabled(0));
    EXPECT_TRUE(PlaybackTest::WaitGraphState(graph, State_Running));
    // Already the enabled one: reported as chosen again.
    EXPECT_TRUE(handler_.SelectAudioStreamInGraph(1));
    // A third audio stream is neither in the graph nor in the transform.
    EXPECT_FALSE(handler_.SelectAudioStreamInGraph(2));
    handler_.SelectAudioStream(2);
    // A single entry for the whole test: choosing stream 1 again and asking for the absent stream
    // 2 add no call to the view.
    EXPECT_EQ(view_.Take(), (std::vector<std::wstring>{L"audio 1"}));
}

}  // namespace
