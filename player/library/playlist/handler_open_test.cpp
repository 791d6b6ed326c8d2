// Opening files, drops, playlists and addresses through the player handler
// into the playlist window: folders of episode names made by the test,
// ASX and PLS addresses served from 127.0.0.1, and the row the play view is
// asked to open.
#include "splitters/testing/http_server.h"

#include "player/playback/player_handler.h"

#include "player/library/playlist/playlist_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/testutil/temp_folder_test.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/recording_view.h"

using OvMMPlayer::PlayerHandler;
using testing_support::LocalHttpServer;

namespace {

constexpr int kGeneral = 0;
// 0 brings in the similar files and 1 lists the chosen file alone, as the first two cases below
// show.
constexpr int kOpenSimilarFile = 2;
// When set, it wins over kOpenSimilarFile: the whole folder is listed even with that option at 1.
constexpr int kOpenAllFile = 26;

// Joins a real handler and playlist window to a view that only records what it is asked to open,
// so the tests compare texts and play nothing.
class OpenMediaTest : public TempFolderTest {
protected:
    OpenMediaTest() : TempFolderTest(L"vaz_open_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Without a playlist the handler refuses to open anything, so there is no use in going on.
        ASSERT_TRUE(playlist_.CreateFor(nullptr, false));
        handler_.SetPlaylist(&playlist_);
        // The similar search is on at the start, and tests that set no option of their own count
        // on it.
        rig_.SetOption(kGeneral, kOpenSimilarFile, 0);
    }
    // A folder of the test with empty files (a name ending in "\" is a folder).
    std::wstring Folder(const wchar_t* name, std::initializer_list<const wchar_t*> files)
    {
        const std::filesystem::path folder = dir_ / name;
        // A folder that already exists is no error, so a second call with the same name adds files
        // to it.
        std::filesystem::create_directories(folder);
        for (const wchar_t* file : files) {
            const std::wstring f = file;
            if (f.back() == L'\\')
                std::filesystem::create_directories(folder / f.substr(0, f.size() - 1));
            else
                std::ofstream(folder / f).put('x');
        }
        // Ends in a backslash, so that tests can append a file name directly.
        return folder.wstring() + L"\\";
    }
    void Write(const std::wstring& path, const std::string& text)
    {
        // Binary mode writes the line ends just as the test spells them.
        std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
    }
    // The rows, without the folder when they are in it.
    std::vector<std::wstring> Rows(const std::wstring& folder = {}) const
    {
        std::vector<std::wstring> rows;
        OvMMPlayer::PlaylistPeer* list = handler_.GetPlaylist();
        for (int i = 0; i < list->GetRowCount(); ++i) {
            std::wstring path = list->GetItemPath(i);
            // rfind from position 0 matches only at the start. A path outside the folder stays
            // whole and so stands out in a comparison.
            if (!folder.empty() && path.rfind(folder, 0) == 0)
                path = path.substr(folder.size());
            rows.push_back(path);
        }
        return rows;
    }
    // The latest request, or an empty text if there was none. Local files read "open1 path",
    // addresses "url address" and discs "dvd place".
    std::wstring Opened() const { return view_.calls.empty() ? std::wstring() : view_.calls.back(); }

    PlaybackTest::Rig rig_;
    PlaybackTest::RecordingView view_;
    // The order of these members matters: the handler takes the view's address and the playlist
    // takes the handler, so each is built after what it refers to and destroyed before it.
    PlayerHandler handler_{&view_};
    OvMMPlayer::CPlayListDialog playlist_{handler_};
};

}  // namespace

