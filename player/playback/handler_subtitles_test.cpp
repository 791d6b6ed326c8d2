// Subtitle files found for the opened media and loaded into the outside
// video transform of a real graph: matching by name, the extra folders, the
// timing reset, and the preferred language by name.
#include "player/playback/player_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/testutil/temp_folder_test.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/recording_view.h"

using OvMMPlayer::PlayerHandler;

namespace {

// kGeneral, kExtFolder and kPlay are option pages, the others are items in them. The four items
// from kFolder to kSelLang repeat the numbers the handler uses, so both lists must change
// together.
constexpr int kGeneral = 0;
constexpr int kShowMessage = 6;
constexpr int kExtFolder = 13;
constexpr int kFolder = 0;
constexpr int kSearchFirst = 1;
constexpr int kUseLang = 2;
constexpr int kSelLang = 3;
constexpr int kPlay = 4;
constexpr int kScreenSize = 0;

// A single cue from second 1 to second 2, closed by an empty line.
constexpr char kSubRip[] = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n";

// Stands in for the file dialog. It answers mode 1 with the one path and any other mode with an
// empty list, so a handler asking in the wrong mode would load nothing.
class OneFile : public OvMMPlayer::OpenDialogsPeer {
public:
    std::wstring path;
    std::vector<std::wstring> ShowFileDialog(int mode, const wchar_t*) override
    {
        return mode == 1 ? std::vector<std::wstring>{path} : std::vector<std::wstring>{};
    }
    bool ShowUrlDialog(std::wstring&, std::wstring&) override { return false; }
};

// Runs the handler against a real graph while a recording view keeps the calls it receives. Tests
// that need the transform call OpenGraph first; the others work on the options alone.
class SubtitleOpenTest : public TempFolderTest {
protected:
    SubtitleOpenTest() : TempFolderTest(L"vaz_subopen_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The matching test expects a message for a loaded file, so messages are switched on. The
        // rest starts from language choice on, own folder first, no extra folders and no fit.
        rig_.SetOption(kGeneral, kShowMessage, 1);
        rig_.SetOption(kExtFolder, kUseLang, 1);
        rig_.SetOption(kExtFolder, kSearchFirst, 0);
        rig_.SetText(kExtFolder, kFolder, L"");
        rig_.SetOption(kPlay, kScreenSize, 0);
    }
    // Builds the graph whose video transform takes the subtitles.
    void OpenGraph()
    {
        ASSERT_TRUE(rig_.Open(PlaybackTest::ClipPath(L"keys.avi")));
        CComPtr<IUnknown> control = Singleton<FilterDirector>::Instance()->GetTransformControl();
        ASSERT_TRUE(control);
        // QueryInterface adds the reference that subtitles_ then owns.
        control->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles_));
        ASSERT_TRUE(subtitles_);
    }
    // A folder with files: a name ending in "\" is a folder, one starting
    // with "!" holds no subtitle text, the others hold one line of SubRip.
    std::wstring Folder(const std::wstring& name, std::initializer_list<const wchar_t*> files)
    {
        const std::filesystem::path folder = dir_ / name;
        // An existing folder is no error, so a second call with the same name adds files to it;
        // the extra folder test relies on this.
        std::filesystem::create_directories(folder);
        for (const wchar_t* file : files) {
            std::wstring f = file;
            // The names must not be empty, because their first and last characters are read.
            if (f.back() == L'\\') {
                std::filesystem::create_directories(folder / f.substr(0, f.size() - 1));
                continue;
            }
            const bool broken = f[0] == L'!';
            std::ofstream(folder / (broken ? f.substr(1) : f), std::ios::binary)
                << (broken ? "not a subtitle" : kSubRip);
        }
        // The closing backslash lets a test append a file name directly.
        return folder.wstring() + L"\\";
    }
    std::wstring LoadedFile()
    {
        wchar_t name[MAX_PATH] = {};
        return SUCCEEDED(subtitles_->GetFileName(name)) ? name : L"";
    }
    int Delay()
    {
        // Starts at -1, which no test expects, so a call that leaves the value alone cannot pass
        // for a delay of 0.
        int delay = -1, mul = 0, div = 0;
        subtitles_->GetSubtitleTiming(&delay, &mul, &div);
        return delay;
    }

    PlaybackTest::Rig rig_;
    PlaybackTest::RecordingView view_;
    // Holds the address of view_, so view_ has to stay declared above it: members are built in
    // this order and destroyed in reverse.
    PlayerHandler handler_{&view_};
    CComPtr<ovavf::ISubtitleControl> subtitles_;
};

}  // namespace

