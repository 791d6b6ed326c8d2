/*
 * Opens a file, address or disc by driving the shared FilterDirector, which holds the current
 * graph, source and renderer between calls. An opening first makes a graph with renderer,
 * transforms and audio filters, then sets a source, loads it where needed, notifies the owner's
 * window and renders the source's output pins. The source must be set in the director before
 * rendering, since RenderSourceOutputs asks the director for it. Types that no filter took are
 * gathered from failed pins and the builder's dead ends and shown in one dialog per pass. Files
 * have a fallback that renders the path in a new graph.
 */
#include "player/graph/source_media.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/media_queries.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/graph/filter_manager.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_kind.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <vector>

namespace {

const GUID kSubtypeCvdSubpicture = {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}};
const GUID kSubtypeSvcdSubpicture = {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}};
const CLSID kClsidDvdNavigator = {0x9B8C4620, 0x2C1A, 0x11D0, {0x84, 0x93, 0x00, 0xA0, 0x24, 0x38, 0xAD, 0x48}};

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// Null without a view or without the viewWindow hook; NotifyOwner then sends nothing.
HWND ViewWindow(CPlayView* view)
{
    const auto& window = GetGraphNeighbours().viewWindow;
    return view && window ? window(view) : nullptr;
}

// Decides by the pin's first type. A pin that offers no types counts as always rendered, so when
// this returns false the caller may read types[0].
bool AlwaysRendered(const std::vector<CMediaType>& types)
{
    if (types.empty())
        return true;
    const GUID& sub = types[0].subtype;
    return types[0].majortype == MEDIATYPE_Video || sub == MEDIASUBTYPE_DVD_SUBPICTURE ||
           sub == kSubtypeCvdSubpicture || sub == kSubtypeSvcdSubpicture;
}

std::vector<CMediaType> PinTypes(IPin* pin)
{
    std::vector<CMediaType> types;
    CComPtr<IEnumMediaTypes> list;
    if (FAILED(pin->EnumMediaTypes(&list)) || !list)
        return types;
    // The enumerator hands each block over to the caller, so it is freed once the vector has its
    // own CMediaType.
    for (AM_MEDIA_TYPE* mt = nullptr; list->Next(1, &mt, nullptr) == S_OK; mt = nullptr) {
        types.emplace_back(*mt);
        DeleteMediaType(mt);
    }
    return types;
}

bool NoOutputConnected(IBaseFilter* filter)
{
    FilterPinCounts counts;
    CountFilterPins(filter, &counts);
    return counts.connectedOutputs == 0;
}

bool IsConnected(IPin* pin)
{
    CComPtr<IPin> peer;
    return SUCCEEDED(pin->ConnectedTo(&peer)) && peer;
}

// The dead ends the builder recorded replace the failed pins' types.
void CollectDeadEnds(IGraphBuilder2* graph, bool decoderKept, std::vector<CMediaType>& unrendered)
{
    CComQIPtr<IGraphBuilderDeadEnd> deadEnds(graph);
    if (!deadEnds)
        return;
    std::vector<std::vector<CMediaType>> all;
    for (size_t i = 0, n = deadEnds->GetDeadEndCount(); i < n; ++i) {
        std::vector<std::wstring> path;
        std::vector<CMediaType> types;
        if (SUCCEEDED(deadEnds->GetDeadEndAt(static_cast<int>(i), &path, &types)) && !types.empty())
            all.push_back(std::move(types));
    }
    // Dead ends that are all subtitles leave the failed pins' list as it is; one of another type
    // is enough to replace it.
    size_t counted = 0;
    for (const auto& types : all)
        counted += IsSubtitleMediaType(&types[0]) ? 0 : 1;
    if (counted > 0)
        unrendered.clear();
    for (const auto& types : all) {
        // With the decoder kept, dead ends of H.264 and audio list just the audio. A lone H.264
        // dead end still clears the list above and adds nothing, so no dialog appears.
        if (decoderKept && IsH264MediaType(&types[0]))
            continue;
        if (!IsSubtitleMediaType(&types[0]))
            unrendered.push_back(types[0]);
    }
}

}  // namespace

