/*
 * Builds, checks and tears down the playback filter graph, keeping references to the filters that
 * later steps need. CreateGraph clears the old state and publishes a new graph, the Add methods
 * put filters into it, and BuildSource runs a builder for the media kind. CheckVideoChain then
 * prunes unconnected filters and brings the members back in line with what is left. Graph and
 * members are separate records: dropping a member does not take its filter out of the graph, and a
 * filter can leave the graph while a member still points at it. The Add methods need an existing
 * graph, and SetupVideo has to run before AddVideoDecoder, which reads the flag it stores.
 */
#include "player/graph/filter_director.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/filter_identity.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"
#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/system/system_queries.h"
#include "player/filters/audio/audio_switcher.h"
#include "player/graph/filter_builder.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_kind.h"
#include "framework/dshow/ovs_class_ids.h"

#include <d3d9.h>
#include <evr.h>
#include <mfidl.h>
#include <vmr9.h>

using KW::System::Threading::Sync::ScopedLock;

namespace OvMMPlayer::Util {

namespace {

const CLSID kClsidEnhancedVideoRenderer = {
    0xFA10746C, 0x9B63, 0x4B6C, {0xBC, 0x49, 0xFC, 0x30, 0x0E, 0xA5, 0xF2, 0x56}};
const CLSID kClsidDtvDvdDecoder = {0x212690FB, 0x83E5, 0x4526, {0x8F, 0xD7, 0x74, 0x47, 0x8B, 0x79, 0x39, 0xCD}};
// The presenter class ids select what the createPresenter callback makes: renderer kind 4 passes
// the first, 6 the second, 8 the third and 9 the last.
const CLSID kPresenterVmr7 = {0x495CF191, 0x810D, 0x44C7, {0x92, 0xC5, 0xE7, 0xD4, 0x6A, 0xE0, 0x0F, 0x44}};
const CLSID kPresenterVmr9 = {0x4E4834FA, 0x22C2, 0x40E2, {0x94, 0x46, 0xF7, 0x7D, 0xD0, 0x5D, 0x24, 0x5E}};
const CLSID kPresenterEvr = {0x7612B889, 0xE070, 0x4BCC, {0xB8, 0x08, 0x91, 0xCB, 0x79, 0x41, 0x74, 0xAB}};
const CLSID kPresenterOutside = {0xB72EBDD4, 0x831D, 0x440F, {0xA6, 0x56, 0xB4, 0x8F, 0x54, 0x86, 0xCD, 0x82}};

// The two decoder names are lookup keys as well as labels: AddVideoDecoder adds the filters under
// them, and CheckVideoChain and AddMpegDecoder search the graph for the same strings.
constexpr wchar_t kDtvDvdDecoderName[] = L"Microsoft DTV-DVD Video Decoder (Custom)";
constexpr wchar_t kBuiltInDecoderName[] = L"MORVA Video Filter (DXVA)";
// The top bit is set, so FAILED() is true for it; a caller that wants to tell this case from other
// errors must compare the value itself.
constexpr HRESULT kDecoderDangling = static_cast<HRESULT>(0x800FFFFF);

// Indexed by renderer kind, 0 to 10. CheckVideoChain finds the renderer again by this name, so
// adding and searching must share the entry. Raising kRendererKindCount without adding a name
// leaves a null pointer at the end, which RendererKindName would hand out.
const wchar_t* const kRendererNames[kRendererKindCount] = {
    L"Video Renderer Default",
    L"Video Renderer",
    L"Overlay Mixer",
    L"Video Mixing Renderer 7 (Windowed)",
    L"Video Mixing Renderer 7 (Renderless)",
    L"Video Mixing Renderer 9 (Windowed)",
    L"Video Mixing Renderer 9 (Renderless)",
    L"Enhanced Video Renderer",
    L"Enhanced Video Renderer (Custom Presenter)",
    L"Outside Video Renderer (Custom Presenter)",
    L"MORVA Texture Renderer",
};

// The Overlay Mixer's pin interface; no system header here declares it.
// SetAspectRatioMode is its ninth own operation.
MIDL_INTERFACE("593CDDE1-0759-11D1-9E69-00C04FD7C15B")
IMixerPinConfigSlots : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Slot3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot10() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAspectRatioMode(int mode) = 0;
};
// Must stay equal to the id in the interface declaration above: the query uses this constant, and
// the result is called through that declaration's slots.
const IID kIidMixerPinConfig = {0x593CDDE1, 0x0759, 0x11D1, {0x9E, 0x69, 0x00, 0xC0, 0x4F, 0xD7, 0xC1, 0x5B}};

// A filter whose pins cannot be enumerated counts as unconnected, so RemoveUnconnectedFilters may
// drop it.
bool HasConnectedPin(IBaseFilter* filter)
{
    CComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)))
        return false;
    // The pin is released before each Next because CComPtr's address-of operator expects an empty
    // pointer; a held pin would be overwritten and leaked.
    for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK; pin.Release()) {
        CComPtr<IPin> peer;
        if (SUCCEEDED(pin->ConnectedTo(&peer)))
            return true;
    }
    return false;
}

}  // namespace

