/*
 * Turns a class identifier into a presenter object and, on request, into the renderer filter that
 * goes with it. CreateAnyAllocatorPresenter tries the factories in turn,
 * CreatePresenterWithRenderer builds on it, and RegisterVideoPresenters puts that function into
 * the table the graph code calls through. Objects handed out carry a reference the caller must
 * release, and outputs are set to null before any creation starts.
 */
#include "player/video/presenter_factory.h"

#include <new>

#include "player/graph/graph_neighbours.h"
#include "player/video/ddraw_presenter_factory.h"
#include "player/video/evr_custom_presenter.h"
#include "player/video/outside_renderer_presenter.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/vmr9_renderless_presenter.h"

const CLSID CLSID_OutsideRendererPresenter = {
    0xb72ebdd4, 0x831d, 0x440f, {0xa6, 0x56, 0xb4, 0x8f, 0x54, 0x86, 0xcd, 0x82}};

HRESULT CreateD3D9AllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The constructors report failure through this variable, since they cannot return a code.
    HRESULT hr = S_OK;
    ISubtitlePresenter* presenter = nullptr;
    if (clsid == CLSID_VMR9RenderlessPresenter) {
        auto* p = new (std::nothrow) VMR9RenderlessPresenter(window, &hr);
        if (!p)
            return E_OUTOFMEMORY;
        presenter = p;
    } else if (clsid == CLSID_OutsideRendererPresenter) {
        auto* p = new (std::nothrow) OutsideRendererPresenter(window, &hr);
        if (!p)
            return E_OUTOFMEMORY;
        presenter = p;
    } else {
        return E_FAIL;
    }
    // The reference is taken before hr is examined, so that a failed construction can be disposed
    // of by the matching Release.
    presenter->AddRef();
    if (FAILED(hr)) {
        presenter->Release();
        return hr;
    }
    *out = presenter;
    return hr;
}

HRESULT CreateAnyAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    HRESULT hr = CreateDDrawAllocatorPresenter(clsid, window, out);
    // A further factory is tried only while there is no object. If none delivers one, the caller
    // gets the code of the last factory tried, not of the first.
    if (FAILED(hr) && !*out)
        hr = CreateD3D9AllocatorPresenter(clsid, window, out);
    if (FAILED(hr) && !*out)
        hr = CreateEVRAllocatorPresenter(clsid, window, out);
    return hr;
}

HRESULT CreatePresenterWithRenderer(REFCLSID clsid, HWND window, IUnknown** presenter, IBaseFilter** renderer)
{
    if (!presenter || !renderer)
        return E_POINTER;
    *presenter = nullptr;
    *renderer = nullptr;
    // Asked before the DirectDraw presenter makes its device: under Wine a
    // device made and dropped on the opening thread left the clip unopened.
    if (clsid == CLSID_VMR7AllocatorPresenter && !Vmr7TakesAllocators())
        return E_NOTIMPL;
    ISubtitlePresenter* created = nullptr;
    HRESULT hr = CreateAnyAllocatorPresenter(clsid, window, &created);
    if (FAILED(hr))
        return hr;
    IUnknown* filter = nullptr;
    hr = created->CreateRenderer(&filter);
    if (SUCCEEDED(hr) && filter) {
        // QueryInterface takes its own reference for the caller, so the one from CreateRenderer is
        // released whether or not the query worked.
        hr = filter->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(renderer));
        filter->Release();
    } else if (SUCCEEDED(hr)) {
        // Success without a filter is turned into a failure; otherwise the caller would get S_OK
        // with a null renderer.
        hr = E_FAIL;
    }
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *presenter = created;
    return hr;
}

void RegisterVideoPresenters()
{
    GetGraphNeighbours().createPresenter = CreatePresenterWithRenderer;
    // A graph's end gives the shared input pin table back before its pins go.
    GetGraphNeighbours().unhookRendererInputPin = UnhookRendererInputPin;
}