// The third case drops a space on the media's side, the second on the file's side. The fourth
// offers near misses: a shorter name, another episode, a name with "avi" left in it, an extension
// that is no subtitle's and a folder. The fifth has the right name but no subtitle text.
TEST_F(SubtitleOpenTest, TheMediasNameWithoutSpacesAndCaseFindsItsSubtitle)
{
    EXPECT_FALSE(handler_.LoadMatchingSubtitle((dir_ / L"none.avi").wstring(), false));  // no graph yet
    OpenGraph();
    struct Case {
        const wchar_t* media;
        std::initializer_list<const wchar_t*> files;
        const wchar_t* loaded;  // null: nothing loads
    } const cases[] = {
        {L"show.e01.avi", {L"show.e01.srt"}, L"show.e01.srt"},
        {L"show.e01.avi", {L"Show .E01.SMI"}, L"Show .E01.SMI"},
        {L"Movie 01.avi", {L"movie01.SRT"}, L"movie01.SRT"},
        {L"show.e01.avi",
         {L"show.srt", L"show.e02.srt", L"show.e01.avi.srt", L"show.e01.doc", L"show.e01.srt\\"},
         nullptr},
        {L"show.e01.avi", {L"!show.e01.srt"}, nullptr},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.media << " case " << i);
        // A new folder for the case, so files of earlier cases cannot match.
        const std::wstring folder = Folder(L"case" + std::to_wstring(i++), c.files);
        // A delay other than 0 shows whether the load reset it.
        subtitles_->PutSubtitleTiming(700, 1, 1);
        view_.calls.clear();
        // i has already moved on, so the first case runs without fit, the second with it, and so
        // on in turn.
        const bool fit = i % 2 == 0;
        EXPECT_EQ(handler_.LoadMatchingSubtitle(folder + c.media, fit), c.loaded != nullptr);
        if (!c.loaded) {
            // A failed search leaves no message, sends no languages and keeps the delay.
            EXPECT_TRUE(view_.calls.empty());
            EXPECT_EQ(Delay(), 700);
            continue;
        }
        EXPECT_EQ(LoadedFile(), folder + c.loaded);
        EXPECT_EQ(Delay(), 0);  // found by name: the delay starts again
        // The message comes first, then the languages.
        ASSERT_EQ(view_.calls.size(), 2u);
        // Compares only the end of the message, as its start is interface text. The 4 covers ": "
        // and " ]", so "show.e01.srt" with its 12 characters checks the last 16.
        EXPECT_EQ(view_.calls[0].substr(view_.calls[0].size() - wcslen(c.loaded) - 4),
                  std::wstring(L": ") + c.loaded + L" ]");
        EXPECT_EQ(view_.calls[1], fit ? L"languages 1" : L"languages 0");
    }
}

TEST_F(SubtitleOpenTest, ExtraFoldersAreSearchedInOrderBeforeOrAfterTheMediasOwn)
{
    OpenGraph();
    const std::wstring media = Folder(L"media", {L"show.e01.avi"});
    const std::wstring empty = Folder(L"extraA", {L"other.srt"});
    const std::wstring extra = Folder(L"extraB", {L"show.srt"});  // the extra search drops one more extension
    // The first folder has no closing backslash, the second entry is empty and the third ends in
    // one, so splitting, skipping and trimming are all passed through.
    rig_.SetText(kExtFolder, kFolder, (empty.substr(0, empty.size() - 1) + L"||" + extra).c_str());
    EXPECT_TRUE(handler_.AutoLoadSubtitle(media + L"show.e01.avi"));
    EXPECT_EQ(LoadedFile(), extra + L"show.srt");

    // Now both places hold a match, and the media's own folder wins while kSearchFirst is 0.
    Folder(L"media", {L"show.e01.srt"});
    EXPECT_TRUE(handler_.AutoLoadSubtitle(media + L"show.e01.avi"));
    EXPECT_EQ(LoadedFile(), media + L"show.e01.srt");
    // With the switch on, the same two files give the opposite winner.
    rig_.SetOption(kExtFolder, kSearchFirst, 1);
    EXPECT_TRUE(handler_.AutoLoadSubtitle(media + L"show.e01.avi"));
    EXPECT_EQ(LoadedFile(), extra + L"show.srt");
    // The extra search is still asked first, but an empty list finds nothing and the media's own
    // folder is the fallback.
    rig_.SetText(kExtFolder, kFolder, L"");
    rig_.SetOption(kPlay, kScreenSize, 1);
    view_.calls.clear();
    EXPECT_TRUE(handler_.AutoLoadSubtitle(media + L"show.e01.avi"));
    EXPECT_EQ(LoadedFile(), media + L"show.e01.srt");
    EXPECT_EQ(view_.calls.back(), L"languages 1");
    // other.srt does lie in the first extra folder, but the list is empty by now and the media
    // folder has no match.
    EXPECT_FALSE(handler_.AutoLoadSubtitle(media + L"other.avi"));
}

