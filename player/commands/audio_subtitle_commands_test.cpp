// The audio, audio output and subtitle commands over a real option tree:
// what each identifier leaves in its option and the feedback line it shows,
// read against a small language document.
#include <gtest/gtest.h>

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_bindings.h"
#include "player/commands/testing/command_rig.h"

namespace {

// The labels the expected lines are built from. They are short and distinct so that a wrong path
// shows up as a wrong word. A text left out here reads as empty, which is how the AC3 row below
// ends after its colon. The word Volume is not here because its line is fixed in the code.
constexpr wchar_t kTexts[] = LR"(<configuration>
<contextmenu><general><audio><channel title="Speakers"><both title="Both"/><left title="Left"/></channel>
  <output><channel><sameasinput title="as input"/></channel></output></audio></general></contextmenu>
<common><on title="on"/><off title="off"/><sec title="s"/><audio_sync title="Sync"/>
  <output_audio title="Out"/><device title="Device"/><method title="Method"/><channel title="Channels"/>
  <surround title="Surround"/><dolby title="Dolby"/><mono title="Mono"/><resampling title="Resample"/>
  <basedonorg title="original"/><auto_select title="auto"/>
  <audio_effect><mute title="Mute"/><equalizer title="EQ"/><echo title="Echo"/></audio_effect>
  <subtitle><show title="Subtitles"/><output title="Output"><image title="image"/><vmr_evr title="renderer"/></output>
    <pos title="Position"/><org title="default"/><weight title="Size"/><bold title="Bold"/><speed title="Timing"/>
  </subtitle></common></configuration>)";

// Page numbers in the option tree. The value numbers beside them in the tests are positions within
// those pages, so reordering a page's values breaks these tests even if the commands still work.
constexpr int kSubtitle = 12, kAudio = 16, kSetAudio = 17;

class AudioSubtitleCommandsTest : public CommandsTest::CommandRig {
protected:
    AudioSubtitleCommandsTest() : CommandRig(kTexts) {}
};

// The rows run in order on one option tree, so each starts from what the last one left. Volume
// shows it: 98 plus 5 is held at 100, a second step stays at 100, and a step down then gives 95.
// Moving or removing a row can change what later rows should expect.
TEST_F(AudioSubtitleCommandsTest, AudioCommandsSetTheirOptionsAndConfirmThem)
{
    Set(kAudio, 23, 98);  // Volume
    Set(kAudio, 25, 4);   // VolumeStep: steps of 5
    Set(kAudio, 1, 0);
    Set(kAudio, 15, 1);
    const struct {
        int id;
        // The option to read after the command and the number it must then hold. For commands that
        // change no option, such as mute and the delay, it names the volume, which must still be
        // 95.
        int page, value, number;
        const wchar_t* line;
    } cases[] = {
        {0x1C02, kAudio, 23, 100, L"Volume : 100"},
        {0x1C02, kAudio, 23, 100, L"Volume : 100"},  // at the bound: still confirmed
        {0x1C03, kAudio, 23, 95, L"Volume : 95"},
        {0x1C09, kAudio, 1, 1, L"EQ : on"},
        {0x1C0C, kAudio, 15, 0, L"Echo : off"},
        {0x1C8C, kAudio, 24, 1, L"Speakers : Left"},
        {0x1C8B, kAudio, 24, 0, L"Speakers : Both"},
        {0x1C90, kSetAudio, 15, 2, L"OutMethod : "},  // the AC3 word is missing: the line still shows
        {0x1C8F, kSetAudio, 15, 1, L"OutMethod : LPCM"},
        {0x1C91 + 4, kSetAudio, 2, 4, L"OutChannels : 4 Surround"},
        {0x1C91 + 15, kSetAudio, 2, 15, L"OutChannels : 4 Surround + LFE"},
        {0x1C91 + 9, kSetAudio, 2, 9, L"OutChannels : DolbySurround/ProLogic"},
        {0x1C91 + 21, kSetAudio, 2, 21, L"OutChannels : Dolby/ProLogic II + LFE"},
        {0x1C91 + 22, kSetAudio, 2, 22, L"OutChannels : as input"},
        {0x1CA8 + 3, kSetAudio, 4, 3, L"Resample : 44,100hz"},
        {0x1CA8, kSetAudio, 4, 0, L"Resample : original"},
        {0x1CB1, kAudio, 0, -12345, L"OutDevice : auto"},
        {0x1C08, kAudio, 23, 95, L"Mute : on"},
        {0x1C0F, kAudio, 23, 95, L"Sync : 0.0 s"},  // no audio transform: the delay stays 0
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        // The number -12345 marks the row whose option holds text instead of a number; that option
        // is checked after the loop.
        if (c.number != -12345) {
            EXPECT_EQ(c.number, Number(c.page, c.value)) << std::hex << c.id;
        }
        // Comparing the whole list also catches a command that shows its line twice or shows a
        // second one.
        EXPECT_EQ(view.TakeLines(), std::vector<std::wstring>{c.line}) << std::hex << c.id;
    }
    EXPECT_EQ(CString(L"##AUTOSELECT##"), dynamic_cast<OvMMPlayer::Option::ValueString*>(director.GetValue(16, 0))->Get());
    // Mute was switched on by its row in the table and nothing after it switches it back.
    EXPECT_TRUE(handler.GetMute());

    // The system volumes need a mixer line; without one nothing moves or shows.
    for (int id : {0x1C04, 0x1C05, 0x1C06, 0x1C07})
        EXPECT_TRUE(Commands()->Execute(id));
    // The four commands are still handled, so Execute returns true for them even though no line
    // appears.
    EXPECT_TRUE(view.TakeLines().empty());
}

