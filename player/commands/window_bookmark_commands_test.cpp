// The window, finish-action, overlay, skin and option commands, the
// equaliser preset menu and the bookmark commands: option tables, the finish
// key cycle, the overlay reopen, presets in the test's data folder and
// bookmarks over the real media database with a frame made by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/shell/shell_helpers.h"
#include "player/commands/command_bindings.h"
#include "player/commands/testing/command_rig.h"
#include "player/library/bookmarks.h"
#include "player/library/dlg_add_bookmark.h"
#include "player/library/media_history.h"
#include "player/settings/pages/page_audio.h"
#include "player/ui/skin/skin_manager.h"

namespace {

using OvMMPlayer::PlayerHandler;

// The element names are the lookup paths of the code under test, so del_confrim has to keep this
// spelling for the delete question to be found.
constexpr wchar_t kTexts[] = LR"(<configuration>
<contextmenu><general><bookmark title="Bookmark"><add title="Add"/><move title="Move"/></bookmark></general></contextmenu>
<common><bookmark title="Mark"/><all_file title="All"/></common>
<bookmark><del_confrim title="Delete them?"/></bookmark></configuration>)";

constexpr int kGeneral = 0, kAudio = 16;

class WindowBookmarkCommandsTest : public CommandsTest::CommandRig {
protected:
    WindowBookmarkCommandsTest() : CommandRig(kTexts) {}
    // The bindings and shell seams are process-wide, and the tests put lambdas there that refer to
    // their own locals. They are cleared before the base class takes the rig apart.
    void TearDown() override
    {
        OvMMPlayer::GetCommandBindings().modalRunner = nullptr;
        OvMMPlayer::GetCommandBindings().confirmBookmarkDelete = nullptr;
        OvMMPlayer::GetCommandBindings().eqPresetFile = nullptr;
        OvMMPlayer::GetCommandBindings().eqPresetName = nullptr;
        OvMMPlayer::GetCommandBindings().overlayAgreement = nullptr;
        SetShellSeams(ShellSeams{});
        CommandRig::TearDown();
    }
    // Null when the page is absent or of another type.
    OvMMPlayer::Option::PageAudio* Audio() { return dynamic_cast<OvMMPlayer::Option::PageAudio*>(director.GetPage(kAudio)); }
    // In list order, so the tests check positions as well as contents.
    std::vector<std::wstring> PresetNames()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < Audio()->GetEqPresets()->GetCount(); ++i)
            names.push_back(Audio()->GetEqPresets()->GetAt(i)->name);
        return names;
    }
};

TEST_F(WindowBookmarkCommandsTest, TopmostSwitchesAndOptionRestore)
{
    // Each command switches its own value on from any other state and goes to 0 from its own:
    // 0x2001 turns 2 into 1 and 1 into 0, and 0x2002 does the same with 2.
    const struct {
        int id;
        int before, after;
    } cases[] = {{0x2001, 2, 1}, {0x2001, 1, 0}, {0x2002, 1, 2}, {0x2002, 2, 0}, {0x2002, 0, 2}};
    for (const auto& c : cases) {
        Set(kGeneral, 0, c.before);
        EXPECT_TRUE(Commands()->Execute(c.id));
        EXPECT_EQ(c.after, Number(kGeneral, 0)) << std::hex << c.id << " from " << c.before;
    }
    // Compared with the value found, so the check does not depend on the default.
    const bool clock = Number(kGeneral, 27) != 0;
    EXPECT_TRUE(Commands()->Execute(0x2008));
    EXPECT_EQ(!clock, Number(kGeneral, 27) != 0);
    // Restoring every page brings the defaults back; no page chosen restores nothing.
    Set(kGeneral, 0, 2);
    // A value away from its default, on a second page: 0x4101 must leave it at 7, and 0x4102 must
    // reset it together with the general page.
    Set(kAudio, 23, 7);
    EXPECT_TRUE(Commands()->Execute(0x4101));
    EXPECT_EQ(7, Number(kAudio, 23));
    EXPECT_TRUE(Commands()->Execute(0x4102));
    EXPECT_EQ(0, Number(kGeneral, 0));
    EXPECT_NE(7, Number(kAudio, 23));
    // Drops the calls made so far, so the settings request stands alone.
    view.Take();
    EXPECT_TRUE(Commands()->Execute(0x5001));
    EXPECT_EQ(view.Take(), std::vector<std::wstring>{L"settings 1"});
}