// Kinds outside the table, such as -1 or 11, give an empty string rather than null, so the result
// can go straight into a name search.
const wchar_t* RendererKindName(int kind)
{
    return kind >= 0 && kind < kRendererKindCount ? kRendererNames[kind] : L"";
}

FilterDirector::~FilterDirector()
{
    Reset();
}

// The graph lock guards the members only: every call into a graph, a filter
// or another subsystem runs without it, on references taken under it, so a
// window-thread getter never waits for a build and a call that needs the
// window thread cannot deadlock. The members a call replaces are released
// after the lock is left.

HRESULT FilterDirector::CreateGraph()
{
    {
        // Cleared before the teardown, so the other thread does not read a loaded source while its
        // graph is being taken apart. Reset leaves this flag alone, as it does the path and the
        // media and renderer kinds.
        ScopedLock guard(GraphStateLock());
        sourceLoaded_ = false;
    }
    Reset();
    return CreateFilterManager();
}

HRESULT FilterDirector::CreateFilterManager()
{
    FilterManager* manager = new (std::nothrow) FilterManager();
    if (!manager)
        return E_NOINTERFACE;
    CComPtr<IGraphBuilder2> graph;
    // The first reference is taken here, and from then on the graph pointer owns the manager. Only
    // when no interface came back is nothing holding the object, which is why the delete below is
    // limited to that case.
    manager->NonDelegatingQueryInterface(__uuidof(IGraphBuilder2), reinterpret_cast<void**>(&graph));
    if (!graph) {
        delete manager;
        return E_NOINTERFACE;
    }
    CComPtr<IGraphBuilder2> previous;
    {
        ScopedLock guard(GraphStateLock());
        // Empty when called through CreateGraph, which has just reset. On a direct call the
        // replaced graph is held here until the function returns.
        previous.Attach(graph_.Detach());
        graph_ = graph;
        manager_ = manager;
    }
    // Runs after publication and outside the lock. The local graph reference keeps the manager
    // alive even if the other thread resets the director meanwhile.
    manager->AddAudioRenderer();
    return S_OK;
}

void FilterDirector::Reset()
{
    // The view's display and the renderer pin hook are cleared first, while the members still hold
    // the renderer and presenter. Both callbacks are optional.
    const GraphNeighbours& neighbours = GetGraphNeighbours();
    if (CPlayView* view = GetPlayView(); view && neighbours.clearViewOsd)
        neighbours.clearViewOsd(view);
    if (neighbours.unhookRendererInputPin)
        neighbours.unhookRendererInputPin();
    // Released in this order once the lock is left; the graph goes last.
    CComPtr<IUnknown> released[10];
    {
        ScopedLock guard(GraphStateLock());
        videoFeatures_.SetFilter(nullptr);
        audioFeatures_.SetFilter(nullptr);
        // Detach and Attach move a pointer without AddRef or Release, so none of these objects can
        // run its destruction code under the lock.
        released[0].Attach(presenter_.Detach());
        released[1].Attach(videoRenderer_.Detach());
        released[2].Attach(videoTransform_.Detach());
        released[3].Attach(videoDecoder_.Detach());
        released[4].Attach(subtitleControl_.Detach());
        released[5].Attach(audioSwitcher_.Detach());
        released[6].Attach(audioTransform_.Detach());
        released[7].Attach(source_.Detach());
        released[8].Attach(graph_.Detach());
        manager_ = nullptr;
    }
    // Released by hand because an array is destroyed from its last element down, which would let
    // the graph at index 8 go before the presenter at index 0. Empty entries, such as the unused
    // index 9, do nothing.
    for (CComPtr<IUnknown>& object : released)
        object.Release();
}

