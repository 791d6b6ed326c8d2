// The graph director and the filter manager on real graphs: our sources, the
// outside transforms, Wine's renderers under Xvfb, the DirectSound renderer.
#include "player/graph/filter_director.h"

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/filter_create.h"
#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/audio/audio_switcher.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_kind.h"
#include "player/video/renderer_pin_hooks.h"
#include "framework/dshow/ovs_class_ids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using OvMMPlayer::Util::RendererKindName;
using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::FixturePath;

namespace {

constexpr wchar_t kVideoRendererMoniker[] =
    L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{70E102B0-5556-11CE-97C0-00AA0055595A}";

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

std::set<std::wstring> FilterNames(IFilterGraph* graph)
{
    std::set<std::wstring> names;
    CComPtr<IEnumFilters> filters;
    if (graph && SUCCEEDED(graph->EnumFilters(&filters)))
        for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release())
            names.insert(QueryFilterName(f));
    return names;
}

bool Has(IFilterGraph* graph, const wchar_t* name)
{
    CComPtr<IBaseFilter> f;
    return graph && SUCCEEDED(graph->FindFilterByName(name, &f));
}

// The filter fed by the named filter's first connected output.
std::wstring DownstreamOf(IFilterGraph* graph, const wchar_t* name)
{
    CComPtr<IBaseFilter> f;
    if (FAILED(graph->FindFilterByName(name, &f)))
        return L"";
    CComPtr<IEnumPins> pins;
    f->EnumPins(&pins);
    for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK; pin.Release()) {
        PIN_DIRECTION d;
        CComPtr<IPin> peer;
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == PINDIR_OUTPUT && SUCCEEDED(pin->ConnectedTo(&peer)))
            return QueryFilterName(GetPinOwner(peer));
    }
    return L"";
}

struct OpenResult {
    HRESULT renderer = E_FAIL, video = E_FAIL, audio = E_FAIL, source = E_FAIL, render = E_FAIL, check = E_FAIL;
};

// The open sequence: renderer, transforms, switcher, MPEG decoder, source,
// preloaded filters, rendering the source's outputs, the video chain check.
OpenResult Open(const std::wstring& path, int rendererKind)
{
    OpenResult r;
    FilterDirector* d = Director();
    EXPECT_EQ(d->CreateGraph(), S_OK);
    r.renderer = d->AddVideoRenderer(rendererKind, nullptr);
    r.video = d->SetupVideo(false);
    r.audio = d->AddAudioFilters();
    d->AddMpegDecoder();
    d->AddExtraFilters();
    r.source = d->BuildSourceForFile(path);
    if (!d->IsSourceLoaded())
        if (CComQIPtr<IFileSourceFilter> load = d->GetSourceFilter())
            r.source = load->Load(path.c_str(), nullptr);
    d->GetFilterManager()->AddPreloadedFilters();
    if (CComPtr<IBaseFilter> source = d->GetSourceFilter())
        r.render = d->GetGraph()->ConnectFilterOutputs(source, nullptr);
    r.check = d->CheckVideoChain();
    d->FindVideoRenderer();
    return r;
}

// Runs to the end; the number of pictures the video transform handed on.
int RunToEnd(IGraphBuilder2* graph, long* code)
{
    CComQIPtr<IMediaControl> control(graph);
    CComQIPtr<IMediaEvent, &IID_IMediaEvent> events(graph);
    if (!control || !events || FAILED(control->Run()))
        return -1;
    *code = 0;
    events->WaitForCompletion(20000, code);
    int frames = -1;
    if (CComPtr<IBaseFilter> transform = Director()->GetVideoTransform()) {
        CComPtr<ovavf::ITransformControl> c;
        if (SUCCEEDED(transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&c))))
            frames = c->IsFeatureOn(ovavf::feature::kCurrentFrame);
    }
    control->Stop();
    return frames;
}

