// USF, an XML subtitle format, read through an MSXML document and turned
// into a subtitle store: USF styles become styles, every text of every
// subtitle one entry in override syntax.
#pragma once

#include "player/subtitles/subtitle_store.h"

#include <vector>

struct IXMLDOMNode;

struct UsfMetadata {
    CString title, date, comment, authorName, authorEmail, authorUrl, languageCode, language, languageExtCode,
        languageExt;
};

struct UsfFontStyle {
    CString face, size, colors[4], weight, italic, underline, alpha, outlineLevel, shadowLevel, wrap;
};

struct UsfPosition {
    CString alignment, relativeTo, horizontalMargin, verticalMargin, rotations[3];  // z, x, y
};

struct UsfStyle {
    CString name;
    UsfFontStyle fontStyle;
    UsfPosition position;
};

struct UsfKeyframe {
    CString position;
    UsfFontStyle fontStyle;
    UsfPosition pos;
};

struct UsfEffect {
    CString name;
    std::vector<UsfKeyframe> keyframes;
};

struct UsfText {
    int start = 0;
    int stop = 0;
    CString effect, style, text;
    UsfPosition position;
};

// Time texts such as "0:00:01.5"; the last piece counts as milliseconds.
int UsfTimeToMs(const CString& text);
DWORD UsfColorToBgr(const CString& text);
int UsfAlignment(const CString& text);
int UsfMargin(const CString& text, int size);

class UsfDocument {
public:
    // Needs COM on the calling thread. External entities, DTDs and
    // validation are off.
    bool Load(const wchar_t* path);
    bool ConvertToStore(SubtitleStore& store) const;

    UsfMetadata metadata;
    std::vector<UsfStyle> styles;
    std::vector<UsfEffect> effects;
    std::vector<UsfText> texts;

private:
    bool ParseUsf(IXMLDOMNode* node, int depth);
    void ParseMetadata(IXMLDOMNode* node, int depth);
    void ParseStyle(IXMLDOMNode* node, UsfStyle& style, int depth);
    void ParseEffect(IXMLDOMNode* node, UsfEffect& effect, int depth);
    void ParseKeyframe(IXMLDOMNode* node, UsfKeyframe& keyframe, int depth);
    void ParseSubtitle(IXMLDOMNode* node, int start, int stop, int depth);
    CString ParseText(IXMLDOMNode* node, int depth);
};
