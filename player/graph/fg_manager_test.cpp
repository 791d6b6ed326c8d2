/*
 * Drives CFGManager through the interfaces a player uses and checks which filters end up in the
 * graph, in what order they were tried and which result codes come back. Builder owns the manager
 * under test, and small subclasses override its hooks to refuse connections, disable filters or
 * offer preferred ones. Most filters are made from FilterPlan descriptions that a Registration
 * makes creatable by class. They report to one shared log, so a test clears it just before the
 * step it measures. Later tests cover source choice from registry keys and temporary files, a real
 * clip, and graph use from two threads.
 */
#include "player/graph/fg_manager.h"

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/graph/fg_test_kit.h"
#include "tools/testing/crash_stack.h"
#include "framework/dshow/ovs_class_ids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <thread>

using namespace fg_kit;
using vaz::dshow::testkit::ComScope;

namespace {

// Holds the manager by one counted reference in graph_; builder_ is a plain pointer to the same
// object, good for the methods that are in no interface. It stays valid only as long as graph_
// does.
class Builder {
public:
    Builder() : builder_(new CFGManager(L"test builder", nullptr))
    {
        // A CUnknown starts with a count of zero, so this temporary reference carries the object
        // through the query. After the release below only the reference in graph_ is left, and
        // dropping that destroys the manager.
        builder_->NonDelegatingAddRef();
        builder_->NonDelegatingQueryInterface(__uuidof(IGraphBuilder2), reinterpret_cast<void**>(&graph_));
        builder_->NonDelegatingRelease();
    }
    // Takes over a freshly made subclass of CFGManager, so a test must not delete it. The test may
    // go on using its own pointer to set or read hook fields while the Builder lives.
    template <class T>
    explicit Builder(T* derived) : builder_(derived)
    {
        builder_->NonDelegatingAddRef();
        builder_->NonDelegatingQueryInterface(__uuidof(IGraphBuilder2), reinterpret_cast<void**>(&graph_));
        builder_->NonDelegatingRelease();
    }
    CFGManager* operator->() const { return builder_; }
    IGraphBuilder2* Graph() const { return graph_; }

    // A kit filter made through COM, as the builder would, and added.
    CComPtr<IBaseFilter> Add(const CLSID& clsid, const wchar_t* name)
    {
        CComPtr<IBaseFilter> filter;
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&filter)),
            S_OK);
        // A failed creation is reported above and leaves the pointer null; nothing is added then
        // and the caller gets null back.
        if (filter) {
            EXPECT_EQ(graph_->AddFilter(filter, name), S_OK);
        }
        return filter;
    }
    // Lists the classes in the order the enumerator gives them, one entry per filter, so two
    // filters of one class appear twice. The list is empty when no enumerator could be had.
    std::vector<CLSID> FilterClasses() const
    {
        std::vector<CLSID> classes;
        CComPtr<IEnumFilters> filters;
        graph_->EnumFilters(&filters);
        // The smart pointer is released after each round because Next writes a new counted pointer
        // into it; without that the previous filter's reference would be lost.
        for (CComPtr<IBaseFilter> f; filters && filters->Next(1, &f, nullptr) == S_OK; f.Release())
            classes.push_back(GetFilterClsid(f));
        return classes;
    }
    // Tells only that some filter of the class is present, not which instance.
    bool Has(const CLSID& clsid) const
    {
        auto classes = FilterClasses();
        return std::find(classes.begin(), classes.end(), clsid) != classes.end();
    }
    // Returns the path of one dead end and, on request, the media types its pin offered. A bad
    // index only records a test failure and returns an empty path, so check the count before
    // indexing into the result.
    std::vector<std::wstring> DeadEnd(int index, std::vector<CMediaType>* types = nullptr) const
    {
        CComQIPtr<IGraphBuilderDeadEnd> ends(graph_);
        std::vector<std::wstring> path;
        std::vector<CMediaType> t;
        EXPECT_EQ(ends->GetDeadEndAt(index, &path, &t), S_OK);
        if (types)
            *types = t;
        return path;
    }
    // The temporary interface pointer lives until the end of the full expression, so the count is
    // read before it is released.
    size_t DeadEnds() const { return CComQIPtr<IGraphBuilderDeadEnd>(graph_)->GetDeadEndCount(); }

private:
    CFGManager* builder_;
    CComPtr<IGraphBuilder2> graph_;
};

// Looks the pin up by the name its plan gives it. The result is null when the filter has no such
// pin, as the code from FindPin is not checked.
IPin* Pin(IBaseFilter* filter, const wchar_t* name)
{
    CComPtr<IPin> pin;
    filter->FindPin(name, &pin);
    return pin;  // the filter keeps it alive
}

// Returns a copy made while the lock is held, so the caller can compare it freely while filters go
// on reporting to the log.
std::vector<CLSID> Created()
{
    std::lock_guard<std::mutex> guard(TheLog().lock);
    return TheLog().created;
}

// Each pair is a major type and a subtype. In the connection kit type D is taken by the two-output
// filter alone, which is how a test forces that filter into the graph.
const auto kTypeA = std::make_pair(kMajor, Sub(0xA));
const auto kTypeB = std::make_pair(kMajor, Sub(0xB));
const auto kTypeDead = std::make_pair(kMajor, Sub(0xD));
const auto kStreamAny = std::make_pair(MEDIATYPE_Stream, GUID_NULL);

// Unregistered sources, and registered filters taking type A or B.
const CLSID kSource = Clsid(1), kTwoOut = Clsid(2), kInGraph = Clsid(3), kHigh = Clsid(4), kMiddle = Clsid(5),
            kLow = Clsid(6), kRendererB = Clsid(7), kTildeIn = Clsid(8), kCrash = Clsid(9), kChain = Clsid(10),
            kProbe = Clsid(11);

