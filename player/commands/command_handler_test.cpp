// The command handler inside a player handler over a real option tree: the
// default registration checked against the catalogue, dispatch through the
// handlers and ranges, the feedback line, and the main-window and open
// commands. Test windows stand for the main window and the view; what is
// posted to them is read back from the message queue.
#include "player/commands/command_handler.h"

#include <gtest/gtest.h>

#include <strmif.h>
#include <uuids.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "framework/dshow/chapter_bag.h"
#include "framework/dshow/running_filters.h"
#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_catalog.h"
#include "player/commands/testing/fake_dvd_control.h"
#include "player/commands/testing/language_fixture.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"

using OvMMPlayer::CommandCatalog;
using OvMMPlayer::CommandCatalogRow;
using OvMMPlayer::CommandHandler;
using OvMMPlayer::KeyMapper;
using OvMMPlayer::PlayerHandler;
using namespace OvMMPlayer::Option;

namespace {

// Wine's null renderer (qedit).
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// The equalizer title is the label expected in the line "osd [ Equalizer : 100% %s ]" of the
// preset test, so changing it here changes that expectation.
constexpr wchar_t kTexts[] = LR"(<configuration><common>
  <subtitle_lang title="Subtitle language"/><selectall title="All"/>
  <audio_effect><equalizer title="Equalizer"/></audio_effect>
</common></configuration>)";

// Makes a popup without WS_VISIBLE, so nothing appears on screen. The window belongs to the
// calling thread, which is why TakePosted can read its messages from the same test thread.
HWND TestWindow(const wchar_t* name)
{
    return CreateWindowExW(0, L"STATIC", name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

// What was posted to the window, in order, as (message, wParam, lParam).
struct Posted {
    UINT message;
    WPARAM w;
    LPARAM l;
    // Memberwise equality lets whole message lists be compared with EXPECT_EQ, order included.
    bool operator==(const Posted&) const = default;
};
// Empties the window's queue and returns what was in it. Messages are removed but not dispatched,
// so a posted WM_CLOSE is seen here without closing the window. Paint messages are left out
// because they come from the system and not from a command.
std::vector<Posted> TakePosted(HWND window)
{
    std::vector<Posted> posted;
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE))
        if (msg.message != WM_PAINT && msg.message != WM_NCPAINT)
            posted.push_back({msg.message, msg.wParam, msg.lParam});
    return posted;
}

// The recording view of the playback tests with windows of its own and
// what these commands ask of it besides.
class CommandView : public PlaybackTest::RecordingView {
public:
    // The handles are set in declaration order, main before view, and the destructor destroys them
    // in the opposite order.
    CommandView() : main(TestWindow(L"main")), view(TestWindow(L"view")) {}
    ~CommandView() override
    {
        DestroyWindow(view);
        DestroyWindow(main);
    }
    HWND GetViewWindow() const override { return view; }
    HWND GetMainWindow() const override { return main; }
    // Logs the identifier and adds " by key" while the key mapper reports a key in progress, which
    // tells a key press from a direct call. The keys pointer is null until SetUp sets it, hence
    // the check.
    bool ExecuteCommand(int id) override
    {
        calls.push_back(L"execute " + std::to_wstring(id) + (keys && keys->WasKeyHandled() ? L" by key" : L""));
        return true;
    }
    bool OpenDisc(const wchar_t* root) override
    {
        calls.push_back(std::wstring(L"disc ") + root);
        return true;
    }
    void ShowSimpleOpenDialog(int flag) override { calls.push_back(L"simple open " + std::to_wstring(flag)); }
    void ShowSimpleOpenSubtitleDialog(int flag) override
    {
        calls.push_back(L"simple subtitle " + std::to_wstring(flag));
    }
    IDvdControl2* GetDvdControl() const override { return dvd; }
    // As the program's view: with a reference for the caller.
    IDSMChapterBag* GetChapterBag() const override
    {
        if (chapters)
            chapters->AddRef();
        return chapters;
    }
    // Hands over the log and leaves it empty, so each check sees just the calls made since the
    // previous Take.
    std::vector<std::wstring> Take() { return std::exchange(calls, {}); }

    HWND main;
    HWND view;
    // These three pointers are borrowed. A test that points one at an object of its own sets it
    // back to null before that object goes away.
    IDvdControl2* dvd = nullptr;
    IDSMChapterBag* chapters = nullptr;
    KeyMapper* keys = nullptr;
};

