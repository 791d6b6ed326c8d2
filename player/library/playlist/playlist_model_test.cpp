// The playlist model in its window: adding under the check modes, stepping
// with repeat and random over a recording view, sorting, folder scans with
// their budget, Blu-ray folders and the folder watcher's messages.
#include "player/library/playlist/testing/playlist_fixture.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "framework/files/path_parts.h"
#include "player/settings/pages/page_general.h"

using OvMMPlayer::PlayListEntry;
using OvMMPlayer::Option::PageGeneral;

namespace {

constexpr int kGeneral = 0;
// The start of an AVI file, which the content check recognises.
const std::string kAviHeader = std::string("RIFF\x10\x00\x00\x00" "AVI LIST", 16) + std::string(64, '\0');

// Random and repeat start switched off, so a step goes to the neighbouring row and stops at the
// ends unless a test turns them on.
class PlaylistModel : public PlaylistTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        rig_.SetOption(kGeneral, PageGeneral::kPlayRandom, 0);
        rig_.SetOption(kGeneral, PageGeneral::kPlayRepeat, 0);
    }
    // A failed ASSERT leaves this helper and not the test that called it, so the remaining paths
    // are not added but the test goes on.
    void AddRows(std::initializer_list<const wchar_t*> paths)
    {
        for (const wchar_t* path : paths)
            ASSERT_GE(list_.AddFile(path, 0, L"", PlayListEntry::kFile), 0);
    }
};

// Mode 1 looks at the name alone, so a single "x" passes as a.avi. Mode 2 looks at the content:
// f.bin gets in by its AVI header, h.bin does not, and g.cda passes by its extension. Mode 0 takes
// i.bin unchecked.
TEST_F(PlaylistModel, CheckModesAcceptByExtensionOrContent)
{
    struct Case {
        const wchar_t* name;
        std::string bytes;
        int mode;
        bool added;
    } cases[] = {
        {L"a.avi", "x", 1, true},        {L"b.MKV", "x", 1, true},       {L"c.cdb", "x", 1, true},
        {L"d.txt", "x", 1, false},       {L"e.srt", "x", 1, false},      {L"f.bin", kAviHeader, 2, true},
        {L"g.cda", "nothing", 2, true},  {L"h.bin", "nothing", 2, false}, {L"i.bin", "nothing", 0, true},
    };
    for (const Case& c : cases) {
        const std::wstring path = File(c.name, c.bytes);
        // An accepted file returns its row and a refused one -1, so comparing with 0 reduces the
        // result to added or not.
        EXPECT_EQ(list_.AddFile(path, c.mode, L"", PlayListEntry::kFile) >= 0, c.added) << c.name;
    }
}

TEST_F(PlaylistModel, AListedPathReturnsItsRowAndKeepsItsTitle)
{
    AddRows({L"C:\\m\\one.avi", L"C:\\m\\two.avi"});
    // Letter case does not count, so this is row 1 again, and the title "other" is dropped.
    EXPECT_EQ(list_.AddFile(L"c:\\M\\TWO.AVI", 0, L"other", PlayListEntry::kFile), 1);
    EXPECT_EQ(list_.GetItemCount(), 2);
    EXPECT_EQ(list_.GetEntry(1)->title, L"two.avi");
    // Inserted rows go before the given row; the index follows the rows.
    EXPECT_EQ(list_.AddFile(L"C:\\m\\zero.avi", 0, L"Zero", PlayListEntry::kFile, 0), 0);
    // The insertion at row 0 pushed two.avi from row 1 to row 2. The index still finds it because
    // it holds entries and not row numbers.
    EXPECT_EQ(list_.FindItem(L"C:\\m\\TWO.avi"), 2);
    EXPECT_EQ(list_.AddFile(L"C:\\m\\far.avi", 0, L"", PlayListEntry::kFile, 99), 3);
    EXPECT_EQ(list_.GetEntry(4), nullptr);
    list_.RemoveAll();
    // RemoveAll has to empty the index as well. A path left there would make the AddFile below
    // take the file for a listed one and not add it.
    EXPECT_EQ(list_.FindItem(L"C:\\m\\one.avi"), -1);
    EXPECT_EQ(list_.AddFile(L"C:\\m\\one.avi", 0, L"", PlayListEntry::kFile), 0);
}