// The same command acts differently by origin. Through the key, 0x2003 steps through 1, 2 and 0;
// run directly, it switches between 1 and 0.
TEST_F(WindowBookmarkCommandsTest, FinishModesCycleByKeyAndSwitchByMenu)
{
    EXPECT_TRUE(Commands()->Execute(0x2003));  // finish actions off: nothing
    EXPECT_EQ(PlayerHandler::kFinishNone, handler.GetFinishMode());
    // Option 30 enables the finish actions; the command above did nothing without it.
    Set(kGeneral, 30, 1);
    OvMMPlayer::KeyMapper& keys = handler.GetKeyMap();
    keys.AddBinding(0x87, 0x2003);  // F24 and F23, bound to nothing else
    keys.AddBinding(0x86, 0x2005);
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i) {
        keys.ExecuteKey(0x87);
        modes.push_back(handler.GetFinishMode());
    }
    for (int i = 0; i < 2; ++i) {
        Commands()->Execute(0x2003);
        modes.push_back(handler.GetFinishMode());
    }
    // Starts from a mode outside the key's own cycle: the next press of 0x87 goes to 1.
    handler.SetFinishMode(PlayerHandler::kCloseAfterList);
    keys.ExecuteKey(0x87);
    modes.push_back(handler.GetFinishMode());
    keys.ExecuteKey(0x86);
    modes.push_back(handler.GetFinishMode());
    keys.ExecuteKey(0x86);
    modes.push_back(handler.GetFinishMode());
    // From mode 4 the first call of 0x2004 selects 2, and the second, finding 2 set, goes back to
    // 0.
    Commands()->Execute(0x2004);
    modes.push_back(handler.GetFinishMode());
    Commands()->Execute(0x2004);
    modes.push_back(handler.GetFinishMode());
    Commands()->Execute(0x200B);
    modes.push_back(handler.GetFinishMode());
    // In order: three presses of 0x87, two direct calls, one press after the list mode, two
    // presses of 0x86, two calls of 0x2004 and one of 0x200B, which leaves 0 at 0.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1, 0, 1, 3, 4, 2, 0, 0}));
    EXPECT_EQ(0, Number(kGeneral, 31));

    // Shutting down goes through the system seam and clears a shut-down mode.
    static UINT flags = 0;
    ShellSeams seams;
    seams.exitWindows = [](UINT f, DWORD) -> BOOL {
        flags = f;
        return TRUE;
    };
    SetShellSeams(seams);
    handler.SetFinishMode(PlayerHandler::kShutdownAfterList);
    EXPECT_TRUE(Commands()->Execute(0x200A));
    // Tests the one bit, since other flags may be set along with it.
    EXPECT_NE(0u, flags & EWX_POWEROFF);
    EXPECT_EQ(PlayerHandler::kFinishNone, handler.GetFinishMode());
}