HRESULT RenderSourceOutputs(IGraphBuilder2* graph, const std::wstring& path)
{
    FilterDirector* director = Director();
    CComPtr<IBaseFilter> source = director->GetSourceFilter();
    if (!source || !graph)
        return E_FAIL;
    CComPtr<IEnumPins> pins;
    HRESULT hr = source->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    // The graph given, which the caller holds: the director's manager may be
    // replaced meanwhile. Every graph of the program is a CFGManager.
    static_cast<CFGManager*>(graph)->AddPreloadedFilters();

    std::vector<CMediaType> unrendered;
    std::vector<CComPtr<IPin>> textPins;
    bool otherTaken = false;
    CComPtr<IPin> pin;
    while ((hr = pins->Next(1, &pin, nullptr)) == S_OK) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT) {
            const std::vector<CMediaType> types = PinTypes(pin);
            bool render = AlwaysRendered(types);
            // Text subtitles go to the video transform's subtitle input once
            // the picture reaches it; they never take the sound's turn.
            if (!render && IsSubtitleMediaType(&types[0])) {
                textPins.push_back(pin);
                // Next writes straight into pin, so the old reference has to go first, here as at
                // the end of the loop.
                pin.Release();
                continue;
            }
            // For video, audio, audio the first audio pin takes the turn and the second stays out.
            // The turn is used up even if that pin is already connected, so a second pass does not
            // move on to the other audio pin.
            if (!render && !otherTaken)
                render = otherTaken = true;
            if (render && !IsConnected(pin)) {
                const HRESULT rendered = graph->RenderEx(pin, 0, nullptr);
                // VFW_S_PARTIAL_RENDER is a success code, so FAILED alone would miss it.
                if (FAILED(rendered) || rendered == VFW_S_PARTIAL_RENDER) {
                    const bool decoderKept = director->GetVideoDecoder() != nullptr;
                    // Comes down to no decoder kept, a known type and no subtitle. While the
                    // director has a video decoder, failed pins add nothing here and the dead ends
                    // alone fill the list.
                    if (!(decoderKept && !types.empty()) && !types.empty() && !IsSubtitleMediaType(&types[0]))
                        unrendered.push_back(types[0]);
                }
            }
        }
        pin.Release();
    }
    // A stream no filter takes stays as it is: subtitles never count as unrendered.
    for (const CComPtr<IPin>& text : textPins)
        if (!IsConnected(text))
            graph->RenderEx(text, 0, nullptr);
    CollectDeadEnds(graph, director->GetVideoDecoder() != nullptr, unrendered);

    if (!unrendered.empty()) {
        const GraphNeighbours& neighbours = GetGraphNeighbours();
        CPlayView* view = GetPlayView();
        if (view && neighbours.showMouseCursor)
            neighbours.showMouseCursor(view);
        // IDOK turns the pass into a failure even if some streams play. Another answer, or no
        // dialog hook, leaves the result to the connection test below.
        if (neighbours.codecErrorDialog && neighbours.codecErrorDialog(view, path, unrendered) == IDOK)
            return E_FAIL;
    }
    // Nothing of the medium plays: that is no success.
    if (SUCCEEDED(hr) && NoOutputConnected(source))
        return VFW_E_CANNOT_RENDER;
    // This is the pin enumeration's result, normally S_FALSE once the pins run out, so callers
    // must test it with SUCCEEDED and not compare it with S_OK.
    return hr;
}

CSourceMedia::CSourceMedia(const wchar_t* path, CPlayView* owner) : owner_(owner), path_(path ? path : L"") {}

void CSourceMedia::NotifyOwner()
{
    // SendMessageW returns after the window has handled the message, so the owner is done before
    // rendering starts.
    if (HWND window = ViewWindow(owner_))
        SendMessageW(window, kMsgBeforeRenderSource, 0, 0);
}

