#include "player/graph/graph_find.h"

#include "platform/atl/atlbase.h"

IBaseFilter* FindFilterByClsid(REFCLSID clsid, IFilterGraph* graph)
{
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return nullptr;
    for (CComPtr<IBaseFilter> filter; filters->Next(1, &filter, nullptr) == S_OK; filter.Release()) {
        CLSID id;
        if (SUCCEEDED(filter->GetClassID(&id)) && IsEqualCLSID(id, clsid))
            return filter.p;  // the graph holds its own reference
    }
    return nullptr;
}

IBaseFilter* FindFilterByClsidString(const wchar_t* clsid, IFilterGraph* graph)
{
    CLSID id = GUID_NULL;
    if (!clsid || FAILED(CLSIDFromString(const_cast<LPOLESTR>(clsid), &id)))
        id = GUID_NULL;
    return FindFilterByClsid(id, graph);
}

std::wstring QueryFilterName(IBaseFilter* filter)
{
    FILTER_INFO info = {};
    if (!filter || FAILED(filter->QueryFilterInfo(&info)))
        return {};
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}
