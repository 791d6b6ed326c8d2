// Making the filter of a configured entry: into a graph or as a test.
#include "player/graph/filter_config_model.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/filter_identity.h"
#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"

#include <shlwapi.h>

namespace {

// The entry's own library when it may be loaded; the program's libraries
// are tried after it either way.
HRESULT CreateFromFiles(const FilterOverride& entry, IBaseFilter** filter)
{
    return CreateFilterFromLibraries(entry.CLSID, filter, entry.HasLoadablePath() ? entry.Path.c_str() : nullptr);
}

HRESULT CreateByClass(const FilterOverride& entry, IBaseFilter** filter)
{
    return entry.Path.empty() ? CreateFilterByClsid(entry.CLSID, filter) : CreateFromFiles(entry, filter);
}

HRESULT AddUnderName(IFilterGraph2* graph, IBaseFilter* filter, const std::wstring& name)
{
    return graph->AddFilter(filter, name.c_str());
}

}  // namespace

bool FilterOverride::HasLoadablePath() const
{
    return !Path.empty() && !PathIsRelativeW(Path.c_str()) && PathExists(Path.c_str());
}

HRESULT FilterOverride::AddToGraph(IFilterGraph2* graph) const
{
    if (!graph)
        return E_POINTER;
    if (Type == 1) {
        CComPtr<IBaseFilter> filter;
        if (SUCCEEDED(CreateFromFiles(*this, &filter)) && filter) {
            HRESULT hr = AddUnderName(graph, filter, Name);
            if (SUCCEEDED(hr))
                return hr;
        }
    }
    if (!DisplayName.empty()) {
        CComPtr<IMoniker> moniker;
        if (SUCCEEDED(ParseMonikerName(DisplayName.c_str(), &moniker)) && moniker) {
            CString friendly;
            GetMonikerFriendlyName(moniker, friendly);
            CComPtr<IBaseFilter> filter;
            HRESULT hr = graph->AddSourceFilterForMoniker(moniker, nullptr, friendly, &filter);
            if (SUCCEEDED(hr))
                return hr;
        }
    }
    if (!IsEqualGUID(CLSID, GUID_NULL)) {
        CComPtr<IBaseFilter> filter;
        if (SUCCEEDED(CreateByClass(*this, &filter)) && filter) {
            HRESULT hr = AddUnderName(graph, filter, Name);
            if (SUCCEEDED(hr))
                return hr;
        }
    }
    return E_FAIL;
}

HRESULT FilterOverride::TestCreate() const
{
    if (Type == 1) {
        CComPtr<IBaseFilter> filter;
        if (SUCCEEDED(CreateFromFiles(*this, &filter)) && filter)
            return S_OK;
    }
    if (!DisplayName.empty()) {
        CComPtr<IMoniker> moniker;
        if (SUCCEEDED(ParseMonikerName(DisplayName.c_str(), &moniker)) && moniker)
            return S_OK;
    }
    if (!IsEqualGUID(CLSID, GUID_NULL)) {
        CComPtr<IBaseFilter> filter;
        if (SUCCEEDED(CreateByClass(*this, &filter)) && filter)
            return S_OK;
    }
    return E_FAIL;
}
