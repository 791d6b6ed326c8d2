/*
 * Splitting works on one private copy: the first character of each delimiter found becomes a zero,
 * and each part is a pointer into that copy. The next Split or Reset therefore ends the parts,
 * while GetPart hands out CString copies. Split uses the delimiter set at that moment, so the
 * constructors set it first.
 */
#include "framework/text/delimited_text.h"

#include <cwchar>
#include <new>

DelimitedText::DelimitedText(const wchar_t* delimiter)
{
    SetDelimiter(delimiter);
}

DelimitedText::DelimitedText(const wchar_t* text, const wchar_t* delimiter, int maxSplits)
{
    SetDelimiter(delimiter);
    Split(text, maxSplits);
}

DelimitedText::~DelimitedText()
{
    Reset();
}

int DelimitedText::SetDelimiter(const wchar_t* delimiter)
{
    // A null or empty delimiter leaves length 0; Split then keeps the text as one part.
    delimiterLength_ = 0;
    if (delimiter) {
        while (delimiterLength_ < kMaxDelimiter && delimiter[delimiterLength_])
            ++delimiterLength_;
        wmemcpy(delimiter_, delimiter, delimiterLength_);
    }
    delimiter_[delimiterLength_] = L'\0';
    return delimiterLength_;
}

int DelimitedText::FindDelimiter(const wchar_t* text, int offset, int length) const
{
    // An empty delimiter would match everywhere and never advance.
    if (!text || delimiterLength_ == 0 || offset < 0)
        return -1;
    for (int k = offset; k + delimiterLength_ <= length; ++k) {
        if (wmemcmp(text + k, delimiter_, delimiterLength_) == 0)
            return k;
    }
    return -1;
}

int DelimitedText::Split(const wchar_t* text, int maxSplits)
{
    Reset();
    if (!text || !*text)
        return 2;
    const int length = static_cast<int>(wcslen(text));
    // Room past the text so a delimiter compare near the end reads zeros.
    buffer_ = new (std::nothrow) wchar_t[static_cast<size_t>(length) + 22]();
    if (!buffer_)
        return 1;
    wmemcpy(buffer_, text, length);

    int start = 0;
    int splits = 0;
    // "a, b, c" split at ", " with maxSplits 1 gives "a" and "b, c": the last part keeps the rest
    // uncut.
    while (maxSplits <= 0 || splits < maxSplits) {
        const int k = FindDelimiter(buffer_, start, length);
        if (k < 0)
            break;
        buffer_[k] = L'\0';
        parts_.push_back(buffer_ + start);
        ++splits;
        start = k + delimiterLength_;
    }
    // Added even when empty: "a," split at "," gives "a" and "".
    parts_.push_back(buffer_ + start);
    return 0;
}

CString DelimitedText::GetPart(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return CString(parts_[static_cast<size_t>(index)]);
}

void DelimitedText::Reset()
{
    delete[] buffer_;
    buffer_ = nullptr;
    parts_.clear();
}
