// Menus built into real Win32 popups and read back: captions with their
// keys, the check, radio and grey rules, the DVD column, command paths,
// cycling through a menu's choices and tracking a popup.
#include <gtest/gtest.h>

#include "framework/dshow/dvd_menu.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/playback/dvd_player.h"
#include "player/playback/testing/dvd_stubs.h"
#include "player/settings/pages/page_audio.h"
#include "player/ui/menus/menu_bindings.h"
#include "player/ui/menus/testing/menu_rig.h"

using MenuTest::ItemView;
using MenuTest::MenuRig;
using OvMMPlayer::MenuGenerator;
using OvMMPlayer::MenuItemDesc;
using OvMMPlayer::MenuItemKind;

namespace {

// Most tests make a MenuRig, set options or player state, build a menu by its number and read the
// Win32 popup back as ItemView records, so the assertions see captions, types and states as
// Windows holds them. These constants are the option pages handed to SetOption and GetPage. The
// command bindings and the DVD model are shared by the whole process, so the tests that fill them
// clear them again at their end.
constexpr int kGeneral = 0, kPlay = 4, kSeekTime = 10, kSubtitle = 12, kVideo = 14, kAudio = 16;
constexpr DWORD kCtrlW = 0x08000057;

// MFS_GRAYED covers two bits, and either one counts here. A null item reads as not greyed, so
// callers assert that the item exists before they rely on a false result.
bool Greyed(const ItemView* item)
{
    return item && (item->state & MFS_GRAYED);
}
bool Checked(const ItemView* item)
{
    return item && (item->state & MFS_CHECKED);
}

// Two titles of three chapters, two audio and two sub-picture streams.
class TwoTitleDisc : public PlaybackTest::DvdInfoStub {
public:
    // Hands out the object itself for the two interfaces it knows and sets the result to null for
    // others. No reference is taken, since the counts below are fixed.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = iid == IID_IUnknown || iid == IID_IDvdInfo2 ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // Constant counts: the disc is a local variable of the test, so no Release may ever delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetDVDVolumeInfo(ULONG* volumes, ULONG* volume, DVD_DISC_SIDE* side, ULONG* titles) override
    {
        *volumes = 1;
        *volume = 1;
        *side = DVD_SIDE_A;
        *titles = 2;
        return S_OK;
    }
    STDMETHODIMP GetNumberOfChapters(ULONG, ULONG* chapters) override
    {
        *chapters = 3;
        return S_OK;
    }
    // The current stream is counted from zero, so 1 means the second one; the DVD test expects its
    // check on audio[1].
    STDMETHODIMP GetCurrentAudio(ULONG* count, ULONG* current) override
    {
        *count = 2;
        *current = 1;
        return S_OK;
    }
    // Stream 0 is current and the display is not disabled, which is why the test expects both the
    // show item and the first stream checked.
    STDMETHODIMP GetCurrentSubpicture(ULONG* count, ULONG* current, WINBOOL* disabled) override
    {
        *count = 2;
        *current = 0;
        *disabled = FALSE;
        return S_OK;
    }
    // Both streams report the same language, so the assertions tell them apart by position, not by
    // caption.
    STDMETHODIMP GetAudioLanguage(ULONG, LCID* language) override
    {
        *language = 0x0409;
        return S_OK;
    }
    STDMETHODIMP GetSubpictureLanguage(ULONG, LCID* language) override
    {
        *language = 0x0412;
        return S_OK;
    }
};

}  // namespace

