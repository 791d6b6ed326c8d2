#pragma once
// A skinned window with a list laid out and coloured by its skin's
// "play_list" section (the playlist window).
#include <windows.h>

class SkinListTarget {
public:
    virtual ~SkinListTarget() = default;
    virtual void SetListLayoutExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) = 0;
    virtual void SetListColors(COLORREF text, COLORREF back, COLORREF select, COLORREF active,
                               COLORREF activeText) = 0;
};