TEST_F(SubtitleOpenTest, TheDialogKeepsTheTimingAndTheShownStateFollowsTheTransform)
{
    // Without a transform there is no subtitle control, and the answer is false.
    EXPECT_FALSE(handler_.IsSubtitleShown());
    OpenGraph();
    EXPECT_FALSE(handler_.IsSubtitleShown());  // nothing loaded
    OneFile dialog;
    // The file's name has nothing in common with the opened clip; the dialog's choice is loaded as
    // it is.
    dialog.path = Folder(L"picked", {L"any name.srt"}) + L"any name.srt";
    handler_.SetOpenDialogs(&dialog);
    subtitles_->PutSubtitleTiming(700, 1, 1);
    handler_.ShowOpenSubtitleDialog();
    EXPECT_EQ(LoadedFile(), dialog.path);
    EXPECT_EQ(Delay(), 700);
    // The fit is sent although kScreenSize is 0 in this fixture.
    EXPECT_EQ(view_.calls.back(), L"languages 1");
    EXPECT_TRUE(handler_.IsSubtitleShown());
    // The file stays loaded; hiding alone turns the answer to false.
    subtitles_->PutHideSubtitles(TRUE);
    EXPECT_FALSE(handler_.IsSubtitleShown());
}

// Needs no graph, since only the options and the name are looked at. "French" and "Slovenian"
// contain "en" and "Ukrainian" contains "kr", yet they must not count as English or Korean: a code
// has to stand as a word of its own.
TEST_F(SubtitleOpenTest, APreferredLanguageIsAWholeCodeOrAHangulWord)
{
    struct Case {
        int selLang;
        const wchar_t* name;
        bool preferred;
    } const cases[] = {
        {1, L"English", true},
        {1, L" ENCC ", true},
        {1, L"eng", true},
        {1, L"en-US", true},
        {1, L"\xC601\xC5B4", true},
        {1, L"French", false},
        {1, L"Slovenian", false},
        {1, L"Russian", false},
        {1, L"show.e01.smi", false},
        {0, L"Korean", true},
        {0, L"KRCC", true},
        {0, L"sub.kor.srt", true},
        {0, L"\xD55C\xAD6D\xC5B4", true},
        {0, L"Ukrainian", false},
        {0, L"English", false},
        {2, L"English", false},
    };
    for (const Case& c : cases) {
        rig_.SetOption(kExtFolder, kSelLang, c.selLang);
        EXPECT_EQ(handler_.IsPreferredSubtitleLanguage(c.name), c.preferred)
            << c.selLang << " " << testing::PrintToString(std::wstring(c.name));
    }
    // The name would fit the chosen language, but the switch comes first.
    rig_.SetOption(kExtFolder, kUseLang, 0);
    rig_.SetOption(kExtFolder, kSelLang, 1);
    EXPECT_FALSE(handler_.IsPreferredSubtitleLanguage(L"English"));
}

// The groups as the real transform numbers them, from 0 like every caller:
// the preferred pass enables the loaded file's group, choosing the group
// marks it, choosing a language marks every group again.
TEST_F(SubtitleOpenTest, TheTransformsGroupIsNumberedAsTheCallersCount)
{
    OpenGraph();
    rig_.SetOption(kExtFolder, kSelLang, 1);
    // Media and subtitle share the base "movie.eng", which both matches the file and carries the
    // language code "eng".
    const std::wstring folder = Folder(L"groups", {L"movie.eng.srt"});
    ASSERT_TRUE(handler_.LoadMatchingSubtitle(folder + L"movie.eng.avi", false));
    BOOL all = FALSE;
    // Starts at -1 so that the 0 expected below has to come from the transform.
    int selected = -1;
    ASSERT_EQ(subtitles_->GetGroupState(0, &all), S_OK);
    EXPECT_TRUE(all);
    EXPECT_EQ(subtitles_->GetSelectedLanguage(&selected), S_OK);
    EXPECT_EQ(selected, 0);
    handler_.SelectSubtitleGroup(0);
    ASSERT_EQ(subtitles_->GetGroupState(0, &all), S_OK);
    EXPECT_FALSE(all);
    handler_.SelectSubtitleLanguage(0);
    ASSERT_EQ(subtitles_->GetGroupState(0, &all), S_OK);
    EXPECT_TRUE(all);
}