[[maybe_unused]] FilterOverride Entry(int type, int loading, const std::wstring& name, const CLSID& clsid,
                                      const std::wstring& path, DWORD merit = MERIT_NORMAL,
                                      const std::wstring& displayName = L"")
{
    FilterOverride e;
    e.Type = type;
    e.Loading = loading;
    e.Name = name;
    e.CLSID = clsid;
    e.Path = path;
    e.Merit = merit;
    e.DisplayName = displayName;
    return e;
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitProgramFolder();
        GetGraphNeighbours() = GraphNeighbours{};
        GetGraphNeighbours().readOptions = [this](GraphOptions& o) {
            o.haveDirector = true;
            o.soundRenderer = soundRenderer_;
            o.havePlayView = true;
        };
        FilterCodecPool* pool = GetFilterCodecPool();
        pool->GetPriority()->Clear();
        pool->GetBlock()->Clear();
    }
    void TearDown() override
    {
        SetPlayView(nullptr);
        Director()->Reset();
        GetGraphNeighbours() = GraphNeighbours{};
        GetFilterCodecPool()->GetPriority()->Clear();
        GetFilterCodecPool()->GetBlock()->ResetToDefaults();
    }

    ComScope com_;
    std::wstring soundRenderer_ = L"##AUTOSELECT##";
};

}  // namespace

// ---- the renderer kinds and media kinds: what ends up in the graph

TEST_F(DirectorTest, RendererKindsAndFilesBuildPlayableGraphs)
{
    struct Case {
        const wchar_t* file;
        int kind;
        bool rendererAdded;  // AddVideoRenderer succeeds on Wine
        int kindAfterCheck;  // the kind once the chain is checked
        bool audioRelayed;   // the audio reaches a renderer through the relay
    } const cases[] = {
        {L"clip.avi", 1, true, 1, true},    // Video Renderer
        {L"clip.avi", 5, true, 5, true},    // VMR-9 windowed
        {L"clip.avi", 3, true, 3, true},    // VMR-7 windowed
        {L"clip.avi", 0, true, 0, true},    // the builder picks the renderer
        {L"clip.avi", 2, false, 0, true},   // no Overlay Mixer in Wine
        {L"clip.avi", 6, false, 0, true},   // no presenter plugged in
        {L"clip.avi", 10, false, 0, true},  // no texture renderer plugged in
        {L"clip.mkv", 5, true, 5, false},  {L"clip.mp4", 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << std::string(c.file, c.file + wcslen(c.file)) << " kind "
                                        << c.kind);
        const std::wstring path = FixturePath(c.file);
        ASSERT_FALSE(path.empty());
        const OpenResult r = Open(path, c.kind);
        CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
        EXPECT_EQ(SUCCEEDED(r.renderer), c.rendererAdded) << std::hex << r.renderer;
        EXPECT_EQ(r.video, S_OK);
        EXPECT_TRUE(SUCCEEDED(r.source));
        EXPECT_TRUE(SUCCEEDED(r.render)) << std::hex << r.render;
        EXPECT_EQ(r.check, S_OK);
        EXPECT_EQ(Director()->GetRendererKind(), c.kindAfterCheck);
        // The outside audio transform of ovavf.dll goes in.
        EXPECT_TRUE(SUCCEEDED(r.audio)) << std::hex << r.audio;
        EXPECT_TRUE(Has(graph, ovavf::kAudioTransformName));

        const std::set<std::wstring> names = FilterNames(graph);
        // The picture goes through the video transform into the renderer.
        EXPECT_TRUE(Has(graph, ovavf::kVideoTransformName));
        const std::wstring afterTransform = DownstreamOf(graph, ovavf::kVideoTransformName);
        if (c.kindAfterCheck != 0)
            EXPECT_EQ(afterTransform, RendererKindName(c.kind));
        else
            EXPECT_FALSE(afterTransform.empty());
        CComPtr<IBaseFilter> renderer = Director()->GetVideoRenderer();
        EXPECT_TRUE(renderer);
        // Unused helpers are gone: the MPEG decoder takes no MPEG-4 or H.264.
        EXPECT_FALSE(Has(graph, ovavf::kMpegDecoderName));
        if (c.audioRelayed) {
            CComPtr<IBaseFilter> audioRenderer = Director()->FindAudioRenderer();
            ASSERT_TRUE(audioRenderer);
            EXPECT_EQ(DownstreamOf(graph, kAudioRelayName), QueryFilterName(audioRenderer));
            EXPECT_TRUE(Director()->GetAudioSwitcher());
        }
        long code = 0;
        const int frames = RunToEnd(graph, &code);
        EXPECT_EQ(code, EC_COMPLETE);
        EXPECT_GT(frames, 0);
    }
}

