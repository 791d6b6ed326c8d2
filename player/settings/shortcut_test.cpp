// The user key map file "CustKey.ini" and the bindings it puts into the
// player's key maps.
#include "player/settings/pages/page_shortcut.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/atl/atlconv.h"
#include "player/commands/command_catalog.h"
#include "player/commands/key_mapper.h"
#include "player/settings/test_support.h"

using namespace OptionTest;
using OvMMPlayer::CommandCatalog;
using OvMMPlayer::KeyMapper;

namespace {

constexpr DWORD kCtrl = OvMMPlayer::kKeyCtrl;

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        // Every test has a file of its own.
        previous = PageShortcut::GetKeyMapPath();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::wstring name = TempFolder() + L"\\CustKey_" + std::wstring(CA2W(info->name())) + L".ini";
        PageShortcut::SetKeyMapPath(name.c_str());
        path = PageShortcut::GetKeyMapPath();
        DeleteFileW(path.c_str());
    }
    void TearDown() override
    {
        director.DeletePages();
        DeleteFileW(path.c_str());
        PageShortcut::SetKeyMapPath(previous.c_str());
    }

    PageShortcut* Build()
    {
        director.SetPlayerHandler(&handler);
        EXPECT_TRUE(director.BuildPages());
        return static_cast<PageShortcut*>(director.GetPage(1));
    }
    std::string File()
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
    std::wstring path;
    std::wstring previous;
};

TEST_F(ShortcutTest, SavedFileTextAndReadingItBack)
{
    PageShortcut* page = Build();
    ASSERT_TRUE(page->GetKeyBindings().empty());  // no file: no bindings
    page->AddKeyBinding(kCtrl | 'K', 0x1002);
    page->AddKeyBinding(VK_F2, 0x1005);     // takes a default key
    page->AddKeyBinding(VK_END, 0x3003);    // a DVD command
    page->AddKeyBinding(VK_SPACE, 0x1804);  // already so by default: nothing recorded
    EXPECT_EQ(3u, page->GetKeyBindings().size());
    EXPECT_EQ(0, page->SaveKeyMap());
    EXPECT_EQ("[SHORTCUT0]\r\nCODE=134217803\r\nCOMMAND=4098\r\n"
              "[SHORTCUT1]\r\nCODE=113\r\nCOMMAND=4101\r\n"
              "[SHORTCUT2]\r\nCODE=35\r\nCOMMAND=12291\r\n",
              File());
    EXPECT_EQ(0x1005, handler.GetKeyMap().GetCommand(VK_F2));
    EXPECT_EQ(0x3003, handler.GetDvdKeyMap().GetCommand(VK_END));
    EXPECT_EQ(0, handler.GetKeyMap().GetCommand(VK_END));

    // Removing the last of three and saving leaves two sections.
    page->RemoveKeyBinding(2);
    page->RemoveKeyBinding(7);  // no such position
    page->SaveKeyMap();
    EXPECT_EQ("[SHORTCUT0]\r\nCODE=134217803\r\nCOMMAND=4098\r\n"
              "[SHORTCUT1]\r\nCODE=113\r\nCOMMAND=4101\r\n",
              File());
    EXPECT_EQ(0, handler.GetDvdKeyMap().GetCommand(VK_END));

    // A rebuilt tree unbinds the user keys and reads the file again.
    director.DeletePages();
    EXPECT_EQ(0x1001, handler.GetKeyMap().GetCommand(VK_F2));  // the defaults are back
    EXPECT_EQ(0x1A05, handler.GetKeyMap().GetCommand(kCtrl | 'K'));
    ASSERT_TRUE(director.BuildPages());
    page = static_cast<PageShortcut*>(director.GetPage(1));
    ASSERT_EQ(2u, page->GetKeyBindings().size());
    EXPECT_EQ(0x1002, handler.GetKeyMap().GetCommand(kCtrl | 'K'));
    EXPECT_EQ(0x1005, handler.GetKeyMap().GetCommand(VK_F2));
}