CComPtr<IGraphBuilder2> FilterDirector::GetGraph()
{
    ScopedLock guard(GraphStateLock());
    return graph_;
}

// The pointer carries no reference of its own. Hold the result of GetGraph while using it, or a
// Reset on the other thread can end the manager's life.
FilterManager* FilterDirector::GetFilterManager()
{
    ScopedLock guard(GraphStateLock());
    return manager_;
}

// The local reference keeps the graph alive through the call even if the member is reset
// meanwhile. Without a graph the result is E_FAIL.
HRESULT FilterDirector::AddFilterToGraph(IBaseFilter* filter, const wchar_t* name)
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    return graph ? graph->AddFilter(filter, name) : E_FAIL;
}

CComPtr<IBaseFilter> FilterDirector::FindByName(const wchar_t* name)
{
    CComPtr<IBaseFilter> filter;
    if (CComPtr<IGraphBuilder2> graph = GetGraph())
        graph->FindFilterByName(name, &filter);
    return filter;
}

// Empties the member and passes its reference to the caller. When the result is ignored, the
// temporary releases the filter in the caller's statement, after the lock is left. The graph still
// holds the filter if it was added there.
CComPtr<IBaseFilter> FilterDirector::TakeMember(CComPtr<IBaseFilter>& member)
{
    ScopedLock guard(GraphStateLock());
    CComPtr<IBaseFilter> filter;
    filter.Attach(member.Detach());
    return filter;
}

void FilterDirector::KeepMember(CComPtr<IBaseFilter>& member, IBaseFilter* filter)
{
    // Declared before the guard on purpose: locals are destroyed in reverse order, so the lock is
    // left first and the old filter is released after it. Swapping the two lines would release a
    // filter under the lock.
    CComPtr<IBaseFilter> previous;
    ScopedLock guard(GraphStateLock());
    previous.Attach(member.Detach());
    member = filter;
}

// Unlike TakeMember alone, this also takes the filter out of the graph. The local reference lasts
// past RemoveFilter, so the filter cannot be destroyed in the middle of its own removal. Without a
// graph the member is still emptied.
void FilterDirector::RemoveAndRelease(CComPtr<IBaseFilter>& member)
{
    CComPtr<IBaseFilter> filter = TakeMember(member);
    if (CComPtr<IGraphBuilder2> graph = GetGraph(); filter && graph)
        graph->RemoveFilter(filter);
}

void FilterDirector::SetRendererKind(int kind)
{
    ScopedLock guard(GraphStateLock());
    rendererKind_ = kind;
}

