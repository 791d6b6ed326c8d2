#include "player/library/sql_params.h"

#include <windows.h>

#include "platform/cppsqlite3/CppSQLite3.h"

namespace OvMMPlayer {

SqlValue SqlValue::Text(const std::wstring& value)
{
    SqlValue v;
    v.kind = kText;
    v.text = ToUtf8(value);
    return v;
}

SqlValue SqlValue::Integer(long long value)
{
    SqlValue v;
    v.kind = kInteger;
    v.integer = value;
    return v;
}

SqlValue SqlValue::Real(double value)
{
    SqlValue v;
    v.kind = kReal;
    v.real = value;
    return v;
}

SqlValue SqlValue::Blob(const unsigned char* bytes, int length)
{
    SqlValue v;
    v.kind = kBlob;
    v.blob = length > 0 ? bytes : nullptr;
    v.length = v.blob ? length : 0;
    return v;
}

void BindParams(CppSQLite3Statement& statement, const SqlParams& params, int first)
{
    int index = first;
    for (const SqlValue& v : params) {
        switch (v.kind) {
        case SqlValue::kText:
            statement.bind(index, v.text.c_str());
            break;
        case SqlValue::kInteger:
            statement.bind(index, v.integer);
            break;
        case SqlValue::kReal:
            statement.bind(index, v.real);
            break;
        case SqlValue::kBlob:
            statement.bind(index, v.blob, v.length);
            break;
        }
        ++index;
    }
}

}  // namespace OvMMPlayer