TEST_F(ShortcutTest, DamagedAndSparseFiles)
{
    WriteFileText(path, "garbage line without section\r\n"
                        "[SHORTCUT5]\r\nCODE=75\r\nCOMMAND=4099\r\n"
                        "[SHORTCUT6]\r\nCODE=0\r\nCOMMAND=4100\r\n"
                        "[SHORTCUT7]\r\nCODE=76\r\nCOMMAND=0\r\n"
                        "[SHORTCUT8]\r\nCODE=abc\r\nCOMMAND=4100\r\n"
                        "[SHORTCUT9]\r\nCOMMAND=4100\r\n"
                        "\x01\x02\xff\xfe=\r\n"
                        "[Shortcut10]\r\nCODE=77\r\nCOMMAND=4102\r\n"  // names compare without case
                        "[SHORTCUT217]\r\nCODE=78\r\nCOMMAND=4103\r\n"
                        "[SHORTCUT218]\r\nCODE=79\r\nCOMMAND=4104\r\n");
    PageShortcut* page = Build();
    KeyBinding b{};
    ASSERT_EQ(3u, page->GetKeyBindings().size());
    ASSERT_TRUE(page->GetKeyBinding(0, b));
    EXPECT_EQ(75u, b.code);
    EXPECT_EQ(0x1003, b.command);
    ASSERT_TRUE(page->GetKeyBinding(1, b));
    EXPECT_EQ(77u, b.code);
    ASSERT_TRUE(page->GetKeyBinding(2, b));
    EXPECT_EQ(78u, b.code);
    EXPECT_FALSE(page->GetKeyBinding(3, b));
    EXPECT_EQ(0x1A13, handler.GetKeyMap().GetCommand(79));  // beyond the catalogue: the default stays
    EXPECT_EQ(2, page->FindKeyBinding(78));
    EXPECT_EQ(-1, page->FindKeyBinding(79));
}

TEST_F(ShortcutTest, MoreBindingsThanSectionsAreReported)
{
    PageShortcut* page = Build();
    const int extra = 3;
    for (int i = 0; i < CommandCatalog::GetCount() + extra; ++i)
        page->AddKeyBinding(kCtrl | (0x10000 + i), 0x1001 + (i % 10));
    std::vector<KeyBinding> dropped;
    EXPECT_EQ(extra, page->SaveKeyMap(&dropped));
    ASSERT_EQ(3u, dropped.size());
    EXPECT_EQ(kCtrl | (0x10000 + 218), dropped[0].code);
    const std::string text = File();
    EXPECT_NE(std::string::npos, text.find("[SHORTCUT217]"));
    EXPECT_EQ(std::string::npos, text.find("[SHORTCUT218]"));
}

TEST_F(ShortcutTest, ReplaceAndRemoveGiveDefaultsBack)
{
    PageShortcut* page = Build();
    KeyMapper& main = handler.GetKeyMap();
    page->AddKeyBinding(VK_F2, 0x1005);
    EXPECT_EQ(0x1005, main.GetCommand(VK_F2));

    // The code changes: F2 goes back to its default, F3 takes the command.
    page->ReplaceKeyBinding({VK_F2, 0x1005}, {VK_F3, 0x1006});
    EXPECT_EQ(0x1001, main.GetCommand(VK_F2));
    EXPECT_EQ(0x1006, main.GetCommand(VK_F3));
    EXPECT_EQ(1, main.GetKeyCount(0x1005));  // its own default F5

    // The command moves to the DVD map: both maps follow.
    page->ReplaceKeyBinding({VK_F3, 0}, {VK_F3, 0x3004});
    EXPECT_EQ(0x1205, main.GetCommand(VK_F3));  // F3's default
    EXPECT_EQ(0x3004, handler.GetDvdKeyMap().GetCommand(VK_F3));

    page->ReplaceKeyBinding({VK_F9, 0}, {VK_F8, 0x1002});  // not listed: nothing
    ASSERT_EQ(1u, page->GetKeyBindings().size());

    page->AddKeyBinding(VK_SPACE, 0x1802);
    page->RemoveKeyBinding(1);
    EXPECT_EQ(0x1804, main.GetCommand(VK_SPACE));  // the replaced default is restored
}

// The user file is read over the player handler's default keys.
TEST_F(ShortcutTest, UserBindingsOverrideTheDefaults)
{
    KeyMapper& main = handler.GetKeyMap();
    EXPECT_EQ(0x1804, main.GetCommand(VK_SPACE));
    EXPECT_EQ(0x3002, handler.GetDvdKeyMap().GetCommand(VK_PRIOR));
    WriteFileText(path, "[SHORTCUT0]\r\nCODE=32\r\nCOMMAND=6145\r\n"  // Space: speed default
                        "[SHORTCUT1]\r\nCODE=33\r\nCOMMAND=12292\r\n"  // PageUp: a DVD command
                        "[SHORTCUT2]\r\nCODE=112\r\nCOMMAND=4104\r\n");  // F1 as it is by default
    PageShortcut* page = Build();
    EXPECT_EQ(2u, page->GetKeyBindings().size());
    EXPECT_EQ(0x1801, main.GetCommand(VK_SPACE));
    EXPECT_EQ(L"Z, Space", main.GetKeysText(0x1801));
    EXPECT_EQ(L"Play & Pause", main.GetKeysText(0x1804));
    EXPECT_EQ(0x3004, handler.GetDvdKeyMap().GetCommand(VK_PRIOR));
    EXPECT_EQ(0x1806, main.GetCommand(VK_PRIOR));  // the main map's PageUp is untouched
    director.DeletePages();
    EXPECT_EQ(0x1804, main.GetCommand(VK_SPACE));
    EXPECT_EQ(0x3002, handler.GetDvdKeyMap().GetCommand(VK_PRIOR));
}