// Kinds 1, 2, 3, 5 and 7 are created by class id, 4, 6, 8 and 9 come from the presenter callback
// together with a presenter, and 10 from the texture renderer callback. Kind 0 only forgets the
// current renderer. Any other value returns E_INVALIDARG with the members untouched. The window
// matters to the presenter kinds alone.
HRESULT FilterDirector::AddVideoRenderer(int kind, HWND window)
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (!graph)
        return E_FAIL;
    if (kind == 0) {
        SetRendererKind(0);
        TakeMember(videoRenderer_);
        return S_OK;
    }
    HRESULT hr = E_INVALIDARG;
    const GraphNeighbours& neighbours = GetGraphNeighbours();
    CComPtr<IBaseFilter> renderer;
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7: {
        // Indexed by kind, so kind 5 picks the VMR9 class. The null entries sit at 0, 4 and 6,
        // which the case labels above never let through; a new label here needs a class in its
        // slot, or the dereference below fails.
        static const CLSID* const classes[] = {nullptr,
                                               &CLSID_VideoRenderer,
                                               &CLSID_OverlayMixer,
                                               &CLSID_VideoMixingRenderer,
                                               nullptr,
                                               &CLSID_VideoMixingRenderer9,
                                               nullptr,
                                               &kClsidEnhancedVideoRenderer};
        TakeMember(videoRenderer_);
        hr = CreateFilterByClsid(*classes[kind], &renderer);
        if (FAILED(hr))
            return hr;
        KeepMember(videoRenderer_, renderer);
        // Member and kind are recorded even if the graph refuses the filter; the error still
        // reaches the caller through hr, as in the other branches.
        hr = graph->AddFilter(renderer, kRendererNames[kind]);
        SetRendererKind(kind);
        // Wine makes a windowed mixing renderer's window when its mode is set,
        // by default at its first connection and on the connecting thread;
        // connections run on short-lived threads, whose windows go with them
        // (the picture then reaches no screen and the closing program waits on
        // the renderer). Set here, the window belongs to the opening thread.
        if (kind == 3) {
            if (CComQIPtr<IVMRFilterConfig, &IID_IVMRFilterConfig> config = renderer.p) {
                config->SetRenderingMode(VMRMode_Windowed);
                config->SetNumberOfStreams(3);
            }
        } else if (kind == 5) {
            if (CComQIPtr<IVMRFilterConfig9> config = renderer.p) {
                config->SetRenderingMode(VMR9Mode_Windowed);
                config->SetNumberOfStreams(3);
            }
        }
        break;
    }
    case 4:
    case 6:
    case 8:
    case 9: {
        const CLSID& presenterClass = kind == 4   ? kPresenterVmr7
                                      : kind == 6 ? kPresenterVmr9
                                      : kind == 8 ? kPresenterEvr
                                                  : kPresenterOutside;
        CComPtr<IUnknown> previous;
        {
            ScopedLock guard(GraphStateLock());
            previous.Attach(presenter_.Detach());
        }
        // Released now rather than at the end of the block, so the old presenter reference is gone
        // before a new presenter is created for the window.
        previous.Release();
        CComPtr<IUnknown> presenter;
        // One call yields both objects: the presenter, kept for GetAllocatorPresenter, and the
        // renderer filter that goes into the graph. A missing callback gives E_NOTIMPL.
        hr = neighbours.createPresenter ? neighbours.createPresenter(presenterClass, window, &presenter, &renderer)
                                        : E_NOTIMPL;
        if (FAILED(hr))
            return hr;
        {
            ScopedLock guard(GraphStateLock());
            presenter_ = presenter;
        }
        KeepMember(videoRenderer_, renderer);
        hr = graph->AddFilter(renderer, kRendererNames[kind]);
        SetRendererKind(kind);
        break;
    }
    case 10: {
        hr = neighbours.createTextureRenderer ? neighbours.createTextureRenderer(&renderer) : E_NOTIMPL;
        if (FAILED(hr))
            return hr;
        KeepMember(videoRenderer_, renderer);
        hr = graph->AddFilter(renderer, kRendererNames[10]);
        SetRendererKind(10);
        break;
    }
    default: return E_INVALIDARG;
    }
    // Only an input pin that answers the mixer interface is told to stretch; other renderers pass
    // through unchanged. A failure here does not alter hr, which reports the AddFilter result.
    if (renderer) {
        CComPtr<IPin> input;
        if (SUCCEEDED(GetPin(renderer, PINDIR_INPUT, &input)) && input) {
            CComPtr<IMixerPinConfigSlots> mixer;
            if (SUCCEEDED(input->QueryInterface(kIidMixerPinConfig, reinterpret_cast<void**>(&mixer))))
                mixer->SetAspectRatioMode(0);  // AM_ARMODE_STRETCHED
        }
    }
    return hr;
}

// Forgets the renderer without removing it from the graph, which keeps its own reference. It does
// what kind 0 does in AddVideoRenderer, but needs no graph.
HRESULT FilterDirector::ReleaseVideoRenderer()
{
    SetRendererKind(0);
    TakeMember(videoRenderer_);
    return S_OK;
}

// The flag is stored even when adding the transform fails. It takes effect in AddVideoDecoder, so
// a later change does not touch a decoder already added.
HRESULT FilterDirector::SetupVideo(bool builtinDecoderOff)
{
    HRESULT hr = AddVideoTransform();
    ScopedLock guard(GraphStateLock());
    builtinDecoderOff_ = builtinDecoderOff;
    return hr;
}

