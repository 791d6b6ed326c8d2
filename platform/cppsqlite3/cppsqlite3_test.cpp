#include "platform/cppsqlite3/CppSQLite3.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::wstring& w)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    s.resize(n - 1);
    return s;
}

class SqliteFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir_ = fs::path(temp) / (L"vaz_sqlite_" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(dir_);
        // A non-ASCII file name proves the path goes to SQLite as UTF-8.
        path_ = Utf8((dir_ / L"채널.db").wstring());
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Create(CppSQLite3DB& db)
    {
        db.open(path_.c_str());
        db.execDML("create table t(id integer primary key autoincrement, name text, n integer, f real, b blob);"
                   "create index idx_t_n on t(n);");
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqliteFile, CreatesFileRunsBatchAndReopens)
{
    {
        CppSQLite3DB db;
        EXPECT_FALSE(db.isOpen());
        Create(db);
        EXPECT_TRUE(db.isOpen());
        EXPECT_TRUE(db.tableExists("t"));
        EXPECT_FALSE(db.tableExists("idx_t_n"));  // an index is not a table
        EXPECT_FALSE(db.tableExists("x' or '1'='1"));
        EXPECT_EQ(db.execDML("insert into t(name, n) values('a', 1); insert into t(name, n) values('b', 2);"), 1);
        EXPECT_EQ(db.lastRowId(), 2);
        EXPECT_EQ(db.execDML("update t set n = n + 10;"), 2);
    }
    EXPECT_TRUE(fs::exists(dir_ / L"채널.db"));
    CppSQLite3DB db;
    db.open(path_.c_str());
    EXPECT_EQ(db.execScalar("select count(*) from t;"), 2);
    EXPECT_EQ(db.execScalar("select sum(n) from t;"), 23);
}

TEST_F(SqliteFile, StatementBindsEveryKindAndIsReusable)
{
    CppSQLite3DB db;
    Create(db);
    CppSQLite3Statement ins = db.compileStatement("insert into t(name, n, f, b) values(?, ?, ?, ?);");
    const unsigned char bytes[] = {0, 1, 2, 0xFF};
    ins.bind(1, "it's");
    ins.bind(2, 7);
    ins.bind(3, 2.5);
    ins.bind(4, bytes, 4);
    EXPECT_EQ(ins.execDML(), 1);
    ins.reset();
    ins.bind(1, static_cast<const char*>(nullptr));
    ins.bind(2, 5000000000LL);
    ins.bindNull(3);
    ins.bind(4, nullptr, 0);
    EXPECT_EQ(ins.execDML(), 1);
    ins.finalize();
    EXPECT_FALSE(ins.isValid());

    CppSQLite3Statement sel = db.compileStatement("select name, n, f, b from t where id >= :first order by id;");
    sel.bind(sel.bindParameterIndex(":first"), 1);
    CppSQLite3Query q = sel.execQuery();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.numFields(), 4);
    EXPECT_STREQ(q.fieldName(1), "n");
    EXPECT_STREQ(q.getStringField("name"), "it's");
    EXPECT_EQ(q.getIntField(1), 7);
    EXPECT_DOUBLE_EQ(q.getFloatField("f"), 2.5);
    int length = 0;
    const unsigned char* blob = q.getBlobField("b", length);
    ASSERT_EQ(length, 4);
    EXPECT_EQ(0, memcmp(blob, bytes, 4));
    q.nextRow();
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.fieldIsNull("name"));
    EXPECT_EQ(q.fieldValue(0), nullptr);
    EXPECT_STREQ(q.getStringField(0, "none"), "none");
    EXPECT_EQ(q.getInt64Field("n"), 5000000000LL);
    EXPECT_DOUBLE_EQ(q.getFloatField(2, -1.0), -1.0);
    EXPECT_EQ(q.getBlobField(3, length), nullptr);
    EXPECT_EQ(length, 0);
    q.nextRow();
    EXPECT_TRUE(q.eof());
    q.finalize();

    // The statement stays usable after its query ends.
    sel.reset();
    sel.bind(1, 2);
    CppSQLite3Query again = sel.execQuery();
    ASSERT_FALSE(again.eof());
    EXPECT_EQ(again.getInt64Field(1), 5000000000LL);
}

TEST_F(SqliteFile, TableHoldsWholeResult)
{
    CppSQLite3DB db;
    Create(db);
    db.execDML("insert into t(name, n) values('x', 1); insert into t(name, n) values(null, 2);");
    CppSQLite3Table table = db.getTable("select name, n from t order by id;");
    EXPECT_EQ(table.numRows(), 2);
    EXPECT_EQ(table.numFields(), 2);
    EXPECT_STREQ(table.fieldName(0), "name");
    EXPECT_STREQ(table.fieldValue("name"), "x");
    table.setRow(1);
    EXPECT_TRUE(table.fieldIsNull(0));
    EXPECT_EQ(table.getIntField("n"), 2);
    EXPECT_THROW(table.setRow(2), CppSQLite3Exception);
    CppSQLite3Table empty = db.getTable("select name from t where n > 99;");
    EXPECT_EQ(empty.numRows(), 0);
    EXPECT_THROW(empty.fieldValue(0), CppSQLite3Exception);
}

TEST_F(SqliteFile, ErrorsArriveAsExceptionsWithCodes)
{
    CppSQLite3DB db;
    try {
        db.execDML("select 1;");
        FAIL() << "no exception on a closed database";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), CppSQLite3Exception::kWrapperError);
    }
    Create(db);
    try {
        db.execQuery("select * from missing;");
        FAIL();
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_ERROR);
        EXPECT_NE(std::string(e.errorMessage()).find("missing"), std::string::npos);
    }
    db.execDML("create table u(k text unique);");
    CppSQLite3Statement ins = db.compileStatement("insert into u values(?);");
    ins.bind(1, "same");
    ins.execDML();
    ins.bind(1, "same");
    try {
        ins.execDML();
        FAIL();
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode() & 0xFF, SQLITE_CONSTRAINT);
    }
    // A failed step leaves the statement reusable.
    ins.bind(1, "other");
    EXPECT_EQ(ins.execDML(), 1);
    CppSQLite3Query q = db.execQuery("select k from u;");
    EXPECT_THROW(q.fieldValue(1), CppSQLite3Exception);
    EXPECT_THROW(q.fieldIndex("nope"), CppSQLite3Exception);
}

TEST_F(SqliteFile, OpenFailsForAFolderPath)
{
    CppSQLite3DB db;
    std::string folder = Utf8(dir_.wstring());
    bool threw = false;
    try {
        db.open(folder.c_str());
        db.execDML("create table z(a);");
    } catch (const CppSQLite3Exception&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
}

}  // namespace