TEST(MenuGenerator, CaptionsCarryTheKeysOfTheRightMapAfterATab)
{
    MenuRig rig;
    // Existing keys go first, so that the text read back below holds the one binding added here.
    rig.handler.GetKeyMap().RemoveCommand(0x1002);
    rig.handler.GetKeyMap().AddBinding(kCtrlW, 0x1002);
    // The expected text is taken from the key map itself, which keeps the test independent of how
    // keys are spelled.
    const std::wstring keys = rig.handler.GetKeyMap().GetKeysText(0x1002);
    ASSERT_FALSE(keys.empty());
    rig.handler.GetKeyMap().RemoveCommand(0x100A);
    rig.SetOption(kGeneral, 17, 2);  // open mode: folder

    ASSERT_TRUE(rig.Build(256));
    EXPECT_EQ(rig.Find(0x1002)->text, L"Close\t" + keys);
    EXPECT_EQ(rig.Find(0x100A)->text, L"Exit");  // no keys, no tab
    const std::wstring open = rig.Find(0x1001)->text;
    // Only the part before the tab is compared, because the test does not set this command's keys.
    // With no tab, find gives npos and substr returns the whole caption.
    EXPECT_EQ(open.substr(0, open.find(L'\t')), L"Folder");

    // The list-finish modes show the keys of the file-finish modes.
    rig.handler.GetKeyMap().RemoveCommand(0x2003);
    // The binding is on 0x2003 while the caption checked is that of 0x2004, so the keys can only
    // come from the other command. It is the same key as before, hence the same text.
    rig.handler.GetKeyMap().AddBinding(kCtrlW, 0x2003);
    ASSERT_TRUE(rig.Build(285));
    EXPECT_EQ(rig.Find(0x2004)->text, L"Shut down after the list\t" + keys);

    MenuGenerator plain(&rig.director);
    // Has to come before Build, since the keys are written into the captions while the items are
    // created.
    plain.SetShowShortcuts(false);
    ASSERT_TRUE(plain.Build(256));
    const std::vector<ItemView> items = MenuTest::ReadMenu(plain.GetMenu());
    for (const ItemView& item : items)
        EXPECT_EQ(item.text.find(L'\t'), std::wstring::npos) << item.text;
}

