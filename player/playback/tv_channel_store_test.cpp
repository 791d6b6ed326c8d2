/*
 * Exercises the channel store on a real SQLite file that the fixture creates anew for each test.
 * Records go in through Channel, come back through the store and are compared as text made by
 * Describe, so one string covers all stored fields. The tests cover round trips and order, edges
 * and activation, replacement as a whole, behaviour without the table, and stepping between
 * channels.
 */
#include "player/playback/tv_channel_store.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/files/tv_channel_db.h"
#include "framework/testutil/program_copy.h"
#include "framework/testutil/temp_folder_test.h"
#include "platform/cppsqlite3/CppSQLite3.h"
#include "player/playback/testing/tv_channels.h"

namespace {

// Sets a signal other than the default 0, so that a record read back with 0 proves the value was
// not stored.
TVChannel Channel(bool cable, bool digital, int physical, int major, int minor, int type, const wchar_t* name,
                  const wchar_t* number)
{
    TVChannel c = PlaybackTest::MakeTVChannel(cable, digital, physical, major, minor, type, name, number);
    c.signal = 88;
    return c;
}

// Writes flags, physical number, virtual-sub, type, name and channel number. A missing number
// prints as -1, so two missing ones read "-1--1". idx, active and signal are left out and need
// checks of their own.
std::wstring Describe(const TVChannel& c)
{
    return std::to_wstring(c.is_cable) + L"," + std::to_wstring(c.is_digital) + L"," +
           std::to_wstring(c.physical_channel) + L"," + std::to_wstring(c.virtual_channel) + L"-" +
           std::to_wstring(c.virtual_channel_sub) + L"," + std::to_wstring(c.type) + L"," + c.name.GetString() + L"," +
           c.channel_name.GetString();
}

// Keeps the order of the query, so comparing the result also checks the order by idx. A failed
// query is reported here and does not stop the calling test.
std::vector<std::wstring> Listed(TvChannelStore& store, bool cable)
{
    TVChannelArray all;
    EXPECT_TRUE(store.QueryTVChannels(cable, all));
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        out.push_back(Describe(all[i]));
    return out;
}

// A real database file with the player's table.
class TvChannelStoreTest : public TempFolderTest {
protected:
    TvChannelStoreTest() : TempFolderTest(L"vaz_tvstore_") {}
    void SetUp() override
    {
        // The base class goes first, because the database path is built from its dir_.
        TempFolderTest::SetUp();
        file_ = ProgramCopy::Utf8((dir_ / L"tv_channel.db").wstring());
        db_.open(file_.c_str());
        db_.execDML(TvChannelDb::kCreateScript);
    }
    void TearDown() override
    {
        // Closed before the base class tears down the folder, as Windows does not normally delete
        // a file that is still open.
        db_.close();
        TempFolderTest::TearDown();
    }
    std::string file_;
    CppSQLite3DB db_;
    // Refers to db_ and is declared after it, so it is destroyed before the database object.
    TvChannelStore store_{db_};
};

TEST_F(TvChannelStoreTest, RecordsRoundTripInIdxOrderPerKind)
{
    TVChannel fresh;
    // Pins the defaults of an empty record: both flags 0, the three numbers -1, type 0 and two
    // empty texts.
    EXPECT_EQ(Describe(fresh), L"0,0,-1,-1--1,0,,");
    EXPECT_EQ(fresh.idx, -1);
    EXPECT_EQ(fresh.active, -1);

    // The three names hold an apostrophe, Hangul and a piece of SQL. They come back unchanged only
    // if the texts are bound as values and converted as UTF-8 in both directions.
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 33, 11, 1, 3, L"KBS Don't", L"D11-1")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(false, false, 7, -1, -1, 1, L"\uC548\uB155", L"7")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 34, 12, -1, 4, L"'; drop table tv_channel; --", L"D12")));
    EXPECT_EQ(Listed(store_, true), (std::vector<std::wstring>{L"1,1,33,11-1,3,KBS Don't,D11-1",
                                                               L"1,1,34,12--1,4,'; drop table tv_channel; --,D12"}));
    EXPECT_EQ(Listed(store_, false), std::vector<std::wstring>{L"0,0,7,-1--1,1,\uC548\uB155,7"});

    // The query appends to what the array holds.
    TVChannelArray some;
    some.Add(fresh);
    ASSERT_TRUE(store_.QueryTVChannels(false, some));
    // One record was in the array beforehand and one terrestrial row is stored, which makes two.
    EXPECT_EQ(some.GetSize(), 2);
    // Idx and active are not filled by the queries; the scan's signal is not stored.
    TVChannel read;
    ASSERT_TRUE(store_.QueryTVChannelByPhysical(true, true, 34, read));
    EXPECT_EQ(read.idx, -1);
    EXPECT_EQ(read.active, -1);
    EXPECT_EQ(read.signal, 0);
    // Physical number 34 exists only as a digital row, so the digital flag must take part in the
    // match.
    EXPECT_FALSE(store_.QueryTVChannelByPhysical(true, false, 34, read));
}