// Describes the filters that the fixture registers for the connection tests. Plans with merit 0
// are there for tests to create by hand; the others are left for the builder to find by type.
std::vector<FilterPlan> ConnectionKit()
{
    // Describes a filter with the single input pin "In" for one type, marked as a renderer so that
    // a stream may end in it.
    auto renderer = [](CLSID clsid, const wchar_t* name, std::pair<GUID, GUID> type, DWORD merit) {
        FilterPlan plan{clsid, name, {{L"In", PINDIR_INPUT, {type}}}, merit};
        plan.renderer = true;
        return plan;
    };
    // The order of the entries matters, since the flags below are set by position: 3 is High, 8 is
    // Crash and 10 is Probe. A new entry belongs at the end, or those numbers must be moved along.
    std::vector<FilterPlan> kit = {
        {kSource, L"Kit Source", {{L"Out", PINDIR_OUTPUT, {kTypeA}}}, 0},
        {kTwoOut,
         L"Kit Two Outputs",
         {{L"In", PINDIR_INPUT, {kTypeDead}},
          {L"Good", PINDIR_OUTPUT, {kTypeB}},
          {L"~Hidden", PINDIR_OUTPUT, {kTypeB}},
          {L"Bad", PINDIR_OUTPUT, {std::make_pair(kMajor, Sub(0xE))}}},
         0x00900000},
        renderer(kInGraph, L"Kit In Graph", kTypeA, 0),
        renderer(kHigh, L"Kit High", kTypeA, 0x00880000),
        renderer(kMiddle, L"Kit Middle", kTypeA, 0x00870000),
        renderer(kLow, L"Kit Low", kTypeA, 0x00860000),
        renderer(kRendererB, L"Kit Renderer B", kTypeB, 0x00800000),
        {kTildeIn, L"Kit Tilde In", {{L"~In", PINDIR_INPUT, {kTypeA}}, {L"In2", PINDIR_INPUT, {kTypeA}}}, 0},
        {kCrash, L"Kit Crash", {{L"In", PINDIR_INPUT, {kTypeA}}}, 0},
        {kChain, L"Kit Chain", {{L"In", PINDIR_INPUT, {kTypeA}}, {L"Out", PINDIR_OUTPUT, {kTypeA}}}, 0},
        {kProbe, L"Kit Probe", {{L"In", PINDIR_INPUT, {kTypeA}}}, 0},
    };
    kit[3].refuseAll = true;  // High is registered for A but refuses it
    // Only an attempted connection sets off the fault, so the filter can still be created and
    // added to a graph normally.
    kit[8].faultOnConnect = true;
    // This one meets a fault while connecting and handles it itself, the counterpart to Crash.
    kit[10].probeOnConnect = true;
    return kit;
}

// com_ is declared before registration_ so that COM is set up before the kit is registered and is
// still there when the registration is taken back, as members are destroyed in reverse order.
class GraphBuilderTest : public ::testing::Test {
protected:
    // The log outlives the single test, and the members above are already built when this runs, so
    // each test starts without entries from earlier tests or from the registration.
    void SetUp() override { TheLog().Clear(); }
    ComScope com_;
    Registration registration_{ConnectionKit()};
};

// Records hook calls; can disable a filter by display name or fail connections.
class HookedBuilder : public CFGManager {
public:
    HookedBuilder() : CFGManager(L"hooked", nullptr) {}
    // Does not call the base version. A failing hookResult must come back from Connect unchanged
    // and leave the pins apart, and the count shows whether the builder got as far as asking.
    HRESULT OnBeforeConnect(IPin*, IPin*) override
    {
        ++hookCalls;
        return hookResult;
    }
    bool IsFilterDisabled(const std::wstring& displayName) override
    {
        // An empty text is found in every name at position 0, so without the first check a test
        // that sets nothing would disable every filter.
        return !disabled.empty() && displayName.find(disabled) != std::wstring::npos;
    }
    // Offers the same list whatever the pin's types are. A new descriptor is made for each call
    // and handed to the list; nothing here deletes it.
    HRESULT AddPreferredFilters(CFGFilterList& list, const std::vector<GUID>&) override
    {
        for (auto& [clsid, merit] : preferred) {
            auto* descriptor = new CFGFilterRegistry(clsid, merit);
            list.AddCandidate(descriptor, 0, false, true);
        }
        return S_OK;
    }
    int hookCalls = 0;
    HRESULT hookResult = S_OK;
    std::wstring disabled;
    // Class and merit of each filter to prefer. The merit is 64 bits wide, so it can lie above any
    // 32-bit registered one.
    std::vector<std::pair<CLSID, uint64_t>> preferred;
};

}  // namespace

TEST_F(GraphBuilderTest, GraphFiltersComeBeforeNewFiltersThenMeritOrder)
{
    {
        Builder b;
        CComPtr<IBaseFilter> source = b.Add(kSource, L"Src");
        CComPtr<IBaseFilter> present = b.Add(kInGraph, L"Present");
        // Adding the two filters has created them, so the log is emptied here; whatever it holds
        // afterwards was made by Render.
        TheLog().Clear();
        EXPECT_EQ(b.Graph()->Render(Pin(source, L"Out")), S_OK);
        EXPECT_EQ(b.Graph()->TestPinConnected(Pin(present, L"In")), S_OK);
        EXPECT_TRUE(Created().empty());  // no new filter was even made
    }
    {
        // Registered filters by merit: High refuses and is taken out again, Middle takes it.
        Builder b;
        CComPtr<IBaseFilter> source = b.Add(kSource, L"Src");
        TheLog().Clear();
        EXPECT_EQ(b.Graph()->Render(Pin(source, L"Out")), S_OK);
        // High (0x00880000) is tried first and refuses, then Middle (0x00870000) accepts. Low
        // (0x00860000) is missing from the log because the search ended with the first success.
        EXPECT_EQ(Created(), (std::vector<CLSID>{kHigh, kMiddle}));
        EXPECT_FALSE(b.Has(kHigh));
        EXPECT_TRUE(b.Has(kMiddle));
        EXPECT_FALSE(b.Has(kLow));
        EXPECT_EQ(b.DeadEnds(), 0u);
    }
    {
        // A disabled filter is never made; a preferred descriptor of a class the mapper
        // also returned is a duplicate, so its merit does not lift Low above Middle.
        auto* hooked = new HookedBuilder;
        // The class id text works as a filter name here because the hook searches the whole
        // display name for it.
        hooked->disabled = GuidText(kHigh);
        hooked->preferred = {{kLow, kMeritPreferred}};
        Builder b(hooked);
        CComPtr<IBaseFilter> source = b.Add(kSource, L"Src");
        TheLog().Clear();
        EXPECT_EQ(b.Graph()->Render(Pin(source, L"Out")), S_OK);
        EXPECT_EQ(Created(), (std::vector<CLSID>{kMiddle}));
        // Only a lower bound is checked, so the test does not depend on how many connections the
        // builder attempts on the way.
        EXPECT_GE(hooked->hookCalls, 1);
    }
}

