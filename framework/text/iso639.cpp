#include "framework/text/iso639.h"

#include <cctype>
#include <cstring>

namespace {
// The first n characters of code, lower-cased.
CStringA Prefix(LPCSTR code, int n)
{
    CStringA s;
    for (int i = 0; code && i < n && code[i]; i++)
        s.AppendChar(static_cast<char>(tolower(static_cast<unsigned char>(code[i]))));
    return s;
}

const Iso639Row* Find3(LPCSTR code)
{
    CStringA key = Prefix(code, 3);
    for (size_t i = 0; i < Iso639TableSize; i++)
        if (key == Iso639Table[i].iso6392)
            return &Iso639Table[i];
    return nullptr;
}
}  // namespace

CStringW GetLanguageNameFromIso6392(LPCSTR code)
{
    const Iso639Row* row = Find3(code);
    if (!row)
        return CStringW();
    CStringW name = row->name;
    int semi = name.Find(L';');
    if (semi > 0)
        name = name.Left(semi);
    return name;
}

LCID GetLcidFromIso6392(LPCSTR code)
{
    const Iso639Row* row = Find3(code);
    return row ? row->lcid : 0;
}

CStringW GetIso6392FromIso6391(LPCSTR code)
{
    CStringA key = Prefix(code, 2);
    if (key.IsEmpty())
        return CStringW();  // would match the first row without a two-letter code
    for (size_t i = 0; i < Iso639TableSize; i++)
        if (key == Iso639Table[i].iso6391)
            return CStringW(Iso639Table[i].iso6392);
    return CStringW();
}

CStringW GetIso6392FromLanguageName(LPCWSTR name)
{
    if (!name)
        return CStringW();
    for (size_t i = 0; i < Iso639TableSize; i++) {
        CStringW names = Iso639Table[i].name;
        int start = 0;
        while (start <= names.GetLength()) {
            int end = names.Find(L';', start);
            if (end < 0)
                end = names.GetLength();
            CStringW part = names.Mid(start, end - start);
            part.Trim();
            if (!part.IsEmpty() && part.CompareNoCase(name) == 0)
                return CStringW(Iso639Table[i].iso6392);
            start = end + 1;
        }
    }
    return CStringW();
}