TEST_F(TvChannelStoreTest, EdgesActiveChannelAndDeletes)
{
    // Gives physical 20, 21 and 22 the virtual numbers 10, 11 and 12, each with sub number 1.
    for (int physical : {20, 21, 22})
        ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, physical, physical - 10, 1, 3, L"n", L"c")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, false, 5, -1, -1, 1, L"analog", L"5")));
    TVChannel c;
    ASSERT_TRUE(store_.QueryTVChannelEdge(true, true, c, false));
    EXPECT_EQ(c.physical_channel, 20);
    ASSERT_TRUE(store_.QueryTVChannelEdge(true, true, c, true));
    EXPECT_EQ(c.physical_channel, 22);
    // Every stored row is cable, so a terrestrial edge has nothing to return.
    EXPECT_FALSE(store_.QueryTVChannelEdge(false, true, c, true));

    EXPECT_FALSE(store_.QueryActiveTVChannel(c));
    // The sub number passed is 0 while the row holds 1; activation must match without it. Name and
    // type are left blank for the same reason.
    ASSERT_TRUE(store_.ActivateTVChannel(Channel(true, true, 21, 11, 0, 0, L"", L"")));
    ASSERT_TRUE(store_.QueryActiveTVChannel(c));
    EXPECT_EQ(c.physical_channel, 21);
    ASSERT_TRUE(store_.ActivateTVChannel(Channel(true, false, 5, -1, 0, 0, L"", L"")));
    // The mark on channel 21 has to be gone after the analog row took over, leaving exactly one.
    EXPECT_EQ(db_.execScalar("select count(*) from tv_channel where active = 1;"), 1);
    ASSERT_TRUE(store_.QueryActiveTVChannel(c));
    EXPECT_EQ(c.name, L"analog");

    store_.DeleteTVChannel(true, true, 21);
    // Four rows were inserted and one was deleted, so three remain.
    EXPECT_EQ(Listed(store_, true).size(), 3u);
    store_.DeleteTVChannels(false);  // no terrestrial rows: nothing changes
    EXPECT_EQ(Listed(store_, true).size(), 3u);
    // Takes only the cable flag, so the analog row goes together with the two digital ones.
    store_.DeleteTVChannels(true);
    EXPECT_TRUE(Listed(store_, true).empty());
}

TEST(TvChannelTypeNames, ByModulation)
{
    // 6 and -1 are the first values outside the table on either side and must give the empty text.
    const std::pair<int, const wchar_t*> cases[] = {{0, L""},       {1, L"Analog"}, {2, L"64QAM"},
                                                    {3, L"256QAM"}, {4, L"8VSB"},   {5, L"16VSB"},
                                                    {6, L""},       {7, L""},       {-1, L""}};
    for (const auto& [type, name] : cases)
        EXPECT_STREQ(TVChannelTypeName(type), name) << type;
}