// Runs a command from inside a state notification (the TopMost row's callback).
class NotifyingHandler : public PlayerHandler {
public:
    using PlayerHandler::PlayerHandler;
    int UpdateTopmost(Value*) override
    {
        // Zero means no command, so ordinary notifications run nothing extra.
        if (commandInNotification)
            GetCommandHandler()->Execute(commandInNotification);
        return 1;
    }
    int commandInNotification = 0;
};

// A playlist of one local row that keeps what is handed to AddEntries, so a test can tell files
// sent to the playlist from files sent to the file opener.
class Playlist : public OvMMPlayer::PlaylistPeer {
public:
    explicit Playlist(HWND w) : window(w) {}
    HWND GetWindow() const override { return window; }
    int GetCurrentRow() const override { return 0; }
    int GetRowCount() const override { return 1; }
    bool IsCurrentItemLocal() const override { return true; }
    bool GetContinuation() const override { return false; }
    void ClearContinuation() override {}
    void SetNotifiedPath(const std::wstring&) override {}
    void AddEntries(const std::wstring& joined) override { entries.push_back(joined); }
    HWND window;
    std::vector<std::wstring> entries;
};

class CommandHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Options live in the per-user registry and would outlast a test, so they are cleared
        // before the pages are built.
        OptionTest::ClearOptionKeys();
        ASSERT_TRUE(director.BuildPages());
        // Director and handler are now linked. TearDown undoes the link before the pages are
        // deleted, while both objects still exist.
        director.SetPlayerHandler(&handler);
        SetPlayView(&anchor, &director);
        view.keys = &handler.GetKeyMap();
        // Every identifier asked for its feedback is recorded, with or without a text.
        for (int id : {0x1003, 0x1E03, 0x111, 274, 0x3198, 0x3199, 0x5002, 0x8022})
            Commands()->RegisterOSDText(id, [this](int command, std::wstring&) {
                // Returning false means there is no text, so the request is recorded but no
                // feedback line reaches the view.
                feedback.push_back(command);
                return false;
            });
        // Whatever setting up posted is dropped, so later checks see just the messages of the
        // commands under test.
        TakePosted(view.main);
        TakePosted(view.view);
    }
    void TearDown() override
    {
        SetPlayView(nullptr);
        director.SetPlayerHandler(nullptr);
        director.DeletePages();
        // The bindings outlive the fixture, and tests store lambdas here that capture their locals
        // by reference. Left in place, such a lambda would refer to variables that no longer
        // exist.
        OvMMPlayer::GetCommandBindings().propertyFrame = nullptr;
    }
    CommandHandler* Commands() { return handler.GetCommandHandler(); }
    // Gives null when the option is missing or has another type than T, so a wrong page or value
    // number shows up as a null pointer.
    template <class T>
    T* ValueOf(int page, int value)
    {
        return dynamic_cast<T*>(director.GetValue(page, value));
    }

    // Declaration order matters. Members are built downwards and destroyed upwards, so director
    // gets a finished frame, handler gets a finished view, and handler is destroyed before both of
    // them.
    CommandsTest::LanguageFixture language{kTexts};
    CPlayView anchor;
    OptionTest::TestFrame frame;
    Director director{&frame};
    CommandView view;
    NotifyingHandler handler{&view};
    std::vector<int> feedback;
};

