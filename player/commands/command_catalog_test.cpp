// List positions and display names of the command catalogue, names built
// from a small language document.
#include "player/commands/command_catalog.h"

#include <gtest/gtest.h>

#include "framework/dshow/device_lists.h"
#include "player/commands/menu_item_ids.h"
#include "player/commands/testing/language_fixture.h"

using OvMMPlayer::CommandCatalog;

namespace {

constexpr wchar_t kDocument[] = LR"(<configuration>
  <option><play title="Play page"/></option>
  <contextmenu title="Menu"><general>
    <open title="Open"><file title="File"/></open>
    <play title="Play"><speed title="Speed"><default title="Normal"/></speed></play>
    <screen title="Screen"><videoSize title="Size"><fit_init title="Fit first"/><fit title="Fit"/></videoSize></screen>
    <subtitle title="Subtitle"><show title="Show"/></subtitle>
    <video title="Video &amp;&amp; picture"><smooth title="Smooth &amp;&amp;&amp;&amp; soft."/></video>
    <audio title="Audio"><output title="Out&amp;&amp;put"><method title="Method"><pcm title="P&amp;&amp;CM"/></method>
      <device title="De/vice"/></output></audio>
    <bookmark><add title="Add bookmark"/></bookmark>
    <etc><topmost/></etc>
  </general></contextmenu>
</configuration>)";

TEST(CommandCatalog, ListPositionsCountOnlyListedRows)
{
    const struct {
        int command;
        int position;
    } cases[] = {
        {0x1001, 0}, {0x1801, 42}, {0x1816, 60}, {0x1E02, 148}, {0x4808, 206},
        {0x1812, -1}, {0x1E03, -1}, {0x3001, -1}, {0x9999, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, CommandCatalog::IndexOfCommand(c.command)) << std::hex << c.command;
    EXPECT_EQ(-1, CommandCatalog::CommandAt(207));
    EXPECT_EQ(-1, CommandCatalog::CommandAt(-1));
    for (int position = 0; position < 207; ++position)
        EXPECT_EQ(position, CommandCatalog::IndexOfCommand(CommandCatalog::CommandAt(position)));
    EXPECT_EQ(CommandCatalog::GetRow(0), CommandCatalog::GetTable());
}

TEST(CommandCatalog, DisplayNamesJoinTheTextsOfEveryLeadingPath)
{
    CommandsTest::LanguageFixture language(kDocument);
    const struct {
        int command;
        const wchar_t* name;
    } cases[] = {
        {0x1201, L"Open.File"},
        {0x1801, L"Play.Speed.Normal"},
        {0x1816, L"Play - Seek Prev 1"},
        {0x1819, L"Play - Seek Next 2"},
        {0x181C, L"Play - Seek Prev 4"},
        {0x181D, L"Play - Seek Next 4"},
        {0x160F, L"Screen.Size.Fit first"},
        {0x1610, L"Screen.Size.Fit"},
        {0x1E02, L"Subtitle.Show"},
        // Doubled ampersands are undone, the text's own full stop goes.
        {0x1A03, L"Video & picture.Smooth && soft"},
        // but not in the audio output rows.
        {0x1C8E, L"Audio.Out&&put.Method.P&&CM"},
        {0x4802, L"Add bookmark"},  // a segment without text adds nothing
        {0x2002, L""},              // no segment has a text
        {0x1E03, L""},              // a row, but unlisted
        {0x9999, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, CommandCatalog::GetDisplayName(c.command)) << std::hex << c.command;
    EXPECT_EQ(L"", CommandCatalog::GetRowDisplayName(207));
    EXPECT_EQ(L"", CommandCatalog::GetRowDisplayName(-1));
    EXPECT_EQ(L"Open.File", CommandCatalog::GetRowDisplayName(10));
}

TEST(CommandCatalog, AudioDeviceNamesFollowTheRendererList)
{
    CommandsTest::LanguageFixture language(kDocument);
    AudioRendererList* devices = Singleton<AudioRendererList>::Instance();
    devices->Load();
    // The path's separators become "&"; a device beyond the list has no name.
    const std::wstring prefix = L"Audio.Out&put.De&vice - ";
    EXPECT_EQ(prefix, CommandCatalog::GetDisplayName(OvMMPlayer::ItemId::kFirstAudioDevice + 19));
    EXPECT_EQ(prefix, OvMMPlayer::GetAudioDeviceCommandName(OvMMPlayer::ItemId::kFirstAudioDevice + 25));
    for (int n = 0; n < devices->GetCount() && n < 20; ++n)
        EXPECT_EQ(prefix + devices->GetFriendlyName(n).GetString(),
                  CommandCatalog::GetDisplayName(OvMMPlayer::ItemId::kFirstAudioDevice + n));
}

TEST(CommandCatalog, NamesWithoutTextsAreEmptyButTheSeekLabels)
{
    CommandsTest::LanguageFixture language(L"<configuration><contextmenu/></configuration>");
    EXPECT_EQ(L"", CommandCatalog::GetDisplayName(0x1201));
    EXPECT_EQ(L"", CommandCatalog::GetDisplayName(OvMMPlayer::ItemId::kFirstAudioDevice));
    EXPECT_EQ(L" - Seek Next 1", CommandCatalog::GetDisplayName(0x1817));
}

}  // namespace
