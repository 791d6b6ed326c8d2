#include "framework/text/wstring_splitter.h"

WStringSplitter::WStringSplitter(const CString& text)
{
    static constexpr wchar_t kSeparator[] = L"<SYNC";
    constexpr int kLength = 5;
    int from = 0;
    for (int at; (at = text.Find(kSeparator, from)) >= 0; from = at + kLength)
        pieces_.push_back(text.Mid(from, at - from));
    pieces_.push_back(text.Mid(from));
}
