/*
 * Turns added texts into cleaned entries and keeps beside each entry list a time-ordered list of
 * segments naming the entries on show. Add fills the store's own pair of lists; AddToGroup does so
 * too, then files a second copy with its own segments under the language class. Segments refer to
 * entries by index, so an entry must keep its place in the list for as long as the segments exist.
 * A class has to be declared before its first entry arrives, because its group takes the display
 * name and language code when it is created.
 */
#include "player/subtitles/subtitle_store.h"

#include <algorithm>
#include <cwctype>

#include "platform/mfc/afxexcept.h"

namespace {

// The entry as every list keeps it; false when it is refused.
bool MakeEntry(SubtitleEntry& entry, const CString& text, bool isUnicode, int start, int end, const CString& style,
               const CString& actor, const CString& effect, const RECT& marginRect, int layer, int readOrder)
{
    CString body = text;
    // Trimmed before the test, so a text of nothing but blanks and line breaks counts as empty. An
    // end equal to the start is accepted.
    body.Trim();
    if (body.IsEmpty() || end < start)
        return false;
    body.Remove(L'\r');
    body.Replace(L"\n", L"\\N");
    CString styleName = style.IsEmpty() ? CString(L"Default") : style;
    styleName.TrimLeft(L'*');
    entry.text = body;
    entry.isUnicode = isUnicode;
    entry.style = styleName;
    entry.actor = actor;
    entry.effect = effect;
    entry.marginRect = marginRect;
    entry.layer = layer;
    entry.start = start;
    entry.end = end;
    entry.readOrder = readOrder;
    return true;
}

void InsertIndex(SubtitleSegment& segment, const std::vector<SubtitleEntry>& entries, int n)
{
    auto& indexes = segment.entryIndexes;
    if (std::find(indexes.begin(), indexes.end(), n) != indexes.end())
        return;
    const int order = entries[n].readOrder;
    // The index goes in front of the first entry with a higher read order, so entries of equal
    // order stay in the order they were added.
    const auto at = std::find_if(indexes.begin(), indexes.end(), [&](int i) { return entries[i].readOrder > order; });
    indexes.insert(at, n);
}

SubtitleSegment MakeSegment(int start, int end, std::vector<int> indexes)
{
    SubtitleSegment segment;
    segment.start = start;
    segment.end = end;
    segment.entryIndexes = std::move(indexes);
    return segment;
}

}  // namespace

// Cuts segments at the entry's start and end, so that its index goes on whole segments, and makes
// new ones for the gaps. With 0-100 {0} and 200-300 {1}, entry 2 at 50-250 gives 0-50 {0}, 50-100
// {0,2}, 100-200 {2}, 200-250 {1,2} and 250-300 {1}.
void InsertIntoSegments(std::vector<SubtitleSegment>& segments, const std::vector<SubtitleEntry>& entries, int n)
{
    const int start = entries[n].start, end = entries[n].end;
    if (segments.empty() || end <= segments.front().start) {
        segments.insert(segments.begin(), MakeSegment(start, end, {n}));
        return;
    }
    if (start >= segments.back().end) {
        segments.push_back(MakeSegment(start, end, {n}));
        return;
    }
    // Segments do not overlap, so their ends rise: the first one the entry
    // reaches is found by halving, not by walking from the front.
    int pos = start;
    size_t i =
        std::partition_point(segments.begin(), segments.end(), [&](const SubtitleSegment& s) { return s.end <= pos; }) -
        segments.begin();
    // The entry is placed up to pos, and segment i is the next one to look at.
    while (pos < end) {
        if (i == segments.size()) {
            segments.push_back(MakeSegment(pos, end, {n}));
            break;
        }
        if (segments[i].start >= end) {
            segments.insert(segments.begin() + i, MakeSegment(pos, end, {n}));
            break;
        }
        if (segments[i].start > pos) {
            // A time no entry covered yet.
            segments.insert(segments.begin() + i, MakeSegment(pos, segments[i].start, {n}));
            // The insert moved the old segment to i + 1; the gap ends where that one starts, and
            // the next turn deals with it.
            pos = segments[i + 1].start;
            ++i;
            continue;
        }
        if (segments[i].start < pos) {
            // The part before pos keeps the old list. After the step, i names the later part
            // again, which the code below shares with the entry.
            segments.insert(segments.begin() + i, MakeSegment(segments[i].start, pos, segments[i].entryIndexes));
            ++i;
            segments[i].start = pos;
        }
        if (segments[i].end <= end) {
            InsertIndex(segments[i], entries, n);
            pos = segments[i].end;
            ++i;
            continue;
        }
        // The entry ends inside this segment: the copy up to end takes the index, while the rest
        // keeps the old list and starts at end.
        segments.insert(segments.begin() + i, MakeSegment(pos, end, segments[i].entryIndexes));
        InsertIndex(segments[i], entries, n);
        segments[i + 1].start = end;
        break;
    }
}

SubtitleStore::SubtitleStore() = default;

void SubtitleStore::ClearText()
{
    for (SubtitleGroup& group : groups) {
        group.entries.clear();
        group.segments.clear();
    }
    // The group slots keep their old names, which GroupFor overwrites on reuse. With the count at
    // 0, ServedEntries falls back to the store's list even in language mode.
    groupCount = 0;
    classes.clear();
    entries.clear();
    entries.shrink_to_fit();
    segments.clear();
    segments.shrink_to_fit();
}

