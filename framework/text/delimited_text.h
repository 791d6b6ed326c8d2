// Splits a wide text at a delimiter of 1 to 11 characters into parts that
// point into a private copy of the text.
#pragma once

#include "platform/mfc/afxstr.h"

#include <vector>

class DelimitedText {
public:
    static constexpr int kMaxDelimiter = 11;

    explicit DelimitedText(const wchar_t* delimiter);
    DelimitedText(const wchar_t* text, const wchar_t* delimiter, int maxSplits);
    ~DelimitedText();

    DelimitedText(const DelimitedText&) = delete;
    DelimitedText& operator=(const DelimitedText&) = delete;

    // Copies at most kMaxDelimiter characters; returns the length kept.
    int SetDelimiter(const wchar_t* delimiter);

    // 2 for an empty text (no parts), 1 when the copy cannot be made, 0 with
    // the parts set. maxSplits <= 0 splits at every delimiter.
    int Split(const wchar_t* text, int maxSplits = 0);

    int GetCount() const { return static_cast<int>(parts_.size()); }
    // Empty text for an index without a part.
    CString GetPart(int index) const;

    // Offset (from the text's start) of the next delimiter at or after
    // offset, -1 when none lies wholly inside length characters.
    int FindDelimiter(const wchar_t* text, int offset, int length) const;

    void Reset();

private:
    wchar_t delimiter_[kMaxDelimiter + 1] = {};
    int delimiterLength_ = 0;
    wchar_t* buffer_ = nullptr;
    std::vector<const wchar_t*> parts_;
};
