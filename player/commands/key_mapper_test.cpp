/*
 * Checks the key map together with the command catalogue that supplies its default keys. The tests
 * move, remove and rebind keys, and after each step look from both sides, from key to command and
 * from command to keys, since the two tables must agree. Others cover option bindings, the split
 * between the DVD and main maps, and the text made from a command's keys.
 */
#include "player/commands/key_mapper.h"

#include <gtest/gtest.h>

#include <set>

#include "player/commands/command_catalog.h"

using namespace OvMMPlayer;

namespace {

// The catalogue's default keys bound in row order, as the start-up does.
void BindDefaults(KeyMapper& map)
{
    // Row order matters: when two rows share a default key, AddBinding moves it to the later one.
    // Rows without a default key and DVD commands are passed over.
    for (int i = 0; i < CommandCatalog::GetCount(); ++i) {
        const CommandCatalogRow* row = CommandCatalog::GetRow(i);
        if (row->defaultKey && !IsDvdKeyMapCommand(row->command))
            map.AddBinding(row->defaultKey, row->command);
    }
}

TEST(CommandCatalog, RowsListingAndSharedDefaultKey)
{
    ASSERT_EQ(218, CommandCatalog::GetCount());
    EXPECT_EQ(nullptr, CommandCatalog::GetRow(218));
    EXPECT_EQ(nullptr, CommandCatalog::GetRow(-1));
    std::set<int> ids;
    int listed = 0;
    for (int i = 0; i < CommandCatalog::GetCount(); ++i) {
        const CommandCatalogRow* row = CommandCatalog::GetRow(i);
        // The insertion reports false for a command already in the set, so this proves that no two
        // rows share one.
        EXPECT_TRUE(ids.insert(row->command).second) << row->name;
        listed += CommandCatalog::IsListed(row->command);
    }
    EXPECT_EQ(207, listed);
    EXPECT_EQ(0x1001, CommandCatalog::GetRow(0)->command);
    EXPECT_EQ(0x4808, CommandCatalog::GetRow(217)->command);
    // FindRow gives the row's index, not its command, and -1 for a command without a row.
    EXPECT_EQ(175, CommandCatalog::FindRow(0x1901));
    EXPECT_EQ(-1, CommandCatalog::FindRow(0x3001));

    // Ctrl+F is the default of two rows; the later row keeps it.
    KeyMapper map;
    BindDefaults(map);
    EXPECT_EQ(0x1901, map.GetCommand(kKeyCtrl | 'F'));
    // A command left without keys has no entry at all, rather than an empty list.
    EXPECT_FALSE(map.HasCommand(0x1A19));
    EXPECT_EQ(0x1001, map.GetCommand(VK_F2));
}

TEST(KeyMapper, BindingMovesKeysAndKeepsBothTablesInLine)
{
    KeyMapper map;
    map.AddBinding(0x21, 0x1806);
    map.AddBinding(0x22, 0x1806);
    map.AddBinding(0x21, 0x1806);  // already so: unchanged
    std::vector<DWORD> keys;
    EXPECT_EQ(2, map.GetKeys(0x1806, keys));
    EXPECT_EQ((std::vector<DWORD>{0x21, 0x22}), keys);

    map.AddBinding(0x21, 0x1807);  // moves
    EXPECT_EQ(0x1807, map.GetCommand(0x21));
    // 0x1806 still has 0x22; the next move takes that one too, and its entry goes.
    EXPECT_EQ(1, map.GetKeyCount(0x1806));
    map.AddBinding(0x22, 0x1807);
    EXPECT_FALSE(map.HasCommand(0x1806));  // its last key went
    EXPECT_EQ(2, map.GetKeyCount(0x1807));

    map.RemoveBinding(0x99, 0x1807);  // unbound key: nothing
    map.RemoveBinding(0x21, 0x1806);  // bound to another command: nothing
    EXPECT_EQ(0x1807, map.GetCommand(0x21));
    map.RemoveBinding(0x21, 0x1807);
    EXPECT_EQ(0, map.GetCommand(0x21));
    EXPECT_EQ(1, map.GetKeyCount(0x1807));

    map.AddBinding(0x30, 0x1001);
    // 0x1001 first loses its own key 0x30, then takes 0x22, the one key 0x1807 still has. That
    // empties 0x1807.
    map.RebindKey(0x1001, 0x1807);
    EXPECT_EQ(0x1001, map.GetCommand(0x22));
    EXPECT_FALSE(map.HasKey(0x30));
    EXPECT_FALSE(map.HasCommand(0x1807));
    map.RemoveCommand(0x1001);
    EXPECT_FALSE(map.HasCommand(0x1001));
    EXPECT_FALSE(map.HasKey(0x22));
    // GetKeys appends, so the keys of the first query are cleared out.
    keys.clear();
    EXPECT_EQ(0, map.GetKeys(0x1001, keys));
}

TEST(KeyMapper, OptionBindingsTakeOnlyFreeKeys)
{
    KeyMapper map;
    map.AddBinding(0x41, 0x1001);
    // The key is taken, so the call is ignored; unlike AddBinding, an option never displaces a
    // command.
    map.AddOptionBinding(0x41, 4, 2);
    EXPECT_EQ(0x1001, map.GetCommand(0x41));
    map.AddOptionBinding(0x42, 4, 2);
    const int code = map.GetCommand(0x42);
    EXPECT_LT(code, 0);
    // Bit 31, page 4 in the high half and value 2 in the low half.
    EXPECT_EQ(static_cast<int>(0x80040002u), code);
    // An option code is kept only on the key side, so no command list exists for it.
    EXPECT_FALSE(map.HasCommand(code));
}

// The rows sit on the edges of each range: menus 296 and 428 are in while 295 and 429 are out, and
// 0x31FD is the last plain DVD command. For chapters both halves must fit, so title 297 and
// chapter 0x3133 each fail on their own.
TEST(KeyMapper, DvdMapMembership)
{
    const struct {
        int command;
        bool dvd;
    } cases[] = {
        {296, true},
        {428, true},
        {0x3000, true},
        {0x31FD, true},
        {298 << 16 | 0x3033, true},
        {295, false},
        {429, false},
        {0x31FE, false},
        {297 << 16 | 0x3033, false},
        {0x1001, false},
        {426 << 16 | 0x3132, true},
        {298 << 16 | 0x3133, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dvd, IsDvdKeyMapCommand(c.command)) << std::hex << c.command;
}

// Two bindings of one key, then the first one taken back (a user file that
// binds a key twice): the key stays with the command that holds it.
TEST(KeyMapper, UnbindingAKeyFromACommandItLeftKeepsItsBinding)
{
    KeyMapper map;
    map.AddBinding(0x41, 0x1001);
    map.AddBinding(0x41, 0x1002);
    // Without the check on the command, this would erase 0x41 from the key table while 0x1002
    // still listed it.
    map.RemoveBinding(0x41, 0x1001);
    EXPECT_EQ(0x1002, map.GetCommand(0x41));
    std::vector<DWORD> keys;
    EXPECT_EQ(1, map.GetKeys(0x1002, keys));
    EXPECT_FALSE(map.HasCommand(0x1001));

    map.RemoveBinding(0x41, 0x1002);
    EXPECT_FALSE(map.HasKey(0x41));
    EXPECT_FALSE(map.HasCommand(0x1002));
    // Bound again after that, the key runs and lists as any other.
    map.AddBinding(0x41, 0x1003);
    EXPECT_EQ(0x1003, map.GetCommand(0x41));
    EXPECT_EQ(1, map.GetKeyCount(0x1003));
}

TEST(KeyMapper, KeysTextInBindingOrderWithoutUnnamedKeys)
{
    KeyMapper map;
    map.AddBinding(0x26, 0x1C02);
    // The mouse flag with the wheel-up bit, and no key in the low half.
    map.AddBinding(0x01010000, 0x1C02);
    map.AddBinding(0x2C, 0x1C02);  // Print Screen: no name
    map.AddBinding(0xAF, 0x1C02);
    EXPECT_EQ(L"Up, Wheel up, Volume Up", map.GetKeysText(0x1C02));
    // Moves the unnamed key, so 0x1A16 has a key but no text, the same result as for 0x1A19, which
    // has no keys.
    map.AddBinding(0x2C, 0x1A16);
    EXPECT_EQ(L"", map.GetKeysText(0x1A16));
    EXPECT_EQ(L"", map.GetKeysText(0x1A19));

    map.AddName(L"ahi_audio_volume_increament", 0x1C02);
    EXPECT_EQ(L"Up, Wheel up, Volume Up", map.GetKeysTextByName(L"ahi_audio_volume_increament"));
    EXPECT_EQ(0x1C02, map.FindName(L"ahi_audio_volume_increament"));
    EXPECT_EQ(L"", map.GetKeysTextByName(L"AHI_AUDIO_VOLUME_INCREAMENT"));  // names compare exactly
    EXPECT_EQ(0, map.FindName(L"mhi_visit_homepage"));
    EXPECT_EQ(L"", map.GetKeysTextByName(nullptr));
}

}  // namespace
