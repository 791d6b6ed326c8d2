// Graph build time for an AVI file through the player's own graph builder
// (our splitter, the outside video transform and a null renderer preferred),
// the same builder with the system's filters only, and the system graph's own
// RenderFile on the same file in the same run.
// usage: graph_build_bench [FILE] [runs]   (default: the clip_raw.avi fixture, 10 runs)
#include "bench/bench_util.h"

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/fg_manager.h"
#include "framework/dshow/ovs_class_ids.h"

#include <shellapi.h>

#include <cstdlib>
#include <functional>

namespace {

// The null renderer of the system's editing services.
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

bool HasPair(const std::vector<GUID>& types, const GUID& major, const GUID* subtype)
{
    for (size_t i = 0; i + 1 < types.size(); i += 2) {
        if (types[i] == major && (!subtype || types[i + 1] == *subtype))
            return true;
    }
    return false;
}

class OwnFiltersBuilder : public CFGManager {
public:
    OwnFiltersBuilder() : CFGManager(L"bench builder", nullptr) {}
    HRESULT AddPreferredFilters(CFGFilterList& list, const std::vector<GUID>& types) override
    {
        // Above every registered merit: the top bits are the player's own.
        const uint64_t merit = 1ull << 48;
        if (HasPair(types, MEDIATYPE_Stream, &MEDIASUBTYPE_Avi)) {
            list.AddCandidate(new CFGFilterFile(CLSID_MorvaAviSplitter, GetModuleRelativePath(L"ovs.dll"),
                                                L"Own AVI Splitter", merit),
                              0, true, true);
        } else if (HasPair(types, MEDIATYPE_Video, nullptr) && !FindFilterByClsid(ovavf::CLSID_VideoTransform, this)) {
            list.AddCandidate(new CFGFilterFile(ovavf::CLSID_VideoTransform, GetModuleRelativePath(L"ovavf.dll"),
                                                ovavf::kVideoTransformName, merit),
                              0, false, true);
        } else if (HasPair(types, MEDIATYPE_Video, nullptr) || HasPair(types, MEDIATYPE_Audio, nullptr)) {
            // Not registered in a fresh prefix: taken from the system's library by path.
            wchar_t system[MAX_PATH];
            GetSystemDirectoryW(system, MAX_PATH);
            list.AddCandidate(
                new CFGFilterFile(kNullRenderer, std::wstring(system) + L"\\qedit.dll", L"Null Renderer", merit), 0,
                false, true);
        }
        return S_OK;
    }
};

using GraphMaker = std::function<IGraphBuilder*()>;

IGraphBuilder* Own(CFGManager* builder)
{
    builder->NonDelegatingAddRef();
    IGraphBuilder* graph = nullptr;
    builder->NonDelegatingQueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(&graph));
    builder->NonDelegatingRelease();
    return graph;
}

std::string FilterNames(IGraphBuilder* graph)
{
    std::string names;
    CComPtr<IEnumFilters> filters;
    graph->EnumFilters(&filters);
    for (CComPtr<IBaseFilter> f; filters && filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
        std::wstring name = QueryFilterName(f);
        if (name.size() > 40)
            name = L"..." + name.substr(name.size() - 20);
        names += (names.empty() ? "" : ", ") + std::string(name.begin(), name.end());
    }
    return names;
}

struct Result {
    std::vector<double> ms;
    std::string filters;
    HRESULT failure = S_OK;
};

// Creating the graph is outside the time; RenderFile is the build.
Result Measure(const GraphMaker& make, const std::wstring& path, int runs)
{
    Result r;
    for (int i = 0; i < runs && SUCCEEDED(r.failure); ++i) {
        IGraphBuilder* graph = make();
        if (!graph) {
            r.failure = E_FAIL;
            break;
        }
        bench::Stopwatch clock;
        HRESULT hr = graph->RenderFile(path.c_str(), nullptr);
        const double ms = clock.Ms();
        if (FAILED(hr))
            r.failure = hr;
        else
            r.ms.push_back(ms);
        if (i == 0)
            r.filters = FilterNames(graph);
        graph->Release();
    }
    return r;
}

std::wstring DefaultClip()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L'\\'));
    return dir.substr(0, dir.find_last_of(L'\\')) + L"\\fixtures\\clip_raw.avi";
}

}  // namespace

int main()
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring path = argc > 1 ? argv[1] : DefaultClip();
    const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 10;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return bench::CannotRun("no AVI file (build the fixtures or pass a path)");
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    const struct {
        const char* what;
        GraphMaker make;
    } kinds[] = {
        {"own builder: own splitter, transform, null renderer", [] { return Own(new OwnFiltersBuilder); }},
        {"own builder: system filters by merit", [] { return Own(new CFGManager(L"bench plain", nullptr)); }},
        {"system graph RenderFile",
         [] {
             IGraphBuilder* graph = nullptr;
             CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&graph));
             return graph;
         }},
    };
    // One warm-up build of each, so DLL loading and the first registry reads count for none.
    for (const auto& kind : kinds)
        Measure(kind.make, path, 1);

    bench::Table table(bench::Format("Graph build time, %d runs each (min / median / max)", runs));
    std::vector<std::string> used;
    for (const auto& kind : kinds) {
        Result r = Measure(kind.make, path, runs);
        if (FAILED(r.failure)) {
            table.Row(kind.what, bench::Format("failed 0x%08lX", static_cast<unsigned long>(r.failure)));
            continue;
        }
        table.Row(kind.what, bench::Spread(r.ms));
        used.push_back(std::string(kind.what) + ": " + r.filters);
    }
    table.Print();
    std::printf("\nfilters in the graphs:\n");
    for (const std::string& line : used)
        std::printf("  %s\n", line.c_str());
    UnloadFilterModules();
    CoUninitialize();
    return 0;
}
