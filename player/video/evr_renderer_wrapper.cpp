/*
 * Passes the system EVR's CLSID to the base wrapper and answers interface queries in two stages,
 * the base's own answer first and then the CUnknown one.
 */
#include "player/video/evr_renderer_wrapper.h"

namespace {
// {FA10746C-9B63-4B6C-BC49-FC300EA5F256}
const CLSID kEnhancedVideoRenderer = {0xfa10746c, 0x9b63, 0x4b6c, {0xbc, 0x49, 0xfc, 0x30, 0x0e, 0xa5, 0xf2, 0x56}};
}  // namespace

EVRRendererWrapper::EVRRendererWrapper(LPCTSTR name, LPUNKNOWN outer, HRESULT* result, VMR9AlphaBitmap* bitmapStore)
    : RendererWrapperBase(name, outer, kEnhancedVideoRenderer, bitmapStore, result)
{}

STDMETHODIMP EVRRendererWrapper::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    bool innerFailed = false;
    const HRESULT hr = QueryOwnFirst(riid, ppv, &innerFailed);
    // S_FALSE alone means undecided; a success or an error is already the final answer.
    if (hr != S_FALSE)
        return hr;
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}
