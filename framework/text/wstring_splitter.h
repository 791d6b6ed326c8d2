// The pieces of a wide text between occurrences of "<SYNC", in order and
// without the separator (the first piece is the text before the first one).
#pragma once

#include "platform/mfc/afxstr.h"

#include <vector>

class WStringSplitter {
public:
    explicit WStringSplitter(const CString& text);

    int GetCount() const { return static_cast<int>(pieces_.size()); }
    const CString& operator[](int index) const { return pieces_[index]; }

private:
    std::vector<CString> pieces_;
};