// The cases cover a step inside the list, the stop at both ends without repeat, the wrap with it
// (2 to 0 and 0 to 2), and a single row under random, which plays itself again.
TEST_F(PlaylistModel, StepsFollowRepeatAndRandom)
{
    struct Case {
        int rows;
        int current;
        bool repeat;
        bool random;
        bool next;
        int played;  // -1: nothing
    } cases[] = {
        {3, 0, false, false, true, 1},  {3, 2, false, false, true, -1}, {3, 2, true, false, true, 0},
        {3, 0, false, false, false, -1}, {3, 0, true, false, false, 2}, {3, 1, false, false, false, 0},
        {1, 0, false, true, true, 0},   {1, 0, true, true, false, 0},
    };
    for (const Case& c : cases) {
        list_.RemoveAll();
        for (int i = 0; i < c.rows; ++i)
            list_.AddFile(L"C:\\m\\f" + std::to_wstring(i) + L".avi", 0, L"", PlayListEntry::kFile);
        rig_.SetOption(kGeneral, PageGeneral::kPlayRepeat, c.repeat);
        rig_.SetOption(kGeneral, PageGeneral::kPlayRandom, c.random);
        list_.PlayItem(c.current, false);
        // Opening the starting row was recorded too; clearing it leaves only what the step itself
        // opens.
        view_.calls.clear();
        const bool played = c.next ? list_.PlayNext() : list_.PlayPrevious();
        EXPECT_EQ(played, c.played >= 0) << c.rows << c.current << c.repeat << c.random << c.next;
        if (c.played >= 0) {
            ASSERT_EQ(view_.calls.size(), 1u);
            // A recorded call is a word, a space and the path, so cutting after the first space
            // leaves the path.
            EXPECT_EQ(view_.calls[0].substr(view_.calls[0].find(L' ') + 1),
                      L"C:\\m\\f" + std::to_wstring(c.played) + L".avi");
            EXPECT_EQ(list_.GetCurrentRow(), c.played);
            EXPECT_TRUE(list_.GetEntry(c.played)->playing);
        } else {
            EXPECT_TRUE(view_.calls.empty());
        }
        // Holds for the cases that play nothing as well, since Step sets the flag before it looks
        // whether there is a target.
        EXPECT_TRUE(list_.HasStepped());
    }
}

// StepTarget leaves the current row out of the draw, so two steps in a row cannot land on the same
// one while there are three.
TEST_F(PlaylistModel, RandomNextNeverRepeatsTheCurrentRow)
{
    AddRows({L"C:\\m\\a.avi", L"C:\\m\\b.avi", L"C:\\m\\c.avi"});
    rig_.SetOption(kGeneral, PageGeneral::kPlayRandom, 1);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const int before = list_.GetCurrentRow();
        ASSERT_TRUE(list_.PlayNext());
        EXPECT_NE(list_.GetCurrentRow(), before);
        seen.insert(list_.GetCurrentRow());
    }
    // After the first step there are two candidates each time, so a given row would have to lose
    // 59 even draws in a row to be missing here.
    EXPECT_EQ(seen.size(), 3u);
}

// The flag describes the last step only, so it is read after each one: similar names, unlike
// names, an address, and full screen.
TEST_F(PlaylistModel, SeriesStepBetweenSimilarLocalFilesOrInFullScreen)
{
    AddRows({L"C:\\m\\show_01.avi", L"C:\\m\\show_02.avi", L"C:\\m\\other.avi"});
    list_.AddFile(L"http://127.0.0.1/x.mp3", 0, L"", PlayListEntry::kUrl);
    list_.PlayItem(0, false);
    EXPECT_TRUE(list_.PlayNext());
    EXPECT_TRUE(list_.GetContinuation());
    // From show_02 to other the names differ, and the view is still in its initial screen mode, so
    // this step is no series.
    EXPECT_TRUE(list_.PlayNext());
    EXPECT_FALSE(list_.GetContinuation());
    // Mode 3 lies in the range 2 to 4, where two local files would be a series regardless of name.
    // The next target is an address, which rules that out.
    view_.screenMode = 3;
    EXPECT_TRUE(list_.PlayNext());  // to the address: never a series
    EXPECT_FALSE(list_.GetContinuation());
    EXPECT_EQ(view_.calls.back(), L"url http://127.0.0.1/x.mp3");
    list_.PlayItem(0, false);
    EXPECT_TRUE(list_.PlayNext());
    EXPECT_TRUE(list_.GetContinuation());
}