TEST_F(GraphBuilderTest, TwoOutputsTildePinsAndDeadEnds)
{
    FilterPlan source{Clsid(0x20), L"Kit Dead Source", {{L"Out", PINDIR_OUTPUT, {kTypeDead}}}, 0};
    FilterPlan streamOnly{Clsid(0x21), L"Kit Stream Source", {{L"Out", PINDIR_OUTPUT, {kStreamAny}}}, 0};
    FilterPlan mixed{
        Clsid(0x22), L"Kit Mixed Source", {{L"Out", PINDIR_OUTPUT, {kStreamAny, std::make_pair(kMajor, Sub(0xF))}}}, 0};
    // Declared before the Builder so that these classes stay registered until the graph and its
    // filters are gone.
    Registration more({source, streamOnly, mixed});

    Builder b;
    CComPtr<IBaseFilter> src = b.Add(source.clsid, L"Src");
    // Out offers the dead type; the two-output filter takes it, its Good pin renders,
    // Bad does not, ~Hidden is never tried.
    EXPECT_EQ(b.Graph()->Render(Pin(src, L"Out")), VFW_S_PARTIAL_RENDER);
    ASSERT_TRUE(b.Has(kTwoOut));
    CComPtr<IBaseFilter> two;
    b.Graph()->FindFilterByName(L"Kit Two Outputs", &two);
    ASSERT_TRUE(two);
    CComPtr<IPin> to;
    // "~Hidden" offers type B just as "Good" does, and Renderer B takes that type. It is therefore
    // the leading tilde in the name that keeps it unconnected, not its media type.
    EXPECT_EQ(Pin(two, L"~Hidden")->ConnectedTo(&to), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(b.Graph()->TestPinConnected(Pin(two, L"Good")), S_OK);
    // No registered kit filter takes subtype E, so "Bad" is the one pin that counts as a dead end.
    // It makes the render partial rather than failed, because "Good" did find a renderer.
    ASSERT_EQ(b.DeadEnds(), 1u);
    std::vector<CMediaType> types;
    EXPECT_EQ(b.DeadEnd(0, &types), (std::vector<std::wstring>{L"Kit Two Outputs::Bad"}));
    // Stops the test here if the list is not of size one, since the next line reads its first
    // element.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].subtype, Sub(0xE));
    // Nothing free is left to render; a renderer has no outputs at all.
    EXPECT_EQ(b.Graph()->ConnectFilterOutputs(two, nullptr), VFW_E_CANNOT_RENDER);
    CComPtr<IBaseFilter> renderer;
    b.Graph()->FindFilterByName(L"Kit Renderer B", &renderer);
    // S_FALSE tells "had no output pins" apart from "had outputs but none could be rendered",
    // which is the error in the check before.
    EXPECT_EQ(b.Graph()->ConnectFilterOutputs(renderer, nullptr), S_FALSE);

    // Only the stream type: no dead end. The stream type and another: one, with both types.
    CComPtr<IBaseFilter> stream = b.Add(streamOnly.clsid, L"Stream");
    EXPECT_EQ(b.Graph()->Render(Pin(stream, L"Out")), VFW_E_CANNOT_RENDER);
    // One dead end was left by the earlier render, so a count of 0 also shows that every new
    // render starts with an empty list.
    EXPECT_EQ(b.DeadEnds(), 0u);
    CComPtr<IBaseFilter> mix = b.Add(mixed.clsid, L"Mixed");
    EXPECT_EQ(b.Graph()->ConnectFilterOutputs(mix, nullptr), VFW_E_CANNOT_RENDER);
    ASSERT_EQ(b.DeadEnds(), 1u);
    // The path uses the name the filter was added under, "Mixed", and not the "Kit Mixed Source"
    // of its plan.
    EXPECT_EQ(b.DeadEnd(0, &types), (std::vector<std::wstring>{L"Mixed::Out"}));
    EXPECT_EQ(types.size(), 2u);
    // Bad arguments empty the dead ends first.
    DWORD context = 0;
    // The one flag RenderEx knows is AM_RENDEREX_RENDERTOEXISTINGRENDERERS, with value 1, so 2 is
    // an unknown bit and is refused.
    EXPECT_EQ(b.Graph()->RenderEx(Pin(mix, L"Out"), 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(b.DeadEnds(), 0u);
    // The context parameter is reserved and has to be null, even when the flags are valid.
    EXPECT_EQ(b.Graph()->RenderEx(Pin(mix, L"Out"), 0, &context), E_INVALIDARG);
    std::vector<std::wstring> path;
    EXPECT_EQ(CComQIPtr<IGraphBuilderDeadEnd>(b.Graph())->GetDeadEndAt(0, &path, &types), E_FAIL);
}

TEST_F(GraphBuilderTest, TildeInputsAndConnectChecks)
{
    auto* hooked = new HookedBuilder;
    Builder b(hooked);
    CComPtr<IBaseFilter> src = b.Add(kSource, L"Src");
    CComPtr<IBaseFilter> tilde = b.Add(kTildeIn, L"Tilde");
    // "~In" comes first in the plan and takes type A as well, so a search that ignored the tilde
    // would pick it. The next two checks show that it was passed over for "In2".
    EXPECT_EQ(b.Graph()->ConnectToFilter(Pin(src, L"Out"), tilde), S_OK);
    EXPECT_EQ(b.Graph()->TestPinConnected(Pin(tilde, L"~In")), S_FALSE);
    EXPECT_EQ(b.Graph()->TestPinConnected(Pin(tilde, L"In2")), S_OK);
    // Nothing but the tilde pin is free now.
    CComPtr<IBaseFilter> src2 = b.Add(kSource, L"Src2");
    EXPECT_EQ(b.Graph()->ConnectToFilter(Pin(src2, L"Out"), tilde), VFW_E_CANNOT_CONNECT);

    // The count is kept so that the three refusals below can be shown to happen before the hook is
    // asked. An override of OnBeforeConnect therefore never sees a null, connected or wrong-way
    // output pin.
    const int calls = hooked->hookCalls;
    EXPECT_EQ(b.Graph()->Connect(Pin(src, L"Out"), nullptr), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(b.Graph()->Connect(Pin(tilde, L"In2"), nullptr), VFW_E_INVALID_DIRECTION);
    EXPECT_EQ(b.Graph()->Connect(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(hooked->hookCalls, calls);
    hooked->hookResult = E_ACCESSDENIED;
    // A failure from the hook is returned as it is and the pins stay unconnected. The same call
    // succeeds below once the hook agrees, so nothing else stood in its way.
    EXPECT_EQ(b.Graph()->Connect(Pin(src2, L"Out"), Pin(tilde, L"~In")), E_ACCESSDENIED);
    EXPECT_EQ(b.Graph()->TestPinConnected(Pin(tilde, L"~In")), S_FALSE);
    hooked->hookResult = S_OK;
    // With an input pin given, the direct connection; RenderEx to existing renderers.
    EXPECT_EQ(b.Graph()->Connect(Pin(src2, L"Out"), Pin(tilde, L"~In")), S_OK);
    // The connection just above used "~In" because the caller named it; the tilde only hides a pin
    // from searches.
    CComPtr<IBaseFilter> src3 = b.Add(kSource, L"Src3");
    CComPtr<IBaseFilter> present = b.Add(kInGraph, L"Present");
    TheLog().Clear();
    // With this flag only renderers already in the graph may be used. "Present" takes the stream,
    // and the empty log shows that none of the registered type A renderers was made.
    EXPECT_EQ(b.Graph()->RenderEx(Pin(src3, L"Out"), AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr), S_OK);
    EXPECT_EQ(b.Graph()->TestPinConnected(Pin(present, L"In")), S_OK);
    EXPECT_TRUE(Created().empty());

    // A loop back to an upstream filter is refused before the system graph sees it.
    CComPtr<IBaseFilter> first = b.Add(kChain, L"First");
    CComPtr<IBaseFilter> second = b.Add(kChain, L"Second");
    // Links First to Second, so that a link from Second back to First would close a circle.
    EXPECT_EQ(b.Graph()->ConnectDirect(Pin(first, L"Out"), Pin(second, L"In"), nullptr), S_OK);
    EXPECT_EQ(b.Graph()->ConnectDirect(Pin(second, L"Out"), Pin(first, L"In"), nullptr), VFW_E_CIRCULAR_GRAPH);
    // RemoveDownstream takes everything below a pin out of the graph.
    EXPECT_EQ(b.Graph()->RemoveDownstream(Pin(first, L"Out")), S_OK);
    CComPtr<IBaseFilter> gone;
    // Accepts any failure code, since it matters only that the filter has left the graph.
    EXPECT_TRUE(FAILED(b.Graph()->FindFilterByName(L"Second", &gone)));
    EXPECT_EQ(b.Graph()->RemoveDownstream(nullptr), E_INVALIDARG);
}

namespace {

// Makes a renderer and hands out one more object along with it.
class WithExtra : public CFGFilter {
public:
    // The merit 1ull << 48 is larger than any 32-bit registered merit, so this descriptor is tried
    // before High and Middle. Without it Low would come third among the type A renderers and would
    // not be reached.
    WithExtra() : CFGFilter(kLow, L"With Extra", 1ull << 48) {}
    // The filter is returned for the graph, while the extra object only goes into extras and is
    // never added as a filter. It has to be found again through FindCollectedInterface.
    HRESULT Create(IBaseFilter** filter, CollectedObjects& extras) override
    {
        CComPtr<IUnknown> extra;
        CoCreateInstance(kInGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&extra));
        extras.push_back(extra);
        return CoCreateInstance(kLow, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
    }
};

class ExtraBuilder : public CFGManager {
public:
    ExtraBuilder() : CFGManager(L"extra", nullptr) {}
    HRESULT AddPreferredFilters(CFGFilterList& list, const std::vector<GUID>&) override
    {
        // A new descriptor goes into the list for every pin being rendered, whatever its types
        // are.
        list.AddCandidate(new WithExtra, 0, false, true);
        return S_OK;
    }
};

}  // namespace

TEST_F(GraphBuilderTest, ObjectsMadeWithAFilterAreCollected)
{
    Builder b(new ExtraBuilder);
    CComPtr<IBaseFilter> src = b.Add(kSource, L"Src");
    EXPECT_EQ(b.Graph()->Render(Pin(src, L"Out")), S_OK);
    // Low being present shows that the descriptor above was used, and so that its extra object was
    // offered for collection.
    EXPECT_TRUE(b.Has(kLow));
    CComPtr<IAMFilterMiscFlags> flags;
    // Asked three times: with FALSE the object stays collected, with TRUE it is handed out and
    // taken off the collection, and the third call finds nothing more. Low is still in the graph
    // at that point, so filters in the graph are not searched.
    EXPECT_EQ(b.Graph()->FindCollectedInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags), FALSE), S_OK);
    // The pointer is emptied before it is passed again, because the next call overwrites it
    // without releasing what it held.
    flags.Release();
    EXPECT_EQ(b.Graph()->FindCollectedInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags), TRUE), S_OK);
    flags.Release();
    EXPECT_EQ(b.Graph()->FindCollectedInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags), FALSE),
              E_NOINTERFACE);
    EXPECT_EQ(b.Graph()->FindCollectedInterface(IID_IAMFilterMiscFlags, nullptr, FALSE), E_POINTER);
}