HRESULT FilterDirector::AddVideoTransform()
{
    {
        ScopedLock guard(GraphStateLock());
        // Unbound first, so GetVideoTransformFeatures returns null until the new filter is in the
        // graph and bound again below.
        videoFeatures_.SetFilter(nullptr);
    }
    TakeMember(videoTransform_);
    CComPtr<IBaseFilter> transform;
    HRESULT hr = CreateFilterByClsid(ovavf::CLSID_VideoTransform, &transform);
    if (FAILED(hr))
        return hr;
    KeepMember(videoTransform_, transform);
    hr = AddFilterToGraph(transform, ovavf::kVideoTransformName);
    if (SUCCEEDED(hr))
        videoFeatures_.SetFilter(transform);
    const GraphOptions options = ReadGraphOptions();
    // Without a stored setting the filter keeps its own default; the feature is written only when
    // the options hold a choice and the filter was added.
    if (options.haveMultiThread && SUCCEEDED(hr)) {
        if (CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> control = transform.p)
            control->SetFeature(ovavf::feature::kDecodeThreads, options.multiThreadDecode ? 21 : 1);
    }
    CComPtr<IUnknown> subtitles;
    transform->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles));
    CComPtr<IUnknown> previous;
    // Holds until the return. The guard is the last local declared, so it goes first and the
    // previous control is released outside the lock.
    ScopedLock guard(GraphStateLock());
    previous.Attach(subtitleControl_.Detach());
    subtitleControl_ = subtitles;
    return hr;
}

// Up to two decoders are added: the system DTV-DVD decoder from Windows 7 on, then the built-in
// one unless it is turned off. The first step's result is returned only when the built-in decoder
// is off; otherwise the second step's result replaces it.
HRESULT FilterDirector::AddVideoDecoder()
{
    HRESULT hr = S_OK;
    if (IsWindows7OrLater()) {
        CComPtr<IBaseFilter> dtv;
        hr = CreateFilterByClsid(kClsidDtvDvdDecoder, &dtv);
        if (SUCCEEDED(hr)) {
            hr = AddFilterToGraph(dtv, kDtvDvdDecoderName);
            // The MPEG decoder gives way once the DTV-DVD decoder is in the graph. AddMpegDecoder
            // refuses when it finds that decoder, so the two do not end up together in whichever
            // order the methods run.
            if (SUCCEEDED(hr))
                if (CComPtr<IBaseFilter> mpeg = FindByName(ovavf::kMpegDecoderName))
                    if (CComPtr<IGraphBuilder2> graph = GetGraph())
                        graph->RemoveFilter(mpeg);
        }
    }
    {
        ScopedLock guard(GraphStateLock());
        if (builtinDecoderOff_)
            return hr;
    }
    const auto& create = GetGraphNeighbours().createVideoDecoder;
    CComPtr<IBaseFilter> decoder;
    hr = create ? create(&decoder) : E_FAIL;
    if (FAILED(hr))
        return hr;
    // The old reference is given up only after a new decoder exists, and the new one is kept only
    // if the graph took it, so a failed creation leaves the member as it was.
    TakeMember(videoDecoder_);
    hr = AddFilterToGraph(decoder, kBuiltInDecoderName);
    if (SUCCEEDED(hr))
        KeepMember(videoDecoder_, decoder);
    return hr;
}

// The result speaks for the audio transform alone; a switcher that cannot be created or added is
// passed over. The old switcher is removed from the graph first, so a repeated call does not leave
// two.
HRESULT FilterDirector::AddAudioFilters()
{
    RemoveAndRelease(audioSwitcher_);
    {
        CFGFilterInternal<CAudioSwitcherFilter> descriptor(CLSID_AudioSwitcherFilter, kAudioRelayName,
                                                           MeritFromDirectShow(MERIT_NORMAL + 1));
        descriptor.AddMediaTypePair(MEDIATYPE_Audio, GUID_NULL);
        CollectedObjects extras;
        CComPtr<IBaseFilter> switcher;
        if (SUCCEEDED(descriptor.Create(&switcher, extras))) {
            KeepMember(audioSwitcher_, switcher);
            AddFilterToGraph(switcher, descriptor.GetName().c_str());
        }
    }
    {
        ScopedLock guard(GraphStateLock());
        audioFeatures_.SetFilter(nullptr);
    }
    TakeMember(audioTransform_);
    CComPtr<IBaseFilter> transform;
    HRESULT hr = CreateFilterByClsid(ovavf::CLSID_AudioTransform, &transform);
    if (FAILED(hr))
        return hr;
    KeepMember(audioTransform_, transform);
    hr = AddFilterToGraph(transform, ovavf::kAudioTransformName);
    if (SUCCEEDED(hr))
        audioFeatures_.SetFilter(transform);
    return hr;
}

