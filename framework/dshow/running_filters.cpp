#include "framework/dshow/running_filters.h"

#include "framework/dshow/com_property_sheet.h"
#include "framework/dshow/graph_utils.h"

#include <atomic>

namespace {

std::atomic<CurrentGraphSource> g_graphSource{nullptr};

CString FilterName(IBaseFilter* filter)
{
    return CString(QueryFilterName(filter).c_str());
}

}  // namespace

void SetCurrentGraphSource(CurrentGraphSource source)
{
    g_graphSource.store(source);
}

IGraphBuilder* GetCurrentGraph()
{
    CurrentGraphSource source = g_graphSource.load();
    return source ? source() : nullptr;
}

void RunningFilterInfo::Refresh()
{
    filters_.clear();
    CComPtr<IGraphBuilder> graph;
    graph.Attach(GetCurrentGraph());
    if (graph)
        Refresh(graph);
}

void RunningFilterInfo::Refresh(IFilterGraph* graph)
{
    filters_.clear();
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return;
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK && f; f.Release()) {
        CComPtr<IUnknown> switcher;
        // The audio switcher is configured from its own dialog only.
        if (SUCCEEDED(f->QueryInterface(IID_IAudioSwitcherFilter, reinterpret_cast<void**>(&switcher))) && switcher)
            continue;
        filters_.push_back(f);
    }
}

IBaseFilter* RunningFilterInfo::At(int index) const
{
    return static_cast<unsigned>(index) < filters_.size() ? filters_[static_cast<size_t>(index)].p : nullptr;
}

CString RunningFilterInfo::GetName(int index) const
{
    return FilterName(At(index));
}

bool RunningFilterInfo::HasPropertyPages(int index) const
{
    CComQIPtr<ISpecifyPropertyPages> pages(At(index));
    return pages != nullptr;
}

void RunningFilterInfo::ShowPropertyPages(int index, HWND window) const
{
    if (IBaseFilter* f = At(index))
        ShowFilterPropertyPagesSafe(f, window, nullptr);
}