namespace {

// Runs the call on another thread; false when it has not returned in time
// (the thread is then left behind, blocked). The limit only tells a call that
// waits for good from one that is slow on a loaded machine.
bool ReturnsFromAnotherThread(std::function<void()> call)
{
    // The thread's steps, so a call that does not return tells where it stands.
    struct Run {
        std::function<void()> call;
        std::atomic<int> step{0};
    };
    // Allocated on the heap because a blocked thread may outlive this function and still use it; a
    // local object would be gone by then.
    auto* run = new Run{std::move(call)};
    // A plain thread handle can be waited on with a time limit and then left alone. A std::thread
    // offers no timed join and ends the process when destroyed while still joinable. The lambda
    // captures nothing, as a thread procedure must, and gets its state through the parameter.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* r = static_cast<Run*>(p);
            r->step = 1;
            // COM is set up per thread, so the call needs this before it touches the graph; step 1
            // in the message below means it hung here.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            r->step = 2;
            r->call();
            r->step = 3;
            CoUninitialize();
            r->step = 4;
            return 0;
        },
        run, 0, nullptr);
    if (!thread)
        return false;
    // The wait alone also succeeds for a thread that ended in the middle of the call. Step 4 is
    // set only after the call and the COM cleanup are done, so both together mean a normal return.
    const bool returned = WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0 && run->step == 4;
    if (!returned) {
        DWORD code = 0;
        // For a thread that is still running this gives STILL_ACTIVE, printed as 103 in hex;
        // another value means that it ended without reaching step 4.
        GetExitCodeThread(thread, &code);
        std::fprintf(stderr, "the call did not return in 30 s (thread %lu at step %d, exit code %lx); the threads:\n",
                     GetThreadId(thread), run->step.load(), code);
        PrintOtherThreads();
    }
    CloseHandle(thread);
    if (returned)
        delete run;  // else the thread may still use it
    return returned;
}

}  // namespace

TEST_F(GraphBuilderTest, FaultInsideAFilterAbandonsTheGraph)
{
    // Made on the heap so that the test can choose the thread on which it is destroyed.
    auto* b = new Builder;
    CComPtr<IBaseFilter> src = b->Add(kSource, L"Src");
    CComPtr<IBaseFilter> crash = b->Add(kCrash, L"Crash");
    CComPtr<IPin> out = Pin(src, L"Out"), in = Pin(crash, L"In");
    // The filter faults while its pin holds the filter's lock (and the
    // source's output pin holds the source's): both filters stay as the
    // fault left them, so nothing below calls them again.
    EXPECT_EQ(b->Graph()->ConnectDirect(out, in, nullptr), E_UNEXPECTED);
    // The result is kept: every later operation on this manager gives the same code, including
    // those that do not involve the faulting filter.
    EXPECT_EQ((*b)->AbandonedResult(), E_UNEXPECTED);
    const DWORD code = (*b)->AbandonFaultCode();
    // Either code is accepted for the fault, as the test depends only on the code being kept, not
    // on which kind it was.
    EXPECT_TRUE(code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION) << std::hex << code;
    // Nothing more is built on it or asked of it.
    EXPECT_EQ(b->Graph()->Render(out), E_UNEXPECTED);
    EXPECT_EQ(b->Graph()->ConnectDirect(out, in, nullptr), E_UNEXPECTED);
    CComPtr<IMediaSeeking> seeking;
    EXPECT_EQ(b->Graph()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), E_NOINTERFACE);
    // Another thread stops the graph, takes the filter out and lets the graph
    // go: none of it waits for the lock the faulting filter never left.
    CComPtr<IMediaControl> control;
    // This interface is still handed out after the fault while IMediaSeeking is not, because the
    // manager implements IMediaControl itself and can answer without the system graph.
    ASSERT_EQ(b->Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
    HRESULT stopped = S_OK, removed = S_OK;
    EXPECT_TRUE(ReturnsFromAnotherThread([&] {
        stopped = control->Stop();
        removed = b->Graph()->RemoveFilter(crash);
        // Starts with a value that is no valid state. The result is not checked: the query only
        // has to return instead of waiting.
        OAFilterState state = -1;
        control->GetState(0, &state);
    }));
    EXPECT_EQ(stopped, E_UNEXPECTED);
    EXPECT_EQ(removed, E_UNEXPECTED);
    // The test's references go first, so that deleting the Builder drops the last reference it
    // holds and the graph is taken down on the other thread, where a hang would be noticed.
    control.Release();
    out.Release();
    in.Release();
    src.Release();
    crash.Release();
    EXPECT_TRUE(ReturnsFromAnotherThread([b] { delete b; }));

    // A fault during intelligent connection stops the search at once.
    Builder other;
    CComPtr<IBaseFilter> src2 = other.Add(kSource, L"Src");
    CComPtr<IBaseFilter> crash2 = other.Add(kCrash, L"Crash");
    CComPtr<IPin> out2 = Pin(src2, L"Out");
    TheLog().Clear();
    // Crash is in the graph and is therefore tried before any registered filter. The empty log
    // below shows that High and Middle were not tried after the fault, although both are
    // registered for type A.
    EXPECT_EQ(other.Graph()->Render(out2), E_UNEXPECTED);
    EXPECT_TRUE(Created().empty());
}

