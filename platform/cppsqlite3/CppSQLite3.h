// Thin C++ layer over SQLite. Texts are UTF-8; every failure is thrown as a
// CppSQLite3Exception carrying SQLite's result code (or kWrapperError).
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Exception {
public:
    static constexpr int kWrapperError = 1000;

    CppSQLite3Exception(int errorCode, const char* message);

    int errorCode() const { return code_; }
    const char* errorMessage() const { return message_.c_str(); }

private:
    int code_;
    std::string message_;
};

// Rows of a running statement, stepped with nextRow. Owns the statement unless
// it came from a CppSQLite3Statement, which keeps it for reuse.
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownStatement);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    int numFields() const;
    int fieldIndex(const char* name) const;
    const char* fieldName(int column) const;
    int fieldDataType(int column) const;
    bool fieldIsNull(int column) const;
    bool fieldIsNull(const char* name) const { return fieldIsNull(fieldIndex(name)); }

    // Text of the column; null for an SQL NULL.
    const char* fieldValue(int column) const;
    const char* fieldValue(const char* name) const { return fieldValue(fieldIndex(name)); }

    int getIntField(int column, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const { return getIntField(fieldIndex(name), nullValue); }
    long long getInt64Field(int column, long long nullValue = 0) const;
    long long getInt64Field(const char* name, long long nullValue = 0) const
    {
        return getInt64Field(fieldIndex(name), nullValue);
    }
    double getFloatField(int column, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const
    {
        return getFloatField(fieldIndex(name), nullValue);
    }
    const char* getStringField(int column, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const
    {
        return getStringField(fieldIndex(name), nullValue);
    }
    // Bytes of a blob column and their count; null with length 0 when empty.
    const unsigned char* getBlobField(int column, int& length) const;
    const unsigned char* getBlobField(const char* name, int& length) const
    {
        return getBlobField(fieldIndex(name), length);
    }

    bool eof() const { return eof_; }
    void nextRow();
    void finalize();

private:
    void CheckRow(int column) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool eof_ = true;
    bool own_ = false;
};

// A whole result fetched at once; rows are chosen with setRow.
class CppSQLite3Table {
public:
    CppSQLite3Table() = default;
    CppSQLite3Table(char** results, int rows, int columns);
    CppSQLite3Table(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table(const CppSQLite3Table&) = delete;
    CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;
    ~CppSQLite3Table();

    int numFields() const;
    int numRows() const;
    const char* fieldName(int column) const;
    int fieldIndex(const char* name) const;
    const char* fieldValue(int column) const;
    const char* fieldValue(const char* name) const { return fieldValue(fieldIndex(name)); }
    bool fieldIsNull(int column) const { return fieldValue(column) == nullptr; }
    int getIntField(int column, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const { return getIntField(fieldIndex(name), nullValue); }
    const char* getStringField(int column, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const
    {
        return getStringField(fieldIndex(name), nullValue);
    }
    void setRow(int row);
    void finalize();

private:
    void CheckResults() const;

    char** results_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    int current_ = 0;
};

// A compiled statement with 1-based parameters; reusable after reset.
class CppSQLite3Statement {
public:
    CppSQLite3Statement() = default;
    CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt);
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    ~CppSQLite3Statement();

    // Runs to completion; the number of rows changed.
    int execDML();
    CppSQLite3Query execQuery();

    void bind(int param, const char* text);
    void bind(int param, int value);
    void bind(int param, long long value);
    void bind(int param, double value);
    void bind(int param, const unsigned char* blob, int length);  // null blob binds NULL
    void bindNull(int param);
    int bindParameterIndex(const char* name) const;

    void reset();
    void finalize();
    bool isValid() const { return stmt_ != nullptr; }

private:
    void CheckStatement() const;
    void CheckBind(int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class CppSQLite3DB {
public:
    static constexpr int kDefaultBusyTimeoutMs = 60000;

    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    ~CppSQLite3DB();

    // Opens (creating a missing file) the database at a UTF-8 path.
    void open(const char* file);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    bool tableExists(const char* table);
    // Runs every statement of the text; the rows changed by the last one.
    int execDML(const char* sql);
    CppSQLite3Query execQuery(const char* sql);
    // First column of the first row as an integer.
    int execScalar(const char* sql, int nullValue = 0);
    CppSQLite3Table getTable(const char* sql);
    CppSQLite3Statement compileStatement(const char* sql);

    long long lastRowId() const;
    void interrupt();
    void setBusyTimeout(int ms);

    static const char* SQLiteVersion();

private:
    void CheckDB() const;
    sqlite3_stmt* Compile(const char* sql);

    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
};
