/*
 * Chooses a builder for a media kind and holds the steps the builders share for putting a source
 * into the graph. CreateFilterBuilder picks the builder, whose Build either creates a fixed filter
 * or first asks the settings through FindCountingEntry. A configured entry goes to BuildFromEntry,
 * which creates the filter and uses its input pin count to tell a source from a splitter that
 * needs a file source in front. Results reach the shared director: SetSourceFilter names the
 * filter to start from, and SetSourceLoaded(true) marks the paths where the file has already been
 * opened.
 */
#include "player/graph/filter_builder.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/moniker_helpers.h"
#include "player/graph/filter_builder_entries.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/filter_config_model.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_kind.h"
#include "framework/dshow/ovs_class_ids.h"

#include <uuids.h>

namespace OvMMPlayer::Util {

using KW::System::Threading::Sync::ScopedLock;

namespace {

// Together with MEDIATYPE_Stream these are the keys for looking up the configured filter. The MP4
// one serves the Mov, Mp4 and DmSkm kinds, so all three follow the same setting.
const GUID kSubtypeMatroska = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}};
const GUID kSubtypeMp4 = {0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}};
const GUID kSubtypeOgg = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};

}  // namespace

std::optional<FilterOverride> FindCountingEntry(const GUID& subtype, bool alternate)
{
    FilterCodecUtil* util = GetFilterCodecUtil();
    if (!util)
        return std::nullopt;
    ScopedLock guard(GraphStateLock());
    int kind = 0, codecId = 0;
    const FilterOverride* entry = util->FindConfiguredFilter(kind, codecId, MEDIATYPE_Stream, subtype, alternate);
    if (!entry || entry->Disabled)
        return std::nullopt;
    // The copy is made before the guard lets go of the lock; the pointer itself must not leave
    // this function.
    return *entry;
}

HRESULT LoadPath(IBaseFilter* filter, const std::wstring& path)
{
    CComQIPtr<IFileSourceFilter> load(filter);
    // The null media type leaves it to the filter to work out the format.
    return load ? load->Load(path.c_str(), nullptr) : E_NOINTERFACE;
}

std::wstring FilterBuilder::Path() const
{
    return director_->GetPath();
}

// Adds without loading: SetSourceLoaded isn't called, so the file is still to be opened
// afterwards. A null filter gives E_POINTER, and on failure the director keeps the source it had.
HRESULT FilterBuilder::AddAsSource(IGraphBuilder* graph, IBaseFilter* filter, const wchar_t* name)
{
    HRESULT hr = filter ? graph->AddFilter(filter, name) : E_POINTER;
    if (SUCCEEDED(hr))
        director_->SetSourceFilter(filter);
    return hr;
}