TEST_F(OpenMediaTest, AFileBringsTheSimilarFilesOfItsFolder)
{
    // openSimilar is the raw option value, so 0 means that the search is on. In "episodes"
    // Other.avi has another name, the .srt and .doc files are not media and Show.E05 is a folder,
    // which leaves three sorted rows. In "sequence" 02.avi brings 01.avi and 03.mkv but not
    // 100.avi, and plays as row 1 because 01.avi sorts before it.
    struct Case {
        const wchar_t* name;
        std::initializer_list<const wchar_t*> files;
        const wchar_t* open;
        int openSimilar;
        bool openAll;
        std::vector<std::wstring> rows;
        int playedRow;
    } const cases[] = {
        {L"episodes",
         {L"Show.E03.mkv", L"Other.avi", L"Show.E02.avi", L"Show.E01.avi", L"Show.E02.srt", L"Show.E04.doc",
          L"Show.E05\\"},
         L"Show.E01.avi",
         0,
         false,
         {L"Show.E01.avi", L"Show.E02.avi", L"Show.E03.mkv"},
         0},
        {L"chosen", {L"Show.E01.avi", L"Show.E02.avi"}, L"Show.E02.avi", 1, false, {L"Show.E02.avi"}, 0},
        {L"sequence",
         {L"01.avi", L"02.avi", L"100.avi", L"03.mkv"},
         L"02.avi",
         0,
         false,
         {L"01.avi", L"02.avi", L"03.mkv"},
         1},
        // The chosen file is skipped by its name as it stands, the others are
        // compared without spaces.
        {L"spaces", {L"Show 01.avi", L"Show01.avi"}, L"Show 01.avi", 0, false, {L"Show 01.avi", L"Show01.avi"}, 0},
        // Every media file of the folder, sorted, and the chosen one plays.
        {L"all",
         {L"Show.E01.avi", L"b.avi", L"a.mkv", L"note.txt"},
         L"Show.E01.avi",
         1,
         true,
         {L"a.mkv", L"b.avi", L"Show.E01.avi"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        const std::wstring folder = Folder(c.name, c.files);
        rig_.SetOption(kGeneral, kOpenSimilarFile, c.openSimilar);
        rig_.SetOption(kGeneral, kOpenAllFile, c.openAll);
        EXPECT_TRUE(handler_.OpenFile(folder + c.open, true));
        // The list is not cleared between the cases. Rows left from the case before would appear
        // here with their full path, so this also checks that an open replaces the list.
        EXPECT_EQ(Rows(folder), c.rows);
        EXPECT_EQ(Opened(), L"open1 " + folder + c.open);
        EXPECT_EQ(handler_.GetPlaylist()->GetCurrentRow(), c.playedRow);
    }
}

TEST_F(OpenMediaTest, APlaylistFileListsItsRowsWithoutTheSimilarSearch)
{
    const std::wstring folder = Folder(L"lists", {L"list2.avi", L"a.avi", L"b.avi"});
    // list2.avi is there as a bait: a similar search on the playlist's own name could bring it in.
    Write(folder + L"list.pls", "[playlist]\r\nFile1=" + std::filesystem::path(folder + L"a.avi").string() +
                                    "\r\nFile2=" + std::filesystem::path(folder + L"b.avi").string() +
                                    "\r\nNumberOfEntries=2\r\n");
    handler_.OpenFile(folder + L"list.pls", true);
    EXPECT_EQ(Rows(folder), (std::vector<std::wstring>{L"a.avi", L"b.avi"}));
    // PLS rows play only as http addresses.
    EXPECT_TRUE(view_.calls.empty());

    Write(folder + L"list.asx", "<asx><entry><title>B</title><ref href=\"" +
                                    std::filesystem::path(folder + L"b.avi").string() + "\"/></entry></asx>");
    // Takes out the PLS rows, so that the rows checked next come from the ASX file alone.
    handler_.GetPlaylist()->Clear();
    // Unlike a PLS row, a local path in a local ASX file does play.
    EXPECT_TRUE(handler_.OpenFile(folder + L"list.asx", true));
    EXPECT_EQ(Rows(folder), std::vector<std::wstring>{L"b.avi"});
    EXPECT_EQ(Opened(), L"open1 " + folder + L"b.avi");
}

TEST_F(OpenMediaTest, ASubtitleFindsItsMediaByTheMediasOwnName)
{
    // Every file of a folder named like the subtitle has the name in its path.
    const std::wstring folder = Folder(L"Drama", {L"Drama.srt", L"Other.avi", L"Drama Notes.txt"});
    // Other.avi matches "Drama" only through its folder, and Drama Notes.txt has the name but is
    // not media, so neither counts.
    EXPECT_EQ(handler_.FindMediaForSubtitle(folder + L"Drama.srt"), L"");
    // No media and no graph to load the subtitle into: nothing opens.
    EXPECT_FALSE(handler_.OpenFile(folder + L"Drama.srt", true));
    EXPECT_TRUE(view_.calls.empty());
    EXPECT_EQ(handler_.GetPlaylist()->GetRowCount(), 0);

    // Adds a media file to the same folder. Its name and ending differ in case from the usual
    // spelling, and more text follows the subtitle's name; it has to be found all the same.
    Folder(L"Drama", {L"drama.E01.AVI"});
    EXPECT_EQ(handler_.FindMediaForSubtitle(folder + L"Drama.srt"), folder + L"drama.E01.AVI");
    EXPECT_TRUE(handler_.OpenFile(folder + L"Drama.srt", true));
    EXPECT_EQ(Opened(), L"open1 " + folder + L"drama.E01.AVI");
}

TEST_F(OpenMediaTest, ADropKeepsMediaFilesAndTheMediaOfSubtitles)
{
    const std::wstring folder =
        Folder(L"drop", {L"clip.avi", L"Season1\\", L"movie.smi", L"movie.mkv", L"list.pls", L"odd.avi\\"});
    // odd.avi is a folder in spite of its ending. With folders alone nothing is left to open, and
    // the answer is false.
    EXPECT_FALSE(handler_.OpenDroppedFiles({folder + L"Season1", folder + L"odd.avi"}, true));
    EXPECT_FALSE(handler_.OpenDroppedFiles({}, true));
    EXPECT_TRUE(view_.calls.empty());

    // Of the four items the folder and the playlist file fall out, clip.avi stays, and movie.smi
    // is replaced by the movie.mkv beside it. The first one kept plays.
    EXPECT_TRUE(handler_.OpenDroppedFiles(
        {folder + L"Season1", folder + L"clip.avi", folder + L"list.pls", folder + L"movie.smi"}, false));
    EXPECT_EQ(Rows(folder), (std::vector<std::wstring>{L"clip.avi", L"movie.mkv"}));
    EXPECT_EQ(Opened(), L"open1 " + folder + L"clip.avi");
}

TEST_F(OpenMediaTest, NothingOpensWithoutThePlaylist)
{
    const std::wstring folder = Folder(L"alone", {L"a.avi"});
    // This handler is never given a playlist, and files, drops and addresses are all refused
    // before the view is asked.
    PlayerHandler bare(&view_);
    EXPECT_FALSE(bare.OpenFile(folder + L"a.avi", true));
    EXPECT_FALSE(bare.OpenDroppedFiles({folder + L"a.avi"}, true));
    EXPECT_FALSE(bare.OpenAddress(L"mms://127.0.0.1/live", L""));
    EXPECT_TRUE(view_.calls.empty());
}

TEST_F(OpenMediaTest, AddressesAreOpenedByTheirEnding)
{
    auto serve = [](int status, const std::string& body) {
        LocalHttpServer::Response response;
        response.status = status;
        response.body.assign(body.begin(), body.end());
        return response;
    };
    {
        // Tags in mixed case and both kinds of quotes are accepted, and &amp; becomes &. The refx
        // tag is not a ref, and the share and the drive path are dropped because the list came
        // from an address, so two rows remain.
        LocalHttpServer http(serve(200, "<ASX version=\"3.0\"><Entry><Ref HREF=\"http://127.0.0.1:9/one.wmv\"/>"
                                        "</Entry>\r\n<entry><ref href='http://127.0.0.1:9/two.wmv?a=1&amp;b=2'/>"
                                        "</entry><Param name=\"x\"/><refx href=\"http://127.0.0.1:9/no\"/>"
                                        "<entry><ref href=\"\\\\127.0.0.1\\share\\x.wmv\"/></entry>"
                                        "<entry><ref href=\"C:\\clip.wmv\"/></entry></ASX>"));
        // The ending is matched without regard to case.
        EXPECT_TRUE(handler_.OpenAddress(http.Url(L"/list.ASX"), L"Radio"));
        EXPECT_EQ(Rows(),
                  (std::vector<std::wstring>{L"http://127.0.0.1:9/one.wmv", L"http://127.0.0.1:9/two.wmv?a=1&b=2"}));
        EXPECT_EQ(Opened(), L"url http://127.0.0.1:9/one.wmv");
    }
    {
        // Not a playlist: the address itself is the entry.
        LocalHttpServer http(serve(200, "0&\xB2u\x8E\x66\xCF\x11 media bytes"));
        // The ending .asx has the address fetched, but the body decides whether it is taken as a
        // list.
        EXPECT_TRUE(handler_.OpenAddress(http.Url(L"/clip.asx"), L"Clip"));
        EXPECT_EQ(Rows(), (std::vector<std::wstring>{http.Url(L"/clip.asx")}));
        EXPECT_EQ(Opened(), L"url " + http.Url(L"/clip.asx"));
    }
    {
        // A request that fails opens nothing and leaves the playlist empty.
        view_.calls.clear();
        LocalHttpServer http(serve(404, ""));
        EXPECT_FALSE(handler_.OpenAddress(http.Url(L"/gone.asx"), L""));
        // The row of the block before is gone too, so the list is emptied even when the request
        // fails.
        EXPECT_TRUE(Rows().empty());
        EXPECT_TRUE(view_.calls.empty());
        // The .asx ending calls for a list, and this address yields none. The same scheme without
        // that ending goes straight to the view at the end of this test.
        EXPECT_FALSE(handler_.OpenAddress(L"mms://127.0.0.1/list.asx", L""));
        EXPECT_TRUE(view_.calls.empty());
    }
    {
        // NumberOfEntries says 5 while two rows come out, so the row count follows the entries
        // that are kept.
        LocalHttpServer http(serve(200, "[playlist]\r\nFile2=http://127.0.0.1:9/b\r\nTitle2=B\r\n"
                                        "File1=http://127.0.0.1:9/a\r\nFile3=\\\\127.0.0.1\\share\\c.mp3\r\n"
                                        "File4=C:\\d.mp3\r\nFile5=http://127.0.0.1:9/e\r\nNumberOfEntries=5\r\n"));
        EXPECT_TRUE(handler_.OpenAddress(http.Url(L"/radio.pls"), L""));
        // The numbers went down at File1: it took File2's place; this machine's paths are dropped.
        EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"http://127.0.0.1:9/a", L"http://127.0.0.1:9/e"}));
        EXPECT_EQ(Opened(), L"url http://127.0.0.1:9/a");
    }
    EXPECT_TRUE(handler_.OpenAddress(L"mms://127.0.0.1/live", L"Live"));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"mms://127.0.0.1/live"}));
    EXPECT_EQ(Opened(), L"url mms://127.0.0.1/live");
}