// The defaults bound at construction, checked against the catalogue itself.
TEST_F(CommandHandlerTest, DefaultRegistrationFollowsTheCatalogue)
{
    KeyMapper& keys = handler.GetKeyMap();
    std::map<DWORD, int> expected;  // later bindings of a key win
    int names = 0;
    // A row without a default key must not have its name registered, so looking that name up gives
    // 0. A row with a key must be found by name even when a later row takes the key from it.
    const auto named = [&](const CommandCatalogRow& row) {
        if (!row.defaultKey) {
            EXPECT_EQ(0, keys.FindName(row.name)) << row.name;
            return;
        }
        expected[row.defaultKey] = row.command;
        EXPECT_EQ(row.command, keys.FindName(row.name)) << row.name;
        ++names;
    };
    for (int i = 0; i < CommandCatalog::GetCount(); ++i)
        named(*CommandCatalog::GetRow(i));
    // Menu commands follow the catalogue rows and the extra keys come last. This order decides who
    // keeps a shared key, because each assignment to the map replaces the earlier command.
    for (int i = 0; i < CommandCatalog::kMenuCommandCount; ++i)
        named(CommandCatalog::GetMenuCommands()[i]);
    // Extra keys go into the expected map without a name check, so they raise the key count but
    // not the name count.
    for (int i = 0; i < CommandCatalog::kExtraKeyCount; ++i)
        expected[CommandCatalog::GetExtraKeys()[i].key] = CommandCatalog::GetExtraKeys()[i].command;
    // 186 is the number of distinct keys after all three passes, 164 the number of rows with a
    // default key. A new row with a default key raises the second number, but the first one only
    // if its key was free.
    EXPECT_EQ(186u, expected.size());
    EXPECT_EQ(164, names);
    EXPECT_EQ(164, keys.GetNameCount());
    size_t listed = 0;
    std::set<int> commands;
    for (const auto& [key, command] : expected) {
        EXPECT_EQ(command, keys.GetCommand(key)) << std::hex << key;
        commands.insert(command);
    }
    // Adds up the keys held by each distinct command. If a key stayed with its old command after
    // being bound to a new one, the sum could exceed the 186 distinct keys.
    for (int command : commands)
        listed += keys.GetKeyCount(command);
    EXPECT_EQ(186u, listed);  // no key held twice

    EXPECT_EQ(L"Up, Wheel up, Volume Up", keys.GetKeysText(0x1C02));
    EXPECT_EQ(L"Ctrl+C", keys.GetKeysText(0x1A16));
    EXPECT_EQ(L"", keys.GetKeysText(0x1A19));  // its Ctrl+F went to 0x1901
    EXPECT_EQ(L"Space, Play & Pause", keys.GetKeysTextByName(L"phi_play_play"));
    EXPECT_EQ(L"", keys.GetKeysTextByName(L"mhi_visit_homepage"));
    EXPECT_EQ(L"F12", keys.GetKeysText(291));

    // The same key, Page Up (0x21), means 0x1806 in the ordinary map and 0x3002 in the DVD map.
    // The DVD map is filled by key alone and holds no names.
    EXPECT_EQ(0x1806, keys.GetCommand(0x21));
    EXPECT_EQ(0x3002, handler.GetDvdKeyMap().GetCommand(0x21));
    EXPECT_EQ(0x3003, handler.GetDvdKeyMap().GetCommand(0x22));
    EXPECT_EQ(0, handler.GetDvdKeyMap().GetNameCount());

    for (int id : {0x1001, 0x1003, 0x100A, 0x1201, 0x120A, 0x1401, 0x1404, 0x2800})
        EXPECT_TRUE(Commands()->HasHandler(id)) << std::hex << id;
    // A second handler for an identifier leaves the first one.
    bool replaced = false;
    // The return of Execute does not show which handler ran, so the flag is what proves that the
    // second registration was ignored.
    Commands()->RegisterHandler(0x1003, [&] { replaced = true; });
    EXPECT_TRUE(Commands()->Execute(0x1003));
    EXPECT_FALSE(replaced);
}

TEST_F(CommandHandlerTest, KeysRunTheirCommandsThroughTheView)
{
    KeyMapper& keys = handler.GetKeyMap();
    // Binds a key to value 6 of page 0 instead of to a command. Pressing it counts as handled, yet
    // the view receives nothing, so the log below holds just the Space command, 6148 (0x1804).
    keys.AddOptionBinding(0x7E, 0, 6);
    EXPECT_FALSE(keys.WasKeyHandled());
    EXPECT_TRUE(keys.ExecuteKey(VK_SPACE));
    EXPECT_TRUE(keys.ExecuteKey(0x7E));  // an option value: looked up, handled
    EXPECT_FALSE(keys.ExecuteKey(0x7D));
    // The flag is up only while a key is being run: the view saw it set during the Space command,
    // and it is down again here.
    EXPECT_FALSE(keys.WasKeyHandled());
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"execute 6148 by key"}));
}

