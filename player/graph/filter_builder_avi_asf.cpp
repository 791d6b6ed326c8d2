// The AVI and ASF builders: our own sources checked against the file before
// the configured choice is asked, and the ASF candidates probed in turn.
#include "player/graph/filter_builder.h"

#include "framework/dshow/filter_create.h"
#include "player/graph/filter_builder_entries.h"
#include "player/graph/filter_config_model.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "splitters/base/interfaces.h"
#include "framework/dshow/ovs_class_ids.h"
#include "framework/system/system_queries.h"

#include <uuids.h>
#include <wmsdkidl.h>

namespace OvMMPlayer::Util {

namespace {

// Compared with an entry's class id in AviFilterBuilder::Build to decide whether the key frames
// are handed over.
const CLSID kClsidSystemAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
const CLSID kClsidRecordingAttributes = {0xCCAA63AC, 0x1057, 0x4778, {0xAE, 0x92, 0x12, 0x06, 0xAB, 0x9A, 0xCE, 0xE6}};
constexpr wchar_t kAviOwnKey[] = L"##VAZ_AVI_SOURCE_SPLITTER##";

// GetAttributeCount is the recording attributes' second own operation.
MIDL_INTERFACE("16CA4E03-FE69-4705-BD41-5B7DFC0C95F3")
IRecordingAttributeSlots : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetAttribute() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeCount(ULONG reserved, WORD * count) = 0;
};
// Has to stay equal to the id in the MIDL_INTERFACE line above.
const IID kIidRecordingAttribute = {0x16CA4E03, 0xFE69, 0x4705, {0xBD, 0x41, 0x5B, 0x7D, 0xFC, 0x0C, 0x95, 0xF3}};

// The positions are part of the logic in AsfFilterBuilder::Build: 0 is used only for recordings, 1
// is added as a pair with a file reader, and 2 to 4 are probed by loading the file.
// AsfURLFilterBuilder takes number 4 directly. Inserting or reordering rows means changing those
// numbers too.
const AsfSource kAsfSources[kAsfSourceCount] = {
    {{0xC9F5FE02, 0xF851, 0x4EB5, {0x99, 0xEE, 0xAD, 0x60, 0x2A, 0xF1, 0xE6, 0x19}}, L"Stream Buffer Source", nullptr},
    {CLSID_MorvaWmParser, L"MORVA WM Parser", L"##WM_PARSER_FILTER##"},
    {CLSID_MorvaAsfSource, L"MORVA Asf Source", L"##VAZ_ASF_SOURCE_SPLITTER##"},
    {{0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}},
     L"Windows Media Source",
     L"##WINDOW_MEDIA_SOURCE##"},
    {{0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}},
     L"WM ASF Reader",
     L"##WM_ASF_READER##"},
};

using CreateSyncReaderFn = HRESULT(WINAPI*)(IUnknown*, DWORD, IWMSyncReader**);

// The Windows Media runtime, loaded once for the process and freed at exit.
struct WmRuntime {
    // Must be declared before create, whose initializer reads it; members are initialized in the
    // order of declaration.
    HMODULE module = LoadLibraryW(L"wmvcore.dll");
    CreateSyncReaderFn create =
        module ? reinterpret_cast<CreateSyncReaderFn>(GetProcAddress(module, "WMCreateSyncReader")) : nullptr;
    ~WmRuntime()
    {
        if (module)
            FreeLibrary(module);
    }
};

// Null when the library or its entry point is missing; IsUnreadableBySyncReader then treats every
// file as unreadable.
CreateSyncReaderFn SyncReaderEntry()
{
    static WmRuntime runtime;
    return runtime.create;
}

// Wine's system AVI splitter is a GStreamer demuxer that hands out only what
// GStreamer itself decodes: without its decoders an MPEG-4, MJPEG or H.264
// picture gets no pin (black video), and raw video stops after its first
// frame. There the built-in choice of it (the default for files with key
// frames) plays through our own source.
bool IsUsableEntry(const FilterOverride* entry)
{
    // A missing entry counts as usable, because the callers handle that case themselves.
    return !(entry && entry->DisplayName == L"##MS_AVI_SPLITTER##" && RunsUnderWine());
}

void ClearPlayerKeyFrames()
{
    if (const auto& clear = GetGraphNeighbours().clearKeyFrames)
        clear();
}

}  // namespace

const AsfSource& AsfSourceTable(int index)
{
    // An index outside 0 to 4 yields row 0, so both -1 and 5 return the stream buffer source.
    return kAsfSources[index >= 0 && index < kAsfSourceCount ? index : 0];
}

