// The filter builders by media kind: each puts the source side of one kind of
// medium into the director's graph and hands the filter that reads the medium
// to FilterDirector::SetSourceFilter.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <strmif.h>

#include <memory>
#include <string>

struct FilterOverride;

namespace OvMMPlayer::Util {

class FilterDirector;

class FilterBuilder {
public:
    explicit FilterBuilder(FilterDirector* director) : director_(director) {}
    virtual ~FilterBuilder() = default;
    virtual HRESULT Build(IGraphBuilder* graph) = 0;

    HRESULT BuildFromEntry(const FilterOverride* entry, IGraphBuilder* graph);
    bool ConnectSplitter(IGraphBuilder* graph, IBaseFilter* source, IBaseFilter* splitter, const wchar_t* name);

protected:
    std::wstring Path() const;
    // Adds the filter under the name; the director keeps it when that worked.
    HRESULT AddAsSource(IGraphBuilder* graph, IBaseFilter* filter, const wchar_t* name);
    FilterDirector* director_;
};

// Kinds 2, 3 and 15: nothing to add.
class NoFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder*) override { return E_FAIL; }
};
using WmfFilterBuilder = NoFilterBuilder;
using AsxFilterBuilder = NoFilterBuilder;
using SwfFilterBuilder = NoFilterBuilder;

// One filter of a fixed class under a fixed name (Flac, Flv, Mpeg1, Rmf, Shoutcast).
class SingleFilterBuilder : public FilterBuilder {
public:
    SingleFilterBuilder(FilterDirector* director, const CLSID& clsid, const wchar_t* name)
        : FilterBuilder(director), clsid_(clsid), name_(name)
    {}
    HRESULT Build(IGraphBuilder* graph) override;

private:
    CLSID clsid_;
    const wchar_t* name_;
};

// The configured filter of the container, else our own source (Mkv, Mov, Ogg,
// Mpeg4, Mpeg2PS, Mpeg2TS, DmSkm).
class ConfiguredSplitterBuilder : public FilterBuilder {
public:
    ConfiguredSplitterBuilder(FilterDirector* director, const GUID& subtype, const wchar_t* ownKey,
                              const CLSID& ownSource, const wchar_t* ownName, bool fallBackAfterEntry)
        : FilterBuilder(director), subtype_(subtype), ownKey_(ownKey), ownSource_(ownSource), ownName_(ownName),
          fallBackAfterEntry_(fallBackAfterEntry)
    {}
    HRESULT Build(IGraphBuilder* graph) override;

private:
    HRESULT AddOwnSource(IGraphBuilder* graph, const std::wstring& name);
    GUID subtype_;
    const wchar_t* ownKey_;
    CLSID ownSource_;
    const wchar_t* ownName_;
    bool fallBackAfterEntry_;
};

class AviFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;

private:
    HRESULT AddOwnSource(IGraphBuilder* graph, IBaseFilter* probe, const std::wstring& name);
};

class AsfFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;
    static bool IsUnreadableBySyncReader(const std::wstring& path);
    static bool IsStreamBufferRecording(const std::wstring& path);
};

class AsfURLFilterBuilder : public AsfFilterBuilder {
public:
    using AsfFilterBuilder::AsfFilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;
};

class FileSrcFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;
};

class FileSrcURLFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;
};

class ExtraFilterBuilder : public FilterBuilder {
public:
    using FilterBuilder::FilterBuilder;
    HRESULT Build(IGraphBuilder* graph) override;
    HRESULT AddAndLoad(IGraphBuilder* graph, IBaseFilter* filter, const wchar_t* name);
};

// The builder of a media kind; any kind without its own is the Extra builder.
std::unique_ptr<FilterBuilder> CreateFilterBuilder(int kind, FilterDirector* director);

// The ASF candidates, by number.
struct AsfSource {
    CLSID clsid;
    const wchar_t* name;
    const wchar_t* key;  // the configured choice that selects it, or null
};
inline constexpr int kAsfSourceCount = 5;
const AsfSource& AsfSourceTable(int index);

// The outside URL splitter the URL file source tries first, and its name.
extern const CLSID CLSID_OutsideUrlSplitter;
inline constexpr wchar_t kOutsideUrlSplitterName[] = L"Outside URL Splitter";

}  // namespace OvMMPlayer::Util