HRESULT CSourceMedia::AddVideoRenderer()
{
    try {
        const GraphOptions options = ReadGraphOptions();
        const int kind = options.haveVideoOutput ? options.videoOutput : 0;
        const HWND window = ViewWindow(GetPlayView());
        FilterDirector* director = Director();
        if (options.havePlayView && options.overlayRunning) {
            // The overlay's texture renderer or none: a window of its own
            // would show beside the game. Nothing of a failed one is kept.
            const HRESULT hr = director->AddVideoRenderer(10, window);
            // The failure itself is returned here, without trying the plain renderer or telling
            // the user.
            if (FAILED(hr))
                director->ReleaseVideoRenderer();
            return hr;
        }
        // At most two tries: a failing kind 6 is followed by kind 1, while a failing kind 1 is not
        // repeated.
        HRESULT hr = director->AddVideoRenderer(kind, window);
        // A chosen renderer that cannot be made gives way to the plain one: left
        // to the graph, its own pick made its window on a connecting thread,
        // which took the window along, and the clip never opened.
        if (FAILED(hr) && kind != 1)
            hr = director->AddVideoRenderer(1, window);
        if (FAILED(hr)) {
            // Not even the plain one: the graph's pick is left, and the user told.
            if (const auto& tell = GetGraphNeighbours().noVideoRenderer)
                tell(GetPlayView(), hr);
            // Replaces the failure with the result of the release, so a caller can get S_OK with
            // no renderer in the graph.
            hr = director->ReleaseVideoRenderer();
        }
        return hr;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CSourceMedia::PrepareCommon(bool noBuiltinDecoder, CComPtr<IGraphBuilder2>& graph)
{
    FilterDirector* director = Director();
    HRESULT hr = director->CreateGraph();
    if (FAILED(hr))
        return hr;
    graph = director->GetGraph();
    // An empty graph after a successful CreateGraph gets one more attempt before the opening
    // fails.
    if (!graph) {
        hr = director->CreateGraph();
        if (FAILED(hr))
            return hr;
        graph = director->GetGraph();
        if (!graph)
            return E_FAIL;
    }
    // Failures of the renderer, the transforms or the MPEG decoder do not end the opening; past
    // this point the result of AddExtraFilters alone decides.
    AddRendererAndTransforms(noBuiltinDecoder);
    director->AddMpegDecoder();
    return director->AddExtraFilters();
}

void CSourceMedia::AddRendererAndTransforms(bool noBuiltinDecoder)
{
    // The result is dropped on purpose of going on: a medium can open without a renderer from
    // here.
    AddVideoRenderer();
    Director()->SetupVideo(noBuiltinDecoder);
    Director()->AddAudioFilters();
}

HRESULT CSourceMedia::RenderOutputsThroughChain(IGraphBuilder2* graph, HRESULT* check)
{
    NotifyOwner();
    HRESULT hr = RenderSourceOutputs(graph, path_);
    *check = Director()->CheckVideoChain();
    // The second pass walks the same pins and skips those still connected. *check stays E_FAIL,
    // which tells OpenFile to return the rendering's result.
    if (*check == E_FAIL) {
        NotifyOwner();
        hr = RenderSourceOutputs(graph, path_);
    }
    return hr;
}

HRESULT CSourceMedia::RenderInNewGraph(bool noBuiltinDecoder)
{
    FilterDirector* director = Director();
    if (FAILED(director->CreateGraph()))
        return E_FAIL;
    CComPtr<IGraphBuilder2> graph = director->GetGraph();
    if (!graph)
        return E_FAIL;
    AddRendererAndTransforms(noBuiltinDecoder);
    NotifyOwner();
    // The graph builder picks the source from the path, so the director's source, the video chain
    // check and the codec dialog play no part in this route.
    return graph->RenderFile(path_.c_str(), nullptr);
}

HRESULT CSourceMedia::OpenFile(bool noBuiltinDecoder)
{
    CComPtr<IGraphBuilder2> graph;
    HRESULT hr = PrepareCommon(noBuiltinDecoder, graph);
    if (FAILED(hr))
        return hr;
    FilterDirector* director = Director();
    hr = director->BuildSourceForFile(path_);
    if (FAILED(hr)) {
        director->RemoveSourceFilter();
        return hr;
    }
    // The builder may have loaded the path already while probing; loading it again is skipped.
    if (!director->IsSourceLoaded()) {
        CComQIPtr<IFileSourceFilter> load(director->GetSourceFilter());
        // A source without IFileSourceFilter is no failure and goes on to rendering; a refused
        // load gives up this graph for a new one.
        if (load && FAILED(load->Load(path_.c_str(), nullptr)))
            return RenderInNewGraph(noBuiltinDecoder);
    }
    HRESULT check = S_OK;
    const HRESULT rendered = RenderOutputsThroughChain(graph, &check);
    if (check == E_FAIL)
        return rendered;
    // The request to reopen without the built-in decoder goes out even when rendering failed.
    // Otherwise a rendering failure counts only if no source output is connected: with sound
    // connected and the picture failed, the check's result is returned.
    if (check != kOpenWithoutBuiltinDecoder && FAILED(rendered) && NoOutputConnected(director->GetSourceFilter()))
        return rendered;
    return check;
}

HRESULT CSourceMedia::OpenUrl(bool noBuiltinDecoder)
{
    CComPtr<IGraphBuilder2> graph;
    HRESULT hr = PrepareCommon(noBuiltinDecoder, graph);
    if (FAILED(hr))
        return hr;
    FilterDirector* director = Director();
    // The kinds are tried in this order until one builds, loads and has output pins. That one ends
    // the search, even if rendering it then fails.
    for (int kind : {kMediaKindShoutcast, kMediaKindMmsUrl, kMediaKindUrl}) {
        hr = director->BuildSource(path_, kind);
        if (SUCCEEDED(hr)) {
            CComPtr<IBaseFilter> source = director->GetSourceFilter();
            CComQIPtr<IFileSourceFilter> load(source);
            hr = load ? load->Load(path_.c_str(), nullptr) : E_NOINTERFACE;
            // Wine's WM ASF Reader accepts any address and opens it later;
            // what it cannot read leaves it without pins: a failed load.
            if (SUCCEEDED(hr) && HasNoOutputPins(source))
                hr = VFW_E_UNSUPPORTED_STREAM;
            if (SUCCEEDED(hr)) {
                if (kind == kMediaKindShoutcast) {
                    LPOLESTR name = nullptr;
                    if (SUCCEEDED(load->GetCurFile(&name, nullptr)) && name && *name)
                        path_ = name;
                    // GetCurFile's string belongs to the caller; CoTaskMemFree accepts null, so a
                    // failed call needs no branch of its own.
                    CoTaskMemFree(name);
                }
                NotifyOwner();
                hr = RenderSourceOutputs(graph, path_);
                // The result is not used, so an address gets one rendering pass where a file may
                // get two.
                director->CheckVideoChain();
                return hr;
            }
        }
        // Takes out the source that failed, so that the next kind starts without it and no source
        // stays behind after the last. The loop's final hr is the failure of kMediaKindUrl.
        director->RemoveSourceFilter();
    }
    return hr;
}

HRESULT CSourceMedia::OpenDvd(bool noBuiltinDecoder)
{
    CComPtr<IGraphBuilder2> graph;
    HRESULT hr = PrepareCommon(noBuiltinDecoder, graph);
    if (FAILED(hr))
        return hr;
    CComPtr<IBaseFilter> navigator;
    if (FAILED(CreateFilterByClsid(kClsidDvdNavigator, &navigator)) || !navigator)
        return E_NOINTERFACE;
    if (FAILED(graph->AddFilter(navigator, L"DVD Navigator")))
        return E_NOINTERFACE;
    // RenderSourceOutputs takes its source from the director, so the navigator must be set there
    // as well as added to the graph.
    Director()->SetSourceFilter(navigator);
    HRESULT check = S_OK;
    // Here the check matters just for the second pass inside the call; its value is not passed on.
    return RenderOutputsThroughChain(graph, &check);
}

HRESULT CSourceMedia::PrepareGraph(bool noBuiltinDecoder)
{
    CComPtr<IGraphBuilder2> graph;
    HRESULT hr = PrepareCommon(noBuiltinDecoder, graph);
    if (FAILED(hr))
        return hr;
    // No source is set or rendered here; the owner is told once the graph is ready.
    NotifyOwner();
    return S_OK;
}

HRESULT CSourceMedia::RenderWithSystemGraph()
{
    CComPtr<IBaseFilter> source = Director()->GetSourceFilter();
    if (!source)
        return E_FAIL;
    FilterPinCounts counts;
    CountFilterPins(source, &counts);
    // With no outputs, or with one already connected, there is nothing to retry, and S_OK leaves
    // the current graph untouched. Otherwise the path is rendered in a new graph with the built-in
    // decoder off.
    if (counts.outputs == 0 || counts.connectedOutputs > 0)
        return S_OK;
    return RenderInNewGraph(true);
}