TEST_F(DirectorTest, MpegFileGoesThroughTheOutsideMpegDecoder)
{
    const OpenResult r = Open(FixturePath(L"clip.mpg"), 1);
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    EXPECT_TRUE(SUCCEEDED(r.render)) << std::hex << r.render;
    EXPECT_EQ(r.check, S_OK);
    EXPECT_EQ(QueryFilterName(Director()->GetSourceFilter()), L"MORVA MPEG1 Source");
    // No MPEG video decoder of Wine's: the outside one decodes, the picture
    // goes through the video transform into the renderer. (The transform
    // counts no delivered picture behind that decoder yet; not chased here.)
    EXPECT_TRUE(Has(graph, ovavf::kMpegDecoderName));
    EXPECT_EQ(DownstreamOf(graph, ovavf::kMpegDecoderName), ovavf::kVideoTransformName);
    EXPECT_EQ(DownstreamOf(graph, ovavf::kVideoTransformName), RendererKindName(1));
    long code = 0;
    RunToEnd(graph, &code);
    EXPECT_EQ(code, EC_COMPLETE);
}

// ---- the filter manager's policy while connecting

TEST_F(DirectorTest, AudioRendererOfTheOptionsIsAddedWithTheGraph)
{
    FilterDirector* d = Director();
    ASSERT_EQ(d->CreateGraph(), S_OK);
    CComPtr<IBaseFilter> automatic = d->FindAudioRenderer();
    ASSERT_TRUE(automatic);  // "##AUTOSELECT##": the first device of the list

    // A named device; an empty option takes the first device found.
    soundRenderer_ = L"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default WaveOut Device";
    ASSERT_EQ(d->CreateGraph(), S_OK);
    EXPECT_TRUE(d->FindAudioRenderer());
    soundRenderer_.clear();
    ASSERT_EQ(d->CreateGraph(), S_OK);
    EXPECT_TRUE(d->FindAudioRenderer());

    // No option director, or a device text that names nothing: no audio renderer.
    GetGraphNeighbours().readOptions = nullptr;
    ASSERT_EQ(d->CreateGraph(), S_OK);
    EXPECT_FALSE(d->FindAudioRenderer());
    EXPECT_EQ(d->GetFilterManager()->AddAudioRenderer(), E_FAIL);
    GetGraphNeighbours().readOptions = [](GraphOptions& o) {
        o.haveDirector = true;
        o.soundRenderer = L"not a device";
    };
    ASSERT_EQ(d->CreateGraph(), S_OK);
    EXPECT_FALSE(d->FindAudioRenderer());
}

