/*
 * Runs MediaHistoryManager and its tables against a real SQLite file in a temporary folder, under
 * a clock that moves only when a test moves it. OpenDb stands for a program start: a test that
 * needs a restart lets the first manager go out of scope and opens a second one on the same path.
 * Seed and Count go through a connection of their own, so they show what reached the file and not
 * what the manager holds in memory.
 */
#include "player/library/media_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/testutil/temp_folder_test.h"
#include "player/library/bookmarks.h"
#include "player/library/sql_params.h"

using namespace OvMMPlayer;

namespace {

// In seconds. A global because the manager's Clock is a bare function pointer, which cannot carry
// state of its own.
long long g_now = 1700000000;
long long TestClock()
{
    return g_now;
}

class MediaHistoryTest : public TempFolderTest {
protected:
    MediaHistoryTest() : TempFolderTest(L"vaz_mediadb_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Some tests advance the clock, and the tests of one process share it.
        g_now = 1700000000;
        path_ = (dir_ / L"VazPlayerFavorite.stg").wstring();
    }

    std::unique_ptr<MediaHistoryManager> OpenDb()
    {
        auto m = std::make_unique<MediaHistoryManager>(path_, TestClock);
        // EXPECT because ASSERT works only in functions returning void; after a failed open the
        // caller still gets the manager.
        EXPECT_TRUE(m->Open());
        return m;
    }
    // Runs SQL on the file behind the manager's back.
    void Seed(const char* sql)
    {
        CppSQLite3DB db;
        db.open(ToUtf8(path_).c_str());
        db.execDML(sql);
    }
    // First column of the first row as a number, so it serves to read a single stored value as
    // well as a count.
    int Count(const char* sql)
    {
        CppSQLite3DB db;
        db.open(ToUtf8(path_).c_str());
        return db.execScalar(sql);
    }
    std::wstring MakeFile(const wchar_t* name)
    {
        std::wstring p = (dir_ / name).wstring();
        std::ofstream(std::filesystem::path(p)) << "x";
        return p;
    }
    void Play(MediaHistoryManager& m, const std::wstring& path, const std::wstring& hash, int limit)
    {
        // Touch records a play of the manager's current hash, so the media has to be set first.
        m.SetCurrentMedia(path, hash);
        m.GetHistory()->Touch(path, limit);
    }