// The view keeps its overlay state between steps, so each toggle starts from where the previous
// one ended, except where the test resets it.
TEST_F(WindowBookmarkCommandsTest, TheOverlayToggleReopensTheMediaByKind)
{
    // Declined: the media stays as it was.
    OvMMPlayer::GetCommandBindings().overlayAgreement = [] { return IDCANCEL; };
    // The position given here is the one the reopened media must be sent back to.
    Play(95.5);
    view.path = L"C:\\media\\a.avi";
    view.openType = L"file";
    EXPECT_TRUE(Commands()->Execute(0x2601));
    EXPECT_TRUE(view.Take().empty());

    OvMMPlayer::GetCommandBindings().overlayAgreement = [] { return IDOK; };
    EXPECT_TRUE(Commands()->Execute(0x2601));
    // The order is the point: the overlay starts before the media is closed, and the seek comes
    // after the open because the position belongs to the newly opened media. The number has six
    // decimals from std::to_wstring.
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"start overlay", L"close 0", L"open C:\\media\\a.avi",
                                                      L"seek 95.500000 0", L"pause"}));
    // Stopping reopens as well, without the pause.
    Play(12);
    EXPECT_TRUE(Commands()->Execute(0x2601));
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"stop overlay 1", L"close 0", L"open C:\\media\\a.avi",
                                                      L"seek 12.000000 0"}));
    // Digital TV opens the stored channel and does not seek; no player only shows the logo.
    Play(40);
    view.openType = L"bda";
    EXPECT_TRUE(Commands()->Execute(0x2601));
    // Just the first two calls are compared exactly; for the rest it is enough that none is a
    // seek.
    std::vector<std::wstring> calls = view.Take();
    EXPECT_EQ(calls.front(), L"start overlay");
    EXPECT_EQ(calls.at(1), L"close 0");
    for (const std::wstring& call : calls)
        EXPECT_NE(call.rfind(L"seek", 0), 0u) << call;
    // Set back to off, so the next command is a start again and can be made to fail.
    view.overlay = false;
    view.overlayStarts = false;  // a failed start changes nothing
    Play(3);
    EXPECT_TRUE(Commands()->Execute(0x2601));
    // No "close 0" follows, so the media goes on as it was.
    EXPECT_EQ(view.Take(), std::vector<std::wstring>{L"start overlay"});
    view.player.reset();
    view.overlayStarts = true;
    EXPECT_TRUE(Commands()->Execute(0x2601));
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"start overlay", L"display 1"}));
}

// Each media kind reopens its own way once the overlay has started.
TEST_F(WindowBookmarkCommandsTest, EveryMediaKindReopensItsOwnWay)
{
    // The calls expected after "start overlay" and "close 0". A capture device gets neither seek
    // nor pause, and with nothing to reopen the view is just told "display 1".
    const struct {
        const wchar_t* kind;
        const wchar_t* path;
        std::vector<std::wstring> reopen;
    } cases[] = {
        {L"url", L"http://127.0.0.1/a", {L"url http://127.0.0.1/a", L"seek 5.000000 0", L"pause"}},
        {L"dvd", L"D:\\VIDEO_TS", {L"dvd D:\\VIDEO_TS", L"seek 5.000000 0", L"pause"}},
        {L"cd", L"E:", {L"disc E:", L"seek 5.000000 0", L"pause"}},
        {L"wdm", L"", {L"wdm"}},
        {L"file", L"", {L"display 1"}},  // no path left to open
        {L"none", L"C:\\x.avi", {L"display 1"}},
    };
    for (const auto& c : cases) {
        // The pass before left the overlay on; without this reset every second command would stop
        // it instead.
        view.overlay = false;
        Play(5);
        view.openType = c.kind;
        view.path = c.path;
        EXPECT_TRUE(Commands()->Execute(0x2601));
        std::vector<std::wstring> expected = {L"start overlay", L"close 0"};
        expected.insert(expected.end(), c.reopen.begin(), c.reopen.end());
        EXPECT_EQ(view.Take(), expected) << c.kind;
    }
}