// The result depends on the audio devices of the machine that runs the test, so the expected names
// are read from the same list the command uses.
TEST_F(AudioSubtitleCommandsTest, AudioDevicesAreChosenByDisplayNameAndNamedByFriendlyName)
{
    AudioRendererList* devices = Singleton<AudioRendererList>::Instance();
    const int count = devices->GetCount();
    // The next command is 0x1CB2 + count, one past the last device. The list has to be short
    // enough for that identifier to still be a device command.
    ASSERT_LT(count, 20);
    // Beyond the list: the stored device stays and nothing shows.
    OvMMPlayer::SetOptionText(director.GetPage(kAudio), 0, L"Mine");
    EXPECT_TRUE(Commands()->Execute(0x1CB2 + count));
    EXPECT_EQ(CString(L"Mine"), dynamic_cast<OvMMPlayer::Option::ValueString*>(director.GetValue(16, 0))->Get());
    EXPECT_TRUE(view.TakeLines().empty());
    // With no devices, the check above has already run with index 0, so only the choice of a real
    // device is skipped.
    if (count == 0)
        GTEST_SKIP() << "no audio device here";
    EXPECT_TRUE(Commands()->Execute(0x1CB2));
    EXPECT_EQ(devices->GetDisplayName(0), dynamic_cast<OvMMPlayer::Option::ValueString*>(director.GetValue(16, 0))->Get());
    // The option holds the display name while the line shows the friendly name, so the two
    // expectations read different names of the same device.
    EXPECT_EQ(view.TakeLines(), std::vector<std::wstring>{L"OutDevice : " + std::wstring(devices->GetFriendlyName(0))});
}