TEST_F(PlaylistModel, OtherEntriesPlayOnlyAsHttpAddresses)
{
    list_.AddFile(L"HTTP://127.0.0.1/a.mp3", 0, L"", PlayListEntry::kOther);
    list_.AddFile(L"rtsp://127.0.0.1/b", 0, L"", PlayListEntry::kOther);
    EXPECT_TRUE(list_.PlayItem(0, true));
    EXPECT_FALSE(list_.PlayItem(1, true));
    // The refused row 1 took the mark away from row 0, so the refresh finds no playing row.
    EXPECT_FALSE(list_.GetEntry(0)->playing);
    EXPECT_EQ(list_.RefreshCurrentRow(), -1);
    // There is no row 2, so PlayItem returns at once and the view is not called.
    EXPECT_FALSE(list_.PlayItem(2, true));
    EXPECT_EQ(view_.calls, std::vector<std::wstring>{L"url HTTP://127.0.0.1/a.mp3"});
}

TEST_F(PlaylistModel, SortsByTitleOrFolderBothWaysAndShuffles)
{
    list_.AddFile(L"C:\\b\\ep_10.avi", 0, L"ep_10", PlayListEntry::kFile);
    list_.AddFile(L"C:\\a\\ep_9.avi", 0, L"ep_9", PlayListEntry::kFile);
    list_.AddFile(L"C:\\c\\ep_1.avi", 0, L"same", PlayListEntry::kFile);
    list_.AddFile(L"C:\\d\\ep_2.avi", 0, L"same", PlayListEntry::kFile);
    list_.PlayItem(0, false);
    list_.SortAscending();
    // ep_9 comes before ep_10 because the numbers count by value; plain text order would put ep_10
    // first.
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"ep_9", L"ep_10", L"same", L"same"}));
    EXPECT_EQ(list_.GetEntry(2)->path, L"C:\\c\\ep_1.avi");  // equal titles keep their order
    EXPECT_EQ(list_.GetCurrentRow(), 1);                     // the playing row moved along
    list_.SortDescending();
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"same", L"same", L"ep_10", L"ep_9"}));
    // Descending order turns the tie-break round as well, so the two equal titles change places.
    EXPECT_EQ(list_.GetEntry(0)->path, L"C:\\d\\ep_2.avi");
    // By path the two "same" rows part: their file names order them.
    list_.ToggleSortByFolder();
    EXPECT_TRUE(list_.IsSortByFolder());
    // The order is still descending, and the numbers 10, 9, 2, 1 in the file names decide, not the
    // folder letters.
    EXPECT_EQ(list_.GetEntry(0)->path, L"C:\\b\\ep_10.avi");
    EXPECT_EQ(list_.GetEntry(2)->path, L"C:\\d\\ep_2.avi");
    EXPECT_EQ(list_.GetEntry(3)->path, L"C:\\c\\ep_1.avi");
    std::set<std::wstring> orders;
    // Four rows have 24 orders, so twenty shuffles that give three or fewer different ones are
    // very unlikely.
    for (int i = 0; i < 20; ++i) {
        list_.Shuffle();
        std::wstring order;
        for (int row = 0; row < 4; ++row)
            order += list_.GetEntry(row)->path;
        orders.insert(order);
        ASSERT_EQ(list_.GetItemCount(), 4);
    }
    EXPECT_GT(orders.size(), 3u);
}