// A decoder that cannot be loaded is no error: the method fails only without a graph or when the
// DTV-DVD decoder is already present.
HRESULT FilterDirector::AddMpegDecoder()
{
    if (!GetGraph())
        return E_FAIL;
    if (FindByName(kDtvDvdDecoderName))
        return E_FAIL;
    CComPtr<IBaseFilter> decoder;
    if (SUCCEEDED(LoadFilterFromModule(GetProgramFilePath(kOutsideFilterLibrary).c_str(), ovavf::CLSID_MpegDecoder,
                                       &decoder)) &&
        decoder)
        AddFilterToGraph(decoder, ovavf::kMpegDecoderName);
    return S_OK;
}

HRESULT FilterDirector::BuildSource(const std::wstring& path, int kind)
{
    // Clears out the source of an earlier attempt, which matters when BuildSourceForFile calls a
    // second time on the same graph.
    RemoveSourceFilter();
    CComPtr<IGraphBuilder2> graph;
    {
        ScopedLock guard(GraphStateLock());
        // Stored before a builder runs: Build receives only the graph, and the builder is given
        // this director, whose GetPath supplies the path. Both values are updated even when there
        // is no graph.
        path_ = path;
        mediaKind_ = kind;
        graph = graph_;
    }
    if (!graph)
        return E_FAIL;
    // The builders probe files and addresses: no lock while they run.
    auto run = [&](int k) { return CreateFilterBuilder(k, this)->Build(graph); };
    HRESULT hr = run(kind);
    // The catch-all builder falls back to the plain file source.
    if (FAILED(hr) && (kind < 0 || kind == kMediaKindUnknown || kind > kMediaKindShoutcast))
        hr = run(kMediaKindFileSource);
    return hr;
}

HRESULT FilterDirector::BuildSourceForFile(const std::wstring& path)
{
    // For a known kind that fails, three builders can run: the detected one, the one for the
    // unknown kind, then the plain file source. After the retry GetMediaKind reports the unknown
    // kind, not the detected one.
    HRESULT hr = BuildSource(path, DetectMediaKind(path.c_str()));
    if (FAILED(hr))
        hr = BuildSource(path, kMediaKindUnknown);
    return hr;
}

// Brings the video members in line with the graph once connections have been tried.
// kDecoderDangling means a decoder was kept but is gone from the graph, or is present with an
// output that leads nowhere.
HRESULT FilterDirector::CheckVideoChain()
{
    // Pruning comes before the sync: the other way round, members could still point at filters
    // that the pruning then removes.
    RemoveUnconnectedFilters(false);
    SyncWithGraph();
    // The renderer was added under the name of its kind, so a failed search means it is no longer
    // in the graph. Kind, presenter and renderer are then cleared together, so the getters do not
    // describe different renderers.
    if (!FindByName(RendererKindName(GetRendererKind()))) {
        SetRendererKind(0);
        CComPtr<IUnknown> presenter;
        {
            ScopedLock guard(GraphStateLock());
            presenter.Attach(presenter_.Detach());
        }
        RemoveAndRelease(videoRenderer_);
    }
    CComPtr<IBaseFilter> decoder = FindByName(kBuiltInDecoderName);
    if (!decoder)
        decoder = FindByName(kDtvDvdDecoderName);
    // TakeMember both empties the member and answers whether a decoder had been kept. None in the
    // graph and none kept is the plain success case.
    if (!decoder)
        return TakeMember(videoDecoder_) ? kDecoderDangling : S_OK;
    KeepMember(videoDecoder_, decoder);
    if (GetVideoTransform()) {
        RemoveAndRelease(videoTransform_);
        videoFeatures_.SetFilter(nullptr);
    }
    // By DirectShow convention a pin name starting with "~" marks an output that need not be
    // rendered. The rfind at position 0 tests for that prefix: "~CC" gives 0 and is tolerated,
    // while "Out" gives npos, so the decoder is removed as dangling.
    CComPtr<IPin> free;
    if (SUCCEEDED(GetUnconnectedPin(decoder, PINDIR_OUTPUT, &free)) && free &&
        QueryPinName(free).rfind(L"~", 0) != 0) {
        RemoveAndRelease(videoDecoder_);
        return kDecoderDangling;
    }
    AddSubtitleTransform();
    return E_FAIL;
}

void FilterDirector::SetSourceFilter(IBaseFilter* filter)
{
    KeepMember(source_, filter);
}

