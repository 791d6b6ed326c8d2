#include "framework/dshow/filter_create.h"

#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "framework/dshow/module_cache.h"

#include <errors.h>
#include <rpc.h>

namespace {

HRESULT FromProgramLibraries(REFCLSID clsid, IBaseFilter** filter)
{
    HRESULT hr = LoadFilterFromModule(GetProgramFilePath(kOwnFilterLibrary).c_str(), clsid, filter);
    if (FAILED(hr))
        hr = LoadFilterFromModule(GetProgramFilePath(kOutsideFilterLibrary).c_str(), clsid, filter);
    return hr;
}

bool IsConnected(IPin* pin)
{
    CComPtr<IPin> peer;
    return SUCCEEDED(pin->ConnectedTo(&peer)) && peer;
}

bool HasDirection(IPin* pin, PIN_DIRECTION direction)
{
    PIN_DIRECTION d;
    return SUCCEEDED(pin->QueryDirection(&d)) && d == direction;
}

// The filter's pin list from its start; a filter that gives none fails.
HRESULT OpenPins(IBaseFilter* filter, CComPtr<IEnumPins>& pins)
{
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr) || !pins)
        return FAILED(hr) ? hr : E_FAIL;
    pins->Reset();
    return S_OK;
}

// The first pin the predicate takes, in the filter's order.
template <class Predicate>
HRESULT FindPin(IBaseFilter* filter, IPin** pin, Predicate take)
{
    if (!filter)
        return E_INVALIDARG;
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    CComPtr<IEnumPins> pins;
    HRESULT hr = OpenPins(filter, pins);
    if (FAILED(hr))
        return hr;
    for (CComPtr<IPin> p; pins->Next(1, &p, nullptr) == S_OK; p.Release()) {
        if (take(p)) {
            *pin = p.Detach();
            return S_OK;
        }
    }
    return E_FAIL;
}

}  // namespace

HRESULT CreateFilterByClsid(REFCLSID clsid, IBaseFilter** filter)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    // A filter registered on the machine wins over the program's own copy.
    HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
    if (FAILED(hr) || !*filter) {
        *filter = nullptr;
        hr = FromProgramLibraries(clsid, filter);
    }
    return *filter ? hr : E_FAIL;
}

HRESULT CreateFilterFromLibraries(REFCLSID clsid, IBaseFilter** filter, const wchar_t* library)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (library && *library) {
        HRESULT hr = LoadFilterFromModule(library, clsid, filter);
        if (SUCCEEDED(hr))
            return hr;
    }
    return FromProgramLibraries(clsid, filter);
}

HRESULT GetPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin, int index)
{
    int count = 0;
    return FindPin(filter, pin, [&](IPin* p) { return HasDirection(p, direction) && count++ == index; });
}

HRESULT GetUnconnectedPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin)
{
    return FindPin(filter, pin, [&](IPin* p) { return HasDirection(p, direction) && !IsConnected(p); });
}

HRESULT ConnectFiltersDirect(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream)
{
    if (!upstream || !downstream)
        return E_POINTER;
    CComPtr<IEnumPins> outputs;
    HRESULT hr = OpenPins(upstream, outputs);
    if (FAILED(hr))
        return hr;

    HRESULT last = E_FAIL;
    for (CComPtr<IPin> out; outputs->Next(1, &out, nullptr) == S_OK; out.Release()) {
        if (!HasDirection(out, PINDIR_OUTPUT) || IsConnected(out))
            continue;
        CComPtr<IEnumPins> inputs;
        hr = OpenPins(downstream, inputs);
        if (FAILED(hr))
            return hr;
        for (CComPtr<IPin> in; inputs->Next(1, &in, nullptr) == S_OK; in.Release()) {
            if (!HasDirection(in, PINDIR_INPUT) || IsConnected(in))
                continue;
            if (!graph)
                return E_NOINTERFACE;
            last = graph->ConnectDirect(out, in, nullptr);
            if (SUCCEEDED(last))
                break;
        }
    }
    return last;
}

void DisconnectOutputPins(IGraphBuilder*, IBaseFilter* filter)
{
    CComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    pins->Reset();
    for (CComPtr<IPin> p; pins->Next(1, &p, nullptr) == S_OK; p.Release()) {
        if (!HasDirection(p, PINDIR_OUTPUT))
            continue;
        CComPtr<IPin> peer;
        if (SUCCEEDED(p->ConnectedTo(&peer)) && peer) {
            p->Disconnect();
            peer->Disconnect();
        }
    }
}

CString GetDirectShowErrorText(HRESULT hr)
{
    wchar_t buffer[1024] = {};
    if (AMGetErrorTextW(hr, buffer, 1024) == 0)
        return CString();
    return CString(buffer);
}

CString GuidToStringNoBraces(const GUID& guid)
{
    RPC_WSTR text = nullptr;
    if (UuidToStringW(const_cast<GUID*>(&guid), &text) != RPC_S_OK || !text)
        return CString();
    CString result(reinterpret_cast<const wchar_t*>(text));
    RpcStringFreeW(&text);
    return result;
}
