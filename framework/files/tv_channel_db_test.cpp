#include "framework/files/tv_channel_db.h"

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/testutil/program_copy.h"
#include "framework/testutil/temp_folder_test.h"
#include "platform/cppsqlite3/CppSQLite3.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs in the program copy: opens the database through GetTvChannelDb.
TEST(TvChannelDbCopy, Open)
{
    if (!ProgramCopy::IsCopy())
        GTEST_SKIP() << "runs only in a program copy";
    InitProgramFolder();
    std::wstring file = GetDataFilePath(TvChannelDb::kFileName);
    if (ProgramCopy::Mode() == L"blocked") {
        // A folder where the file should be: opening fails and is retried.
        ProgramCopy::Report(L"first", GetTvChannelDb().isOpen());
        RemoveDirectoryW(file.c_str());
    }
    CppSQLite3DB& db = GetTvChannelDb();
    ProgramCopy::Report(L"open", db.isOpen());
    ProgramCopy::Report(L"same", &GetTvChannelDb() == &db);
    if (!db.isOpen())
        return;
    CppSQLite3Statement insert = db.compileStatement("insert into tv_channel(name, physical_channel) values(?, ?);");
    insert.bind(1, "it's KBS");
    insert.bind(2, 7);
    insert.execDML();
    ProgramCopy::Report(L"rows", std::to_wstring(db.execScalar("select count(*) from tv_channel;")));
}

struct Column {
    const char* name;
    const char* type;
    int notNull;
    const char* defaultValue;  // null: none
    int primaryKey;
};

// The table as the TV code relies on it.
const Column kColumns[] = {
    {"idx", "integer", 1, nullptr, 1},
    {"active", "integer", 0, "0", 0},
    {"is_cable", "integer", 0, "1", 0},
    {"is_digital", "integer", 0, "1", 0},
    {"physical_channel", "integer", 0, "-1", 0},
    {"virtual_channel", "integer", 0, "-1", 0},
    {"virtual_channel_sub", "integer", 0, "-1", 0},
    {"type", "integer", 0, "0", 0},
    {"name", "varchar(255)", 0, "''", 0},
    {"channel_name", "varchar(255)", 0, "''", 0},
};

const std::pair<const char*, const char*> kIndexes[] = {
    {"idx_tv_channel_active", "active"},
    {"idx_tv_channel_is_cable", "is_cable"},
    {"idx_tv_channel_virtual_channel", "virtual_channel"},
    {"idx_tv_channel_physical_channel", "physical_channel"},
};

class TvChannelDbFile : public TempFolderTest {
protected:
    TvChannelDbFile() : TempFolderTest(L"vaz_tvdb_", true) {}
};

TEST_F(TvChannelDbFile, CreatedWithItsTableAndIndexesAndKeptOnReopen)
{
    auto first = ProgramCopy::Run(dir_, L"TvChannelDbCopy.Open");
    EXPECT_EQ(first[L"exit"], L"0");
    EXPECT_EQ(first[L"open"], L"1");
    EXPECT_EQ(first[L"same"], L"1");
    EXPECT_EQ(first[L"rows"], L"1");
    fs::path file = dir_ / L"config" / L"tv_channel.db";
    ASSERT_TRUE(fs::exists(file));

    auto second = ProgramCopy::Run(dir_, L"TvChannelDbCopy.Open");
    EXPECT_EQ(second[L"open"], L"1");
    EXPECT_EQ(second[L"rows"], L"2");  // the first run's row is kept

    CppSQLite3DB db;
    db.open(ProgramCopy::Utf8(file.wstring()).c_str());
    CppSQLite3Query info = db.execQuery("pragma table_info(tv_channel);");
    size_t row = 0;
    for (; !info.eof(); info.nextRow(), ++row) {
        ASSERT_LT(row, std::size(kColumns));
        const Column& c = kColumns[row];
        EXPECT_STREQ(info.getStringField("name"), c.name);
        EXPECT_STRCASEEQ(info.getStringField("type"), c.type) << c.name;
        EXPECT_EQ(info.getIntField("notnull"), c.notNull) << c.name;
        EXPECT_STREQ(info.fieldValue("dflt_value"), c.defaultValue) << c.name;
        EXPECT_EQ(info.getIntField("pk"), c.primaryKey) << c.name;
    }
    EXPECT_EQ(row, std::size(kColumns));
    info.finalize();
    CppSQLite3Query sql = db.execQuery("select sql from sqlite_master where name='tv_channel';");
    EXPECT_NE(std::string(sql.getStringField(0)).find("autoincrement"), std::string::npos);
    sql.finalize();
    for (const auto& [index, column] : kIndexes) {
        CppSQLite3Statement s = db.compileStatement("select name from pragma_index_info(?);");
        s.bind(1, index);
        CppSQLite3Query q = s.execQuery();
        ASSERT_FALSE(q.eof()) << index;
        EXPECT_STREQ(q.getStringField(0), column);
        q.nextRow();
        EXPECT_TRUE(q.eof()) << index;
    }
    EXPECT_EQ(db.execScalar("select count(*) from sqlite_master where type='index' and name like 'idx_tv_channel_%';"),
              4);
    CppSQLite3Query defaults =
        db.execQuery("select active, is_cable, is_digital, virtual_channel, type, channel_name, name from tv_channel;");
    EXPECT_EQ(defaults.getIntField(0), 0);
    EXPECT_EQ(defaults.getIntField(1), 1);
    EXPECT_EQ(defaults.getIntField(2), 1);
    EXPECT_EQ(defaults.getIntField(3), -1);
    EXPECT_EQ(defaults.getIntField(4), 0);
    EXPECT_STREQ(defaults.getStringField(5, "null"), "");
    EXPECT_STREQ(defaults.getStringField(6), "it's KBS");
}

TEST_F(TvChannelDbFile, FailedOpeningIsTriedAgain)
{
    fs::create_directories(dir_ / L"config" / L"tv_channel.db");
    auto r = ProgramCopy::Run(dir_, L"TvChannelDbCopy.Open", L"blocked");
    EXPECT_EQ(r[L"exit"], L"0");
    EXPECT_EQ(r[L"first"], L"0");
    EXPECT_EQ(r[L"open"], L"1");
    EXPECT_EQ(r[L"rows"], L"1");
}

}  // namespace
