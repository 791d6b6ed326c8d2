// Resume positions in a real SQLite file: the rows after play, stop and the
// age limit, and a damaged or locked file.
#include "player/settings/history_pos_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/atl/atlconv.h"
#include "platform/cppsqlite3/CppSQLite3.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/test_support.h"

using namespace OptionTest;
using OvMMPlayer::HistoryPosStore;

namespace {

long long g_now = 1700000000;
long long TestClock()
{
    return g_now;
}

struct Row {
    std::string hash;
    int seek;
    long long time;
    bool operator==(const Row& o) const { return hash == o.hash && seek == o.seek && time == o.time; }
};

std::string Bytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempFolder() + L"\\history_test.stg";
        DeleteFileW(path.c_str());
        g_now = 1700000000;
    }
    void TearDown() override { DeleteFileW(path.c_str()); }

    // The table as another connection reads it.
    std::vector<Row> Rows()
    {
        CppSQLite3DB db;
        db.open(CW2A(path.c_str(), CP_UTF8));
        std::vector<Row> rows;
        CppSQLite3Query q = db.execQuery("select hash_string, seek, time from tblHistoryPos order by idx;");
        for (; !q.eof(); q.nextRow())
            rows.push_back({q.getStringField(0), q.getIntField(1), q.getInt64Field(2)});
        return rows;
    }

    std::wstring path;
};

const char kHashA[] = "0123456789abcdef0123456789abcdef";
const char kHashB[] = "fedcba9876543210fedcba9876543210";

TEST_F(HistoryStoreTest, PageKeepsOneRowPerFileAndReadsSeconds)
{
    PageGeneral page(nullptr, nullptr);
    page.SetHistoryStore(std::make_unique<HistoryPosStore>(path, TestClock));
    double seconds = -7;
    EXPECT_FALSE(page.GetHistoryPosition(L"0123456789abcdef0123456789abcdef", seconds));
    EXPECT_EQ(-7, seconds);  // untouched

    page.SetHistoryPosition(1000, L"0123456789abcdef0123456789abcdef");  // first stop: insert
    g_now += 60;
    page.SetHistoryPosition(90500, L"0123456789abcdef0123456789abcdef");  // second: update
    page.SetHistoryPosition(42, L"fedcba9876543210fedcba9876543210");
    EXPECT_EQ((std::vector<Row>{{kHashA, 90500, 1700000060}, {kHashB, 42, 1700000060}}), Rows());
    ASSERT_TRUE(page.GetHistoryPosition(L"0123456789abcdef0123456789abcdef", seconds));
    EXPECT_DOUBLE_EQ(90.5, seconds);

    page.DeleteHistoryPosition(L"fedcba9876543210fedcba9876543210");
    EXPECT_EQ(1u, Rows().size());
    page.ClearHistoryPositions();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(HistoryStoreTest, SchemaAndSevenDayLimit)
{
    {
        HistoryPosStore store(path, TestClock);
        ASSERT_TRUE(store.Insert(kHashA, 1));  // will be exactly seven days old
        g_now += 1;
        ASSERT_TRUE(store.Insert(kHashB, 2));
        g_now += HistoryPosStore::kKeepSeconds;  // A: 7 days + 1 s, B: exactly 7 days
        store.DeleteOlderThan();
        // A duplicate hash is refused by the unique index.
        EXPECT_FALSE(store.Insert(kHashB, 3));
        EXPECT_EQ(-1, store.GetSeek(kHashA));
        EXPECT_EQ(2, store.GetSeek(kHashB));
    }
    CppSQLite3DB db;
    db.open(CW2A(path.c_str(), CP_UTF8));
    CppSQLite3Query q = db.execQuery("select sql from sqlite_master where name='tblHistoryPos' or "
                                     "name='idx_historypos_hash' order by name;");
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ("CREATE UNIQUE INDEX idx_historypos_hash on tblHistoryPos(hash_string)", q.getStringField(0));
    q.nextRow();
    ASSERT_FALSE(q.eof());
    EXPECT_NE(nullptr, strstr(q.getStringField(0), "[idx] integer not null primary key autoincrement"));
}

TEST_F(HistoryStoreTest, DamagedFileIsReportedAndKept)
{
    const std::string junk(4096, '\x5A');
    {
        std::ofstream out(path.c_str(), std::ios::binary);
        out << "not a database at all" << junk;
    }
    const std::string before = Bytes(path);
    {
        HistoryPosStore store(path, TestClock);
        EXPECT_FALSE(store.Insert(kHashA, 5));
        EXPECT_FALSE(store.Update(kHashA, 5));
        EXPECT_EQ(-1, store.GetSeek(kHashA));
        store.DeleteOlderThan();
        store.DeleteAll();
        EXPECT_FALSE(store.IsOpen());
        EXPECT_FALSE(store.GetLastError().empty());

        // The page goes on without positions.
        PageGeneral page(nullptr, nullptr);
        page.SetHistoryStore(std::make_unique<HistoryPosStore>(path, TestClock));
        page.SetHistoryPosition(1000, L"0123456789abcdef0123456789abcdef");
        double seconds = 0;
        EXPECT_FALSE(page.GetHistoryPosition(L"0123456789abcdef0123456789abcdef", seconds));
    }
    EXPECT_EQ(before, Bytes(path));
}

TEST_F(HistoryStoreTest, LockedFileFailsQuietlyAndRecovers)
{
    {
        HistoryPosStore first(path, TestClock);
        ASSERT_TRUE(first.Insert(kHashA, 10));
    }
    CppSQLite3DB other;
    other.open(CW2A(path.c_str(), CP_UTF8));
    other.execDML("begin exclusive;");
    HistoryPosStore store(path, TestClock);
    EXPECT_EQ(-1, store.GetSeek(kHashA));
    EXPECT_FALSE(store.Update(kHashA, 20));
    EXPECT_FALSE(store.GetLastError().empty());
    other.execDML("commit;");
    other.close();
    // The next operation opens the file again.
    EXPECT_TRUE(store.Update(kHashA, 20));
    EXPECT_EQ(20, store.GetSeek(kHashA));
    EXPECT_EQ(1u, Rows().size());
}

}  // namespace
