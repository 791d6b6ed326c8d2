#include "player/graph/fg_manager.h"

#include "framework/dshow/graph_utils.h"
#include "framework/system/fault_guard.h"
#include "player/graph/filter_list_enum.h"

#include <cwchar>
#include <optional>

CFGManager::CFGManager(LPCTSTR name, LPUNKNOWN outer) : CUnknown(name, outer)
{
    // The aggregated graph may AddRef and Release its owner while it is made.
    InterlockedIncrement(&m_cRef);
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, GetOwner(), CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&inner_))))
        inner_.Release();
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_ALL, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&mapper_))))
        mapper_.Release();
    InterlockedDecrement(&m_cRef);
}

CFGManager::~CFGManager()
{
    {
        GuardAwareScope guard(lock_);
        collected_.clear();
        // A given-up graph is left as it is: taking it apart would call the
        // filter whose thread is parked with its locks.
        std::vector<CComPtr<IBaseFilter>> seen;
        {
            std::lock_guard<std::mutex> hold(filtersSeenLock_);
            seen.swap(filtersSeen_);
        }
        if (FAILED(abandoned_)) {
            inner_.Detach();
            for (CComPtr<IBaseFilter>& filter : seen)
                filter.Detach();
        }
        seen.clear();
        inner_.Release();
    }
    mapper_.Release();
    deadEnds_.clear();
    path_.Clear();
}

STDMETHODIMP CFGManager::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IFilterGraph || riid == IID_IGraphBuilder || riid == IID_IFilterGraph2 ||
        riid == __uuidof(IGraphBuilder2))
        return GetInterface(static_cast<IGraphBuilder2*>(this), ppv);
    if (riid == __uuidof(IGraphBuilderDeadEnd))
        return GetInterface(static_cast<IGraphBuilderDeadEnd*>(this), ppv);
    if (riid == IID_IMediaControl)
        return GetInterface(static_cast<IMediaControl*>(this), ppv);
    // The system graph's own interfaces would reach the given-up filters.
    if (riid != IID_IUnknown && inner_ && SUCCEEDED(abandoned_) && SUCCEEDED(inner_->QueryInterface(riid, ppv)))
        return S_OK;
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// ---- hooks

HRESULT CFGManager::OnBeforeConnect(IPin*, IPin*)
{
    return S_OK;
}

bool CFGManager::IsFilterDisabled(const std::wstring&)
{
    return false;
}

HRESULT CFGManager::AddPreferredFilters(CFGFilterList&, const std::vector<GUID>&)
{
    return S_OK;
}

HRESULT CFGManager::AddPreloadedFilters()
{
    return S_OK;
}

// ---- forwarded to the system graph

template <class Call>
HRESULT CFGManager::Forward(Call call, bool lock)
{
    if (!inner_)
        return E_UNEXPECTED;
    std::optional<GuardAwareScope> guard;
    if (lock)
        guard.emplace(lock_);
    if (FAILED(abandoned_))
        return abandoned_;
    CComPtr<IFilterGraph2> graph;
    if (FAILED(inner_->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph))) || !graph)
        return E_NOINTERFACE;
    return call(graph.p);
}

STDMETHODIMP CFGManager::AddFilter(IBaseFilter* filter, LPCWSTR name)
{
    return Forward([&](IFilterGraph2* graph) {
        HRESULT hr = graph->AddFilter(filter, name);
        if (FAILED(hr))
            return hr;
        // Filters see this builder as their graph. The system graph may have
        // made the name unique; the filter keeps the name the graph knows it by.
        std::wstring joined = QueryFilterName(filter);
        if (joined.empty() && name)
            joined = name;
        filter->JoinFilterGraph(nullptr, nullptr);
        return filter->JoinFilterGraph(static_cast<IGraphBuilder2*>(this), joined.c_str());
    });
}