// A finished scan replaces the channels of its kind only; a scan whose rows
// cannot all be stored leaves every stored channel in place.
TEST_F(TvChannelStoreTest, ScanResultsReplaceOnlyAsAWhole)
{
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 40, 4, 1, 3, L"old cable", L"D4-1")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 41, 5, 1, 3, L"old cable 2", L"D5-1")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(false, true, 14, 9, 1, 4, L"air", L"D9-1")));
    auto before = Listed(store_, true);

    // The database refuses one of the rows part-way through.
    db_.execDML("create trigger refuse before insert on tv_channel when new.name = 'bad' "
                "begin select raise(abort, 'refused'); end;");
    // The first row is accepted and the second makes the trigger abort. By then the old cable rows
    // are deleted and one new row is in, so the list equals before only if the rollback undid
    // both.
    TVChannelArray failing;
    failing.Add(Channel(false, true, 50, 6, 1, 3, L"new", L"D6-1"));
    failing.Add(Channel(false, true, 51, 7, 1, 3, L"bad", L"D7-1"));
    EXPECT_FALSE(store_.ReplaceTVChannels(true, failing));
    EXPECT_EQ(Listed(store_, true), before);

    // A completed scan: its rows become the cable channels, whatever kind they carried.
    TVChannelArray found;
    // Marked terrestrial on purpose: the rows must end up as cable because the replacement was
    // asked for cable.
    found.Add(Channel(false, true, 60, 8, 2, 3, L"new one", L"D8-2"));
    found.Add(Channel(false, true, 61, 8, 3, 3, L"new two", L"D8-3"));
    ASSERT_TRUE(store_.ReplaceTVChannels(true, found));
    EXPECT_EQ(Listed(store_, true),
              (std::vector<std::wstring>{L"1,1,60,8-2,3,new one,D8-2", L"1,1,61,8-3,3,new two,D8-3"}));
    // The terrestrial row shows that the delete was limited to the replaced kind.
    EXPECT_EQ(Listed(store_, false), std::vector<std::wstring>{L"0,1,14,9-1,4,air,D9-1"});

    // The store keeps working after a refused replacement.
    EXPECT_TRUE(store_.InsertTVChannel(Channel(true, true, 62, 8, 4, 3, L"later", L"D8-4")));
    // Two rows from the scan and this one make three. An insert after the failed attempt also runs
    // on the same connection.
    EXPECT_EQ(Listed(store_, true).size(), 3u);
}

TEST_F(TvChannelStoreTest, DatabaseErrorsAnswerFalseOrDoNothing)
{
    // Without the table each statement on it fails, which drives the calls below into their error
    // paths.
    db_.execDML("drop table tv_channel;");
    TVChannel c;
    TVChannelArray all;
    EXPECT_FALSE(store_.InsertTVChannel(Channel(true, true, 1, 1, 1, 3, L"x", L"y")));
    EXPECT_FALSE(store_.QueryActiveTVChannel(c));
    EXPECT_FALSE(store_.QueryTVChannelEdge(true, true, c, false));
    EXPECT_FALSE(store_.QueryTVChannelByPhysical(true, true, 1, c));
    EXPECT_FALSE(store_.QueryTVChannels(true, all));
    EXPECT_FALSE(store_.ActivateTVChannel(c));
    // Even an empty replacement has to fail, since its delete already needs the table.
    EXPECT_FALSE(store_.ReplaceTVChannels(true, all));
    // The deletes return nothing; the test would fail here if an exception escaped them.
    store_.DeleteTVChannels(true);
    store_.DeleteTVChannel(true, true, 1);
    EXPECT_EQ(all.GetSize(), 0);
}

}  // namespace