TEST_F(DirectorTest, PreferredAndPreloadedFiltersFromTheConfiguration)
{
    const std::wstring ovs = GetProgramFilePath(L"ovs.dll");
    FilterPriority* priority = GetFilterCodecPool()->GetPriority();
    // Preferred: our AVI splitter with a merit above the system splitters, behind the plain file source.
    FilterOverride splitter = Entry(1, 2, L"Own AVI Splitter", CLSID_MorvaAviSplitter, ovs, 0x10000000);
    // A merit under the usable cut is never tried.
    FilterOverride tooLow = Entry(1, 2, L"Own MKV Splitter", CLSID_MorvaMkvSplitter, ovs, 0x200000);
    // Preloaded: two filters added to every graph, last entry first.
    FilterOverride first = Entry(1, 0, L"Preloaded A", CLSID_MorvaMp4Source, ovs);
    FilterOverride second = Entry(1, 0, L"Preloaded B", CLSID_MorvaOggSource, ovs);
    for (const FilterOverride* e : {&splitter, &tooLow, &first, &second})
        ASSERT_TRUE(priority->Add(e));

    // Kind 17: the plain file source, so the splitter comes from the configuration.
    FilterDirector* d = Director();
    ASSERT_EQ(d->CreateGraph(), S_OK);
    d->AddVideoRenderer(0, nullptr);
    d->SetupVideo(false);
    d->AddAudioFilters();
    const std::wstring clip = FixturePath(L"clip.avi");
    ASSERT_EQ(d->BuildSource(clip, kMediaKindFileSource), S_OK);
    CComQIPtr<IFileSourceFilter> load(d->GetSourceFilter());
    ASSERT_TRUE(load);
    ASSERT_EQ(load->Load(clip.c_str(), nullptr), S_OK);
    CComPtr<IGraphBuilder2> graph = d->GetGraph();
    ASSERT_EQ(d->GetFilterManager()->AddPreloadedFilters(), S_OK);
    EXPECT_TRUE(Has(graph, L"Preloaded A"));
    EXPECT_TRUE(Has(graph, L"Preloaded B"));
    EXPECT_TRUE(SUCCEEDED(graph->ConnectFilterOutputs(d->GetSourceFilter(), nullptr)));
    d->CheckVideoChain();
    EXPECT_TRUE(FindFilterByClsid(CLSID_MorvaAviSplitter, graph));
    EXPECT_EQ(DownstreamOf(graph, QueryFilterName(d->GetSourceFilter()).c_str()), L"Own AVI Splitter");
    EXPECT_EQ(DownstreamOf(graph, L"Own AVI Splitter"), ovavf::kVideoTransformName);
    EXPECT_FALSE(Has(graph, L"Own MKV Splitter"));
    // The unused preloaded filters went as unconnected.
    EXPECT_FALSE(Has(graph, L"Preloaded A"));
    long code = 0;
    RunToEnd(graph, &code);
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST_F(DirectorTest, RendererBlockedByDisplayNameStaysOut)
{
    // The renderer the builder picks for the picture, by its class.
    auto pickedRenderer = [] {
        CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
        CComPtr<IBaseFilter> transform;
        CLSID clsid = GUID_NULL;
        if (SUCCEEDED(graph->FindFilterByName(ovavf::kVideoTransformName, &transform)))
            if (IPin* out = FindFirstPin(transform, PINDIR_OUTPUT)) {
                CComPtr<IPin> peer;
                if (SUCCEEDED(out->ConnectedTo(&peer)))
                    GetPinOwner(peer)->GetClassID(&clsid);
            }
        return clsid;
    };
    // Kind 0 leaves the renderer to the builder's merits: Wine's default video
    // renderer entry, which makes a VMR-7.
    Open(FixturePath(L"clip.avi"), 0);
    const CLSID first = pickedRenderer();
    ASSERT_NE(first, GUID_NULL);
    EXPECT_NE(first, CLSID_VideoRenderer);

    // Blocked by its display name, the next entry by merit takes the picture.
    FilterOverride block = Entry(0, 1, L"Default Video Renderer", GUID_NULL, L"", MERIT_NORMAL,
                                 L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\"
                                 L"{6BC1CFFA-8FC1-4261-AC22-CFB4CC38DB50}");
    ASSERT_TRUE(GetFilterCodecPool()->GetPriority()->Add(&block));
    const OpenResult r = Open(FixturePath(L"clip.avi"), 0);
    EXPECT_TRUE(SUCCEEDED(r.render)) << std::hex << r.render;
    EXPECT_EQ(pickedRenderer(), CLSID_VideoRenderer);
    EXPECT_FALSE(FindFilterByClsid(first, Director()->GetGraph()));
    long code = 0;
    EXPECT_GT(RunToEnd(Director()->GetGraph(), &code), 0);
    EXPECT_EQ(code, EC_COMPLETE);
}

// ---- the mends: changing the audio device, one lock across threads

TEST_F(DirectorTest, ChangeAudioRendererKeepsThePreviousRendererWhenTheNewOneCannotConnect)
{
    const std::wstring clip = FixturePath(L"clip.avi");
    Open(clip, 1);
    FilterDirector* d = Director();
    CComPtr<IGraphBuilder2> graph = d->GetGraph();
    CComPtr<IBaseFilter> before = d->FindAudioRenderer();
    ASSERT_TRUE(before);
    ASSERT_EQ(DownstreamOf(graph, kAudioRelayName), QueryFilterName(before));

    // A video renderer takes no sound; a text that is no device parses to nothing.
    for (const wchar_t* device : {kVideoRendererMoniker, L"@device:cm:{00000000-0000-0000-0000-000000000000}\\x"}) {
        EXPECT_TRUE(FAILED(d->ChangeAudioRenderer(device)));
        CComPtr<IBaseFilter> after = d->FindAudioRenderer();
        EXPECT_EQ(after.p, before.p);
        EXPECT_EQ(DownstreamOf(graph, kAudioRelayName), QueryFilterName(before));
    }
    // A device that connects replaces the renderer.
    EXPECT_EQ(d->ChangeAudioRenderer(L"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default WaveOut Device"),
              S_OK);
    CComPtr<IBaseFilter> waveOut = d->FindAudioRenderer();
    ASSERT_TRUE(waveOut);
    EXPECT_NE(waveOut.p, before.p);
    EXPECT_EQ(DownstreamOf(graph, kAudioRelayName), QueryFilterName(waveOut));
    long code = 0;
    EXPECT_GT(RunToEnd(graph, &code), 0);
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST_F(DirectorTest, GraphEndRestoresTheRendererPinAndEmptiesTheViewsOsd)
{
    CPlayView* const view = reinterpret_cast<CPlayView*>(static_cast<uintptr_t>(0x2000));
    int osdCleared = 0, refreshed = 0;
    GraphNeighbours& n = GetGraphNeighbours();
    n.clearViewOsd = [&](CPlayView* v) { osdCleared += v == view ? 1 : 100; };
    n.unhookRendererInputPin = &UnhookRendererInputPin;
    n.refreshFilterInfoDialog = [&](CPlayView* v) { refreshed += v == view ? 1 : 100; };
    SetPlayView(view);

    // The system renderer's input pin hooked as a presenter does it.
    CComPtr<IBaseFilter> renderer;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&renderer)),
              S_OK);
    CComPtr<IPin> input;
    ASSERT_EQ(GetPin(renderer, PINDIR_INPUT, &input), S_OK);
    CComQIPtr<IMemInputPin> memInput(input);
    ASSERT_TRUE(HookRendererInputPin(input, memInput));
    ASSERT_TRUE(IsRendererInputPinHooked());

    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    EXPECT_FALSE(IsRendererInputPinHooked());
    EXPECT_EQ(osdCleared, 1);

    // Changing the sound device refreshes the filter information, whether
    // or not the new device connects.
    Open(FixturePath(L"clip.avi"), 1);
    EXPECT_TRUE(FAILED(Director()->ChangeAudioRenderer(kVideoRendererMoniker)));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(
        Director()->ChangeAudioRenderer(L"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default WaveOut Device"),
        S_OK);
    EXPECT_EQ(refreshed, 2);

    // Without a view its OSD is not touched; the unhook is harmless.
    const int clearedByOpen = osdCleared;
    SetPlayView(nullptr);
    Director()->Reset();
    EXPECT_EQ(osdCleared, clearedByOpen);
    EXPECT_FALSE(IsRendererInputPinHooked());
}

