// The content of one text subtitle file: entries with their times and texts
// (override syntax), a time-ordered list of segments telling which entries
// show at any moment, named styles, script-wide values and, for SAMI files,
// one group of entries per language class.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using ovavf::SubtitleStyle;

struct SubtitleEntry {
    CString text;
    bool isUnicode = false;  // otherwise each character holds one byte of the file
    CString style;
    CString actor;
    CString effect;
    RECT marginRect = {};  // 0: the style's margin
    int layer = 0;
    int start = 0;
    int end = 0;
    int readOrder = 0;
};

struct SubtitleSegment {
    int start = 0;
    int end = 0;
    std::vector<int> entryIndexes;  // ascending read order
};

struct SubtitleLanguage {
    CString displayName;
    CString languageCode;
};

struct SubtitleGroup {
    CString className;
    CString displayName;
    CString languageCode;
    std::vector<SubtitleEntry> entries;
    std::vector<SubtitleSegment> segments;
};

class SubtitleStore {
public:
    static constexpr int kMaxGroups = 32;

    SubtitleStore();
    SubtitleStore(const SubtitleStore&) = delete;
    SubtitleStore& operator=(const SubtitleStore&) = delete;

    // Entries, segments, groups and classes go; styles and script values stay.
    void ClearText();
    int GetCount() const;
    // Raises the class library's invalid-argument error out of range.
    const SubtitleEntry& GetAt(int index) const;

    void Add(const CString& text, bool isUnicode, int start, int end, const CString& style = L"Default",
             const CString& actor = CString(), const CString& effect = CString(), const RECT& marginRect = {},
             int layer = 0, int readOrder = -1);
    void AddToGroup(const CString& className, const CString& text, bool isUnicode, int start, int end,
                    const CString& style = L"Default", const CString& actor = CString(),
                    const CString& effect = CString(), const RECT& marginRect = {}, int layer = 0, int readOrder = -1);
    // Takes the style over. An equal style under the name is kept instead; a
    // different one moves to a fresh name, and its entries with it.
    void AddStyle(const CString& name, std::unique_ptr<SubtitleStyle> style);
    const SubtitleStyle* FindStyle(const CString& name) const;
    // Every group holds at least 80 % of the entries of the largest.
    bool IsParallel() const;
    // A class as the SAMI reader declares it, under its lower-case name;
    // false when the name was filed before.
    bool AddClass(const CString& className, const CString& displayName, const CString& languageCode);

    const std::vector<SubtitleEntry>& Entries() const { return entries; }
    const std::vector<SubtitleSegment>& Segments() const { return segments; }

    CString name;
    int mode = 0;
    int playResX = 0;
    int playResY = 0;
    int wrapStyle = 0;
    bool collisionsReverse = false;
    bool scaledBorderAndShadow = false;
    bool hasLanguages = false;
    bool languagesParallel = false;
    bool autoBrTag = false;
    std::map<std::wstring, std::unique_ptr<SubtitleStyle>> styles;
    std::map<std::wstring, SubtitleLanguage> classes;
    int groupCount = 0;
    int currentGroup = 0;
    SubtitleGroup groups[kMaxGroups];
    std::vector<SubtitleEntry> entries;
    std::vector<SubtitleSegment> segments;
    bool languageMode = false;

private:
    std::vector<SubtitleEntry>& ServedEntries();
    SubtitleGroup* GroupFor(const CString& className);
};

// Adds entry n (already in entries) to the segments.
void InsertIntoSegments(std::vector<SubtitleSegment>& segments, const std::vector<SubtitleEntry>& entries, int n);