TEST_F(WindowBookmarkCommandsTest, EqualizerPresetsAddRenameSaveDeleteAndRestore)
{
    ASSERT_TRUE(Audio());
    OvMMPlayer::EqPresetList* list = Audio()->GetEqPresets();
    // Starts from a known list, so the indexes below hold: Default is 0 and Rock is 1.
    list->RemoveAll();
    OvMMPlayer::EqPreset flat{L"Default"};
    // 50 is the value that must come back at the end, when the selection returns to this preset.
    std::fill(std::begin(flat.bands), std::end(flat.bands), BYTE(50));
    list->Add(flat);
    list->Add({L"Rock"});
    Set(kAudio, 12, 0);
    std::vector<std::wstring> answers;
    bool ok = true;
    std::vector<std::wstring> asked;
    // Stands in for the name box. It records the proposed text before replacing it with the next
    // prepared answer, and ok decides whether the box was confirmed.
    OvMMPlayer::GetCommandBindings().eqPresetName = [&](const std::wstring&, const std::wstring&, std::wstring& text) {
        asked.push_back(text);
        if (!answers.empty()) {
            text = answers.front();
            answers.erase(answers.begin());
        }
        return ok;
    };

    answers = {L"Mine"};
    EXPECT_TRUE(Commands()->Execute(0x4003));
    EXPECT_EQ(PresetNames(), (std::vector<std::wstring>{L"Default", L"Mine", L"Rock"}));
    // Option 12 is the selected preset; it follows the added one, which stands between Default and
    // Rock.
    EXPECT_EQ(1, Number(kAudio, 12));
    answers = {L"Rock"};  // a name in the list: nothing added, an equal preset is not there either
    EXPECT_TRUE(Commands()->Execute(0x4003));
    EXPECT_EQ(3u, PresetNames().size());
    EXPECT_EQ(0, Number(kAudio, 12));
    // The box still supplies "Other", but the false result must keep the name from being used.
    ok = false;  // cancelled
    answers = {L"Other"};
    EXPECT_TRUE(Commands()->Execute(0x4003));
    ok = true;
    // Selects Rock, now at index 2, as the preset to rename.
    Set(kAudio, 12, 2);
    answers = {L"Mine"};  // another preset's name is refused
    EXPECT_TRUE(Commands()->Execute(0x4004));
    answers = {L"Metal"};
    EXPECT_TRUE(Commands()->Execute(0x4004));
    EXPECT_EQ(PresetNames(), (std::vector<std::wstring>{L"Default", L"Mine", L"Metal"}));
    // Adding proposes an empty name three times, renaming the current one. The second "Rock" shows
    // that the refused rename changed nothing.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"", L"", L"", L"Rock", L"Rock"}));

    // The bands are options from 2 upwards, so 2 + 9 is the last of ten. Saving must copy it into
    // bands[9] of the selected preset.
    Set(kAudio, 2 + 9, 77);
    EXPECT_TRUE(Commands()->Execute(0x4005));
    EXPECT_EQ(77, list->GetAt(2)->bands[9]);

    view.answer = 0;  // declined
    EXPECT_TRUE(Commands()->Execute(0x4006));
    EXPECT_EQ(3u, PresetNames().size());
    // 2 is the view's answer that lets the deletion go ahead.
    view.answer = 2;
    EXPECT_TRUE(Commands()->Execute(0x4006));
    EXPECT_EQ(PresetNames(), (std::vector<std::wstring>{L"Default", L"Mine"}));
    // With the selected preset gone, the selection falls back to 0 and its bands are loaded, so
    // the 77 set above becomes 50.
    EXPECT_EQ(0, Number(kAudio, 12));
    EXPECT_EQ(50, Number(kAudio, 2 + 9));  // the first preset's bands

    // A damaged file adds nothing; export then import of the list adds nothing new either.
    const std::wstring bad = OptionTest::TempFolder() + L"\\bad.xef";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the import reads it.
    std::ofstream(std::filesystem::path(bad)) << "<not xml";
    const std::wstring good = OptionTest::TempFolder() + L"\\good.xef";
    // One path per file command, in order: the damaged import, the export, then the import of the
    // exported file. A further request would find the list empty.
    std::vector<std::wstring> files = {bad, good, good};
    OvMMPlayer::GetCommandBindings().eqPresetFile = [&](bool, const wchar_t*, FileDialogCallback callback,
                                                        void* context) {
        const std::wstring path = files.front();
        files.erase(files.begin());
        return callback(context, path.c_str());
    };
    EXPECT_TRUE(Commands()->Execute(0x4001));
    EXPECT_EQ(2u, PresetNames().size());
    EXPECT_TRUE(Commands()->Execute(0x4002));
    // Takes Mine out, so the import has something to bring back; Default is still there and must
    // not appear twice.
    list->RemoveAt(1);
    EXPECT_TRUE(Commands()->Execute(0x4001));
    EXPECT_EQ(PresetNames(), (std::vector<std::wstring>{L"Default", L"Mine"}));

    // Earlier steps may have left messages; the check below is for the restore alone.
    view.messages.clear();
    EXPECT_TRUE(Commands()->Execute(0x4007));
    EXPECT_GT(list->GetCount(), 2);  // the built-in presets
    EXPECT_FALSE(list->Contains(L"Mine"));
    EXPECT_EQ(view.messages, (std::vector<int>{0x01000003}));
}