namespace {

// Waits for t, whose body sets ended as its last step, while this thread's
// messages keep flowing: t may drop the last reference to a graph built here,
// and Wine's video renderer then sends a message to its window, which this
// thread owns (a plain join could wait for t forever).
void JoinKeepingMessages(std::thread& t, const std::atomic<bool>& ended)
{
    while (!ended) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        Sleep(1);
    }
    t.join();
}

int g_answered = 0;

// The window thread's answer reads the director.
LRESULT CALLBACK AnsweringWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    Director()->GetVideoRenderer();
    Director()->GetRendererKind();
    g_answered += graph ? 1 : 0;
    return 0;
}

}  // namespace

TEST_F(DirectorTest, WindowThreadIsAnsweredWhileTheLoadingThreadCallsOut)
{
    // A presenter made on the loading thread asks the window thread something
    // (as one sizing its window does), and the answer reads the director: the
    // graph lock held across that call would make each wait for the other.
    WNDCLASSW wc{};
    wc.lpfnWndProc = AnsweringWindowProc;
    wc.lpszClassName = L"VazDirectorAnswering";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    g_answered = 0;
    GetGraphNeighbours().createPresenter = [](REFCLSID, HWND w, IUnknown**, IBaseFilter**) {
        SendMessageW(w, WM_APP, 0, 0);
        return E_FAIL;
    };
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    std::atomic<bool> ended{false};
    HRESULT hr = S_OK;
    std::thread loading([&] {
        ComScope com;
        hr = Director()->AddVideoRenderer(6, window);
        ended = true;
    });
    JoinKeepingMessages(loading, ended);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(g_answered, 1);
    DestroyWindow(window);
}