// Tries up to three ways to create the filter, each only while there is none yet: from the entry's
// library, by display name, then by registered class id. An entry whose library fails to load can
// therefore still succeed through its class id.
HRESULT FilterBuilder::BuildFromEntry(const FilterOverride* entry, IGraphBuilder* graph)
{
    if (!entry)
        return E_FAIL;
    HRESULT hr = E_FAIL;
    CComPtr<IBaseFilter> filter;
    std::wstring name;
    if (!entry->Path.empty() && entry->CLSID != GUID_NULL) {
        hr = CreateFilterFromLibraries(entry->CLSID, &filter, entry->Path.c_str());
        if (filter)
            name = QueryFilterName(filter);
    }
    if (!filter && !entry->DisplayName.empty()) {
        hr = CreateFilterFromDisplayName(entry->DisplayName.c_str(), &filter, name) && filter ? S_OK : E_FAIL;
        if (!filter)
            name.clear();
    }
    if (!filter && entry->CLSID != GUID_NULL) {
        hr = CreateFilterByClsid(entry->CLSID, &filter);
        if (filter)
            name = QueryFilterName(filter);
    }
    // A call may have reported success without handing out a filter; that must not come back as
    // success.
    if (!filter)
        return FAILED(hr) ? hr : E_FAIL;
    if (name.empty())
        name = entry->Name;

    FilterPinCounts pins;
    CountFilterPins(filter, &pins);
    const std::wstring path = Path();
    if (pins.inputs == 0) {
        // Loading comes before AddFilter, so a source that rejects the file never enters the
        // graph.
        hr = LoadPath(filter, path);
        if (FAILED(hr))
            return hr;
        director_->SetSourceLoaded(true);
        hr = graph->AddFilter(filter, name.c_str());
        director_->SetSourceFilter(filter);
        // AddFilter may return another success code, such as VFW_S_DUPLICATE_NAME when it had to
        // change the name; callers get plain S_OK.
        return SUCCEEDED(hr) ? S_OK : hr;
    }
    CComPtr<IBaseFilter> fileSource;
    // The filter has inputs, so it is a splitter. AddSourceFilter opens the file, and the director
    // gets this file source, not the splitter, because rendering starts at its outputs.
    if (SUCCEEDED(graph->AddSourceFilter(path.c_str(), L"File Source", &fileSource)) && fileSource &&
        ConnectSplitter(graph, fileSource, filter, name.c_str())) {
        director_->SetSourceFilter(fileSource);
        return S_OK;
    }
    return E_FAIL;
}

// The direct connection is a test that the splitter takes the stream; it is undone once it has
// succeeded. The source must already have its file loaded, since success marks it as loaded.
bool FilterBuilder::ConnectSplitter(IGraphBuilder* graph, IBaseFilter* source, IBaseFilter* splitter,
                                    const wchar_t* name)
{
    if (!graph || !source || !splitter || FAILED(graph->AddFilter(splitter, name)))
        return false;
    if (FAILED(ConnectFiltersDirect(graph, source, splitter)))
        return false;
    // Rendering the source's outputs connects them again, with the filters
    // already in the graph tried first.
    DisconnectOutputPins(graph, source);
    director_->SetSourceLoaded(true);
    return true;
}

HRESULT SingleFilterBuilder::Build(IGraphBuilder* graph)
{
    CComPtr<IBaseFilter> filter;
    HRESULT hr = CreateFilterByClsid(clsid_, &filter);
    if (FAILED(hr))
        return hr;
    return AddAsSource(graph, filter, name_);
}

HRESULT ConfiguredSplitterBuilder::AddOwnSource(IGraphBuilder* graph, const std::wstring& name)
{
    CComPtr<IBaseFilter> own;
    CreateFilterByClsid(ownSource_, &own);
    HRESULT hr = own ? graph->AddFilter(own, name.c_str()) : E_POINTER;
    // Told to the director whatever the outcome, so it receives null when the filter couldn't be
    // created, unlike in AddAsSource.
    director_->SetSourceFilter(own);
    return hr;
}

// An entry whose display name equals ownKey_ means our own source, added under the entry's name.
// Another entry is built as configured; if that fails, fallBackAfterEntry_ decides. Matroska
// passes false and returns the error, Ogg passes true and goes on to our own source. With no
// usable entry, our own source is used in both cases.
HRESULT ConfiguredSplitterBuilder::Build(IGraphBuilder* graph)
{
    const std::optional<FilterOverride> found = FindCountingEntry(subtype_, false);
    // Points into found, which has to stay in scope as long as entry is used.
    const FilterOverride* entry = found ? &*found : nullptr;
    if (entry && entry->DisplayName == ownKey_)
        return AddOwnSource(graph, entry->Name);
    if (entry) {
        HRESULT hr = BuildFromEntry(entry, graph);
        if (SUCCEEDED(hr) || !fallBackAfterEntry_)
            return hr;
    }
    return AddOwnSource(graph, ownName_);
}