// The probe serves only as proof that the class can be created. Without one no second attempt is
// made and the result is E_POINTER. The player's key frames are cleared first, so none handed over
// earlier stay behind when our own source takes over.
HRESULT AviFilterBuilder::AddOwnSource(IGraphBuilder* graph, IBaseFilter* probe, const std::wstring& name)
{
    ClearPlayerKeyFrames();
    // Our source takes one file for its life: the probe stays out of the
    // graph and a fresh instance goes in, loaded by the open sequence.
    CComPtr<IBaseFilter> fresh;
    if (probe)
        CreateFilterByClsid(CLSID_MorvaAviSource, &fresh);
    HRESULT hr = fresh ? graph->AddFilter(fresh, name.c_str()) : E_POINTER;
    director_->SetSourceFilter(fresh);
    return hr;
}

// Loads the file into an instance of our own source that never joins the graph. If that works and
// the source offers IKeyFrameInfo, the key frame count steers the settings lookup; otherwise the
// plain choice is looked up. Both routes end at our own source when there is no entry or the entry
// fails to build.
HRESULT AviFilterBuilder::Build(IGraphBuilder* graph)
{
    const std::wstring path = Path();
    CComPtr<IBaseFilter> own;
    CreateFilterByClsid(CLSID_MorvaAviSource, &own);
    CComPtr<IKeyFrameInfo> keyFrames;
    if (own && SUCCEEDED(LoadPath(own, path)))
        own->QueryInterface(__uuidof(IKeyFrameInfo), reinterpret_cast<void**>(&keyFrames));

    if (keyFrames) {
        // Stays 0 if the count call fails, which then selects the alternate choice just like a
        // file without key frames.
        UINT count = 0;
        keyFrames->CountKeyFrames(&count);
        // A file without key frames is looked up with the alternate choice.
        const std::optional<FilterOverride> found = FindCountingEntry(MEDIASUBTYPE_Avi, count == 0);
        const FilterOverride* entry = found ? &*found : nullptr;
        if (!IsUsableEntry(entry))
            return AddOwnSource(graph, own, L"MORVA Avi Source");
        if (entry && entry->DisplayName == kAviOwnKey)
            return AddOwnSource(graph, own, entry->Name);
        if (entry) {
            const auto& load = GetGraphNeighbours().loadKeyFrames;
            // Only the system splitter gets the key frames from our probe. They are handed over
            // before the filter is built; if the build then fails, AddOwnSource clears them again.
            if (entry->CLSID == kClsidSystemAviSplitter && load)
                load(keyFrames, director_->GetRendererKind() != 7);
            HRESULT hr = BuildFromEntry(entry, graph);
            if (SUCCEEDED(hr))
                return hr;
        }
        return AddOwnSource(graph, own, L"MORVA Avi Source");
    }

    // Reached when the probe couldn't be created, couldn't load the file or has no key frame
    // information. There is no count to go by, so the normal choice is asked for.
    const std::optional<FilterOverride> found = FindCountingEntry(MEDIASUBTYPE_Avi, false);
    const FilterOverride* entry = found ? &*found : nullptr;
    if (!IsUsableEntry(entry))
        return AddOwnSource(graph, own, L"MORVA Avi Source");
    if (entry && entry->DisplayName == kAviOwnKey)
        return AddOwnSource(graph, own, entry->Name);
    if (entry) {
        HRESULT hr = BuildFromEntry(entry, graph);
        if (SUCCEEDED(hr))
            return hr;
    }
    return AddOwnSource(graph, own, L"MORVA Avi Source");
}

// Any failure along the way counts as unreadable. Opening alone isn't enough: SetRange must also
// accept a start of 10,000,000 units of 100 ns, which is one second, so a file that opens but
// can't be positioned is unreadable too.
bool AsfFilterBuilder::IsUnreadableBySyncReader(const std::wstring& path)
{
    CreateSyncReaderFn create = SyncReaderEntry();
    if (!create)
        return true;
    CComPtr<IWMSyncReader> reader;
    if (FAILED(create(nullptr, 1 /* WMT_RIGHT_PLAYBACK */, &reader)) || !reader)
        return true;
    bool unreadable = true;
    if (SUCCEEDED(reader->Open(path.c_str()))) {
        unreadable = FAILED(reader->SetRange(10000000, 0));
        reader->Close();
    }
    return unreadable;
}