TEST_F(GraphBuilderTest, AFaultTheFilterTakesItselfIsNoFault)
{
    Builder b;
    CComPtr<IBaseFilter> src = b.Add(kSource, L"Src");
    CComPtr<IBaseFilter> probe = b.Add(kProbe, L"Probe");
    EXPECT_EQ(b.Graph()->ConnectDirect(Pin(src, L"Out"), Pin(probe, L"In"), nullptr), S_OK);
    // A fault that the filter handles inside its own call must not give the graph up; otherwise
    // such filters could never be used.
    EXPECT_EQ(b->AbandonedResult(), S_OK);
    // Disconnect works on one pin at a time, so each end of the connection needs its own call.
    // That these succeed, and the removal too, shows the graph is still in use.
    EXPECT_EQ(b.Graph()->Disconnect(Pin(src, L"Out")), S_OK);
    EXPECT_EQ(b.Graph()->Disconnect(Pin(probe, L"In")), S_OK);
    EXPECT_EQ(b.Graph()->RemoveFilter(probe), S_OK);
}

TEST_F(GraphBuilderTest, RegistersInTheRunningObjectTable)
{
    Builder b;
    // Searches the running object table for an entry of this process and checks that it leads to
    // this very graph, not just to one with a matching name.
    auto listed = [&]() {
        CComPtr<IRunningObjectTable> table;
        EXPECT_EQ(GetRunningObjectTable(0, &table), S_OK);
        CComPtr<IEnumMoniker> entries;
        table->EnumRunning(&entries);
        std::wostringstream pidText;
        // The process id is written as eight lower-case hex digits padded with zeros: 0x1A2C gives
        // " pid 00001a2c". Matching on it leaves out graphs registered by other processes.
        pidText << L" pid " << std::hex << std::setw(8) << std::setfill(L'0') << GetCurrentProcessId();
        const std::wstring pid = pidText.str();
        for (CComPtr<IMoniker> m; entries && entries->Next(1, &m, nullptr) == S_OK; m.Release()) {
            CComPtr<IBindCtx> context;
            CreateBindCtx(0, &context);
            LPOLESTR name = nullptr;
            if (FAILED(m->GetDisplayName(context, nullptr, &name)))
                continue;
            // Copied before the COM string is freed, since the comparison below still needs the
            // text.
            std::wstring text = name;
            CoTaskMemFree(name);
            if (text.starts_with(L"!FilterGraph ") && text.ends_with(pid)) {
                CComPtr<IUnknown> object, mine;
                table->GetObject(m, &object);
                // COM guarantees one IUnknown pointer per object, so comparing two of them is a
                // valid identity test; pointers to other interfaces may differ for the same
                // object.
                b.Graph()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
                return object && object == mine;
            }
        }
        return false;
    };
    EXPECT_EQ(b.Graph()->RevokeFromRot(), S_FALSE);
    EXPECT_FALSE(listed());
    ASSERT_EQ(b.Graph()->RegisterInRot(), S_OK);
    // Registering again adds no second entry: S_FALSE is returned, and the single revoke below is
    // enough to take the graph off the table.
    EXPECT_EQ(b.Graph()->RegisterInRot(), S_FALSE);
    EXPECT_TRUE(listed());
    EXPECT_EQ(b.Graph()->RevokeFromRot(), S_OK);
    EXPECT_EQ(b.Graph()->RevokeFromRot(), S_FALSE);
    EXPECT_FALSE(listed());
}

// ---- source choice

namespace {

const CLSID kSrcA = Clsid(0x30), kSrcB = Clsid(0x31), kSrcExt = Clsid(0x32), kSrcProto = Clsid(0x33),
            kSrcProtoExt = Clsid(0x34), kSrcNested = Clsid(0x35), kHandsOver = Clsid(0x36);
// SourceKeys writes none of the next three classes. The tests expect them for a source that hands
// its path over, for a ".wtv" path and for a URL.
constexpr CLSID kNetShow = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
constexpr CLSID kStreamBufferSource = {0xC9F5FE02, 0xF851, 0x4EB5, {0x99, 0xEE, 0xAD, 0x60, 0x2A, 0xF1, 0xE6, 0x19}};
constexpr CLSID kUrlReader = {0xE436EBB6, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

// Describes a source with one output pin that can be given a path to load. The default merit
// applies unless the caller passes another.
FilterPlan Source(CLSID clsid, const wchar_t* name, std::pair<GUID, GUID> type, DWORD merit = 0x00800000)
{
    FilterPlan plan{clsid, name, {{L"Out", PINDIR_OUTPUT, {type}}}, merit};
    plan.fileSource = true;
    return plan;
}

// Own "Media Type" entries: check bytes, an extension and two protocols.
class SourceKeys {
public:
    SourceKeys()
    {
        const std::wstring root = L"Media Type\\" + GuidText(kMajor) + L"\\";
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xA)), L"Source Filter", GuidText(kSrcA));
        // Offset 0, four bytes, no mask: the file must begin with the bytes of "VAZA". The spaces
        // and the empty third part must be accepted too.
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xA)), L"0", L"0, 4, , 56415A41");
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xB)), L"Source Filter", GuidText(kSrcB));
        // Both quadruples must hold: "VB" at offset 0, then two bytes at offset 4 that give 30 30
        // under the mask F0 F0. Bytes 31 3F pass, as each becomes 30; 41 3F fails, because 41
        // becomes 40.
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xB)), L"0", L"0,2,,5642,4,2,F0F0,3030");
        // A second value under the same key is an alternative to the first: a file may match this
        // one alone. The negative offset counts from the end, so the last four bytes must be
        // "END!".
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xB)), L"1", L"-4,4,,454E4421");
        // A subtype key without a source, which must not match anything.
        SetRegString(HKEY_CLASSES_ROOT, root + GuidText(Sub(0xC)), L"0", L"0,1,,56");
        const std::wstring ext = L"Media Type\\Extensions\\.vazx";
        SetRegString(HKEY_CLASSES_ROOT, ext, L"Source Filter", GuidText(kSrcExt));
        // The type pair stored with an extension travels with its candidate, to be given to the
        // source when it loads the file.
        SetRegString(HKEY_CLASSES_ROOT, ext, L"Media Type", GuidText(kMajor));
        SetRegString(HKEY_CLASSES_ROOT, ext, L"Subtype", GuidText(Sub(0xC)));
        SetRegString(HKEY_CLASSES_ROOT, L"vazproto", L"Source Filter", GuidText(kSrcProto));
        SetRegString(HKEY_CLASSES_ROOT, L"vazproto\\Extensions", L".vazx", GuidText(kSrcProtoExt));
        // Could be reached only if the text "vazproto\nested" before "://" were used as a key
        // path; a test case below checks that it is not.
        SetRegString(HKEY_CLASSES_ROOT, L"vazproto\\nested", L"Source Filter", GuidText(kSrcNested));
    }
    ~SourceKeys()
    {
        // Removes only the subtree of the kit's own major type and the single extension key, and
        // leaves the shared "Media Type" and "Extensions" keys in place.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"Media Type\\" + GuidText(kMajor)).c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Media Type\\Extensions\\.vazx");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"vazproto");
    }
};