STDMETHODIMP CFGManager::RemoveFilter(IBaseFilter* filter)
{
    if (!filter)
        return E_UNEXPECTED;
    return Forward([&](IFilterGraph2* graph) {
        const HRESULT hr = graph->RemoveFilter(filter);
        if (SUCCEEDED(hr)) {
            // Let go outside the lock: the last reference may take the filter down.
            std::vector<CComPtr<IBaseFilter>> left;
            std::lock_guard<std::mutex> seen(filtersSeenLock_);
            for (CComPtr<IBaseFilter>& f : filtersSeen_)
                if (f.p == filter)
                    left.push_back(std::move(f));
            std::erase_if(filtersSeen_, [](const CComPtr<IBaseFilter>& f) { return !f; });
        }
        return hr;
    });
}

// Wine's filter enumerator walks the graph's list without the lock its
// AddFilter and RemoveFilter take, so a walk while another thread removed a
// filter read the freed entry. The list is copied under the builder's lock,
// never waiting for it; while another thread builds, the copy last taken is
// answered. Its filters are held, so none is freed under the caller.
STDMETHODIMP CFGManager::EnumFilters(IEnumFilters** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    std::vector<CComPtr<IBaseFilter>> filters;
    {
        GuardAwareScope guard(lock_, GuardAwareScope::NoWait{});
        if (!inner_)
            return E_UNEXPECTED;
        if (FAILED(abandoned_))
            return abandoned_;
        if (guard.Busy()) {
            std::lock_guard<std::mutex> seen(filtersSeenLock_);
            filters = filtersSeen_;
        } else {
            CComPtr<IFilterGraph2> graph;
            CComPtr<IEnumFilters> walk;
            if (FAILED(inner_->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph))) || !graph ||
                FAILED(graph->EnumFilters(&walk)) || !walk)
                return E_UNEXPECTED;
            filters = FiltersOf(walk);
            std::vector<CComPtr<IBaseFilter>> earlier = filters;
            std::lock_guard<std::mutex> seen(filtersSeenLock_);
            filtersSeen_.swap(earlier);
        }
    }
    return MakeFilterListEnum(std::move(filters), enumerator);
}

STDMETHODIMP CFGManager::FindFilterByName(LPCWSTR name, IBaseFilter** filter)
{
    return Forward([&](IFilterGraph2* graph) { return graph->FindFilterByName(name, filter); });
}

STDMETHODIMP CFGManager::Reconnect(IPin* pin)
{
    return Forward([&](IFilterGraph2* graph) { return FAILED(abandoned_) ? abandoned_ : graph->Reconnect(pin); });
}

STDMETHODIMP CFGManager::Disconnect(IPin* pin)
{
    return Forward([&](IFilterGraph2* graph) { return graph->Disconnect(pin); });
}

STDMETHODIMP CFGManager::SetDefaultSyncSource()
{
    return Forward([&](IFilterGraph2* graph) { return graph->SetDefaultSyncSource(); });
}

STDMETHODIMP CFGManager::SetLogFile(DWORD_PTR file)
{
    return Forward([&](IFilterGraph2* graph) { return graph->SetLogFile(file); });
}

STDMETHODIMP CFGManager::Abort()
{
    return Forward([&](IFilterGraph2* graph) { return graph->Abort(); });
}

STDMETHODIMP CFGManager::ShouldOperationContinue()
{
    return Forward([&](IFilterGraph2* graph) { return graph->ShouldOperationContinue(); });
}

STDMETHODIMP CFGManager::AddSourceFilterForMoniker(IMoniker* moniker, IBindCtx* context, LPCWSTR name,
                                                   IBaseFilter** filter)
{
    return Forward(
        [&](IFilterGraph2* graph) { return graph->AddSourceFilterForMoniker(moniker, context, name, filter); });
}

STDMETHODIMP CFGManager::ReconnectEx(IPin* pin, const AM_MEDIA_TYPE* mt)
{
    return Forward([&](IFilterGraph2* graph) { return FAILED(abandoned_) ? abandoned_ : graph->ReconnectEx(pin, mt); });
}

// ---- direct connection with its loop check and fault guard