TEST_F(DirectorTest, SettingsImportWhileGraphsBuild)
{
    const std::wstring clip = FixturePath(L"clip.avi");
    // The window thread imports settings (the store loads again, every record
    // made anew) and uses the kept filters while the loading thread builds:
    // the builders copy what they read, and references handed out stay valid
    // across a Reset. The test takes no lock; the code takes its own.
    std::atomic<bool> done{false}, windowEnded{false};
    std::atomic<int> imports{0};
    std::thread window([&] {
        ComScope com;
        while (!done) {
            GetFilterCodecPool()->Load(false);
            ++imports;
            if (CComPtr<IBaseFilter> transform = Director()->GetVideoTransform()) {
                FILTER_INFO info{};
                if (SUCCEEDED(transform->QueryFilterInfo(&info)) && info.pGraph)
                    info.pGraph->Release();
            }
            if (TransformFeatureSet* features = Director()->GetVideoTransformFeatures())
                features->IsEnabled(ovavf::feature::kFlip);
            Sleep(1);
        }
        windowEnded = true;
    });
    for (int i = 0; i < 3; ++i) {
        const OpenResult r = Open(clip, 1);
        EXPECT_TRUE(SUCCEEDED(r.render));
        EXPECT_TRUE(Has(Director()->GetGraph(), ovavf::kVideoTransformName));
    }
    done = true;
    JoinKeepingMessages(window, windowEnded);
    EXPECT_GT(imports.load(), 0);
}

// ---- the feature counts of the video transform

TEST_F(DirectorTest, FeatureSetCountsUsersOnTheVideoTransform)
{
    FilterDirector* d = Director();
    ASSERT_EQ(d->CreateGraph(), S_OK);
    EXPECT_FALSE(d->GetVideoTransformFeatures());
    ASSERT_EQ(d->SetupVideo(false), S_OK);
    TransformFeatureSet* set = d->GetVideoTransformFeatures();
    ASSERT_TRUE(set);
    const int id = ovavf::feature::kFlip;
    EXPECT_TRUE(set->Enable(id));
    EXPECT_TRUE(set->Enable(id));
    EXPECT_TRUE(set->Disable(id, false));
    EXPECT_TRUE(set->IsEnabled(id));
    EXPECT_TRUE(set->Disable(id, false));
    EXPECT_FALSE(set->IsEnabled(id));
    // Forced: off at once, whatever the count.
    set->Enable(id);
    set->Enable(id);
    EXPECT_TRUE(set->Disable(id, true));
    EXPECT_FALSE(set->IsEnabled(id));
    EXPECT_EQ(set->UserCount(id), 0);
    // Never enabled: switched off anyway.
    EXPECT_TRUE(set->Disable(ovavf::feature::kCrop, false));
    // The counts outlive the graph; the next transform is not called for a counted id.
    set->Enable(id);
    ASSERT_EQ(d->CreateGraph(), S_OK);
    ASSERT_EQ(d->SetupVideo(false), S_OK);
    set = d->GetVideoTransformFeatures();
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->Enable(id));
    EXPECT_EQ(set->UserCount(id), 2);
    EXPECT_FALSE(set->IsEnabled(id));
    set->Clear();
    EXPECT_EQ(set->UserCount(id), 0);
}