CComPtr<IBaseFilter> FilterDirector::GetSourceFilter()
{
    ScopedLock guard(GraphStateLock());
    return source_;
}

// Without a graph the member stays as it is, whereas RemoveAndRelease alone would empty it.
void FilterDirector::RemoveSourceFilter()
{
    if (GetGraph())
        RemoveAndRelease(source_);
}

std::wstring FilterDirector::GetPath()
{
    ScopedLock guard(GraphStateLock());
    return path_;
}

// Creates the same class as AddVideoTransform but under another name and switched to subtitle
// mode. The filter is deliberately not stored in videoTransform_, so GetVideoTransform returns
// null afterwards; only its subtitle control is remembered. On failure that control stays empty.
HRESULT FilterDirector::AddSubtitleTransform()
{
    {
        ScopedLock guard(GraphStateLock());
        videoFeatures_.SetFilter(nullptr);
    }
    TakeMember(videoTransform_);
    CComPtr<IUnknown> previous;
    {
        ScopedLock guard(GraphStateLock());
        previous.Attach(subtitleControl_.Detach());
    }
    previous.Release();
    CComPtr<IBaseFilter> transform;
    HRESULT hr = CreateFilterByClsid(ovavf::CLSID_VideoTransform, &transform);
    if (FAILED(hr))
        return hr;
    hr = AddFilterToGraph(transform, ovavf::kSubtitleTransformName);
    if (FAILED(hr))
        return hr;
    if (CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> control = transform.p)
        control->SetFeature(ovavf::feature::kSubtitleMode, 1);
    CComPtr<IUnknown> subtitles;
    transform->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles));
    ScopedLock guard(GraphStateLock());
    subtitleControl_ = subtitles;
    return hr;
}

// Drops the transform and switcher members whose class is no longer found in the graph, then binds
// the feature sets to what remains; an empty member unbinds its set. The searches call into the
// graph and so come before the lock.
void FilterDirector::SyncWithGraph()
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (!graph)
        return;
    const bool videoTransform = FindFilterByClsid(ovavf::CLSID_VideoTransform, graph) != nullptr;
    const bool switcher = FindFilterByClsid(CLSID_AudioSwitcherFilter, graph) != nullptr;
    const bool audioTransform = FindFilterByClsid(ovavf::CLSID_AudioTransform, graph) != nullptr;
    CComPtr<IBaseFilter> dropped[3];
    ScopedLock guard(GraphStateLock());
    if (!videoTransform)
        dropped[0].Attach(videoTransform_.Detach());
    if (!switcher)
        dropped[1].Attach(audioSwitcher_.Detach());
    if (!audioTransform)
        dropped[2].Attach(audioTransform_.Detach());
    videoFeatures_.SetFilter(videoTransform_);
    audioFeatures_.SetFilter(audioTransform_);
}

// Removes filters that have no connected pin. A normal run returns S_FALSE, the enumerator's end
// mark, which counts as success; compare with SUCCEEDED rather than S_OK.
HRESULT FilterDirector::RemoveUnconnectedFilters(bool removeAll)
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (!graph)
        return E_FAIL;
    std::vector<CComPtr<IBaseFilter>> dropped;
    CComPtr<IEnumFilters> filters;
    HRESULT hr = graph->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    for (CComPtr<IBaseFilter> filter; (hr = filters->Next(1, &filter, nullptr)) == S_OK; filter.Release()) {
        // Spares filters with a subtitle control while no output is connected, which keeps the
        // transform from AddSubtitleTransform in the graph. One with a connected output passes the
        // next test anyway, so such filters go only when removeAll is true.
        if (!removeAll) {
            CComPtr<IUnknown> subtitles;
            FilterPinCounts counts;
            CountFilterPins(filter, &counts);
            if (SUCCEEDED(filter->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles))) &&
                counts.connectedOutputs == 0)
                continue;
        }
        if (!HasConnectedPin(filter))
            dropped.push_back(filter);
    }
    // Removal waits until the enumeration is over, because changing the graph puts its enumerator
    // out of sync and would end the loop early.
    for (const CComPtr<IBaseFilter>& filter : dropped)
        graph->RemoveFilter(filter);
    return hr;
}