// First and last identifier of each range and the holes beside them.
TEST_F(CommandHandlerTest, RangesTakeTheirIdentifiersAndNothingBetween)
{
    // With no equalizer presets and no running filters, identifiers of those ranges have nothing
    // to act on. The table can then check acceptance alone.
    dynamic_cast<PageAudio*>(director.GetPage(16))->GetEqPresets()->RemoveAll();
    Singleton<RunningFilterInfo>::Instance()->Clear();
    int frames = 0;
    OvMMPlayer::GetCommandBindings().propertyFrame = [&](IBaseFilter*, HWND) { ++frames; };

    // Rows come in groups around the range ends, for example 255 refused, 256 and 688 accepted,
    // 689 refused. The entries with a shift pack two numbers: for DVD chapters the high word runs
    // from 298 to 425 and the low word from 0x3033 to 0x3132, and both must be in range.
    const struct {
        int id;
        bool handled;
    } cases[] = {
        {255, false},    {256, true},     {688, true},     {689, false},    {7705, true},   {7706, false},
        {7738, false},   {7739, false},   {7771, false},   {7772, true},    {7804, true},    {7805, false},
        {7184, true},    {7185, true},    {7285, true},    {7286, true},    {7306, true},    {7307, true},
        {0x8000, true},  {0x8020, true},  {0x8021, false}, {0x8022, true},  {0x803B, true},  {0x803D, true},
        {0x80A1, true},  {0x80A2, false}, {0x4809, true},  {0x48FE, true},  {0x48FF, false}, {0x4900, false},
        {0x5200, true},  {0x52FE, true},  {0x52FF, false}, {0x5002, true},  {0x50FE, true},  {0x50FF, false},
        {0x1CB2, true},  {0x1CC5, true},  {0x1CC6, false}, {0x2801, true},  {0x281E, true},  {0x281F, false},
        {0x4012, false}, {0x4013, true},  {0x4030, true},  {0x4031, false}, {0x1902, true},  {0x1921, true},
        {0x1922, false}, {0x49FF, false}, {0x4A00, true},  {0x4AFE, true},  {0x4AFF, false}, {0x3133, false},
        {0x3134, true},  {0x3197, true},  {0x3198, false}, {0x3199, true},  {0x31FC, true},  {0x31FD, false},
        {0x1815, false}, {0x1A1B, false}, {0x1E03, false},
        {298 << 16 | 0x3033, true},       {425 << 16 | 0x3132, true},       {426 << 16 | 0x3033, false},
        {297 << 16 | 0x3033, false},      {298 << 16 | 0x3133, false},      {298 << 16 | 0x3032, false},
        {432 << 16 | 0x4900, false},      {687 << 16 | 0x4900, false},
    };
    // All rows run against one handler, so effects pile up and are compared after the loop in
    // table order. Moving rows changes the expected lists below.
    for (const auto& c : cases)
        EXPECT_EQ(c.handled, Commands()->Execute(c.id)) << std::hex << c.id;

    // The character-set range is the subtitle family's.
    EXPECT_EQ(0x20, OptionTest::NumberOf(director.GetValue(12, 9)));
    EXPECT_EQ(0, frames);  // no running filters
    // Both ends of the range 256 to 688 reach the main window as message 0x9402 with the
    // identifier unchanged in wParam.
    EXPECT_EQ(TakePosted(view.main), (std::vector<Posted>{{0x9402, 256, 0}, {0x9402, 688, 0}}));
    // Here the offset within the range is carried over to a new base: 0x3197 is 99 past 0x3134 and
    // arrives as 0x6401 + 99, and 0x31FC is 99 past 0x3199 and arrives as 0x6500 + 99.
    EXPECT_EQ(TakePosted(view.view), (std::vector<Posted>{{WM_COMMAND, 0x6401, 0},
                                                          {WM_COMMAND, 0x6401 + 99, 0},
                                                          {WM_COMMAND, 0x6500, 0},
                                                          {WM_COMMAND, 0x6500 + 99, 0}}));
    std::vector<std::wstring> calls, lines;
    // Feedback lines are sorted out from the other calls, which leaves the two disc openings.
    // 0x8022 is drive A, and 0x803B, 25 further on, is drive Z.
    for (const std::wstring& call : view.Take())
        (call.rfind(L"osd", 0) == 0 ? lines : calls).push_back(call);  // the choices confirm themselves
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"disc A:", L"disc Z:"}));
    // 0x1815 runs nothing, yet shows the line of a seek without a command.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::wstring& l) { return l.find(L" / 00:00:00 / 0.0% ]") != std::wstring::npos; }));
}

