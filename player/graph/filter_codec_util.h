#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

struct FilterOverride;
class CFGFilter;
class CFGFilterRegistry;

struct GuidHash {
    size_t operator()(const GUID& g) const
    {
        const unsigned long long* p = reinterpret_cast<const unsigned long long*>(&g);
        return static_cast<size_t>(p[0] * 31 ^ p[1]);
    }
};

// The process-wide filter utility object: which codec, codec option and
// configured filter a media type maps to; read-only once made.
class FilterCodecUtil {
public:
    FilterCodecUtil();
    virtual ~FilterCodecUtil() = default;

    static bool MajorTypeIsKind(int kind, const GUID& majorType);
    static int GetMajorTypeKinds(const GUID& majorType);
    static bool IsVideoType(const GUID& m) { return MajorTypeIsKind(1, m); }
    static bool IsAudioType(const GUID& m) { return MajorTypeIsKind(2, m); }
    static bool IsStreamType(const GUID& m) { return MajorTypeIsKind(4, m); }
    int GetVideoCodecId(const GUID& subtype) const { return Lookup(m_video, subtype); }
    int GetAudioCodecId(const GUID& subtype) const { return Lookup(m_audio, subtype); }
    int GetStreamCodecId(const GUID& subtype) const { return Lookup(m_stream, subtype); }
    bool SubtypeHasCodecId(int codecId, const GUID& subtype) const;
    int GetTransformFeatures(int codecId, std::vector<int>& features) const;
    int MapMediaType(int& kind, int& codecId, const GUID& majorType, const GUID& subtype, bool alternate) const;
    FilterOverride* FindConfiguredFilter(int& kind, int& codecId, const GUID& majorType, const GUID& subtype,
                                         bool alternate) const;
    // The enabled pool entries that accept the codec, per kind bit 1, 2, 4.
    int CountEntriesForCodec(std::vector<FilterOverride*>& out, int kindMask, int codecId) const;

    // Registered filters of the legacy filter category that accept the kind
    // (7 for all) and codec (0 for any), not yet in the pool and not
    // disabled; returns how many records it appended. Video records come
    // first, then audio, then stream.
    int EnumerateSystemFilters(std::vector<std::unique_ptr<FilterOverride>>& list, int kind, int codecId,
                               DWORD minimumMerit) const;
    static std::unique_ptr<FilterOverride> EntryFromFilter(const CFGFilterRegistry* filter, int type);
    static std::unique_ptr<FilterOverride> EntryFromMoniker(IMoniker* moniker, int type);
    // Container types an outside splitter takes but does not register.
    static void AddImpliedStreamTypes(CFGFilter& filter);
    bool AddCodecToEntry(FilterOverride* entry, int kindMask, int codecId) const;
    void RemoveCodecFromEntry(FilterOverride* entry, int kindMask, int codecId) const;
    // The property pages of the entry's filter, modal; nothing for entries
    // without a registered class or library file.
    static void ShowEntryProperties(const FilterOverride* entry, HWND parent);
    // The first subtype of the codec in the kind's table, in table order.
    bool FirstSubtypeOf(int kind, int codecId, GUID& subtype) const;

private:
    using Map = std::unordered_map<GUID, int, GuidHash>;
    static int Lookup(const Map& map, const GUID& subtype);
    const Map* MapOfKind(int kind) const;
    void Add(int kind, const GUID& subtype, int codecId);
    Map m_video, m_audio, m_stream;
    // Every kind's subtypes in the order the tables list them.
    std::vector<std::pair<GUID, int>> m_order[3];
    std::map<int, std::vector<int>> m_features;
};

// The process-wide object, made on first use; callers treat null as not available.
FilterCodecUtil* GetFilterCodecUtil();

// "@ext:\"path\":{clsid}\{first type}": the pool name of an entry made from
// a library file.
std::wstring MakeExternalFilterName(const FilterOverride& entry);