TEST_F(OpenMediaTest, TheOpenDialogPlaysTheFirstChosenMediaAfterThePlaylistsEntries)
{
    const std::wstring folder = Folder(L"chosen", {L"Show.E01.avi", L"Show.E02.avi", L"intro.avi"});
    Write(folder + L"list.pls", "File1=" + std::filesystem::path(folder + L"intro.avi").string() + "\r\n");
    // Stands in for the file dialog: mode 0 returns the prepared choice, other modes return
    // nothing, and the address dialog acts as cancelled.
    struct Dialog : OvMMPlayer::OpenDialogsPeer {
        std::vector<std::wstring> files;
        std::vector<std::wstring> ShowFileDialog(int mode, const wchar_t* filter) override
        {
            return mode == 0 ? files : std::vector<std::wstring>{};
        }
        bool ShowUrlDialog(std::wstring&, std::wstring&) override { return false; }
    } dialog;
    dialog.files = {folder + L"list.pls", folder + L"Show.E02.avi"};
    handler_.SetOpenDialogs(&dialog);
    handler_.ShowOpenFileDialog();
    // intro.avi comes from the playlist, then Show.E02.avi brings Show.E01.avi along. The file
    // that plays is the chosen one in row 2, not the first row.
    EXPECT_EQ(Rows(folder), (std::vector<std::wstring>{L"intro.avi", L"Show.E01.avi", L"Show.E02.avi"}));
    EXPECT_EQ(Opened(), L"open1 " + folder + L"Show.E02.avi");
}