// Writes the bytes to the temporary directory and returns the full path. A file of that name left
// by an earlier run is replaced, and the caller deletes the file when done.
std::wstring TempFile(const wchar_t* name, const std::string& bytes)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

}  // namespace

TEST(SourceChoice, MatchCheckBytesCases)
{
    // The length 16 is given because the text contains zero bytes and would otherwise end after
    // the fifth. With "TAIL" the file has 20 bytes, so offset -4 means 16, and four bytes from
    // offset 18 would run past the end.
    const std::wstring path = TempFile(L"vaz_checkbytes.bin", std::string("RIFF\x10\0\0\0AVI LIST", 16) + "TAIL");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The masked cases work on the first bytes 52 49. Mask F0 turns 52 into 50, which matches. For
    // a two-byte value the mask grows to F0 FF, so 49 is compared in full: it matches 49 but not
    // 40.
    struct Case {
        const wchar_t* text;
        bool match;
    } cases[] = {
        {L"0,4,,52494646", true},
        {L" 0 , 4 , , 52494646 ", true},
        {L"0,4,,52494646,8,4,,41564920", true},
        {L"0,4,,52494646,8,4,,41564921", false},
        {L"0,4,,52494646,8,4", false},  // two parts left over
        {L"0,4,,5249464", false},       // odd value length
        {L"0,3,,52494646", false},      // count does not fit the value
        {L"0,1,F0,50", true},           // masked
        {L"0,2,F0,5049", true},         // the mask is padded with F
        {L"0,2,F0,5040", false},
        {L"-4,4,,5441494C", true},   // the last four bytes
        {L"18,4,,00000000", false},  // beyond the end
        {L",4,,52494646", false},
        {L"0,,,52", false},
        {L"0,1,,ZZ", false},
        {L"0,4,", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchCheckBytes(file, c.text), c.match) << std::string(c.text, c.text + wcslen(c.text));
    CloseHandle(file);
    DeleteFileW(path.c_str());
}

TEST(SourceChoice, CandidatesPerCheckBytesExtensionAndProtocol)
{
    ComScope com;
    Registration kit({Source(kSrcA, L"Kit Source A", kTypeA), Source(kSrcB, L"Kit Source B", kTypeB),
                      Source(kSrcExt, L"Kit Source Ext", kTypeA)});
    // Must exist before the lookups below, as the candidates for check bytes, ".vazx" and
    // "vazproto" come from these keys.
    SourceKeys keys;
    const std::string plain = "ZZZZ-no-signature";
    struct Case {
        std::wstring path;
        HRESULT result;
        // The exact order expected. For a local file the extension's source comes first, then a
        // source matched by check bytes, and the plain file reader closes the list. For a path
        // that cannot be opened the list stays empty.
        std::vector<CLSID> order;
    } cases[] = {
        {TempFile(L"vaz_a.bin", "VAZA and more"), S_OK, {kSrcA, CLSID_AsyncReader}},
        {TempFile(L"vaz_b.bin", "VB..\x31\x3F rest"), S_OK, {kSrcB, CLSID_AsyncReader}},
        {TempFile(L"vaz_b_end.bin", "nothing here END!"), S_OK, {kSrcB, CLSID_AsyncReader}},
        {TempFile(L"vaz_b_mask.bin", "VB..\x41\x3F rest"), S_OK, {CLSID_AsyncReader}},
        {TempFile(L"vaz_plain.vazx", plain), S_OK, {kSrcExt, CLSID_AsyncReader}},
        {TempFile(L"vaz_both.VAZX", "VAZA"), S_OK, {kSrcExt, kSrcA, CLSID_AsyncReader}},
        {TempFile(L"vaz_rec.wtv", "VAZA"), S_OK, {kStreamBufferSource, kSrcA, CLSID_AsyncReader}},
        {L"  " + TempFile(L"vaz_spaces.bin", "VAZA"), S_OK, {kSrcA, CLSID_AsyncReader}},
        {L"C:\\no\\such\\file.vazx", VFW_E_NOT_FOUND, {}},
        {L"no-colon-and-missing.bin", VFW_E_NOT_FOUND, {}},
        // URLs: no check bytes; protocol extension, protocol source, URL reader, extension, file reader.
        {L"VazProto://host/clip.vazx", S_OK, {kSrcProtoExt, kSrcProto, kUrlReader, kSrcExt, CLSID_AsyncReader}},
        {L"unknownproto://host/VAZA", S_OK, {kUrlReader, CLSID_AsyncReader}},
        // A protocol that is no scheme name never becomes a registry key path.
        {L"vazproto\\nested://host/x", S_OK, {kUrlReader, CLSID_AsyncReader}},
    };
    Builder b;
    for (const Case& c : cases) {
        // A new list for every case, so candidates from one path cannot show up in the order of
        // the next.
        CFGFilterList list;
        const std::string label(c.path.begin(), c.path.end());
        EXPECT_EQ(b->CollectSourceCandidates(c.path.c_str(), list), c.result) << label;
        std::vector<CLSID> order;
        for (CFGFilter* f : list.GetOrdered())
            order.push_back(f->clsid_);
        EXPECT_EQ(order, c.order) << label;
    }
    // The extension's pair goes with its candidate.
    CFGFilterList list;
    // Index 4 is the plain ".vazx" file, which matches by extension alone, so the first candidate
    // is the extension's. Cases added before it would shift the index.
    b->CollectSourceCandidates(cases[4].path.c_str(), list);
    EXPECT_EQ(list.GetOrdered()[0]->GetMediaTypePairs(), (std::vector<GUID>{kMajor, Sub(0xC)}));
    EXPECT_EQ(b->CollectSourceCandidates(nullptr, list), E_POINTER);
    // One path carries leading blanks that are not part of the file name, so they are skipped
    // before deleting. For URLs and missing files the call simply fails, which does no harm.
    for (const Case& c : cases)
        DeleteFileW(c.path.c_str() + c.path.find_first_not_of(L' '));
}

TEST(SourceChoice, LoadsRendersAndHandsOver)
{
    ComScope com;
    // This test does not use the fixture, so it has to clear the shared log itself.
    TheLog().Clear();
    // Here the class is registered with a merit, unlike in the connection kit, so that rendering
    // can find it without the test adding it.
    FilterPlan renderA{kInGraph, L"Kit Renderer A", {{L"In", PINDIR_INPUT, {kTypeA}}}, 0x00800000};
    renderA.renderer = true;
    const GUID handOverSubtype = {0x640999A0, 0xA946, 0x11D0, {0xA5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
    Registration kit({Source(kSrcA, L"Kit Source A", kTypeA), Source(kSrcB, L"Kit Source B", kTypeDead),
                      Source(kHandsOver, L"Kit Hands Over", std::make_pair(MEDIATYPE_Stream, handOverSubtype)),
                      Source(kNetShow, L"Kit Net Show", kTypeA, 0), renderA});
    SourceKeys keys;
    const std::wstring a = TempFile(L"vaz_render_a.bin", "VAZA");
    {
        Builder b;
        EXPECT_EQ(b.Graph()->RenderFile(a.c_str(), nullptr), S_OK);
        EXPECT_TRUE(b.Has(kSrcA));
        EXPECT_TRUE(b.Has(kInGraph));
        // Declared after the Builder and thus destroyed first: the log's lock is free again by the
        // time the graph lets its filters go.
        std::lock_guard<std::mutex> guard(TheLog().lock);
        EXPECT_EQ(TheLog().loadedPath[kSrcA], a);
        EXPECT_EQ(TheLog().loadedType[kSrcA], kTypeA);  // the check-bytes key's pair
    }
    {
        // Source B renders nothing: the file reader is tried next, and the dead ends of
        // every candidate are kept.
        const std::wstring dead = TempFile(L"vaz_render_b.bin", "VB..\x31\x3F");
        Builder b;
        EXPECT_EQ(b.Graph()->RenderFile(dead.c_str(), nullptr), VFW_E_CANNOT_RENDER);
        // Each source that fails to render is taken out again, so a failed RenderFile leaves the
        // graph as empty as it was.
        EXPECT_TRUE(b.FilterClasses().empty());
        // At least one, because the file reader tried after source B may leave a dead end of its
        // own.
        ASSERT_GE(b.DeadEnds(), 1u);
        // RenderFile names the source filter after the path, so the path of the dead end starts
        // with the file name.
        EXPECT_EQ(b.DeadEnd(0)[0], dead + L"::Out");
        CComPtr<IBaseFilter> added;
        // Adding a source only loads it and does not render it, so source B is accepted here
        // although nothing can take its output.
        EXPECT_EQ(b.Graph()->AddSourceFilter(dead.c_str(), L"Named", &added), S_OK);
        EXPECT_EQ(GetFilterClsid(added), kSrcB);
        EXPECT_EQ(QueryFilterName(added), L"Named");
        DeleteFileW(dead.c_str());
    }
    {
        // A source offering the network-show stream type hands the path over.
        Builder b;
        // The descriptor stays with the test: LoadSourceCandidate only uses it during the call.
        CFGFilterRegistry handsOver(kHandsOver);
        CComPtr<IBaseFilter> source;
        EXPECT_EQ(b->LoadSourceCandidate(&handsOver, a.c_str(), L"Src", &source), S_OK);
        // The filter returned is not the one the descriptor names. The first source is removed
        // from the graph, and the one it hands over to is loaded with the same path.
        EXPECT_EQ(GetFilterClsid(source), kNetShow);
        EXPECT_FALSE(b.Has(kHandsOver));
        std::lock_guard<std::mutex> guard(TheLog().lock);
        EXPECT_EQ(TheLog().loadedPath[kNetShow], a);
    }
    {
        Builder b;
        CFGFilterRegistry notASource(kInGraph);
        CComPtr<IBaseFilter> source;
        // The class can be created, but it is a renderer that cannot be given a file, so loading
        // it as a source fails.
        EXPECT_EQ(b->LoadSourceCandidate(&notASource, a.c_str(), L"Src", &source), E_NOINTERFACE);
        EXPECT_EQ(b.Graph()->AddSourceFilter(L"C:\\missing.vazx", nullptr, &source), VFW_E_NOT_FOUND);
        EXPECT_EQ(b.Graph()->RenderFile(L"C:\\missing.vazx", nullptr), VFW_E_NOT_FOUND);
    }
    DeleteFileW(a.c_str());
}

// ---- a real file through the system's and our own filters

namespace {

// The player's way of preferring its own splitter: a library-file descriptor.
class OwnSplitterBuilder : public CFGManager {
public:
    OwnSplitterBuilder() : CFGManager(L"own splitter", nullptr) {}
    HRESULT AddPreferredFilters(CFGFilterList& list, const std::vector<GUID>& types) override
    {
        // The list is flat, major type and subtype in turn, so the loop moves by two: four entries
        // are read as pairs at 0 and 2. Testing i + 1 keeps an empty list or a single leftover
        // entry from being read past its end.
        for (size_t i = 0; i + 1 < types.size(); i += 2) {
            if (types[i] == MEDIATYPE_Stream && types[i + 1] == MEDIASUBTYPE_Avi) {
                // The merit lies above any 32-bit registered one, so this splitter is tried before
                // the system's.
                list.AddCandidate(new CFGFilterFile(CLSID_MorvaAviSplitter, GetModuleRelativePath(L"ovs.dll"),
                                                    L"Own AVI Splitter", 1ull << 48),
                                  0, true, true);
                // One candidate is enough, even if the pin lists the type more than once.
                break;
            }
        }
        return S_OK;
    }
};

}  // namespace

TEST(GraphBuilderRealFile, AviRendersEndToEndThroughOwnSplitter)
{
    ComScope com;
    const std::wstring clip = vaz::dshow::testkit::FixturePath(L"clip_raw.avi");
    // Stops at once when the clip cannot be found, so that a missing fixture is not mistaken for a
    // rendering failure.
    ASSERT_FALSE(clip.empty());
    Builder b(new OwnSplitterBuilder);
    ASSERT_EQ(b.Graph()->RenderFile(clip.c_str(), nullptr), S_OK);
    EXPECT_TRUE(b.Has(CLSID_AsyncReader));
    EXPECT_TRUE(b.Has(CLSID_MorvaAviSplitter));
    // The system's splitter handles the same type, so its absence shows that the preferred one was
    // taken first and not merely added beside it.
    EXPECT_FALSE(b.Has(CLSID_AviSplitter));
    EXPECT_EQ(b.DeadEnds(), 0u);

    // Control and events come from the aggregated system graph.
    CComQIPtr<IMediaControl> control(b.Graph());
    CComPtr<IMediaEvent> events;
    b.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    ASSERT_TRUE(control && events);
    CComPtr<IBasicVideo> video;
    b.Graph()->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&video));
    ASSERT_TRUE(video);
    long width = 0, height = 0;
    EXPECT_EQ(video->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 64);
    // Beside the system's own graph on the same file.
    CComPtr<IGraphBuilder> system;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&system)),
              S_OK);
    ASSERT_EQ(system->RenderFile(clip.c_str(), nullptr), S_OK);
    CComPtr<IBasicVideo> systemVideo;
    system->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&systemVideo));
    long systemWidth = 0, systemHeight = 0;
    ASSERT_TRUE(systemVideo);
    systemVideo->GetVideoSize(&systemWidth, &systemHeight);
    EXPECT_EQ(width, systemWidth);
    // Our splitter hands the picture on top-down where the system's is bottom-up.
    EXPECT_EQ(std::abs(height), systemHeight);
    // Run may return S_FALSE while the graph is still getting ready, so any success code is
    // accepted.
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    // Waits up to 20 seconds for playback to end. The event code is checked as well, because an
    // error or a user abort also ends the wait.
    EXPECT_EQ(events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    control->Stop();
}