TEST_F(CommandHandlerTest, FeedbackIsAskedForHandledOrNot)
{
    EXPECT_TRUE(Commands()->Execute(0x1003));   // minimise, even with nothing to minimise
    EXPECT_FALSE(Commands()->Execute(0x1E03));  // no handler and no range
    EXPECT_TRUE(Commands()->Execute(0x111));
    EXPECT_FALSE(Commands()->Execute(274));     // no audio transform: its channel menu does not pop up
    EXPECT_FALSE(Commands()->Execute(0x3198));
    EXPECT_TRUE(Commands()->Execute(0x3199));
    // Each identifier is asked for exactly once and in order, including the three that Execute
    // refused.
    EXPECT_EQ(feedback, (std::vector<int>{0x1003, 0x1E03, 0x111, 274, 0x3198, 0x3199}));
    // 274 lies between 256 and 688 as well, but it is missing from the list, so it is not simply
    // forwarded as 0x111 is.
    EXPECT_EQ(TakePosted(view.main), (std::vector<Posted>{{0x9402, 0x111, 0}}));
    EXPECT_TRUE(view.Take().empty());  // no line without a text
}

TEST_F(CommandHandlerTest, AFeedbackLineShowsLiterallyAndNotDuringANotification)
{
    // The percent signs are the point of this text. If it were used as a format string, %s and %d
    // would be replaced or would read arguments that do not exist.
    Commands()->RegisterOSDText(0x1E1A, [](int, std::wstring& text) {
        text = L"Device %s at 50% %d";
        return true;
    });
    EXPECT_FALSE(Commands()->Execute(0x1E1A));  // no handler and no range
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"osd [ Device %s at 50% %d ]"}));

    handler.commandInNotification = 0x1E1A;
    // The notification reaches UpdateTopmost, which runs 0x1E1A from inside it. The text is
    // available just as before, so the missing line is due to the notification.
    handler.NotifyState(PlayerHandler::kPhaseOpened);
    handler.commandInNotification = 0;
    // The notification may cause other view calls, so only the absence of feedback lines is
    // checked.
    for (const std::wstring& call : view.Take())
        EXPECT_NE(call.rfind(L"osd", 0), 0u) << call;

    // With messages off the text is still built; the handler's display shows nothing.
    int built = 0;
    Commands()->RegisterOSDText(0x4103, [&](int, std::wstring& text) {
        text = L"x";
        ++built;
        return true;
    });
    // Value 6 of page 0 switches the messages. Turning it off does not stop the text callback,
    // which is why built still reaches 1.
    ValueOf<ValueBool>(0, 6)->Set(false);
    Commands()->ShowCommandOSD(0x4103);
    EXPECT_EQ(1, built);
    EXPECT_TRUE(view.Take().empty());
}

// Each command is matched with the complete list of view calls it makes. 0x1008 makes two, and
// their order counts: the cursor call comes before the about box.
TEST_F(CommandHandlerTest, MainWindowAndOpenCommands)
{
    const struct {
        int id;
        std::vector<std::wstring> calls;
    } cases[] = {
        {0x1004, {L"playlist 1"}},
        {0x1005, {L"settings -1"}},
        {0x1006, {L"controlbox 1"}},
        {0x1007, {L"filterinfo show"}},
        {0x1008, {L"cursor 1", L"about"}},
        {0x1204, {L"simple open 1"}},
        {0x1206, {L"simple subtitle 1"}},
        {0x1207, {L"dvd "}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        EXPECT_EQ(view.Take(), c.calls) << std::hex << c.id;
    }
    // Closing is posted, not carried out at once, so the window still exists for the rest of the
    // test.
    EXPECT_TRUE(Commands()->Execute(0x100A));
    EXPECT_EQ(TakePosted(view.main), (std::vector<Posted>{{WM_CLOSE, 0, 0}}));

    // "Open" runs the open command of the open mode; other modes do nothing.
    auto* mode = ValueOf<ValueInt>(0, 17);
    ASSERT_TRUE(mode);
    // Mode 3 gives the same call as command 0x1204 in the table above. Modes 4 and -1 lie beside
    // the usable values and still count as handled, but nothing opens.
    mode->Set(3);
    EXPECT_TRUE(Commands()->Execute(0x1001));
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"simple open 1"}));
    mode->Set(4);
    EXPECT_TRUE(Commands()->Execute(0x1001));
    mode->Set(-1);
    EXPECT_TRUE(Commands()->Execute(0x1001));
    EXPECT_TRUE(view.Take().empty());
}