TEST_F(OpenMediaTest, TheNextRowPlaysUntilTheListEnds)
{
    const std::wstring folder = Folder(L"next", {L"Show.E01.avi", L"Show.E02.avi", L"Other.avi"});
    OvMMPlayer::PlaylistPeer* list = handler_.GetPlaylist();
    // The paths travel as one text joined by "|", a character that Windows does not allow in file
    // names.
    list->AddEntries(folder + L"Show.E01.avi|" + folder + L"Show.E02.avi|" + folder + L"Other.avi");
    ASSERT_TRUE(list->PlayItem(0, true));
    EXPECT_TRUE(list->PlayNext());
    EXPECT_EQ(Opened(), L"open1 " + folder + L"Show.E02.avi");
    EXPECT_TRUE(list->GetContinuation());  // similar local files keep the window's size
    EXPECT_TRUE(list->PlayNext());
    // Other.avi is not similar to Show.E02.avi, so the flag set by the step before is taken back.
    EXPECT_FALSE(list->GetContinuation());
    // The list does not wrap around: the row stays at 2 and the view gets no further call. The
    // three calls are PlayItem and the two steps that succeeded.
    EXPECT_FALSE(list->PlayNext());
    EXPECT_EQ(list->GetCurrentRow(), 2);
    EXPECT_EQ(view_.calls.size(), 3u);
}

TEST_F(OpenMediaTest, DiscsOpenFromTheConfiguredPlaceOrTheChosenFile)
{
    constexpr int kPlay = 4, kDvdLocation = 6, kDvdLocationUser = 7;
    rig_.SetText(kPlay, kDvdLocationUser, L"E:\\VIDEO_TS");
    // 1 uses the configured folder. With 0 the view gets an empty place although the folder is
    // still set.
    rig_.SetOption(kPlay, kDvdLocation, 1);
    handler_.OpenDVD();
    rig_.SetOption(kPlay, kDvdLocation, 0);
    handler_.OpenDVD();
    EXPECT_EQ(view_.calls, (std::vector<std::wstring>{L"dvd E:\\VIDEO_TS", L"dvd "}));
}