namespace {

struct DirectCall {
    IFilterGraph2* graph;
    IPin* output;
    IPin* input;
    const AM_MEDIA_TYPE* mt;
};

HRESULT CallConnectDirect(void* context)
{
    auto* call = static_cast<DirectCall*>(context);
    return call->graph->ConnectDirect(call->output, call->input, call->mt);
}

}  // namespace

STDMETHODIMP CFGManager::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* mt)
{
    if (!inner_)
        return E_UNEXPECTED;
    GuardAwareScope guard(lock_);
    if (FAILED(abandoned_))
        return abandoned_;
    if (IBaseFilter* target = GetPinOwner(input)) {
        IBaseFilter* walk = GetPinOwner(output);
        // Bounded: a graph that already holds a loop must not hang the check.
        for (int steps = 0; walk && steps < 1024; ++steps) {
            if (walk == target)
                return VFW_E_CIRCULAR_GRAPH;
            walk = FindUpstreamFilter(walk);
        }
    }
    return ConnectDirectGuarded(output, input, mt);
}

HRESULT CFGManager::ConnectDirectGuarded(IPin* output, IPin* input, const AM_MEDIA_TYPE* mt)
{
    return Forward([&](IFilterGraph2* graph) {
        DirectCall call{graph, output, input, mt};
        HRESULT hr = E_UNEXPECTED;
        DWORD fault = 0;
        if (!RunFaultGuarded(CallConnectDirect, &call, &hr, &fault)) {
            // The faulting filter left the graph in a state nobody knows:
            // nothing more is built on it.
            abandoned_ = E_UNEXPECTED;
            abandonFault_ = fault;
            return abandoned_;
        }
        return hr;
    });
}

// ---- running object table

STDMETHODIMP CFGManager::RegisterInRot()
{
    GuardAwareScope guard(lock_);
    if (rotCookie_)
        return S_FALSE;
    CComPtr<IRunningObjectTable> table;
    HRESULT hr = GetRunningObjectTable(0, &table);
    if (FAILED(hr))
        return hr;
    wchar_t name[80];
    _snwprintf(name, 80, L"FilterGraph %08p pid %08x", static_cast<void*>(this), GetCurrentProcessId());
    name[79] = 0;
    CComPtr<IMoniker> moniker;
    hr = CreateItemMoniker(L"!", name, &moniker);
    if (FAILED(hr))
        return hr;
    DWORD cookie = 0;
    hr = table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, static_cast<IGraphBuilder2*>(this), moniker, &cookie);
    if (SUCCEEDED(hr))
        rotCookie_ = cookie;
    return hr;
}

STDMETHODIMP CFGManager::RevokeFromRot()
{
    GuardAwareScope guard(lock_);
    if (!rotCookie_)
        return S_FALSE;
    CComPtr<IRunningObjectTable> table;
    HRESULT hr = GetRunningObjectTable(0, &table);
    if (FAILED(hr))
        return hr;
    hr = table->Revoke(rotCookie_);
    if (SUCCEEDED(hr))
        rotCookie_ = 0;
    return hr;
}

// ---- dead ends

size_t STDMETHODCALLTYPE CFGManager::GetDeadEndCount()
{
    GuardAwareScope guard(lock_);
    return deadEnds_.size();
}

STDMETHODIMP CFGManager::GetDeadEndAt(int index, std::vector<std::wstring>* path, std::vector<CMediaType>* types)
{
    GuardAwareScope guard(lock_);
    if (index < 0 || size_t(index) >= deadEnds_.size() || !path || !types)
        return E_FAIL;
    path->clear();
    types->clear();
    const DeadEnd& end = *deadEnds_[size_t(index)];
    for (const StreamPathStep& step : end.path.Steps())
        path->push_back(step.filter + L"::" + step.pin);
    types->insert(types->end(), end.types.begin(), end.types.end());
    return S_OK;
}

void CFGManager::ClearPathAndDeadEnds()
{
    path_.Clear();
    deadEnds_.clear();
}
