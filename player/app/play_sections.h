#pragma once
// The play sections the view carries as interface bases: a repeat section,
// the repeated subtitle line and the opening and closing skips.
#include <windows.h>

// Interface bases of the view, each with the data it carries.
class PlaybackSection {
public:
    virtual ~PlaybackSection() = default;
    int m_sectionStart = 0;  // ms, 0 = unset
    int m_sectionEnd = 0;
};
class SubPlaybackSection {
public:
    virtual ~SubPlaybackSection() = default;
    int m_subSectionStart = 0;
    int m_subSectionEnd = 0;
};
class PlaySkipSection {
public:
    virtual ~PlaySkipSection() = default;
    int m_openingEnd = 0;  // s
    int m_closingStart = 0;
    BYTE m_skipEnabled = 0;
    BYTE m_skipOpening = 0;
    BYTE m_skipClosing = 0;
};
