#include "platform/dshow/testkit/module_fixture/fixture_filters.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"
#include "framework/dshow/moniker_helpers.h"

#include "platform/atl/atlbase.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <algorithm>
#include <string>

namespace {

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.rfind(L'\\') + 1);
}

class ComScope : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override
    {
        UnloadFilterModules();
        CoUninitialize();
    }
};

using ModuleCache = ComScope;

CLSID ClassOf(IBaseFilter* f)
{
    CLSID id = GUID_NULL;
    f->GetClassID(&id);
    return id;
}

TEST_F(ModuleCache, CreatesDirectlyOrThroughTheFactoryAndCachesOnce)
{
    ASSERT_EQ(GetFilterModuleCount(), 0u);
    CComPtr<IBaseFilter> direct, viaFactory, again;
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureDirectFilter, &direct));
    EXPECT_TRUE(IsEqualCLSID(ClassOf(direct), CLSID_FixtureDirectFilter));
    EXPECT_EQ(GetFilterModuleCount(), 1u);

    // The same file written with "/" and in other letter case is the same entry.
    std::wstring other = ModuleFolder() + L"GRAPH_fixture_FILTERS.dll";
    std::replace(other.begin(), other.end(), L'\\', L'/');
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(other.c_str(), CLSID_FixtureFactoryFilter, &viaFactory));
    EXPECT_TRUE(IsEqualCLSID(ClassOf(viaFactory), CLSID_FixtureFactoryFilter));
    EXPECT_EQ(GetFilterModuleCount(), 1u);

    // A failing creation from a cached library keeps it loaded.
    CComPtr<IBaseFilter> failing;
    EXPECT_EQ(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureFailingFilter, &failing), E_OUTOFMEMORY);
    EXPECT_EQ(failing, nullptr);
    EXPECT_NE(GetModuleHandleW(kFixtureFilterLibrary), nullptr);
    EXPECT_EQ(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureDirectFilter, nullptr), E_POINTER);
}

TEST_F(ModuleCache, FailuresFromAnUncachedLibraryUnloadIt)
{
    CComPtr<IBaseFilter> f;
    EXPECT_EQ(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureFailingFilter, &f), E_OUTOFMEMORY);
    EXPECT_EQ(GetFilterModuleCount(), 0u);
    EXPECT_EQ(GetModuleHandleW(kFixtureFilterLibrary), nullptr);
    EXPECT_EQ(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FilterGraph, &f), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(LoadFilterFromModule(L"no_such_library.dll", CLSID_FixtureDirectFilter, &f), E_FAIL);
    // A library without DllGetClassObject.
    EXPECT_EQ(LoadFilterFromModule(L"C:\\windows\\system32\\version.dll", CLSID_FixtureDirectFilter, &f), E_FAIL);
    EXPECT_EQ(GetFilterModuleCount(), 0u);
}

TEST_F(ModuleCache, PropertyPagesOnlyForCachedClasses)
{
    CComPtr<IBaseFilter> system;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(&system)));
    CComPtr<IPropertyPage> page;
    EXPECT_EQ(LoadPropertyPageFromModule(system, CLSID_FixtureDirectFilter, &page), E_FAIL);

    CComPtr<IBaseFilter> own;
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureDirectFilter, &own));
    // The library is asked; it serves no pages, so its answer comes back.
    EXPECT_EQ(LoadPropertyPageFromModule(own, CLSID_FixtureFactoryFilter, &page), E_NOINTERFACE);
}

// A library goes only once nothing of it lives: not while its filter plays
// in a graph, nor while anyone else holds one.
TEST_F(ModuleCache, IdleUnloadKeepsLibrariesWithLiveFilters)
{
    CComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                              reinterpret_cast<void**>(&graph)));
    CComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureDirectFilter, &filter));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(filter, L"fixture"));
    filter.Release();  // the graph's reference alone
    EXPECT_EQ(UnloadIdleFilterModules(graph), 0u);
    EXPECT_EQ(GetFilterModuleCount(), 1u);

    CComPtr<IBaseFilter> kept;
    ASSERT_HRESULT_SUCCEEDED(graph->FindFilterByName(L"fixture", &kept));
    ASSERT_HRESULT_SUCCEEDED(graph->RemoveFilter(kept));
    EXPECT_EQ(UnloadIdleFilterModules(graph), 0u);  // still held here
    EXPECT_NE(GetModuleHandleW(kFixtureFilterLibrary), nullptr);
    kept.Release();
    EXPECT_EQ(UnloadIdleFilterModules(graph), 1u);
    EXPECT_EQ(GetFilterModuleCount(), 0u);
    EXPECT_EQ(GetModuleHandleW(kFixtureFilterLibrary), nullptr);
}

