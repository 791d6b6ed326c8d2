/*
 * Decides who answers an interface query: the wrapper and its inner renderer first, then the
 * facades, then CUnknown.
 */
#include "player/video/vmr9_renderer_wrapper.h"

VMR9RendererWrapper::VMR9RendererWrapper(LPCTSTR name, LPUNKNOWN outer, VMR9AlphaBitmap* bitmapStore)
    : RendererWrapperBase(name, outer, CLSID_VideoMixingRenderer9, bitmapStore, nullptr)
{}

STDMETHODIMP VMR9RendererWrapper::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    bool innerFailed = false;
    const HRESULT hr = QueryOwnFirst(riid, ppv, &innerFailed);
    if (hr != S_FALSE)
        return hr;
    // The facades step in just when the inner was asked and refused, so a renderer's own window
    // interfaces win over them.
    if (innerFailed) {
        if (riid == IID_IVideoWindow)
            return GetInterface(static_cast<IVideoWindow*>(&m_videoWindow), ppv);
        if (riid == IID_IBasicVideo || riid == IID_IBasicVideo2)
            return GetInterface(static_cast<IBasicVideo2*>(&m_basicVideo), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}