std::unique_ptr<FilterBuilder> CreateFilterBuilder(int kind, FilterDirector* d)
{
    auto pattern = [d](const GUID& subtype, const wchar_t* key, const CLSID& clsid, const wchar_t* name,
                       bool fallBack = true) {
        return std::make_unique<ConfiguredSplitterBuilder>(d, subtype, key, clsid, name, fallBack);
    };
    // The builder keeps the bare pointer, so the key must outlive this call; a plain local array
    // would leave it dangling.
    static const wchar_t kMp4Key[] = L"##VAZ_MP4_SOURCE_SPLITTER##";
    switch (kind) {
    case kMediaKindAvi: return std::make_unique<AviFilterBuilder>(d);
    case kMediaKindAsf: return std::make_unique<AsfFilterBuilder>(d);
    // Wmf, Asx and Swf are aliases of a builder that returns E_FAIL. Their cases must stay, or
    // these kinds would fall through to the Extra builder.
    case kMediaKindWmf: return std::make_unique<WmfFilterBuilder>(d);
    case kMediaKindAsx: return std::make_unique<AsxFilterBuilder>(d);
    case kMediaKindMatroska:
        return pattern(kSubtypeMatroska, L"##VAZ_MKV_SOURCE_SPLITTER##", CLSID_MorvaMkvSource, L"MORVA Matroska Source",
                       false);
    case kMediaKindMov: return pattern(kSubtypeMp4, kMp4Key, CLSID_MorvaMp4Source, L"MORVA MP4 Source");
    case kMediaKindOgg:
        return pattern(kSubtypeOgg, L"##VAZ_OGG_SOURCE_SPLITTER##", CLSID_MorvaOggSource, L"MORVA OGG/OGM Source");
    case kMediaKindFlac: return std::make_unique<SingleFilterBuilder>(d, CLSID_MorvaBassSource, L"MORVA Bass Source");
    case kMediaKindMp4: return pattern(kSubtypeMp4, kMp4Key, CLSID_MorvaMp4Source, L"MORVA MP4 Source");
    case kMediaKindMpeg2PS:
        return pattern(MEDIASUBTYPE_MPEG2_PROGRAM, L"##VAZ_MPEG2_PS_SOURCE_SPLITTER##", CLSID_MorvaMpegSource,
                       L"MORVA MPEG2 PS Source");
    case kMediaKindMpeg2TS:
        return pattern(MEDIASUBTYPE_MPEG2_TRANSPORT, L"##VAZ_MPEG2_TS_SOURCE_SPLITTER##", CLSID_MorvaMpegSource,
                       L"MORVA MPEG2 TS Source");
    // Uses the same source class as the MPEG-2 kinds but doesn't consult the settings.
    case kMediaKindMpeg1: return std::make_unique<SingleFilterBuilder>(d, CLSID_MorvaMpegSource, L"MORVA MPEG1 Source");
    case kMediaKindFlv: return std::make_unique<SingleFilterBuilder>(d, CLSID_MorvaFlvSource, L"MORVA Flv Source");
    case kMediaKindRmf:
        return std::make_unique<SingleFilterBuilder>(d, CLSID_AsyncReader, L"File Source (Async) Filter");
    case kMediaKindDmSkm: return pattern(kSubtypeMp4, kMp4Key, CLSID_MorvaMp4Source, L"MORVA MP4 Source");
    case kMediaKindSwf: return std::make_unique<SwfFilterBuilder>(d);
    case kMediaKindFileSource: return std::make_unique<FileSrcFilterBuilder>(d);
    case kMediaKindUrl: return std::make_unique<FileSrcURLFilterBuilder>(d);
    case kMediaKindMmsUrl: return std::make_unique<AsfURLFilterBuilder>(d);
    case kMediaKindShoutcast:
        return std::make_unique<SingleFilterBuilder>(d, CLSID_MorvaShoutcastSource,
                                                     L"MORVA Network Source (Shoutcast) Filter");
    default: return std::make_unique<ExtraFilterBuilder>(d);
    }
}

}  // namespace OvMMPlayer::Util