TEST(ModulePath, ResolvesAgainstTheProgram)
{
    const std::wstring folder = ModuleFolder();
    EXPECT_EQ(GetModuleRelativePath(L"ovs.dll"), folder + L"ovs.dll");
    EXPECT_EQ(GetModuleRelativePath(L"sub/../x.dll"), folder + L"x.dll");
    EXPECT_EQ(GetModuleRelativePath(L"D:\\a\\b\\..\\c.dll"), L"D:\\a\\c.dll");
    EXPECT_EQ(GetModuleRelativePath(L"\\top.dll"), folder.substr(0, 3) + L"top.dll");
}

TEST_F(ComScope, FindsFiltersOfAGraphByClass)
{
    CComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                              reinterpret_cast<void**>(&graph)));
    CComPtr<IBaseFilter> a, b;
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureDirectFilter, &a));
    ASSERT_HRESULT_SUCCEEDED(LoadFilterFromModule(kFixtureFilterLibrary, CLSID_FixtureFactoryFilter, &b));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(a, L"first"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(b, L"second"));

    EXPECT_EQ(FindFilterByClsid(CLSID_FixtureFactoryFilter, graph), b.p);
    EXPECT_EQ(FindFilterByClsidString(L"{5A8F3E10-2B7C-4D61-9E44-1C7A30526D01}", graph), a.p);
    EXPECT_EQ(FindFilterByClsid(CLSID_AsyncReader, graph), nullptr);
    EXPECT_EQ(FindFilterByClsidString(L"not a guid", graph), nullptr);
    EXPECT_EQ(FindFilterByClsid(CLSID_FixtureDirectFilter, nullptr), nullptr);
    EXPECT_EQ(QueryFilterName(b), L"second");
    EXPECT_EQ(QueryFilterName(nullptr), L"");
}

// A filter registered by the test in a category of its own, with known
// merit and pins.
class RegisteredFilter : public ComScope {
protected:
    static constexpr GUID kCategory = {0x5a8f3e11, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x10}};
    static constexpr GUID kSubA = {0x5a8f3e11, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x11}};
    static constexpr GUID kSubB = {0x5a8f3e11, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x12}};

    void SetUp() override
    {
        ComScope::SetUp();
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IFilterMapper2, reinterpret_cast<void**>(&mapper_)));
        REGPINTYPES inTypes[] = {{&MEDIATYPE_Video, &kSubA}, {&MEDIATYPE_Audio, &kSubB}};
        REGPINTYPES outTypes[] = {{&MEDIATYPE_Stream, &kSubB}};
        REGFILTERPINS2 pins[2] = {};
        pins[0].nMediaTypes = 2;
        pins[0].lpMediaType = inTypes;
        pins[0].cInstances = 1;
        pins[1].dwFlags = REG_PINFLAG_B_OUTPUT;
        pins[1].nMediaTypes = 1;
        pins[1].lpMediaType = outTypes;
        pins[1].cInstances = 1;
        REGFILTER2 rf = {};
        rf.dwVersion = 2;
        rf.dwMerit = 0x00600123;
        rf.cPins2 = 2;
        rf.rgPins2 = pins;
        CComPtr<IMoniker> ignored;
        IMoniker* out = nullptr;
        ASSERT_HRESULT_SUCCEEDED(mapper_->RegisterFilter(CLSID_FixtureDirectFilter, L"Graph Fixture Registered", &out,
                                                         &kCategory, nullptr, &rf));
        if (out)
            out->Release();
    }
    void TearDown() override
    {
        mapper_->UnregisterFilter(&kCategory, nullptr, CLSID_FixtureDirectFilter);
        mapper_.Release();
        ComScope::TearDown();
    }
    CComPtr<IMoniker> FindMoniker()
    {
        CComPtr<ICreateDevEnum> devices;
        CComPtr<IEnumMoniker> monikers;
        if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                    reinterpret_cast<void**>(&devices))) ||
            devices->CreateClassEnumerator(kCategory, &monikers, 0) != S_OK)
            return {};
        CComPtr<IMoniker> m;
        monikers->Next(1, &m, nullptr);
        return m;
    }
    CComPtr<IFilterMapper2> mapper_;
};

