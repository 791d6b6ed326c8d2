#pragma once

#include <windows.h>

#include <map>
#include <unordered_map>
#include <vector>

struct FilterOverride;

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

private:
    using Map = std::unordered_map<GUID, int, GuidHash>;
    static int Lookup(const Map& map, const GUID& subtype);
    const Map* MapOfKind(int kind) const;
    Map m_video, m_audio, m_stream;
    std::map<int, std::vector<int>> m_features;
};

// The process-wide object, made on first use; callers treat null as not available.
FilterCodecUtil* GetFilterCodecUtil();