// Here too the rows build on each other. The vertical position starts at 1, so one step up reaches
// 0 and the second finds it at the bound, where the line is still shown. The step right takes 50
// to 51, and the default command brings it back to 50.
TEST_F(AudioSubtitleCommandsTest, SubtitleCommandsSetTheirOptionsAndConfirmThem)
{
    Set(kSubtitle, 26, 1);   // Vert
    Set(kSubtitle, 25, 50);  // Horz
    Set(kSubtitle, 10, 26);  // FontSize
    Set(kSubtitle, 0, 0);    // OutputDevice
    Set(kSubtitle, 11, 0);   // Bold
    const struct {
        int id;
        int value, number;
        // An empty list means that the command runs without a feedback line. From the row of
        // 0x8003 on, value 9 becomes 3 and must stay 3 through the four commands that follow.
        std::vector<std::wstring> lines;
    } cases[] = {
        {0x1E0D, 26, 0, {L"Position : (50, 0)"}},
        {0x1E0D, 26, 0, {L"Position : (50, 0)"}},  // at the top
        {0x1E10, 25, 51, {L"Position : (51, 0)"}},
        {0x1E0C, 25, 50, {L"Position : default"}},
        {0x1E13, 10, 27, {L"Size : 27"}},
        {0x1E14, 10, 26, {L"Size : 26"}},
        {0x1E09, 0, 1, {L"Output : renderer"}},
        {0x1E08, 0, 0, {L"Output : image"}},
        {0x1E12, 11, 1, {L"Bold : on"}},
        {0x8003, 9, 3, {}},
        {0x1E15, 9, 3, {L"Timing : default"}},
        {0x1E16, 9, 3, {}},  // no subtitle transform: no timing line
        {0x1E04, 9, 3, {}},
        {0x1E11, 9, 3, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        EXPECT_EQ(c.number, Number(kSubtitle, c.value)) << std::hex << c.id;
        EXPECT_EQ(view.TakeLines(), c.lines) << std::hex << c.id;
    }
    // The default command showed one line but restored both coordinates. The table checked only
    // the horizontal one, at 50.
    EXPECT_EQ(95, Number(kSubtitle, 26));  // the default put back as well
    // No handler is registered for this identifier, and Execute reports that by returning false.
    EXPECT_FALSE(Commands()->Execute(0x1E03));
    // The starting state is not set by the test, so it is read first and the expected word is its
    // opposite.
    const bool shown = Number(kSubtitle, 1) != 0;
    EXPECT_TRUE(Commands()->Execute(0x1E02));
    EXPECT_EQ(view.TakeLines(), std::vector<std::wstring>{shown ? L"Subtitles : off" : L"Subtitles : on"});
    EXPECT_TRUE(Commands()->Execute(0x1E01));
    // Opening the settings is recorded by the view as an event of its own, so it is read with Take
    // and not with TakeLines.
    EXPECT_EQ(view.Take(), std::vector<std::wstring>{L"settings 2"});
}

// The next-choice commands run the choice after the checked one of the
// menu the builder makes; only marked items count.
TEST_F(AudioSubtitleCommandsTest, NextChoiceCommandsRunTheChoiceAfterTheCheckedOne)
{
    // The builder below captures this by reference, so changing it between commands changes which
    // item the next menu shows as checked.
    int checked = 2;
    int menus = 0;
    OvMMPlayer::GetCommandBindings().menuBuilder = [&](OvMMPlayer::Option::Director*, HMENU popup, int menu) {
        EXPECT_EQ(282, menu);
        ++menus;
        // This item gets no item data, so it must not count as a choice although it stands first
        // in the menu.
        AppendMenuW(popup, MF_STRING, 0x1C8E, L"unmarked");
        for (int i = 0; i < 3; ++i) {
            AppendMenuW(popup, MF_STRING | (i == checked ? MF_CHECKED : 0), 0x1C8B + i, L"choice");
            // Item data other than 0 is what marks an item as a choice. It is set in a second call
            // because AppendMenuW has no parameter for it.
            MENUITEMINFOW info = {sizeof(info)};
            info.fMask = MIIM_DATA;
            info.dwItemData = 1;
            SetMenuItemInfoW(popup, 0x1C8B + i, FALSE, &info);
        }
        return true;
    };
    Set(kAudio, 24, 2);
    Set(kSetAudio, 15, 0);
    EXPECT_TRUE(Commands()->Execute(0x1E19));
    // The checked item was the last of three, index 2, so the next choice wraps round to index 0
    // and runs 0x1C8B.
    EXPECT_EQ(0, Number(kAudio, 24));  // from the last to the first
    checked = 0;
    EXPECT_TRUE(Commands()->Execute(0x1E19));
    EXPECT_EQ(1, Number(kAudio, 24));
    checked = -1;  // nothing checked: nothing runs
    Set(kAudio, 24, 2);
    EXPECT_TRUE(Commands()->Execute(0x1E19));
    EXPECT_EQ(2, Number(kAudio, 24));
    EXPECT_EQ(0, Number(kSetAudio, 15));  // the unmarked item never runs
    // One menu is built for each command run, including the one where nothing was checked.
    EXPECT_EQ(3, menus);
    // The bindings are shared by the whole process and the builder refers to local variables of
    // this test, so it has to be cleared before they go out of scope.
    OvMMPlayer::GetCommandBindings().menuBuilder = nullptr;
}

}  // namespace