// A 64 x 32 bottom-up 24-bit picture after its 40-byte header.
std::vector<BYTE> TestFrame()
{
    BITMAPINFOHEADER header = {sizeof(header), 64, 32, 1, 24, BI_RGB};
    // A row is 64 * 3 = 192 bytes, already a multiple of 4, so no padding is needed. The whole is
    // 40 + 192 * 32 = 6184 bytes.
    std::vector<BYTE> dib(sizeof(header) + 64 * 3 * 32, 0x80);
    memcpy(dib.data(), &header, sizeof(header));
    return dib;
}

TEST_F(WindowBookmarkCommandsTest, BookmarksAddWithAPictureAndAreCountedOverAllFiles)
{
    // 3725.9 seconds is 1 h 2 min 5.9 s: the line shows 01:02:05 and the mark keeps 3725, both
    // without the fraction.
    Play(3725.9);
    EXPECT_TRUE(Commands()->Execute(0x4802));  // no media library yet: nothing
    handler.OnStartup();
    OvMMPlayer::MediaHistoryManager* library = handler.GetMediaHistory();
    ASSERT_TRUE(library);
    // The library is a real database, so marks already stored in it would shift the counts and
    // indexes.
    library->GetBookmarkMan()->RemoveAll();
    library->SetCurrentMedia(L"C:\\media\\first.avi", L"FIRST");
    // The same key as the library's current media, which ties the playing file to its marks.
    view.hash = L"FIRST";
    view.frame = TestFrame();
    view.Take();

    std::vector<std::wstring> proposed;
    INT_PTR answer = IDOK;
    // Runs in place of each modal dialog. The unchecked cast holds because the commands used in
    // this test open no other kind of dialog through it.
    OvMMPlayer::GetCommandBindings().modalRunner = [&](CDialog& shown) {
        auto& dialog = static_cast<CDlgAddBookmark&>(shown);
        proposed.push_back(dialog.GetName().GetString());
        return answer;
    };
    EXPECT_TRUE(Commands()->Execute(0x4802));
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"cursor 1", L"pause", L"osd [ Bookmark Add - 01:02:05 ]",
                                                      L"resume"}));
    OvMMPlayer::BookmarkFile* marks = library->GetCurrentBookmarks();
    ASSERT_TRUE(marks);
    OvMMPlayer::Mark mark;
    ASSERT_TRUE(marks->GetAt(0, mark));
    EXPECT_EQ(3725, mark.position);
    ASSERT_TRUE(mark.thumbnail);
    // The length is checked with ASSERT first, so the two bytes read next exist.
    ASSERT_GT(mark.thumbnail->length(), 4);
    EXPECT_EQ(0xFF, mark.thumbnail->bytes()[0]);  // a JPEG file
    EXPECT_EQ(0xD8, mark.thumbnail->bytes()[1]);

    // Cancelled while paused already: nothing stored, nothing resumed. No frame: no picture.
    view.paused = true;
    answer = IDCANCEL;
    EXPECT_TRUE(Commands()->Execute(0x4802));
    view.paused = false;
    view.frame.clear();
    answer = IDOK;
    Play(7);
    EXPECT_TRUE(Commands()->Execute(0x4802));
    // The number is the count of marks so far. The cancelled box stored nothing, so "Mark 1" is
    // proposed twice.
    EXPECT_EQ(proposed, (std::vector<std::wstring>{L"Mark 0", L"Mark 1", L"Mark 1"}));
    ASSERT_EQ(2, marks->GetCount());
    // The mark at 7 seconds stands at index 0 although it was added after the one at 3725.
    ASSERT_TRUE(marks->GetAt(0, mark));
    EXPECT_EQ(7, mark.position);
    EXPECT_FALSE(mark.thumbnail);
    view.Take();

    // A second file with three marks after the first's two: index 2 is its first mark.
    OvMMPlayer::BookmarkFile* second = library->GetBookmarkMan()->Add(L"SECOND");
    // Stored without pictures, and in rising order, so the positions tell which mark was chosen.
    for (double s : {10.0, 20.0, 30.0})
        second->Add(s, L"m", nullptr, 0);
    // Gives the key SECOND a path, which the jump needs to open the file.
    library->GetFileList()->Add(L"SECOND", L"C:\\media\\second.mkv");
    std::vector<std::wstring> opened;
    // Reports success without opening anything, so the position stays pending and can be read
    // below.
    handler.SetFileOpener([&](const std::wstring& path, int) {
        opened.push_back(path);
        return true;
    });
    // The command index runs on over all files: 3 minus the first file's 2 marks is index 1 of the
    // second, at 20 seconds. Index 5 would be its fourth mark and does not exist.
    EXPECT_TRUE(Commands()->Execute(0x5200 + 3));
    EXPECT_FLOAT_EQ(20.0f, handler.GetPendingBookmark());
    EXPECT_TRUE(Commands()->Execute(0x5200 + 2));
    EXPECT_FLOAT_EQ(10.0f, handler.GetPendingBookmark());
    EXPECT_TRUE(Commands()->Execute(0x5200 + 5));  // beyond every file: nothing
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"C:\\media\\second.mkv", L"C:\\media\\second.mkv"}));
    EXPECT_EQ(view.TakeLines(), (std::vector<std::wstring>{L"Bookmark Move - 00:00:20", L"Bookmark Move - 00:00:10"}));

    // Deleting asks first; a declined box deletes nothing.
    std::vector<std::wstring> questions;
    bool yes = false;
    OvMMPlayer::GetCommandBindings().confirmBookmarkDelete = [&](const wchar_t* text) {
        questions.push_back(text);
        return yes;
    };
    EXPECT_TRUE(Commands()->Execute(0x4804));
    EXPECT_EQ(2, library->GetCurrentBookmarks()->GetCount());
    yes = true;
    EXPECT_TRUE(Commands()->Execute(0x4804));
    // The file's entry goes with its marks: the current bookmarks become null and one file,
    // SECOND, is left in the manager.
    EXPECT_FALSE(library->GetCurrentBookmarks());
    EXPECT_TRUE(Commands()->Execute(0x4804));  // no marks left: no box
    EXPECT_EQ(1, library->GetBookmarkMan()->GetCount());
    EXPECT_TRUE(Commands()->Execute(0x4805));
    EXPECT_EQ(0, library->GetBookmarkMan()->GetCount());
    EXPECT_TRUE(Commands()->Execute(0x4805));
    // Three questions for five commands: one declined, one accepted for the current file and one
    // for all files. The two commands that found nothing to delete did not ask.
    EXPECT_EQ(questions, (std::vector<std::wstring>{L"Delete them?", L"Delete them?", L"Delete them?"}));
}

