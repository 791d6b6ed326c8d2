#include "player/video/presenter_factory.h"

#include <new>

#include "player/video/outside_renderer_presenter.h"
#include "player/video/vmr9_renderless_presenter.h"

const CLSID CLSID_OutsideRendererPresenter = {
    0xb72ebdd4, 0x831d, 0x440f, {0xa6, 0x56, 0xb4, 0x8f, 0x54, 0x86, 0xcd, 0x82}};

HRESULT CreateD3D9AllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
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
    presenter->AddRef();
    if (FAILED(hr)) {
        presenter->Release();
        return hr;
    }
    *out = presenter;
    return hr;
}