TEST_F(PlaylistModel, FolderScanStopsAtItsBudget)
{
    // Half of the 3500 files are text files, because the budget counts the files looked at and not
    // those added.
    const std::wstring folder = Folder(L"many");
    for (int i = 0; i < 3500; ++i)
        File(L"many\\" + std::wstring(i % 2 ? L"n" : L"m") + std::to_wstring(10000 + i) + (i % 2 ? L".txt" : L".avi"));
    // The media files among the first 3000 the file system lists.
    int counted = 0, media = 0;
    // The expected number comes from the same listing the scan uses, since its order is up to the
    // file system. Listed by name, the m files come first and give 1750; in order of creation,
    // every other file gives 1500.
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*.*").c_str(), &data);
    do {
        if (data.cFileName[0] != L'.' && counted++ < 3000 && wcsstr(data.cFileName, L".avi"))
            ++media;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    list_.AddPath(folder + L"\\", false, 0);
    // Makes sure the comparison below does not pass on an almost empty listing.
    EXPECT_GT(media, 1000);
    EXPECT_EQ(list_.GetItemCount(), media);
}

TEST_F(PlaylistModel, RecursiveScanAddsSubFolderFilesWhereTheyAreMet)
{
    File(L"top\\a.avi");
    File(L"top\\sub\\b.avi");
    File(L"top\\sub\\notes.txt");
    list_.AddPath((dir_ / L"top").wstring(), false, 0);
    EXPECT_EQ(Titles(), std::vector<std::wstring>{L"a.avi"});
    // This scan meets a.avi again. AddFile finds it listed and returns its row, so it does not
    // appear twice.
    list_.AddPath((dir_ / L"top").wstring(), true, 0);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"a.avi", L"b.avi"}));
}