// Decides by the folder name and the loads switch whether a skin loads; no skin document is read.
// Archives are refused, so the skins here are folders.
class SkinOwner : public SkinManagerOwner {
public:
    bool LoadSkinFolder(const wchar_t* folder, const wchar_t*) override
    {
        const std::wstring path = folder;
        return loads && path.find(L"broken") == std::wstring::npos;
    }
    bool LoadSkinArchive(const wchar_t*, const wchar_t*) override { return false; }
    void StoreSkinName(const wchar_t*) override {}
    bool SetOptionsWindowSkin(const wchar_t*) override { return true; }
    bool loads = true;
};

// Fixture skins: "plain" and "broken" (whose document does not load).
TEST_F(WindowBookmarkCommandsTest, ASkinThatFailsBringsTheOldOneBackAndSaysSo)
{
    const std::wstring root = OptionTest::TempFolder() + L"\\skinroot";
    // Both folders get the same document; the refusal of "broken" comes from SkinOwner, by its
    // name.
    for (const wchar_t* name : {L"plain", L"broken"}) {
        std::filesystem::create_directories(std::filesystem::path(root) / L"skins" / name);
        std::ofstream(std::filesystem::path(root) / L"skins" / name / L"skin.xml") << "<skin/>";
    }
    SkinOwner owner;
    SkinManager skins(&owner);
    skins.SetRootFolder(root);
    ASSERT_EQ(2, skins.Scan());
    view.skins = &skins;
    const int plain = skins.FindSkin(L"plain");
    const int broken = skins.FindSkin(L"broken");
    // Reads the stored skin name from the options, which is checked apart from the manager's own
    // current name.
    const auto skin = [&] {
        return std::wstring(dynamic_cast<OvMMPlayer::Option::ValueString*>(director.GetValue(kGeneral, 16))->Get());
    };
    // The menu identifier is 0x803D plus the skin's index in the scan.
    EXPECT_TRUE(Commands()->Execute(0x803D + plain));
    EXPECT_EQ(L"plain", skin());
    EXPECT_TRUE(Commands()->Execute(0x803D + broken));
    EXPECT_EQ(L"plain", skin());
    EXPECT_EQ(L"plain", skins.GetCurrentSkinName());
    // From here on plain is refused too, so going back to it also fails.
    owner.loads = false;  // the old one does not come back either
    EXPECT_TRUE(Commands()->Execute(0x803D + broken));
    EXPECT_TRUE(Commands()->Execute(0x803D + 2));  // no such skin
    // One message per failed command: the first when the old skin came back, the other when it did
    // not and for an index past the two skins. The casts are needed because 0x80000005 does not
    // fit an int.
    EXPECT_EQ(view.messages, (std::vector<int>{0x70000006, static_cast<int>(0x80000005), static_cast<int>(0x80000005)}));
    EXPECT_EQ(L"plain", skin());
    // The manager is a local, so the view must not keep a pointer to it.
    view.skins = nullptr;
}