TEST_F(RegisteredFilter, MeritAndInputTypesFromFilterData)
{
    CComPtr<IMoniker> m = FindMoniker();
    ASSERT_TRUE(m);
    EXPECT_EQ(MonikerFilterMerit(m), 0x00600123u);

    MediaTypePairList records;
    EXPECT_TRUE(MonikerFilterInfo(m, records, 0x00200001));
    ASSERT_EQ(records.size(), 2u);  // the output pin is skipped
    EXPECT_EQ(records[0].merit, 0x00600123u);
    EXPECT_TRUE(IsEqualGUID(records[0].majorType, MEDIATYPE_Video));
    EXPECT_TRUE(IsEqualGUID(records[0].subType, kSubA));
    EXPECT_TRUE(IsEqualGUID(records[1].majorType, MEDIATYPE_Audio));

    EXPECT_FALSE(MonikerFilterInfo(m, records, 0x00600124));
    EXPECT_EQ(records.size(), 2u);

    std::wstring display, friendly;
    ASSERT_TRUE(MonikerDisplayName(m, display));
    EXPECT_EQ(GetFriendlyNameFromDisplayName(display.c_str()), L"Graph Fixture Registered");
    EXPECT_TRUE(MonikerFriendlyName(m, friendly));
    EXPECT_EQ(friendly, L"Graph Fixture Registered");
    EXPECT_EQ(GetFriendlyNameFromDisplayName(L"@ext:\"C:\\x.dll\":n:{0}\\{0}:0:true"), L"");
    EXPECT_EQ(GetFriendlyNameFromDisplayName(L""), L"");
    EXPECT_EQ(MonikerFilterMerit(nullptr), 0u);

    // The class itself is not registered, so the moniker does not bind.
    CComPtr<IBaseFilter> filter;
    EXPECT_FALSE(CreateFilterFromDisplayName(display.c_str(), &filter, friendly));
    EXPECT_EQ(filter, nullptr);
    EXPECT_EQ(friendly, L"");
}

// Wine's own audio renderers, bound by the display names of their monikers.
TEST_F(ComScope, CreatesFiltersFromDisplayNames)
{
    CComPtr<ICreateDevEnum> devices;
    CComPtr<IEnumMoniker> monikers;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                              reinterpret_cast<void**>(&devices)));
    if (devices->CreateClassEnumerator(CLSID_AudioRendererCategory, &monikers, 0) != S_OK)
        GTEST_SKIP() << "no audio renderers in this prefix";
    CComPtr<IMoniker> m;
    ASSERT_EQ(monikers->Next(1, &m, nullptr), S_OK);
    std::wstring display, expected, friendly;
    ASSERT_TRUE(MonikerDisplayName(m, display));
    ASSERT_TRUE(MonikerFriendlyName(m, expected));

    CComPtr<IBaseFilter> filter;
    ASSERT_TRUE(CreateFilterFromDisplayName(display.c_str(), &filter, friendly));
    ASSERT_TRUE(filter);
    EXPECT_EQ(friendly, expected);
    // Wine's device enumerator writes the category's keys anew whenever any
    // program of the prefix enumerates it; one of the parallel test programs
    // doing that at this moment leaves the lookup empty for a short while.
    std::wstring looked;
    for (int tries = 0; tries < 40 && (looked = GetFriendlyNameFromDisplayName(display.c_str())).empty(); ++tries)
        Sleep(50);
    EXPECT_EQ(looked, expected);

    filter.Release();
    friendly = L"stale";
    EXPECT_FALSE(CreateFilterFromDisplayName(L"not a moniker", &filter, friendly));
    EXPECT_EQ(friendly, L"");
    EXPECT_FALSE(CreateFilterFromDisplayName(nullptr, &filter, friendly));
    EXPECT_FALSE(CreateFilterFromDisplayName(display.c_str(), nullptr, friendly));
}

}  // namespace
