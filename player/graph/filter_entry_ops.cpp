// Operations on pool entries: the registered filters that feed the pool,
// entries made from monikers, the codec lists the codec dialogs edit, the
// entry's property pages and the name of an entry from a library file.
#include "framework/dshow/graph_text.h"
#include "framework/dshow/module_cache.h"
#include "framework/dshow/com_property_sheet.h"
#include "framework/dshow/running_filters.h"
#include "platform/dshow/mtype.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/fg_filter.h"

#include <uuids.h>

namespace {

const GUID kOutsideSplitter = GUID{0x55DA30FC, 0xF16B, 0x49FC, {0xBA, 0xA5, 0xAE, 0x59, 0xFC, 0x65, 0xF8, 0x2D}};

// Takes one kind bit: 1 is video and 2 is audio, and every other value falls to stream, which
// AddCodecToEntry reaches with 4.
const GUID& StandardMajorType(int kind)
{
    return kind == 1 ? MEDIATYPE_Video : kind == 2 ? MEDIATYPE_Audio : MEDIATYPE_Stream;
}

// The DirectShow merit inside the builder's 64-bit merit.
DWORD DirectShowMerit(const CFGFilter& filter)
{
    // A merit_ of 0x8100000000 gives 0x810000; the low 16 bits are dropped.
    return static_cast<DWORD>(filter.merit_ >> 16);
}

// The slot decides the order of EnumerateSystemFilters' output: video, then audio, then stream.
int KindSlot(int kind)
{
    return kind == 1 ? 0 : kind == 2 ? 1 : 2;
}

}  // namespace

// Filters of another class stay as they are. Enumeration calls this before it reads the pairs, so
// the added subtypes take part in the codec match and end up in the entry.
void FilterCodecUtil::AddImpliedStreamTypes(CFGFilter& filter)
{
    if (!IsEqualGUID(filter.clsid_, kOutsideSplitter))
        return;
    const GUID subtypes[] = {
        MEDIASUBTYPE_Avi,
        GUID{0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}},
        MEDIASUBTYPE_MPEG2_PROGRAM,
        MEDIASUBTYPE_MPEG2_TRANSPORT,
        GUID{0x0E3A2342, 0xF6E2, 0x4C91, {0xBD, 0xAE, 0x87, 0xC7, 0x1E, 0xAD, 0x0D, 0x63}},
        GUID{0xF4AEB342, 0x0329, 0x4FDD, {0xA8, 0xFD, 0x4A, 0xFF, 0x49, 0x26, 0xC9, 0x78}},
        MEDIASUBTYPE_MPEG1System,
        MEDIASUBTYPE_MPEG1VideoCD,
        GUID{0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}},
        MEDIASUBTYPE_QTMovie,
        GUID{0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}},
    };
    for (const GUID& sub : subtypes)
        filter.AddMediaTypePair(MEDIATYPE_Stream, sub);
}

// The entry holds its own copies and belongs to the caller, so the filter may go away right after
// the call. A null filter gives a null entry.
std::unique_ptr<FilterOverride> FilterCodecUtil::EntryFromFilter(const CFGFilterRegistry* filter, int type)
{
    if (!filter)
        return nullptr;
    auto entry = std::make_unique<FilterOverride>();
    entry->Disabled = false;
    entry->Type = type;
    entry->Name = filter->GetName();
    entry->DisplayName = filter->GetDisplayName();
    entry->Types = filter->GetMediaTypePairs();
    // Starts equal to Types. Adding and removing codecs edit Types alone, so this keeps the list
    // as registered.
    entry->Backup = filter->GetMediaTypePairs();
    entry->Merit = DirectShowMerit(*filter);
    entry->Loading = 2;
    entry->CLSID = filter->clsid_;
    return entry;
}

std::unique_ptr<FilterOverride> FilterCodecUtil::EntryFromMoniker(IMoniker* moniker, int type)
{
    if (!moniker)
        return nullptr;
    CFGFilterRegistry filter(moniker);
    return EntryFromFilter(&filter, type);
}