TEST_F(TvChannelStoreTest, StepsStayInTheirKindAndWrap)
{
    // idx 1..6: digital cable 30, analog cable 5, digital cable 31, digital
    // terrestrial 40, digital cable 32, and a copy of 31 at idx 6.
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 30, 1, -1, 3, L"a", L"30")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, false, 5, -1, -1, 1, L"analog", L"5")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 31, 2, -1, 3, L"b", L"31")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(false, true, 40, 3, -1, 4, L"air", L"40")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 32, 4, -1, 3, L"c", L"32")));
    ASSERT_TRUE(store_.InsertTVChannel(Channel(true, true, 31, 2, -1, 3, L"b copy", L"31")));
    TVChannel c;
    // No active channel: no step at all.
    EXPECT_FALSE(store_.QueryNextTVChannel(true, true, c));
    EXPECT_FALSE(store_.QueryPrevTVChannel(true, true, c));

    // One case: the channel to activate, the kind and direction to step in, and the name of the
    // row that must come back.
    struct Step {
        TVChannel active;
        bool cable, digital, next;
        const wchar_t* expected;  // name, empty for none
    };
    // Digital cable rows sit at idx 1, 3, 5 and 6. From channel 32 at idx 5, next gives 6 and
    // previous gives 3. From the terrestrial row at idx 4, a digital cable step gives 5, although
    // the active row is of another kind. The last case asks for analog terrestrial, of which there
    // is none, so the wrap finds nothing either.
    const Step steps[] = {
        {Channel(true, true, 30, 1, 0, 0, L"", L""), true, true, true, L"b"},
        {Channel(true, true, 30, 1, 0, 0, L"", L""), true, true, false, L"b copy"},  // wraps to the last
        {Channel(true, true, 32, 4, 0, 0, L"", L""), true, true, true, L"b copy"},
        {Channel(true, true, 32, 4, 0, 0, L"", L""), true, true, false, L"b"},
        {Channel(false, true, 40, 3, 0, 0, L"", L""), false, true, true, L"air"},  // wraps to the first
        {Channel(false, true, 40, 3, 0, 0, L"", L""), true, true, true, L"c"},
        // An analog row active while stepping digital cable: starts from its idx.
        {Channel(true, false, 5, -1, 0, 0, L"", L""), true, true, true, L"b"},
        {Channel(true, false, 5, -1, 0, 0, L"", L""), true, true, false, L"a"},
        // Terrestrial stepping never yields a cable row.
        {Channel(true, true, 30, 1, 0, 0, L"", L""), false, true, true, L"air"},
        // Both copies of 31 become active; the step starts after the smaller idx.
        {Channel(true, true, 31, 2, 0, 0, L"", L""), true, true, true, L"c"},
        {Channel(true, true, 31, 2, 0, 0, L"", L""), true, false, true, L"analog"},
        {Channel(true, true, 31, 2, 0, 0, L"", L""), false, false, true, L""},
    };
    for (const Step& s : steps) {
        // Each activation clears the marks of the case before, so the cases do not depend on one
        // another.
        ASSERT_TRUE(store_.ActivateTVChannel(s.active));
        // Emptied each time, so that a step without a result leaves an empty name to compare and
        // not the one from the previous case.
        c = TVChannel{};
        const bool found = s.next ? store_.QueryNextTVChannel(s.cable, s.digital, c)
                                  : store_.QueryPrevTVChannel(s.cable, s.digital, c);
        EXPECT_EQ(found, *s.expected != 0) << s.expected;
        EXPECT_EQ(c.name, s.expected) << s.active.physical_channel << (s.next ? " next" : " prev");
    }
    // The last cases activated channel 31, whose two copies at idx 3 and 6 share the kind,
    // physical and virtual number, so both carry the mark.
    EXPECT_EQ(db_.execScalar("select count(*) from tv_channel where active = 1;"), 2);

    // The fourth insert was the terrestrial row; the flags and the type are checked to show that
    // the whole record is read.
    ASSERT_TRUE(store_.QueryTVChannelByIdx(4, c));
    EXPECT_EQ(c.name, L"air");
    EXPECT_TRUE(c.is_digital);
    EXPECT_FALSE(c.is_cable);
    EXPECT_EQ(c.type, 4);
    // Only six rows were inserted, so idx 99 is not found and the answer is false.
    EXPECT_FALSE(store_.QueryTVChannelByIdx(99, c));
}