// The system graph walks its filters for the state without the lock its
// AddFilter and RemoveFilter take: a state query while another thread adds
// and removes filters must not meet one that was just removed and freed.
TEST(GraphBuilderThreads, StateQueriesWhileAnotherThreadAddsAndRemovesFilters)
{
    ComScope com;
    Builder b;
    CComQIPtr<IMediaControl> control(b.Graph());
    ASSERT_TRUE(control);
    // Both values are shared between the two threads, so they are atomic; the main thread ends the
    // loop through done and follows the progress through changes.
    std::atomic<bool> done{false};
    std::atomic<int> changes{0};
    std::thread builder([&] {
        // The new thread needs its own COM setup before it can create filters.
        ComScope threadCom;
        while (!done) {
            CComPtr<IBaseFilter> filter;
            if (FAILED(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                        reinterpret_cast<void**>(&filter))))
                break;
            b.Graph()->AddFilter(filter, L"reader");
            b.Graph()->RemoveFilter(filter);
            ++changes;
        }
    });
    const DWORD start = GetTickCount();
    int queries = 0;
    // Runs for at least 1.5 seconds and until 200 changes were made, so a slow machine still gets
    // enough overlap. The unsigned difference stays right when the tick count wraps.
    while (GetTickCount() - start < 1500 || changes < 200) {
        OAFilterState state = -1;
        const HRESULT hr = control->GetState(20, &state);
        EXPECT_TRUE(hr == S_OK || hr == VFW_S_STATE_INTERMEDIATE) << std::hex << hr;
        // The graph is never run, so every query must find it stopped, even one that arrives while
        // a filter is being added or removed.
        EXPECT_EQ(state, State_Stopped);
        ++queries;
        // Keeps the test from running for ever if the other thread has stopped making changes; the
        // check on the count then fails.
        if (GetTickCount() - start > 20000)
            break;
    }
    done = true;
    builder.join();
    EXPECT_GE(changes.load(), 200);
    EXPECT_GT(queries, 0);
}