// The kind is 1, 2 or 4, or 7 for all three. With codec 0 a filter gives at most one record per
// kind, for its first pair with a known codec. With a given codec each matching pair gives a
// record, so one filter can appear several times.
int FilterCodecUtil::EnumerateSystemFilters(std::vector<std::unique_ptr<FilterOverride>>& list, int kind, int codecId,
                                            DWORD minimumMerit) const
{
    CComPtr<ICreateDevEnum> devices;
    CComPtr<IEnumMoniker> monikers;
    // An empty category answers S_FALSE with no enumerator, which FAILED would let through; hence
    // the comparison with S_OK.
    if (FAILED(devices.CoCreateInstance(CLSID_SystemDeviceEnum)) ||
        devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0) != S_OK || !monikers)
        return 0;
    const FilterCodecPool* pool = GetFilterCodecPool();
    std::vector<std::unique_ptr<FilterOverride>> found[3];
    for (CComPtr<IMoniker> moniker; monikers->Next(1, &moniker, nullptr) == S_OK; moniker.Release()) {
        CFGFilterRegistry filter(moniker);
        if (DirectShowMerit(filter) < minimumMerit || filter.GetDisplayName().empty())
            continue;
        // Wine lists its DirectX media objects in the legacy filter category too
        // ("@device:dmo:" names, which Windows keeps in their own categories);
        // they are not filters of this list, and making some of them faults.
        if (filter.GetDisplayName().rfind(L"@device:dmo:", 0) == 0)
            continue;
        // Names the pool already holds are left out, so merging a second time finds nothing new.
        if (pool &&
            (pool->ContainsDisplayName(filter.GetDisplayName()) || pool->IsFilterDisabled(filter.GetDisplayName())))
            continue;
        AddImpliedStreamTypes(filter);
        int closedKinds = 0;
        const std::vector<GUID>& types = filter.GetMediaTypePairs();
        // Types is a flat list of major type and subtype in turn; the t + 1 bound keeps a lone
        // last GUID from being read as a pair.
        for (size_t t = 0; t + 1 < types.size(); t += 2) {
            const GUID& major = types[t];
            const GUID& sub = types[t + 1];
            int pairKind = 0;
            if (kind == 7) {
                int unusedId;
                MapMediaType(pairKind, unusedId, major, sub, false);
            } else if (MajorTypeIsKind(kind, major)) {
                pairKind = kind;
            }
            const Map* map = MapOfKind(pairKind);
            if (!map)
                continue;
            int id = codecId;
            if (codecId == 0) {
                // Kinds are single bits, so closedKinds remembers those already answered. A filter
                // with two audio pairs and one video pair gives two records.
                if (closedKinds & pairKind)
                    continue;
                id = Lookup(*map, sub);
                if (id == -1)
                    continue;
                // Closed before the filter is made: if Create fails, later pairs of this kind are
                // not tried. An unknown subtype leaves the kind open.
                closedKinds |= pairKind;
            }
            if (id != -1 && !SubtypeHasCodecId(id, sub))
                continue;
            // A trial instance, released at the end of this pass. A filter that cannot be made is
            // not listed.
            CComPtr<IBaseFilter> made;
            CollectedObjects extras;
            if (FAILED(filter.Create(&made, extras)) || !made)
                continue;
            found[KindSlot(pairKind)].push_back(EntryFromFilter(&filter, 0));
        }
    }
    int appended = 0;
    for (auto& records : found) {
        for (auto& record : records) {
            list.push_back(std::move(record));
            ++appended;
        }
    }
    return appended;
}

// Tries each kind in the mask and returns true if at least one pair was added. For codec 0x2003
// and mask 7, an empty entry gets just the audio pair, because the other kinds have no subtype for
// it.
bool FilterCodecUtil::AddCodecToEntry(FilterOverride* entry, int kindMask, int codecId) const
{
    if (!entry)
        return false;
    bool added = false;
    for (int kind : {2, 1, 4}) {
        if (!(kindMask & kind))
            continue;
        const Map& map = *MapOfKind(kind);
        bool listed = false;
        // Compares codecs, not subtypes: an entry with "xvid" already has the codec of "XVID" and
        // gets no second pair.
        for (size_t t = 0; t + 1 < entry->Types.size() && !listed; t += 2)
            listed = MajorTypeIsKind(kind, entry->Types[t]) && Lookup(map, entry->Types[t + 1]) == codecId;
        GUID sub;
        if (listed || !FirstSubtypeOf(kind, codecId, sub))
            continue;
        entry->Types.push_back(StandardMajorType(kind));
        entry->Types.push_back(sub);
        added = true;
    }
    return added;
}

// Drops every pair that maps to the codec within the masked kinds, whatever its spelling. The
// remaining pairs keep their order.
void FilterCodecUtil::RemoveCodecFromEntry(FilterOverride* entry, int kindMask, int codecId) const
{
    if (!entry)
        return;
    for (int kind : {2, 1, 4}) {
        if (!(kindMask & kind))
            continue;
        const Map& map = *MapOfKind(kind);
        std::vector<GUID> kept;
        size_t t = 0;
        for (; t + 1 < entry->Types.size(); t += 2) {
            if (MajorTypeIsKind(kind, entry->Types[t]) && Lookup(map, entry->Types[t + 1]) == codecId)
                continue;
            kept.push_back(entry->Types[t]);
            kept.push_back(entry->Types[t + 1]);
        }
        // An odd last GUID belongs to no pair and is carried over unchanged.
        if (t < entry->Types.size())
            kept.push_back(entry->Types[t]);
        entry->Types = std::move(kept);
    }
}

// Type 0 is made from its class and type 1 from its library file. Other types, and filters that
// cannot be made, show nothing.
void FilterCodecUtil::ShowEntryProperties(const FilterOverride* entry, HWND parent)
{
    if (!entry)
        return;
    CComPtr<IBaseFilter> filter;
    if (entry->Type == 0) {
        CFGFilterRegistry byClass(entry->CLSID);
        CollectedObjects extras;
        byClass.Create(&filter, extras);
    } else if (entry->Type == 1 && entry->HasLoadablePath()) {
        LoadFilterFromModule(entry->Path.c_str(), entry->CLSID, &filter);
    }
    if (filter)
        ShowFilterPropertyPagesSafe(filter, parent, entry->Name.c_str());
}

std::wstring MakeExternalFilterName(const FilterOverride& entry)
{
    // The first GUID in Types is the major type of the first pair; an entry without types writes
    // the zero GUID in its place.
    const GUID& first = entry.Types.empty() ? GUID_NULL : entry.Types.front();
    return L"@ext:\"" + entry.Path + L"\":" + std::wstring(GuidToString(entry.CLSID).GetString()) + L"\\" +
           std::wstring(GuidToString(first).GetString());
}

// Returns how many records AddEntry accepted, which can be fewer than were found.
int FilterCodecPool::MergeSystemFilters(int kindMask, int codecId, DWORD lowestMerit)
{
    const FilterCodecUtil* util = GetFilterCodecUtil();
    if (!util)
        return 0;
    std::vector<std::unique_ptr<FilterOverride>> records;
    util->EnumerateSystemFilters(records, kindMask, codecId, lowestMerit);
    int added = 0;
    // AddEntry gets a borrowed pointer; the record is still freed with the vector on return.
    for (const auto& record : records)
        if (AddEntry(record.get()))
            ++added;
    return added;
}
