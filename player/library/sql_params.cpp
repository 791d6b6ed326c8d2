#include "player/library/sql_params.h"

#include <windows.h>

#include "platform/atl/atlconv.h"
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

std::string ToUtf8(const std::wstring& text)
{
    return vaz_conv::ToNarrow(text.c_str(), int(text.size()), CP_UTF8);
}

std::wstring FromUtf8(const char* text)
{
    return vaz_conv::ToWide(text, -1, CP_UTF8);
}

}  // namespace OvMMPlayer
