#include "platform/cppsqlite3/CppSQLite3.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

[[noreturn]] void Throw(int code, const char* message)
{
    throw CppSQLite3Exception(code, message);
}

[[noreturn]] void ThrowFromDb(sqlite3* db, int code)
{
    throw CppSQLite3Exception(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char* message)
    : code_(errorCode), message_(message ? message : "")
{}

// ---------------------------------------------------------------- query

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownStatement)
    : db_(db), stmt_(stmt), eof_(eof), own_(ownStatement)
{}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      eof_(std::exchange(other.eof_, true)), own_(std::exchange(other.own_, false))
{}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        try {
            finalize();
        } catch (...) {}
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        eof_ = std::exchange(other.eof_, true);
        own_ = std::exchange(other.own_, false);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query()
{
    try {
        finalize();
    } catch (...) {}
}

void CppSQLite3Query::CheckRow(int column) const
{
    if (!stmt_)
        Throw(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
    if (column < 0 || column >= sqlite3_column_count(stmt_))
        Throw(CppSQLite3Exception::kWrapperError, "Invalid field index requested");
}

int CppSQLite3Query::numFields() const
{
    if (!stmt_)
        Throw(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
    return sqlite3_column_count(stmt_);
}

int CppSQLite3Query::fieldIndex(const char* name) const
{
    int n = numFields();
    if (name) {
        for (int i = 0; i < n; ++i) {
            const char* column = sqlite3_column_name(stmt_, i);
            if (column && std::strcmp(column, name) == 0)
                return i;
        }
    }
    Throw(CppSQLite3Exception::kWrapperError, "Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int column) const
{
    CheckRow(column);
    return sqlite3_column_name(stmt_, column);
}

int CppSQLite3Query::fieldDataType(int column) const
{
    CheckRow(column);
    return sqlite3_column_type(stmt_, column);
}

bool CppSQLite3Query::fieldIsNull(int column) const
{
    return fieldDataType(column) == SQLITE_NULL;
}

const char* CppSQLite3Query::fieldValue(int column) const
{
    CheckRow(column);
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
}

int CppSQLite3Query::getIntField(int column, int nullValue) const
{
    return fieldIsNull(column) ? nullValue : sqlite3_column_int(stmt_, column);
}

long long CppSQLite3Query::getInt64Field(int column, long long nullValue) const
{
    return fieldIsNull(column) ? nullValue : sqlite3_column_int64(stmt_, column);
}

double CppSQLite3Query::getFloatField(int column, double nullValue) const
{
    return fieldIsNull(column) ? nullValue : sqlite3_column_double(stmt_, column);
}

const char* CppSQLite3Query::getStringField(int column, const char* nullValue) const
{
    return fieldIsNull(column) ? nullValue : fieldValue(column);
}

const unsigned char* CppSQLite3Query::getBlobField(int column, int& length) const
{
    CheckRow(column);
    const void* blob = sqlite3_column_blob(stmt_, column);
    length = sqlite3_column_bytes(stmt_, column);
    if (!blob || length <= 0) {
        length = 0;
        return nullptr;
    }
    return static_cast<const unsigned char*>(blob);
}

void CppSQLite3Query::nextRow()
{
    if (!stmt_)
        Throw(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return;
    eof_ = true;
    if (rc == SQLITE_DONE)
        return;
    // Fetch the message before the statement state is reset.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    Throw(rc, message.c_str());
}

void CppSQLite3Query::finalize()
{
    sqlite3_stmt* stmt = std::exchange(stmt_, nullptr);
    eof_ = true;
    if (!stmt)
        return;
    if (own_) {
        int rc = sqlite3_finalize(stmt);
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            ThrowFromDb(db_, rc);
    } else {
        sqlite3_reset(stmt);
    }
}

// ---------------------------------------------------------------- table

CppSQLite3Table::CppSQLite3Table(char** results, int rows, int columns)
    : results_(results), rows_(rows), columns_(columns)
{}

CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept
    : results_(std::exchange(other.results_, nullptr)), rows_(std::exchange(other.rows_, 0)),
      columns_(std::exchange(other.columns_, 0)), current_(std::exchange(other.current_, 0))
{}

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept
{
    if (this != &other) {
        finalize();
        results_ = std::exchange(other.results_, nullptr);
        rows_ = std::exchange(other.rows_, 0);
        columns_ = std::exchange(other.columns_, 0);
        current_ = std::exchange(other.current_, 0);
    }
    return *this;
}

CppSQLite3Table::~CppSQLite3Table()
{
    finalize();
}

void CppSQLite3Table::CheckResults() const
{
    if (!results_)
        Throw(CppSQLite3Exception::kWrapperError, "Null Results pointer");
}

int CppSQLite3Table::numFields() const
{
    CheckResults();
    return columns_;
}
int CppSQLite3Table::numRows() const
{
    CheckResults();
    return rows_;
}

const char* CppSQLite3Table::fieldName(int column) const
{
    CheckResults();
    if (column < 0 || column >= columns_)
        Throw(CppSQLite3Exception::kWrapperError, "Invalid field index requested");
    return results_[column];
}

int CppSQLite3Table::fieldIndex(const char* name) const
{
    CheckResults();
    if (name) {
        for (int i = 0; i < columns_; ++i)
            if (std::strcmp(results_[i], name) == 0)
                return i;
    }
    Throw(CppSQLite3Exception::kWrapperError, "Invalid field name requested");
}

const char* CppSQLite3Table::fieldValue(int column) const
{
    fieldName(column);  // range check
    if (rows_ == 0)
        Throw(CppSQLite3Exception::kWrapperError, "Invalid row index requested");
    // The first row of the results holds the column names.
    return results_[(current_ + 1) * columns_ + column];
}

int CppSQLite3Table::getIntField(int column, int nullValue) const
{
    const char* value = fieldValue(column);
    return value ? std::atoi(value) : nullValue;
}

const char* CppSQLite3Table::getStringField(int column, const char* nullValue) const
{
    const char* value = fieldValue(column);
    return value ? value : nullValue;
}

void CppSQLite3Table::setRow(int row)
{
    CheckResults();
    if (row < 0 || row >= rows_)
        Throw(CppSQLite3Exception::kWrapperError, "Invalid row index requested");
    current_ = row;
}

void CppSQLite3Table::finalize()
{
    if (results_)
        sqlite3_free_table(results_);
    results_ = nullptr;
    rows_ = columns_ = current_ = 0;
}

// ---------------------------------------------------------------- statement

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr))
{}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept
{
    if (this != &other) {
        try {
            finalize();
        } catch (...) {}
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement()
{
    try {
        finalize();
    } catch (...) {}
}

void CppSQLite3Statement::CheckStatement() const
{
    if (!db_)
        Throw(CppSQLite3Exception::kWrapperError, "Database not open");
    if (!stmt_)
        Throw(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
}

void CppSQLite3Statement::CheckBind(int rc) const
{
    if (rc != SQLITE_OK)
        ThrowFromDb(db_, rc);
}

int CppSQLite3Statement::execDML()
{
    CheckStatement();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        int changes = sqlite3_changes(db_);
        rc = sqlite3_reset(stmt_);
        if (rc != SQLITE_OK)
            ThrowFromDb(db_, rc);
        return changes;
    }
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    Throw(rc, message.c_str());
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    CheckStatement();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE)
        return CppSQLite3Query(db_, stmt_, true, false);
    if (rc == SQLITE_ROW)
        return CppSQLite3Query(db_, stmt_, false, false);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    Throw(rc, message.c_str());
}

void CppSQLite3Statement::bind(int param, const char* text)
{
    CheckStatement();
    CheckBind(text ? sqlite3_bind_text(stmt_, param, text, -1, SQLITE_TRANSIENT) : sqlite3_bind_null(stmt_, param));
}

void CppSQLite3Statement::bind(int param, int value)
{
    CheckStatement();
    CheckBind(sqlite3_bind_int(stmt_, param, value));
}

void CppSQLite3Statement::bind(int param, long long value)
{
    CheckStatement();
    CheckBind(sqlite3_bind_int64(stmt_, param, value));
}

void CppSQLite3Statement::bind(int param, double value)
{
    CheckStatement();
    CheckBind(sqlite3_bind_double(stmt_, param, value));
}

void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length)
{
    CheckStatement();
    CheckBind(blob ? sqlite3_bind_blob(stmt_, param, blob, length, SQLITE_TRANSIENT) : sqlite3_bind_null(stmt_, param));
}

void CppSQLite3Statement::bindNull(int param)
{
    CheckStatement();
    CheckBind(sqlite3_bind_null(stmt_, param));
}

int CppSQLite3Statement::bindParameterIndex(const char* name) const
{
    CheckStatement();
    int index = sqlite3_bind_parameter_index(stmt_, name);
    if (index == 0)
        Throw(CppSQLite3Exception::kWrapperError, "Parameter name is not valid for this statement");
    return index;
}

void CppSQLite3Statement::reset()
{
    if (!stmt_)
        return;
    int rc = sqlite3_reset(stmt_);
    if (rc != SQLITE_OK)
        ThrowFromDb(db_, rc);
}

void CppSQLite3Statement::finalize()
{
    sqlite3_stmt* stmt = std::exchange(stmt_, nullptr);
    if (stmt) {
        int rc = sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            ThrowFromDb(db_, rc);
    }
}

// ---------------------------------------------------------------- database

CppSQLite3DB::~CppSQLite3DB()
{
    close();
}

void CppSQLite3DB::open(const char* file)
{
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file ? file : "", &db);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        Throw(rc, message.c_str());
    }
    db_ = db;
    setBusyTimeout(busyTimeoutMs_);
}

void CppSQLite3DB::close()
{
    if (db_) {
        // Statements still open keep the connection alive until they finish.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void CppSQLite3DB::CheckDB() const
{
    if (!db_)
        Throw(CppSQLite3Exception::kWrapperError, "Database not open");
}

sqlite3_stmt* CppSQLite3DB::Compile(const char* sql)
{
    CheckDB();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql ? sql : "", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        ThrowFromDb(db_, rc);
    if (!stmt)
        Throw(CppSQLite3Exception::kWrapperError, "No statement in the text");
    return stmt;
}

bool CppSQLite3DB::tableExists(const char* table)
{
    CppSQLite3Statement stmt = compileStatement("select count(*) from sqlite_master where type='table' and name=?;");
    stmt.bind(1, table);
    CppSQLite3Query q = stmt.execQuery();
    return !q.eof() && q.getIntField(0) > 0;
}

int CppSQLite3DB::execDML(const char* sql)
{
    CheckDB();
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql ? sql : "", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        Throw(rc, message.c_str());
    }
    return sqlite3_changes(db_);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql)
{
    sqlite3_stmt* stmt = Compile(sql);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return CppSQLite3Query(db_, stmt, true, true);
    if (rc == SQLITE_ROW)
        return CppSQLite3Query(db_, stmt, false, true);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    Throw(rc, message.c_str());
}

int CppSQLite3DB::execScalar(const char* sql, int nullValue)
{
    CppSQLite3Query q = execQuery(sql);
    if (q.eof() || q.numFields() < 1)
        Throw(CppSQLite3Exception::kWrapperError, "Invalid scalar query");
    return q.getIntField(0, nullValue);
}

CppSQLite3Table CppSQLite3DB::getTable(const char* sql)
{
    CheckDB();
    char** results = nullptr;
    char* error = nullptr;
    int rows = 0, columns = 0;
    int rc = sqlite3_get_table(db_, sql ? sql : "", &results, &rows, &columns, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        sqlite3_free_table(results);
        Throw(rc, message.c_str());
    }
    return CppSQLite3Table(results, rows, columns);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql)
{
    return CppSQLite3Statement(db_, Compile(sql));
}

long long CppSQLite3DB::lastRowId() const
{
    CheckDB();
    return sqlite3_last_insert_rowid(db_);
}

void CppSQLite3DB::interrupt()
{
    if (db_)
        sqlite3_interrupt(db_);
}

void CppSQLite3DB::setBusyTimeout(int ms)
{
    busyTimeoutMs_ = ms;
    if (db_)
        sqlite3_busy_timeout(db_, ms);
}

const char* CppSQLite3DB::SQLiteVersion()
{
    return sqlite3_libversion();
}