// The General page's stored OpenMode, read behind the option model's back.
DWORD StoredOpenMode(DWORD fallback)
{
    // If the value is missing, the read leaves the variable alone and the fallback comes back.
    // Callers pass 99, which differs from the modes stored here, so a value that was never saved
    // is noticed.
    DWORD value = fallback, size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, L"Software\\MORVA\\VazPlayer\\General", L"OpenMode", RRF_RT_REG_DWORD, nullptr,
                 &value, &size);
    return value;
}

TEST_F(CommandHandlerTest, AnOpenModeChoiceInForceSavesNothing)
{
    auto* mode = ValueOf<ValueInt>(0, 17);
    ASSERT_TRUE(mode);
    // Starting from mode 0 makes the first choice a real change. Command 0x1402 selects mode 1 and
    // 0x1404 selects mode 3, the distance from 0x1401.
    mode->Set(0);
    EXPECT_TRUE(Commands()->Execute(0x1402));
    EXPECT_EQ(1, mode->Get());
    EXPECT_EQ(1u, StoredOpenMode(99));
    // The stored value changed outside: choosing the mode in force writes nothing.
    const DWORD outside = 7;
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\MORVA\\VazPlayer\\General", L"OpenMode", REG_DWORD, &outside,
                    sizeof(outside));
    EXPECT_TRUE(Commands()->Execute(0x1402));
    EXPECT_EQ(7u, StoredOpenMode(99));
    EXPECT_TRUE(Commands()->Execute(0x1404));
    EXPECT_EQ(3, mode->Get());
    EXPECT_EQ(3u, StoredOpenMode(99));
}

TEST_F(CommandHandlerTest, DiscDrivesRecentFilesAndBookmarkedFiles)
{
    // The number counts from A, so 3 is drive D and 25 is drive Z.
    Commands()->OpenDiscDrive(0);
    Commands()->OpenDiscDrive(3);
    Commands()->OpenDiscDrive(25);
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"disc A:", L"disc D:", L"disc Z:"}));

    // No media library yet: neither opens anything.
    EXPECT_TRUE(Commands()->Execute(0x5002 + 1));
    EXPECT_FALSE(Commands()->Execute(433 << 16 | 0x4902));
    EXPECT_TRUE(view.Take().empty());

    // The library exists from here on; the asserts below depend on this call.
    handler.OnStartup();
    OvMMPlayer::MediaHistoryManager* library = handler.GetMediaHistory();
    ASSERT_TRUE(library);
    // The newest play has no file row left, the one before it is the recent file.
    library->ClearHistory();
    // Each file is made current and then touched, which records a play. GONE is played last and so
    // becomes entry 0, with RECENT as entry 1.
    library->SetCurrentMedia(L"C:\\media\\recent.avi", L"RECENT");
    library->GetHistory()->Touch(L"", 10);
    library->SetCurrentMedia(L"C:\\media\\gone.avi", L"GONE");
    library->GetHistory()->Touch(L"", 10);
    library->GetFileList()->Remove(L"GONE");
    // The second bookmarked file's third mark.
    library->GetBookmarkMan()->RemoveAll();
    // EMPTY is added first and takes index 0, so MARKED has index 1. The command 433 << 16 |
    // 0x4902 then means file 433 - 432 = 1 and mark 0x4902 - 0x4900 = 2, the one at 12.75.
    library->GetBookmarkMan()->Add(L"EMPTY");
    OvMMPlayer::BookmarkFile* marked = library->GetBookmarkMan()->Add(L"MARKED");
    for (double s : {1.0, 5.0, 12.75})
        marked->Add(s, L"m", nullptr, 0);
    // Making the file current ties the key MARKED to a path, which the bookmark command needs to
    // open it. Without a Touch it adds no play, so the recent entries keep their places.
    library->SetCurrentMedia(L"C:\\media\\marked.mkv", L"MARKED");
    library->ClearCurrentMedia();
    Playlist playlist(view.main);
    handler.SetPlaylist(&playlist);
    std::vector<std::pair<std::wstring, int>> opened;
    // Stands in for the real opening and records path and flag.
    handler.SetFileOpener([&](const std::wstring& path, int flag) {
        opened.emplace_back(path, flag);
        return true;
    });
    EXPECT_TRUE(Commands()->Execute(0x5002));  // an empty entry opens nothing
    EXPECT_TRUE(Commands()->Execute(0x5002 + 1));
    // High word 432 picks EMPTY, which has no marks at all, so the command is refused.
    EXPECT_FALSE(Commands()->Execute(432 << 16 | 0x4902));  // no such bookmark
    EXPECT_TRUE(Commands()->Execute(433 << 16 | 0x4902));
    EXPECT_EQ(opened, (std::vector<std::pair<std::wstring, int>>{{L"C:\\media\\marked.mkv", 1}}));
    // The position is not sought at once but kept with the handler as a pending bookmark.
    EXPECT_FLOAT_EQ(12.75f, handler.GetPendingBookmark());
    // The recent file goes through the handler's own opening, into the playlist.
    EXPECT_EQ(playlist.entries, (std::vector<std::wstring>{L"C:\\media\\recent.avi"}));
    // The playlist is a local and the handler outlives it, so the pointer is taken back before the
    // test ends.
    handler.SetPlaylist(nullptr);
}

