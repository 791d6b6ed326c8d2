#pragma once
// Values handed to SQLite as bound parameters, in order (1-based there).
#include <string>
#include <vector>

#include "framework/text/plain_text.h"

class CppSQLite3Statement;

namespace OvMMPlayer {

struct SqlValue {
    enum Kind { kText, kInteger, kReal, kBlob };
    Kind kind = kText;
    std::string text;  // UTF-8
    long long integer = 0;
    double real = 0;
    const unsigned char* blob = nullptr;  // null binds NULL
    int length = 0;

    static SqlValue Text(const std::wstring& value);
    static SqlValue Integer(long long value);
    static SqlValue Real(double value);
    static SqlValue Blob(const unsigned char* bytes, int length);
};
using SqlParams = std::vector<SqlValue>;

void BindParams(CppSQLite3Statement& statement, const SqlParams& params, int first = 1);

}  // namespace OvMMPlayer