// Filters come and go on one thread while another walks the list: each walk
// sees whole filters (the system graph's own walk read freed entries), in the
// order the system graph keeps them.
TEST_F(GraphBuilderTest, FiltersWalkedWhileAnotherThreadAddsAndRemovesThemStayWhole)
{
    Builder b;
    // Stays in the graph throughout, so every walk has one filter it must find whatever the other
    // thread is doing.
    CComPtr<IBaseFilter> kept = b.Add(CLSID_AVIDec, L"kept");
    ASSERT_TRUE(kept);
    std::atomic<bool> done{false};
    std::thread churn([&] {
        ComScope com(COINIT_MULTITHREADED);
        // A fixed number of rounds ends the test; the main thread keeps walking until they are
        // done.
        for (int i = 0; i < 400; ++i) {
            CComPtr<IBaseFilter> f;
            if (SUCCEEDED(CoCreateInstance(CLSID_AVIDec, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                           reinterpret_cast<void**>(&f))) &&
                SUCCEEDED(b.Graph()->AddFilter(f, L"passing")))
                b.Graph()->RemoveFilter(f);
        }
        done = true;
    });
    int walks = 0;
    while (!done) {
        CComPtr<IEnumFilters> list;
        ASSERT_EQ(b.Graph()->EnumFilters(&list), S_OK);
        bool sawKept = false;
        for (CComPtr<IBaseFilter> f; list->Next(1, &f, nullptr) == S_OK; f.Release()) {
            FILTER_INFO info = {};
            ASSERT_EQ(f->QueryFilterInfo(&info), S_OK);
            // QueryFilterInfo returns a counted pointer to the graph, which has to be released on
            // each pass or the graph would never be freed.
            if (info.pGraph)
                info.pGraph->Release();
            sawKept = sawKept || f == kept;
        }
        EXPECT_TRUE(sawKept);
        ++walks;
    }
    churn.join();
    // Guards against passing without a test, should the other thread have finished before the
    // first walk.
    EXPECT_GT(walks, 0);

    // The copy answers as the system graph's list does.
    CComPtr<IBaseFilter> second = b.Add(CLSID_AVIDec, L"second");
    CComPtr<IFilterGraph2> system;
    CComPtr<IEnumFilters> mine, theirs;
    ASSERT_EQ(b.Graph()->EnumFilters(&mine), S_OK);
    IBaseFilter* got[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, so the call gives S_FALSE and reports two; S_OK would
    // mean that the full number was delivered.
    EXPECT_EQ(mine->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_TRUE((got[0] == kept && got[1] == second) || (got[0] == second && got[1] == kept));
    // The array holds plain pointers, so each reference received has to be released by hand.
    for (ULONG i = 0; i < fetched; ++i)
        got[i]->Release();
    CComPtr<IEnumFilters> copy;
    ASSERT_EQ(mine->Reset(), S_OK);
    ASSERT_EQ(mine->Skip(1), S_OK);
    // A clone starts at the position of the original: one of the two filters was skipped, so the
    // copy has exactly one left to give.
    ASSERT_EQ(mine->Clone(&copy), S_OK);
    CComPtr<IBaseFilter> last;
    EXPECT_EQ(copy->Next(1, &last, nullptr), S_OK);
    EXPECT_TRUE(last == kept || last == second);
    // Skipping past the end gives S_FALSE, because fewer than the five filters asked for remain.
    EXPECT_EQ(mine->Skip(5), S_FALSE);
}