TEST_F(CommandHandlerTest, DvdChaptersPlayOnlyWithADvdNavigator)
{
    EXPECT_TRUE(Commands()->Execute(298 << 16 | 0x3033));  // no DVD player: nothing, yet handled
    CommandsTest::FakeDvdControl dvd;
    view.dvd = &dvd;
    EXPECT_TRUE(Commands()->Execute(298 << 16 | 0x3033));
    // High word 300 gives title 300 - 297 = 3, and six past 0x3033 gives chapter 7. Both count
    // from 1, as the first call with title 1 and chapter 1 shows.
    EXPECT_TRUE(Commands()->Execute(300 << 16 | (0x3033 + 6)));
    ASSERT_EQ(2u, dvd.plays.size());
    EXPECT_EQ(1u, dvd.plays[0].title);
    EXPECT_EQ(1u, dvd.plays[0].chapter);
    EXPECT_EQ(3u, dvd.plays[1].title);
    EXPECT_EQ(7u, dvd.plays[1].chapter);
    for (const auto& play : dvd.plays) {
        // The call flushes and blocks, and it asks for no command object, so there is nothing for
        // the handler to release afterwards.
        EXPECT_EQ(static_cast<DWORD>(DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block), play.flags);
        EXPECT_FALSE(play.command);
    }
    view.dvd = nullptr;
}

// Each chapter jump gives back the reference the view handed it.
TEST_F(CommandHandlerTest, ChapterJumpsLeaveTheChapterListAsTheyFoundIt)
{
    HRESULT hr = S_OK;
    CComPtr<IDSMChapterBag> bag(new ChapterBag(nullptr, &hr));
    ASSERT_EQ(S_OK, hr);
    bag->AddChapter(0, L"one");
    // Chapter times are in units of 100 nanoseconds, so the second chapter starts at 7 seconds.
    bag->AddChapter(70000000, L"two");
    view.chapters = bag;
    view.player = std::make_unique<OvMMPlayer::Player::Player>();
    // Jumps to the second chapter, the first, and a sixth one that does not exist. The last is
    // handled too and must not lose a reference either.
    for (int jump : {0x4A01, 0x4A00, 0x4A05})
        EXPECT_TRUE(Commands()->Execute(jump));
    // Release returns the new count, so this pair reads it without changing it. One means that
    // just the test's own pointer is left. The raw pointer is used because CComPtr does not allow
    // these calls through its arrow operator.
    bag.p->AddRef();
    EXPECT_EQ(1u, bag.p->Release());
    view.chapters = nullptr;
    view.player.reset();
}