// A Winamp library: its header, then per record 257 name bytes, ten bands
// (0 the loudest of 63) and the preamplifier.
std::string WinampLibrary(const std::string& name, size_t cut = 0)
{
    std::string out = "Winamp EQ library file v1.1\x1a!--";
    // 257 name bytes, ten bands and the preamplifier make 268. All start at zero, which also ends
    // the name.
    std::string record(268, '\0');
    record.replace(0, name.size(), name);
    out += record;
    // cut drops bytes from the end: with 100, the record keeps its name but has 168 of its 268
    // bytes.
    return out.substr(0, out.size() - cut);
}

TEST_F(WindowBookmarkCommandsTest, AWinampLibraryImportsAndADamagedOneLosesNothing)
{
    OvMMPlayer::EqPresetList* list = Audio()->GetEqPresets();
    list->RemoveAll();
    list->Add({L"Default"});
    const std::wstring good = OptionTest::TempFolder() + L"\\club.q1";
    const std::wstring cut = OptionTest::TempFolder() + L"\\cut.q1";
    // Binary mode writes the bytes unchanged, so the file has exactly the length built above.
    std::ofstream(std::filesystem::path(good), std::ios::binary) << WinampLibrary("Club");
    std::ofstream(std::filesystem::path(cut), std::ios::binary) << WinampLibrary("Cut", 100);
    // The damaged file goes first, so that a partial preset left by it would show in the list.
    std::vector<std::wstring> files = {cut, good};
    OvMMPlayer::GetCommandBindings().eqPresetFile = [&](bool open, const wchar_t* filter, FileDialogCallback callback,
                                                        void* context) {
        EXPECT_TRUE(open);
        // Tests the beginning of the filter: the first entry must offer both file kinds together.
        EXPECT_EQ(std::wstring(filter).rfind(L"All|*.xef;*.q1|", 0), 0u) << filter;
        const std::wstring path = files.front();
        files.erase(files.begin());
        return callback(context, path.c_str());
    };
    EXPECT_TRUE(Commands()->Execute(0x4001));
    // The cut record is not taken in part, and the preset already in the list survives.
    EXPECT_EQ(PresetNames(), std::vector<std::wstring>{L"Default"});
    EXPECT_TRUE(Commands()->Execute(0x4001));
    EXPECT_EQ(PresetNames(), (std::vector<std::wstring>{L"Default", L"Club"}));
}

}  // namespace