// Whether the attribute count can be fetched is the whole answer; the count itself isn't used, so
// a recording with zero attributes still qualifies.
bool AsfFilterBuilder::IsStreamBufferRecording(const std::wstring& path)
{
    CComPtr<IBaseFilter> attributes;
    if (FAILED(CoCreateInstance(kClsidRecordingAttributes, nullptr, CLSCTX_ALL, IID_IBaseFilter,
                                reinterpret_cast<void**>(&attributes))) ||
        !attributes)
        return false;
    if (FAILED(LoadPath(attributes, path)))
        return false;
    CComPtr<IRecordingAttributeSlots> list;
    WORD count = 0;
    return SUCCEEDED(attributes->QueryInterface(kIidRecordingAttribute, reinterpret_cast<void**>(&list))) && list &&
           SUCCEEDED(list->GetAttributeCount(0, &count));
}

HRESULT AsfFilterBuilder::Build(IGraphBuilder* graph)
{
    const std::wstring path = Path();
    const bool unreadable = IsUnreadableBySyncReader(path);
    const std::optional<FilterOverride> found = FindCountingEntry(MEDIASUBTYPE_Asf, unreadable);
    const FilterOverride* entry = found ? &*found : nullptr;
    // The starting candidate without a configured entry: a readable file begins with the parser
    // pair at 1, an unreadable one skips it and begins at 2.
    int j = unreadable ? 2 : 1;
    if (entry) {
        j = -1;
        // Starts at 1 because row 0 has a null key, which must not be compared with a string. A
        // match selects the candidate even if the file is unreadable.
        for (int i = 1; i < kAsfSourceCount; ++i)
            if (entry->DisplayName == kAsfSources[i].key)
                j = i;
        if (j < 0) {
            HRESULT hr = BuildFromEntry(entry, graph);
            if (SUCCEEDED(hr))
                return hr;
            // The configured outside filter failed, so the built-in candidates are tried from the
            // parser pair on, readable or not.
            j = 1;
        }
    }
    // A recording overrides the candidate chosen above. An outside filter that was built
    // successfully has already returned by now.
    if (!unreadable && IsStreamBufferRecording(path))
        j = 0;

    int failures = 0;
    bool loaded = false;
    // A failed load moves on to the next row, while a failed creation goes back to 2. The limit of
    // two failures is what ends the loop when the same class can't be created again and again.
    while (j < kAsfSourceCount && failures < 2 && !loaded) {
        // The pair is added unconnected and without loading the file, and the director gets the
        // reader as the place to start from. If any step fails the loop goes on with 2, and this
        // doesn't count towards the failure limit.
        if (j == 1) {
            CComPtr<IBaseFilter> reader, parser;
            CreateFilterByClsid(CLSID_AsyncReader, &reader);
            CreateFilterByClsid(kAsfSources[1].clsid, &parser);
            if (reader && parser && SUCCEEDED(graph->AddFilter(parser, kAsfSources[1].name)) &&
                SUCCEEDED(graph->AddFilter(reader, L"File Source"))) {
                director_->SetSourceFilter(reader);
                return S_OK;
            }
            ++j;
            continue;
        }
        CComPtr<IBaseFilter> probe;
        if (FAILED(CreateFilterByClsid(kAsfSources[j].clsid, &probe)) || !probe) {
            ++failures;
            j = 2;
            continue;
        }
        if (SUCCEEDED(LoadPath(probe, path)))
            loaded = true;
        else
            ++j;
    }
    // Every remaining candidate refused the file. This test must come before the table is indexed
    // with j below.
    if (j >= kAsfSourceCount)
        return E_NOINTERFACE;
    if (!loaded && failures >= 2)
        return E_NOINTERFACE;
    // The probe has already loaded the file and is discarded; a new instance of the same class
    // enters the graph unloaded, as with the AVI source.
    CComPtr<IBaseFilter> fresh;
    HRESULT hr = CreateFilterByClsid(kAsfSources[j].clsid, &fresh);
    if (FAILED(hr))
        return hr;
    return AddAsSource(graph, fresh, kAsfSources[j].name);
}

// Goes straight to the last row of the table, without probing the address and without asking the
// settings.
HRESULT AsfURLFilterBuilder::Build(IGraphBuilder* graph)
{
    CComPtr<IBaseFilter> reader;
    HRESULT hr = CreateFilterByClsid(AsfSourceTable(4).clsid, &reader);
    if (FAILED(hr))
        return hr;
    return AddAsSource(graph, reader, AsfSourceTable(4).name);
}

}  // namespace OvMMPlayer::Util