// Filter n of the running-filter snapshot, over a graph of Wine's filters.
TEST_F(CommandHandlerTest, FilterPropertiesOfTheRunningFilterSnapshot)
{
    CComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, graph.CoCreateInstance(CLSID_FilterGraph));
    // Two filters of the same class can be told apart only by name, which is why names are
    // compared below.
    for (const wchar_t* name : {L"first", L"second"}) {
        CComPtr<IBaseFilter> filter;
        ASSERT_EQ(S_OK, filter.CoCreateInstance(kNullRenderer));
        ASSERT_EQ(S_OK, graph->AddFilter(filter, name));
    }
    RunningFilterInfo* running = Singleton<RunningFilterInfo>::Instance();
    running->Refresh(graph);
    ASSERT_EQ(2, running->GetCount());
    std::vector<std::pair<std::wstring, HWND>> frames;
    OvMMPlayer::GetCommandBindings().propertyFrame = [&](IBaseFilter* filter, HWND owner) {
        FILTER_INFO info = {};
        filter->QueryFilterInfo(&info);
        // QueryFilterInfo hands out a reference to the graph, which has to be released or the
        // graph would outlive the test.
        if (info.pGraph)
            info.pGraph->Release();
        frames.emplace_back(info.achName, owner);
    };
    // Filters are asked for in the order 1, 2, 0, so frames[0] belongs to snapshot entry 1 and
    // frames[1] to entry 0.
    EXPECT_TRUE(Commands()->Execute(0x1902 + 1));
    EXPECT_TRUE(Commands()->Execute(0x1902 + 2));  // beyond the snapshot: nothing
    EXPECT_TRUE(Commands()->Execute(0x1902));
    ASSERT_EQ(2u, frames.size());
    // Names are compared with the snapshot rather than with "first" and "second", because the
    // graph decides the order in which it lists its filters.
    EXPECT_EQ(running->GetName(1).GetString(), frames[0].first);
    EXPECT_EQ(running->GetName(0).GetString(), frames[1].first);
    EXPECT_NE(frames[0].first, frames[1].first);
    EXPECT_EQ(view.view, frames[0].second);
    // The snapshot is shared by the whole process and would otherwise carry these filters into
    // other tests.
    running->Clear();
}

TEST_F(CommandHandlerTest, EqualizerAndOutputPresets)
{
    auto* audio = dynamic_cast<PageAudio*>(director.GetPage(16));
    ASSERT_TRUE(audio);
    audio->GetEqPresets()->RemoveAll();
    for (const wchar_t* name : {L"Default", L"Rock", L"100% %s"})
        audio->GetEqPresets()->Add({name});
    // The offset from 7185 is stored as the preset index, so this picks "100% %s", whose percent
    // signs must reach the view unchanged.
    EXPECT_TRUE(Commands()->Execute(7185 + 2));
    EXPECT_EQ(2, ValueOf<ValueInt>(16, 12)->Get());
    EXPECT_TRUE(Commands()->Execute(7185 + 5));  // beyond the list: chosen, nothing shown
    EXPECT_EQ(5, ValueOf<ValueInt>(16, 12)->Get());
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"osd [ Equalizer : 100% %s ]"}));

    AudioOutputSettings settings;
    settings.outputDevice = L"Speakers %s";
    settings.channel = 3;
    settings.dtsSpdif = true;
    settings.method = 2;
    ASSERT_TRUE(audio->GetOutputPresets()->Add(L"Night", settings));
    // The first preset gets the first identifier of its range, 0x4013, so command + 1 below names
    // a preset that does not exist.
    const int command = audio->GetOutputPresets()->GetCommand(0);
    EXPECT_EQ(0x4013, command);
    EXPECT_TRUE(Commands()->Execute(command));
    EXPECT_EQ(CString(L"Speakers %s"), ValueOf<ValueString>(16, 0)->Get());
    // The preset is spread over two pages: the device name goes to page 16, while channel, S/PDIF
    // switch and method go to page 17. The switch reads back as 1 for true.
    EXPECT_EQ(OptionTest::NumberOf(director.GetValue(17, 2)), 3);
    EXPECT_EQ(OptionTest::NumberOf(director.GetValue(17, 12)), 1);
    EXPECT_EQ(OptionTest::NumberOf(director.GetValue(17, 15)), 2);
    EXPECT_TRUE(Commands()->Execute(command + 1));  // no second preset: nothing changes
    EXPECT_EQ(CString(L"Speakers %s"), ValueOf<ValueString>(16, 0)->Get());
    audio->GetOutputPresets()->Remove(L"Night");
}

}  // namespace