TEST_F(PlaylistModel, BluRayFolderListsOnlyStreamsAboveOneGiB)
{
    File(L"bd\\BDMV\\MovieObject.bdmv");
    const std::wstring big = File(L"bd\\BDMV\\STREAM\\00001.m2ts");
    File(L"bd\\BDMV\\STREAM\\00002.m2ts", std::string(1000, 'x'));
    {
        // A sparse file of 4 GiB.
        HANDLE file = ::CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD bytes = 0;
        ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &bytes, nullptr);
        LARGE_INTEGER size;
        // 4 GiB is 1 << 32, so the low half of the size is 0 and the high half 1. The file passes
        // the minimum only if Scan joins both halves.
        size.QuadPart = 4LL << 30;
        ASSERT_TRUE(::SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
        // Moving the end of the file gives it its length without writing the data.
        ASSERT_TRUE(::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    list_.AddFolder((dir_ / L"bd").wstring() + L"\\", false);
    EXPECT_EQ(Titles(), std::vector<std::wstring>{L"00001.m2ts"});
    // The Blu-ray step added a stream, so AddFolder skips the sub-folder question.
    EXPECT_TRUE(view_.questions.empty());

    // Without a big stream it is an ordinary folder with sub-folders: the question comes.
    list_.RemoveAll();
    // The other stream has 1000 bytes and stays below the minimum, so the Blu-ray step now adds
    // nothing.
    std::filesystem::remove(big);
    File(L"bd\\clip.avi");
    // 0 does not confirm, so BDMV is not entered and just the file at the top is listed.
    view_.answer = 0;
    list_.AddFolder((dir_ / L"bd").wstring(), false);
    EXPECT_EQ(view_.questions, std::vector<int>{0x0100000D});
    EXPECT_EQ(Titles(), std::vector<std::wstring>{L"clip.avi"});

    // Files listed before the sub-folder still bring the question; agreed, the scan goes down.
    list_.RemoveAll();
    view_.questions.clear();
    view_.answer = 2;
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"})
        File(std::wstring(L"mixed\\") + name + L".avi", kAviHeader);
    File(L"mixed\\zz\\deep.avi", kAviHeader);
    list_.AddFolder((dir_ / L"mixed").wstring(), false);
    EXPECT_EQ(view_.questions, std::vector<int>{0x0100000D});
    // Eight files at the top and one in zz, which is reached because the answer 2 confirmed the
    // question.
    EXPECT_EQ(list_.GetItemCount(), 9);
}

TEST_F(PlaylistModel, WatchMessagesAddSimilarFilesAndDropVanishedOnes)
{
    rig_.SetOption(kGeneral, PageGeneral::kOpenFileAccuracy, 70);
    const std::wstring one = File(L"w\\series_01.avi", kAviHeader);
    const std::wstring gone = File(L"w\\series_03.avi", kAviHeader);
    list_.AddFile(one, 0, L"", PlayListEntry::kFile);
    list_.AddFile(gone, 0, L"", PlayListEntry::kFile);
    list_.AddFile(L"http://127.0.0.1/radio", 0, L"", PlayListEntry::kUrl);
    list_.AddFile(L"http://127.0.0.1/other", 0, L"", PlayListEntry::kOther);
    const std::wstring two = File(L"w\\series_02.avi", kAviHeader);
    // Its content is that of a media file, but its name resembles no listed one, so the count
    // stays at 4.
    list_.SetNotifiedPath(File(L"w\\unrelated.avi", kAviHeader));
    list_.SendMessage(OvMMPlayer::kMsgPlaylistNotify, 1);
    EXPECT_EQ(list_.GetItemCount(), 4);
    list_.SetNotifiedPath(two);
    list_.SendMessage(OvMMPlayer::kMsgPlaylistNotify, 1);
    ASSERT_EQ(list_.GetItemCount(), 5);
    list_.SendMessage(OvMMPlayer::kMsgPlaylistNotify, 1);  // the path was taken
    EXPECT_EQ(list_.GetItemCount(), 5);

    // A file of another folder that cannot be read (its drive unplugged) stays.
    const std::wstring elsewhere = File(L"other\\series_04.avi", kAviHeader);
    list_.AddFile(elsewhere, 0, L"", PlayListEntry::kFile);
    std::filesystem::remove(elsewhere);
    view_.mediaPath = one;  // the watch is on the playing file's folder
    // Message 2 removes rows only while the watcher is running, so it is really started on the
    // folder of the playing file.
    ASSERT_TRUE(handler_.GetFolderWatcher().Start(FolderOf(one), &handler_, FILE_NOTIFY_CHANGE_FILE_NAME, false));
    std::filesystem::remove(gone);
    list_.SendMessage(OvMMPlayer::kMsgPlaylistNotify, 2);
    handler_.GetFolderWatcher().Stop();
    // The vanished file goes because it is a local file of the watched folder. elsewhere is gone
    // from disk too but stays, as its folder differs; the two addresses stay because of their
    // kind.
    EXPECT_EQ(list_.FindItem(gone), -1);
    EXPECT_GE(list_.FindItem(two), 0);
    EXPECT_GE(list_.FindItem(elsewhere), 0);
    EXPECT_GE(list_.FindItem(L"http://127.0.0.1/radio"), 0);
    EXPECT_GE(list_.FindItem(L"http://127.0.0.1/other"), 0);
    // One update for each of the four messages, including the one that found no pending path.
    EXPECT_EQ(view_.titleUpdates, 4);
}

TEST_F(PlaylistModel, SelectPlayingItemFindsTheViewsMedia)
{
    AddRows({L"C:\\m\\a.avi", L"C:\\m\\b.avi"});
    // The case differs from the listed path on purpose; the match must still be row 1.
    view_.mediaPath = L"c:\\M\\B.avi";
    EXPECT_TRUE(list_.SelectPlayingItem());
    EXPECT_EQ(list_.GetCurrentRow(), 1);
    view_.mediaPath = L"C:\\m\\none.avi";
    EXPECT_FALSE(list_.SelectPlayingItem());
}

TEST_F(PlaylistModel, DeleteSelectedSendsTheFilesToTheRecycleBinSeam)
{
    // Static, so that the lambda can use it without a capture.
    static std::wstring recycled;
    OvMMPlayer::CPlayListDialog::SetRecycleFunction(
        [](HWND, const std::wstring& paths) { recycled = paths; });
    AddRows({L"C:\\m\\a.avi", L"C:\\m\\b.avi", L"C:\\m\\c.avi"});
    list_.PlayItem(2, false);
    auto& ctrl = list_.GetListCtrl();
    ctrl.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ctrl.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list_.DeleteSelected(true);
    // Puts ShellRecycle back in force, as the replacement would otherwise outlive this test.
    OvMMPlayer::CPlayListDialog::SetRecycleFunction(nullptr);
    EXPECT_EQ(recycled, std::wstring(L"C:\\m\\a.avi\0C:\\m\\b.avi\0\0", 23));
    EXPECT_EQ(Titles(), std::vector<std::wstring>{L"c.avi"});
    // The playing file was at row 2; with two rows gone above it, the refresh finds it at row 0.
    EXPECT_EQ(list_.GetCurrentRow(), 0);
    EXPECT_EQ(list_.FindItem(L"C:\\m\\a.avi"), -1);
}

}  // namespace