// Only unconnected filters leave the graph here, audio ones included. A video filter that is still
// connected stays in it, and just the director's reference is given up.
HRESULT FilterDirector::ReleaseVideoFilters()
{
    RemoveUnconnectedFilters(true);
    CComPtr<IUnknown> released[5];
    ScopedLock guard(GraphStateLock());
    released[0].Attach(presenter_.Detach());
    released[1].Attach(subtitleControl_.Detach());
    videoFeatures_.SetFilter(nullptr);
    released[2].Attach(videoTransform_.Detach());
    released[3].Attach(videoDecoder_.Detach());
    released[4].Attach(videoRenderer_.Detach());
    return S_OK;
}

// Looks for a renderer the director did not add itself, taking the first filter that answers one
// of the video interfaces. It returns S_OK whether or not one is found, so callers must check
// GetVideoRenderer. An already known renderer is left alone.
HRESULT FilterDirector::FindVideoRenderer()
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (GetVideoRenderer() || !graph)
        return S_OK;
    static const IID* const kAsked[] = {
        &IID_IBasicVideo,           &IID_IVMRSurfaceAllocatorNotify, &IID_IVMRSurfaceAllocatorNotify9,
        &IID_IVMRWindowlessControl, &IID_IVMRWindowlessControl9,     &__uuidof(IMFVideoRenderer)};
    CComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(&filters)))
        return S_OK;
    for (CComPtr<IBaseFilter> filter; filters->Next(1, &filter, nullptr) == S_OK; filter.Release()) {
        for (const IID* iid : kAsked) {
            CComPtr<IUnknown> object;
            if (SUCCEEDED(filter->QueryInterface(*iid, reinterpret_cast<void**>(&object)))) {
                KeepMember(videoRenderer_, filter);
                return S_OK;
            }
        }
    }
    return S_OK;
}

CComPtr<IBaseFilter> FilterDirector::FindAudioRenderer()
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)))
        return nullptr;
    for (CComPtr<IBaseFilter> filter; filters->Next(1, &filter, nullptr) == S_OK; filter.Release())
        if (IsAudioRenderer(filter))
            return filter;
    return nullptr;
}

// The returned copy is made before the guard is destroyed, so its AddRef happens under the lock
// and a Reset on the other thread cannot free the object in between.
#define VAZ_GETTER(Type, Name, member)                                                                                 \
    Type FilterDirector::Name()                                                                                        \
    {                                                                                                                  \
        ScopedLock guard(GraphStateLock());                                                                            \
        return member;                                                                                                 \
    }
VAZ_GETTER(CComPtr<IBaseFilter>, GetVideoTransform, videoTransform_)
VAZ_GETTER(CComPtr<IBaseFilter>, GetAudioTransform, audioTransform_)
VAZ_GETTER(CComPtr<IBaseFilter>, GetAudioSwitcher, audioSwitcher_)
VAZ_GETTER(CComPtr<IBaseFilter>, GetVideoRenderer, videoRenderer_)
VAZ_GETTER(CComPtr<IBaseFilter>, GetVideoDecoder, videoDecoder_)
VAZ_GETTER(CComPtr<IUnknown>, GetTransformControl, subtitleControl_)
VAZ_GETTER(CComPtr<IUnknown>, GetAllocatorPresenter, presenter_)
VAZ_GETTER(int, GetMediaKind, mediaKind_)
VAZ_GETTER(int, GetRendererKind, rendererKind_)
VAZ_GETTER(bool, IsSourceLoaded, sourceLoaded_)
#undef VAZ_GETTER

void FilterDirector::SetSourceLoaded(bool loaded)
{
    ScopedLock guard(GraphStateLock());
    sourceLoaded_ = loaded;
}

CComPtr<IBaseFilter> FilterDirector::TakeVideoDecoder()
{
    return TakeMember(videoDecoder_);
}

// Points at the director's own member, so it must not be deleted. Null means no filter is bound.
// Ask again rather than storing it, since the binding changes whenever the transform is replaced
// or synced.
TransformFeatureSet* FilterDirector::GetVideoTransformFeatures()
{
    ScopedLock guard(GraphStateLock());
    return videoFeatures_.IsBound() ? &videoFeatures_ : nullptr;
}

TransformFeatureSet* FilterDirector::GetAudioTransformFeatures()
{
    ScopedLock guard(GraphStateLock());
    return audioFeatures_.IsBound() ? &audioFeatures_ : nullptr;
}

}  // namespace OvMMPlayer::Util
