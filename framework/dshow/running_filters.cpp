#include "framework/dshow/running_filters.h"

#include "framework/dshow/graph_utils.h"

#include <atomic>
#include <olectl.h>

namespace {

std::atomic<CurrentGraphSource> g_graphSource{nullptr};

CString FilterName(IBaseFilter* filter)
{
    return CString(QueryFilterName(filter).c_str());
}

CString ObjectName(IUnknown* object)
{
    CComQIPtr<IBaseFilter> filter(object);
    if (filter)
        return FilterName(filter);
    CComQIPtr<IPin> pin(object);
    PIN_INFO info = {};
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return CString();
    if (info.pFilter)
        info.pFilter->Release();
    return CString(info.achName);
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

void ShowFilterPropertyPagesSafe(IUnknown* object, HWND, const wchar_t* title)
{
    try {
        CComQIPtr<ISpecifyPropertyPages> pages(object);
        CAUUID ids = {};
        if (!pages || FAILED(pages->GetPages(&ids)))
            return;
        // Wine shows a sheet without pages when none can be made, and that
        // sheet ignores Cancel and Close; only pages COM can make are offered.
        ULONG kept = 0;
        for (ULONG i = 0; i < ids.cElems; ++i) {
            CComPtr<IPropertyPage> page;
            if (SUCCEEDED(page.CoCreateInstance(ids.pElems[i])))
                ids.pElems[kept++] = ids.pElems[i];
        }
        ids.cElems = kept;
        if (!kept) {
            CoTaskMemFree(ids.pElems);
            return;
        }
        const CString caption = title ? CString(title) : ObjectName(object);
        IUnknown* objects[] = {object};
        OleCreatePropertyFrame(nullptr, 0, 0, caption, 1, objects, ids.cElems, ids.pElems, 0, 0, nullptr);
        CoTaskMemFree(ids.pElems);
    } catch (...) {}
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