TEST(MenuGenerator, GreyAndCheckRulesFollowOptionsAndPlayerState)
{
    struct Case {
        const char* name;
        void (*setup)(MenuRig&);
        int menu;  // built on its own
        UINT id;   // 0: the item of the caption
        const wchar_t* caption;
        bool greyed;
        bool checked;
    } const cases[] = {
        {"nothing open: no capture", [](MenuRig&) {}, 265, 0x1A16, nullptr, true, false},
        {"nothing open: no bookmark", [](MenuRig&) {}, 289, 0x4802, nullptr, true, false},
        {"video open: capture", [](MenuRig& r) { r.OpenPlayer(false); }, 265, 0x1A16, nullptr, false, false},
        {"audio only: full screen", [](MenuRig& r) { r.OpenPlayer(true); }, 260, 0x1611, nullptr, true, false},
        {"audio only: video submenu", [](MenuRig& r) { r.OpenPlayer(true); }, 256, 265, nullptr, true, false},
        {"audio only: pan and scan", [](MenuRig& r) { r.OpenPlayer(true); }, 256, 287, nullptr, true, false},
        {"video: full screen", [](MenuRig& r) { r.OpenPlayer(false); }, 260, 0x1611, nullptr, false, false},
        {"DXVA: smooth", [](MenuRig& r) { r.SetOption(kVideo, 35, 1); }, 265, 0x1A03, nullptr, true, false},
        {"DXVA: flip submenu", [](MenuRig& r) { r.SetOption(kVideo, 35, 1); }, 265, 266, nullptr, true, false},
        {"no DXVA: adjust submenu", [](MenuRig& r) { r.SetOption(kVideo, 35, 0); }, 265, 267, nullptr, false, false},
        {"mono source: channel submenu", [](MenuRig&) {}, 272, 0, L"Channel", true, false},
        {"no subtitle filter: languages", [](MenuRig&) {}, 278, 0, L"Languages", true, false},
        {"no subtitle filter: save timing", [](MenuRig&) {}, 281, 0x1E18, nullptr, true, false},
        {"finish off: greyed", [](MenuRig& r) { r.SetOption(kGeneral, 30, 0); }, 285, 0x2003, nullptr, true, false},
        {"finish on, mode 0: nothing", [](MenuRig& r) { r.SetOption(kGeneral, 30, 1); }, 285, 0x200B, nullptr, false, true},
        {"finish mode 4",
         [](MenuRig& r) {
             // The two states are independent: option 30 being off greys the item, while mode 4
             // still puts the check on it.
             r.SetOption(kGeneral, 30, 0);
             r.handler.SetFinishMode(4);
         },
         285, 0x2006, nullptr, true, true},
        {"always on top", [](MenuRig& r) { r.SetOption(kGeneral, 0, 2); }, 285, 0x2002, nullptr, false, true},
        {"on top while playing off", [](MenuRig& r) { r.SetOption(kGeneral, 0, 2); }, 285, 0x2001, nullptr, false, false},
        {"screen size 7 checks the kept full screen",
         [](MenuRig& r) { r.SetOption(kPlay, 0, 7); }, 261, 0x1612, nullptr, false, true},
        {"bool command checked",
         [](MenuRig& r) {
             // Option 35 must be off here, because CommandGreyFlags greys 0x1A03 to 0x1A09 while
             // it is on and the row expects an enabled item.
             r.SetOption(kVideo, 35, 0);
             r.SetOption(kVideo, 15, 1);
         },
         265, 0x1A03, nullptr, false, true},
        {"hardware overlay needs output 2", [](MenuRig& r) { r.SetOption(kVideo, 8, 1); }, 267, 0x1A15, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so that options and an opened player do not carry over into the
        // next.
        MenuRig local;
        c.setup(local);
        ASSERT_TRUE(local.Build(c.menu));
        const ItemView* item = c.caption ? local.FindText(c.caption) : local.FindIn(c.menu, c.id);
        // A missing item would otherwise read as neither greyed nor checked and pass the rows that
        // expect both to be false.
        ASSERT_TRUE(item);
        EXPECT_EQ(Greyed(item), c.greyed);
        EXPECT_EQ(Checked(item), c.checked);
    }
}

TEST(MenuGenerator, EqualizerPresetsAreGreyedWhileItIsOffAndNeverShowTheFirst)
{
    MenuRig rig;
    auto* audio = dynamic_cast<OvMMPlayer::Option::PageAudio*>(rig.director.GetPage(kAudio));
    ASSERT_TRUE(audio);
    // Starts from an empty list so the indexes are known: Default is 0, Live 1 and Rock 2.
    audio->GetEqPresets()->RemoveAll();
    for (const wchar_t* name : {L"Default", L"Live", L"Rock"}) {
        OvMMPlayer::EqPreset preset;
        preset.name = name;
        audio->GetEqPresets()->Add(preset);
    }
    rig.SetOption(kAudio, OvMMPlayer::Option::PageAudio::kUseEqualizer, 0);
    // Selects index 2 while the equalizer is off. An item's identifier is 7185 plus its index, so
    // the check is expected on 7187, Rock, although that item is greyed.
    rig.SetOption(kAudio, OvMMPlayer::Option::PageAudio::kEQLevelList, 2);
    ASSERT_TRUE(rig.Build(277));
    EXPECT_FALSE(rig.Find(7185));  // its identifier is an unlisted command's
    const ItemView* live = rig.Find(7186);
    const ItemView* rock = rig.Find(7187);
    ASSERT_TRUE(live && rock);
    EXPECT_EQ(live->text, L"Live");
    EXPECT_TRUE(Greyed(live) && Greyed(rock));
    EXPECT_TRUE(Checked(rock) && !Checked(live));
    EXPECT_TRUE(rock->type & MFT_RADIOCHECK);
}

TEST(MenuGenerator, SeekStepsShowTheirDurationInFront)
{
    MenuRig rig;
    // 65 seconds is one minute and five seconds, so the caption should begin with 01min 05sec. The
    // 15 characters compared below take in that prefix and the first three letters of the caption
    // proper.
    rig.SetOption(kSeekTime, 0, 65);
    ASSERT_TRUE(rig.Build(262));
    EXPECT_EQ(rig.Find(0x1816)->text.substr(0, 15), L"01min 05sec bac");
}

TEST(MenuGenerator, DvdColumnIsInsertedInOrderAtTheTopOfAPopup)
{
    MenuRig rig;
    TwoTitleDisc disc;
    DvdMenuInfo* model = Singleton<DvdMenuInfo>::Instance();
    // The model is shared by the process; filling it from the stub disc gives the generator its
    // titles and streams.
    model->Update(&disc);
    HMENU popup = CreatePopupMenu();
    // An item already in the popup, there to show that the column goes in front of it.
    AppendMenuW(popup, 0, 0x1002, L"existing");
    MenuGenerator generator(&rig.director);
    ASSERT_TRUE(generator.AppendDvdMenuTo(popup, 296));
    const std::vector<ItemView> items = MenuTest::ReadMenu(popup);
    // Guards the fixed indexes below, which go up to items[7].
    ASSERT_GE(items.size(), 8u);
    EXPECT_EQ(items[0].id, 0u);
    EXPECT_EQ(items[0].text, L"DVD");
    EXPECT_TRUE((items[0].state & MFS_GRAYED) && (items[0].state & MFS_HILITE));
    EXPECT_TRUE(items[1].type & MFT_SEPARATOR);
    EXPECT_EQ(items[2].id, 0x3002u);
    EXPECT_EQ(items[3].id, 0x3003u);
    ASSERT_TRUE(items[4].submenu);  // titles, each with its chapters
    const std::vector<ItemView> titles = MenuTest::ReadMenu(items[4].submenu);
    ASSERT_EQ(titles.size(), 2u);
    const std::vector<ItemView> chapters = MenuTest::ReadMenu(titles[1].submenu);
    ASSERT_EQ(chapters.size(), 3u);
    // The identifier packs two numbers: 299 in the high word and 12339 plus the chapter's
    // zero-based index in the low word. The third chapter has index 2, so its low word is 12341.
    EXPECT_EQ(chapters[2].id, static_cast<UINT>((299 << 16) | (12339 + 2)));
    const std::vector<ItemView> pictures = MenuTest::ReadMenu(items[6].submenu);
    ASSERT_EQ(pictures.size(), 4u);  // show, separator, two streams
    EXPECT_EQ(pictures[0].text, L"Show sub-pictures");
    EXPECT_TRUE(Checked(&pictures[0]));
    // The show item and a separator take the first two places, so stream 0 is at index 2 and
    // stream 1 at index 3.
    EXPECT_TRUE(Checked(&pictures[2]) && !Checked(&pictures[3]));
    const std::vector<ItemView> audio = MenuTest::ReadMenu(items[7].submenu);
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_TRUE(!Checked(&audio[0]) && Checked(&audio[1]));
    EXPECT_EQ(items.back().id, 0x1002u);  // what was there stays last
    // Also destroys the submenus, which the generator left to this popup.
    DestroyMenu(popup);
    model->Clear();
}

TEST(MenuGenerator, CommandPathsWalkTheTreeFromEitherRoot)
{
    MenuRig rig;
    MenuGenerator generator(&rig.director);
    // A root's own number gives just its bracketed name.
    EXPECT_EQ(generator.GetCommandPath(256), L"[MAIN]");
    EXPECT_EQ(generator.GetCommandPath(296), L"[DVD]");
    EXPECT_EQ(generator.GetCommandPath(0x1A0D), L"[MAIN]/Video/Adjust/Brightness/Brighter");
    EXPECT_EQ(generator.GetCommandPath(0x3005), L"[DVD]/Root menu");
    EXPECT_EQ(generator.GetCommandPath(268), L"[MAIN]/Video/Adjust/Brightness");
    // Gives the menu's own caption alone, where GetCommandPath would put its parents in front.
    EXPECT_EQ(generator.GetMenuCaption(267), L"Adjust");
    // A number found under neither root gives an empty path, not an error.
    EXPECT_EQ(generator.GetCommandPath(0x7FFF), L"");
}

TEST(MenuGenerator, CyclingRunsTheChoiceAfterTheCheckedOne)
{
    MenuRig rig;
    std::vector<int> ran;
    // The handlers only record which command ran. The identifier is captured by value because the
    // loop variable changes.
    for (int id = 7739; id <= 7742; ++id)
        rig.Commands()->RegisterHandler(id, [&ran, id] { ran.push_back(id); });
    struct Case {
        std::vector<int> items;
        int checked;  // -1: none
        std::vector<int> expected;
    } const cases[] = {
        {{7739, 7740, 7741}, 7741, {7739}},  // wraps round
        {{7739, 7740, 7741}, 7739, {7740}},
        {{7739, 7740, 7741}, -1, {}},
        {{7742}, 7742, {7742}},  // a single choice runs again
    };
    for (const Case& c : cases) {
        // Replaces the program's menu builder, so the popup being cycled holds just the row's
        // choices. The row is captured by reference; the binding is replaced for the next row and
        // cleared after the loop.
        OvMMPlayer::GetCommandBindings().menuBuilder = [&c](OvMMPlayer::Option::Director* director, HMENU popup, int) {
            MenuGenerator generator(director);
            CMenu menu;
            menu.Attach(popup);
            for (int id : c.items) {
                // Choices are appended with MFT_RADIOCHECK, the extra item at the end without it.
                // With 7741 checked, the step must therefore wrap to 7739 and not run 0x1E19.
                generator.AppendCommandItem(menu, MFT_RADIOCHECK, id, L"language");
                // A row with -1 matches no item, so nothing is checked and no command is expected
                // to run.
                if (id == c.checked)
                    MenuGenerator::MarkChecked(menu, id);
            }
            generator.AppendCommandItem(menu, 0, 0x1E19, L"not a choice");
            // The popup belongs to the caller; the local wrapper would destroy it on leaving the
            // lambda.
            menu.Detach();
            return true;
        };
        ran.clear();
        rig.Commands()->CycleMenuItem(282);
        EXPECT_EQ(ran, c.expected);
    }
    OvMMPlayer::GetCommandBindings().menuBuilder = nullptr;
}

TEST(MenuGenerator, TrackingOpensAndClosesTheViewsMenuState)
{
    MenuRig rig;
    MenuGenerator generator(&rig.director);
    EXPECT_FALSE(generator.TrackAt(TPM_RIGHTBUTTON, 0, 0, true));  // nothing built
    ASSERT_TRUE(generator.Build(263));
    // Drops calls recorded so far, so the list compared below comes from one tracking alone.
    rig.view.calls.clear();
    // Ended from a timer while the menu loop runs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    // The point lies far outside the view, which takes the centring path. Closing the menu without
    // a choice still counts as success.
    EXPECT_TRUE(generator.TrackAt(TPM_RIGHTBUTTON, -5000, -5000, true));  // shown, then dismissed
    KillTimer(nullptr, timer);
    EXPECT_EQ(rig.view.calls, (std::vector<std::wstring>{L"menu open", L"cursor 1", L"menu closed"}));
}

TEST(MenuGenerator, TheProgramBindsTheDvdColumnAndCycling)
{
    MenuRig rig;
    BindMenuGenerator();
    std::vector<int> ran;
    // This handler would record a step made by the cycling command, so an empty list shows that
    // none ran.
    rig.Commands()->RegisterHandler(7771, [&ran] { ran.push_back(7771); });
    // No subtitle filter: the language menu has no choice to step to.
    rig.Commands()->Execute(0x1E19);
    EXPECT_TRUE(ran.empty());
    OvMMPlayer::GetCommandBindings().menuBuilder = nullptr;
    // Both hooks set by BindMenuGenerator outlive the test and are taken out again.
    OvMMPlayer::Player::SetDvdMenuAppender(nullptr);
}