int SubtitleStore::GetCount() const
{
    // Counts groups, not entries, once there is a group. GetAt checks its index against the served
    // list, not against this number.
    return groupCount != 0 ? groupCount : static_cast<int>(entries.size());
}

std::vector<SubtitleEntry>& SubtitleStore::ServedEntries()
{
    if (languageMode && groupCount > 0 && currentGroup >= 0 && currentGroup < groupCount)
        return groups[currentGroup].entries;
    return entries;
}

const SubtitleEntry& SubtitleStore::GetAt(int index) const
{
    const auto& list = const_cast<SubtitleStore*>(this)->ServedEntries();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        AfxThrowInvalidArgException();
    return list[index];
}

void SubtitleStore::Add(const CString& text, bool isUnicode, int start, int end, const CString& style,
                        const CString& actor, const CString& effect, const RECT& marginRect, int layer, int readOrder)
{
    SubtitleEntry entry;
    if (!MakeEntry(entry, text, isUnicode, start, end, style, actor, effect, marginRect, layer,
                   readOrder < 0 ? GetCount() : readOrder))
        return;
    entries.push_back(std::move(entry));
    InsertIntoSegments(segments, entries, static_cast<int>(entries.size()) - 1);
}

SubtitleGroup* SubtitleStore::GroupFor(const CString& className)
{
    for (int i = 0; i < groupCount; ++i)
        if (groups[i].className.CompareNoCase(className) == 0)
            return &groups[i];
    // Classes past the last slot keep their entries in the store's own list only.
    if (groupCount == kMaxGroups)
        return nullptr;
    SubtitleGroup& group = groups[groupCount++];
    group.className = className;
    // AddClass files declarations under the lower-case name, so the search must use it too. An
    // undeclared class serves as its own display name and language code.
    CString key = className;
    key.MakeLower();
    const auto declared = classes.find(key.GetString());
    group.displayName = declared != classes.end() ? declared->second.displayName : className;
    group.languageCode = declared != classes.end() ? declared->second.languageCode : className;
    return &group;
}

void SubtitleStore::AddToGroup(const CString& className, const CString& text, bool isUnicode, int start, int end,
                               const CString& style, const CString& actor, const CString& effect,
                               const RECT& marginRect, int layer, int readOrder)
{
    // Settled before Add, which can change what GetCount returns, so that both copies carry the
    // same read order.
    const int order = readOrder < 0 ? GetCount() : readOrder;
    Add(text, isUnicode, start, end, style, actor, effect, marginRect, layer, order);
    SubtitleGroup* group = GroupFor(className);
    SubtitleEntry entry;
    if (!group || !MakeEntry(entry, text, isUnicode, start, end, style, actor, effect, marginRect, layer, order))
        return;
    group->entries.push_back(std::move(entry));
    InsertIntoSegments(group->segments, group->entries, static_cast<int>(group->entries.size()) - 1);
}

void SubtitleStore::AddStyle(const CString& requested, std::unique_ptr<SubtitleStyle> style)
{
    const std::wstring name = requested.IsEmpty() ? L"Default" : requested.GetString();
    auto existing = styles.find(name);
    if (existing == styles.end()) {
        styles.emplace(name, std::move(style));
        return;
    }
    if (*existing->second == *style)
        return;
    // Splits off trailing digits to count on from: "Style7" first tries "Style8", while "Default"
    // has none, counts as 1 and first tries "Default2".
    size_t digits = name.size();
    while (digits > 0 && iswdigit(name[digits - 1]))
        --digits;
    const std::wstring base = name.substr(0, digits);
    long long number = digits < name.size() ? _wtoi64(name.c_str() + digits) : 1;
    std::wstring fresh;
    do {
        fresh = base + std::to_wstring(++number);
    } while (styles.count(fresh));
    // The old style must move out before its slot takes the new one below; inserting into a
    // std::map leaves the iterator existing valid.
    styles.emplace(fresh, std::move(existing->second));
    for (SubtitleEntry& entry : ServedEntries())
        if (entry.style == name.c_str())
            entry.style = fresh.c_str();
    existing->second = std::move(style);
}

const SubtitleStyle* SubtitleStore::FindStyle(const CString& name) const
{
    const auto found = styles.find(name.GetString());
    return found == styles.end() ? nullptr : found->second.get();
}

bool SubtitleStore::IsParallel() const
{
    if (groupCount < 2)
        return false;
    size_t largest = 0;
    for (int i = 0; i < groupCount; ++i)
        largest = std::max(largest, groups[i].entries.size());
    // Keeps the division below from dividing by zero when the groups are all empty.
    if (largest == 0)
        return false;
    for (int i = 0; i < groupCount; ++i)
        if (groups[i].entries.size() * 100 / largest < 80)
            return false;
    return true;
}

bool SubtitleStore::AddClass(const CString& className, const CString& displayName, const CString& languageCode)
{
    CString key = className;
    key.MakeLower();
    return classes.emplace(key.GetString(), SubtitleLanguage{displayName, languageCode}).second;
}