// One code bound twice by the user: however the bindings go, the code ends
// with its default and no command keeps a key that runs another.
TEST_F(ShortcutTest, TwoUserBindingsOfOneCodeUnbindCleanly)
{
    KeyMapper& main = handler.GetKeyMap();
    const int before = main.GetCommand('A');
    ASSERT_EQ(273, before);  // the audio stream menu
    // Two commands without default keys.
    WriteFileText(path, "[SHORTCUT0]\r\nCODE=65\r\nCOMMAND=5633\r\n"
                        "[SHORTCUT1]\r\nCODE=65\r\nCOMMAND=4616\r\n");
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        PageShortcut* page = Build();
        ASSERT_EQ(2u, page->GetKeyBindings().size());
        EXPECT_EQ(0x1208, main.GetCommand('A'));
        page->RemoveKeyBinding(first);
        EXPECT_EQ(first == 0 ? 0x1208 : 0x1601, main.GetCommand('A'));
        page->RemoveKeyBinding(0);
        EXPECT_EQ(before, main.GetCommand('A'));
        EXPECT_FALSE(main.HasCommand(0x1601));
        EXPECT_FALSE(main.HasCommand(0x1208));
        std::vector<DWORD> keys;
        main.GetKeys(before, keys);
        EXPECT_EQ((std::vector<DWORD>{'A'}), keys);
        director.DeletePages();
    }
    // Taken down with the tree, in file order.
    PageShortcut* page = Build();
    ASSERT_EQ(2u, page->GetKeyBindings().size());
    director.DeletePages();
    EXPECT_EQ(before, main.GetCommand('A'));
    EXPECT_FALSE(main.HasCommand(0x1601));
    EXPECT_FALSE(main.HasCommand(0x1208));
}

TEST_F(ShortcutTest, TwoBindingsOfOneKeyUnbindInEitherOrder)
{
    PageShortcut* page = Build();
    KeyMapper& main = handler.GetKeyMap();
    // Two commands without default keys.
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        page->AddKeyBinding(VK_F2, 0x1601);
        page->AddKeyBinding(VK_F2, 0x1208);
        EXPECT_EQ(0x1208, main.GetCommand(VK_F2));
        page->RemoveKeyBinding(first);
        EXPECT_EQ(first == 0 ? 0x1208 : 0x1601, main.GetCommand(VK_F2));
        page->RemoveKeyBinding(0);
        EXPECT_TRUE(page->GetKeyBindings().empty());
        // The default is back and nothing else holds the key.
        EXPECT_EQ(0x1001, main.GetCommand(VK_F2));
        std::vector<DWORD> keys;
        EXPECT_EQ(1, main.GetKeys(0x1001, keys));
        EXPECT_FALSE(main.HasCommand(0x1601));
        EXPECT_FALSE(main.HasCommand(0x1208));
    }
}

TEST_F(ShortcutTest, MultimediaKeyCheckEnablesVolumeKeyCheck)
{
    HiddenDialog dialog;
    for (int id = 5640; id <= 5643; ++id)
        dialog.Add(L"BUTTON", BS_AUTOCHECKBOX, id);
    DialogHandler handlerOfDialog(dialog.Get());
    PageShortcut* page = Build();
    page->SetHandler(&handlerOfDialog);
    auto* use = static_cast<ValueBool*>(page->GetValue(PageShortcut::kUseMultimediaKey));
    use->Set(false);
    page->RefreshValue(use);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.Get(), 5642)));
    EXPECT_EQ(BST_UNCHECKED, dialog.Send(5640, BM_GETCHECK));
    use->Set(true);
    page->RefreshValue(use);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.Get(), 5642)));
    page->SetHandler(nullptr);
}

}  // namespace