    std::wstring path_;
};

TEST_F(MediaHistoryTest, FirstRunCreatesEveryTableWithItsIndexesAndTabbedText)
{
    auto m = OpenDb();
    EXPECT_EQ(m->GetPath(), path_);
    ASSERT_TRUE(m->GetFileList() && m->GetHistory() && m->GetBookmarkMan());
    EXPECT_EQ(Count("select count(*) from sqlite_master where type='table' and name in "
                    "('tblFileList','tblHistory','tblBookmark')"),
              3);
    EXPECT_EQ(Count("select count(*) from sqlite_master where type='index' and name in "
                    "('idx_filelist_hash','idx_history_hash','idx_history_time','hash_bookmark_hash',"
                    "'seek_bookmark_hash')"),
              5);
    // sqlite_master keeps the text of the creating statement, tabs included. LIKE ignores the case
    // of ASCII letters and takes the square brackets literally.
    EXPECT_EQ(Count("select count(*) from sqlite_master where name='tblFileList' and sql like "
                    "'create table tblFileList(\t\t\t\t[idx]%'"),
              1);
    EXPECT_EQ(Count("select count(*) from sqlite_master where name='tblBookmark' and sql like "
                    "'create table tblBookmark\t\t\t\t\t\t\t\t\t(\t\t\t\t\t\t\t\t\t[idx]%'"),
              1);
    EXPECT_EQ(m->GetBookmarkMan()->GetCount(), 0);
}

TEST_F(MediaHistoryTest, MissingTablesAreCreatedBesideAnExistingBookmarkTable)
{
    // A file holding only the bookmark table: three rows under two hashes.
    Seed("create table tblBookmark([idx] integer not null primary key autoincrement,[hash_string] char(32),"
         "[seek] number,[name] varchar(1024),[thumbnail] blob);"
         "insert into tblBookmark(hash_string,seek,name) values('AA',5,'a'),('BB',6,'b'),('AA',7,'c');");
    auto m = OpenDb();
    EXPECT_TRUE(m->TableExists(L"tblFileList"));
    EXPECT_TRUE(m->TableExists(L"tblHistory"));
    BookmarkMan* marks = m->GetBookmarkMan();
    ASSERT_EQ(marks->GetCount(), 2);  // one object per distinct hash
    EXPECT_EQ(marks->GetAt(0)->GetHash(), L"AA");
    EXPECT_EQ(marks->Find(L"BB")->GetCount(), 1);
    EXPECT_EQ(marks->Find(L"AA")->GetCount(), 2);
}

TEST_F(MediaHistoryTest, StartUpForgetsOnlyVanishedFilesOnFixedLocalVolumes)
{
    std::wstring kept = MakeFile(L"kept.avi");
    std::wstring gone = (dir_ / L"gone.avi").wstring();
    {
        // First session: five files are stored, and of those on the local disk only gone.avi does
        // not exist.
        auto m = OpenDb();
        m->SetCurrentMedia(kept, L"KEPT");
        m->SetCurrentMedia(gone, L"GONE");
        m->GetHistory()->Touch(gone, 10);
        m->GetBookmarkMan()->Add(L"GONE")->Add(3, L"g", nullptr, 0);
        // A share, an address and a relative path name no fixed local volume, so a missing file
        // there proves nothing and the row has to stay.
        m->SetCurrentMedia(L"\\\\nohost\\share\\clip.avi", L"UNC");
        m->SetCurrentMedia(L"http://127.0.0.1/clip.avi", L"URL");
        m->SetCurrentMedia(L"relative.avi", L"REL");
    }
    // The second open runs the prune over the rows of the first session.
    auto m = OpenDb();
    FileList* files = m->GetFileList();
    EXPECT_TRUE(files->Find(L"KEPT"));
    EXPECT_FALSE(files->Find(L"GONE"));
    EXPECT_TRUE(files->Find(L"UNC"));
    EXPECT_TRUE(files->Find(L"URL"));
    EXPECT_TRUE(files->Find(L"REL"));
    // The bookmarks and plays of a forgotten hash go with its file row, both in the tables and in
    // the loaded bookmark objects.
    EXPECT_EQ(Count("select count(*) from tblBookmark"), 0);
    EXPECT_EQ(Count("select count(*) from tblHistory"), 0);
    EXPECT_EQ(m->GetBookmarkMan()->GetCount(), 0);
}

TEST_F(MediaHistoryTest, AKnownFileOpenedFromANewPlaceKeepsItsRowsUnderTheNewPath)
{
    std::wstring first = MakeFile(L"first.avi");
    std::wstring moved = MakeFile(L"moved.avi");
    {
        auto m = OpenDb();
        EXPECT_TRUE(m->SetCurrentMedia(first, L"H1"));
        m->GetBookmarkMan()->Add(L"H1")->Add(1, L"b", nullptr, 0);
        EXPECT_FALSE(m->SetCurrentMedia(moved, L"H1"));  // no new row
        EXPECT_EQ(m->GetPathName(L"H1"), moved);
        EXPECT_EQ(m->GetFileList()->GetFileName(L"H1"), L"moved.avi");
    }
    // With the old place gone, the next start tells which path was stored: had it still been
    // first.avi, the prune would have dropped H1 and its bookmark.
    DeleteFileW(first.c_str());
    auto m = OpenDb();
    EXPECT_TRUE(m->GetFileList()->Find(L"H1"));
    EXPECT_EQ(m->GetBookmarkMan()->Find(L"H1")->GetCount(), 1);
}

TEST_F(MediaHistoryTest, HistoryKeepsTheNewestPlaysWithinTheLimit)
{
    auto m = OpenDb();
    for (int i = 0; i < 6; ++i) {
        // These paths need not exist, as the prune runs at opening and not at a play. With a limit
        // of 5 the sixth play pushes out 0.avi, which leaves 5.avi at index 0 and 1.avi at index
        // 4.
        g_now += 10;
        Play(*m, L"C:\\v\\" + std::to_wstring(i) + L".avi", L"H" + std::to_wstring(i), 5);
    }
    History* h = m->GetHistory();
    EXPECT_EQ(h->GetCount(), 5);
    EXPECT_EQ(h->GetRecentPath(0), L"C:\\v\\5.avi");
    EXPECT_EQ(h->GetRecentPath(4), L"C:\\v\\1.avi");
    EXPECT_EQ(h->GetRecentPath(5), L"");
    EXPECT_EQ(h->GetRecentPath(50), L"");

    // Playing an older file again moves it to the front.
    g_now += 10;
    // H2 still has a row and a hash can have only one, so its time changes and the count stays at
    // 5.
    Play(*m, L"C:\\v\\2.avi", L"H2", 5);
    EXPECT_EQ(h->GetRecentPath(0), L"C:\\v\\2.avi");
    EXPECT_EQ(h->GetCount(), 5);

    // A limit of 0 keeps nothing.
    g_now += 10;
    Play(*m, L"C:\\v\\9.avi", L"H9", 0);
    EXPECT_EQ(h->GetCount(), 0);
}

TEST_F(MediaHistoryTest, TwoPlaysInOneSecondAreBothKept)
{
    auto m = OpenDb();
    Play(*m, L"C:\\a.avi", L"HA", 10);
    m->SetCurrentMedia(L"C:\\b.avi", L"HB");
    EXPECT_TRUE(m->GetHistory()->Touch(L"C:\\b.avi", 10));
    EXPECT_EQ(m->GetHistory()->GetCount(), 2);
    EXPECT_EQ(m->GetHistory()->GetRecentPath(0), L"C:\\b.avi");
    // Both plays fall on 1700000000, but the index on time is unique: HB is stored at 1700000001,
    // which also puts it in front of HA.
    EXPECT_EQ(Count("select time from tblHistory where hash_string='HB'"), g_now + 1);
}

TEST_F(MediaHistoryTest, TouchNeedsTheCurrentMediaAndPlaysOlderThanFifteenDaysGoAtStart)
{
    {
        auto m = OpenDb();
        EXPECT_FALSE(m->GetHistory()->Touch(L"C:\\x.avi", 10));
        EXPECT_EQ(m->GetHistory()->GetCount(), 0);
        // On a share, so that the start-up prune keeps the files.
        Play(*m, L"\\\\host\\share\\old.avi", L"OLD", 10);
        // 1296000 - 5 seconds pass before NEW is played. The 10 seconds added below make OLD
        // 1296005 seconds old, 5 over the limit, and NEW only 10.
        g_now += History::kKeepSeconds - 5;
        Play(*m, L"\\\\host\\share\\new.avi", L"NEW", 10);
        m->ClearCurrentMedia();
        EXPECT_TRUE(m->GetCurrentHash().empty());
        EXPECT_FALSE(m->GetHistory()->Touch(L"C:\\x.avi", 10));
    }
    g_now += 10;  // OLD is now past the fifteen days, NEW is not
    auto m = OpenDb();
    EXPECT_EQ(m->GetHistory()->GetCount(), 1);
    EXPECT_EQ(m->GetHistory()->GetRecentPath(0), L"\\\\host\\share\\new.avi");
    m->ClearHistory();
    EXPECT_EQ(m->GetHistory()->GetCount(), 0);
}

TEST_F(MediaHistoryTest, FailuresAreAnsweredQuietly)
{
    std::ofstream(std::filesystem::path(path_), std::ios::binary) << std::string(4096, '\x5a');  // not a database
    MediaHistoryManager broken(path_, TestClock);
    EXPECT_FALSE(broken.Open());
    EXPECT_EQ(broken.GetBookmarkMan(), nullptr);
    EXPECT_EQ(broken.GetCurrentBookmarks(), nullptr);
    // The file row cannot be written, yet the media still becomes the current one, as the next
    // check shows.
    EXPECT_FALSE(broken.SetCurrentMedia(L"C:\\a.avi", L"HA"));
    EXPECT_EQ(broken.GetCurrentHash(), L"HA");
    EXPECT_EQ(std::filesystem::file_size(path_), 4096u);  // left as it was

    // The broken manager is still alive here, so the delete depends on its failed Open having let
    // go of the file.
    DeleteFileW(path_.c_str());
    auto m = OpenDb();
    EXPECT_FALSE(m->Execute(L"this is no sql"));
    CppSQLite3Query q;
    EXPECT_FALSE(m->Query(L"select nothing from nowhere", q));
    CppSQLite3Table t;
    EXPECT_FALSE(m->GetTable(L"select nothing from nowhere", t));
    // -1 keeps an error apart from a selection that yields no rows, which counts 0.
    EXPECT_EQ(m->CountRows(L"select nothing from nowhere", {}), -1);
    EXPECT_FALSE(m->TableExists(L"nowhere"));

    // Without a manager the tables give the same quiet answers as after a failure.
    FileList orphanFiles(nullptr);
    History orphanHistory(nullptr);
    EXPECT_FALSE(orphanFiles.Add(L"H", L"C:\\a.avi"));
    EXPECT_EQ(orphanFiles.GetPathName(L"H"), L"");
    EXPECT_EQ(orphanHistory.GetCount(), 0);
    EXPECT_EQ(orphanHistory.GetRecentPath(0), L"");

    // A hash without a file row lists as an empty path.
    m->SetCurrentMedia(L"C:\\a.avi", L"HA");
    m->GetHistory()->Touch(L"", 10);
    m->GetFileList()->Remove(L"HA");
    EXPECT_EQ(m->GetHistory()->GetRecentPath(0), L"");
}

TEST_F(MediaHistoryTest, TextsTravelAsUtf8AndQuotesAreData)
{
    auto m = OpenDb();
    // Both kinds of quotes in the path and one in the hash would break a statement built by
    // joining texts; bound values pass unchanged.
    const std::wstring path = L"C:\\\x97f3\x697d\\it's \"here\".avi";
    EXPECT_TRUE(m->SetCurrentMedia(path, L"Q'H"));
    EXPECT_EQ(m->GetPathName(L"Q'H"), path);
    // E9 9F B3 is U+97F3 in UTF-8, so this looks at the stored bytes and not at a round trip
    // through the same conversion. The backslash is an ordinary character in LIKE without an
    // ESCAPE clause.
    EXPECT_EQ(Count("select count(*) from tblFileList where pathname like 'C:\\\xe9\x9f\xb3%'"), 1);
}

}  // namespace
