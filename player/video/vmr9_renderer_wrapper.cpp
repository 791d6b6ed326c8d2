#include "player/video/vmr9_renderer_wrapper.h"

#include <cstring>

#include "player/video/renderer_pin_hooks.h"

const IID IID_IDecoderLink = {0xa273c7f6, 0x25d4, 0x46b0, {0xb2, 0xc8, 0x4f, 0x7f, 0xad, 0xc4, 0x4e, 0x37}};

namespace {
constexpr DWORD kBitmapStoredFlag = 0x80000000u;
}

VMR9RendererWrapper::VMR9RendererWrapper(LPCTSTR name, LPUNKNOWN outer, VMR9AlphaBitmap* bitmapStore)
    : CUnknown(name, outer), m_bitmapStore(bitmapStore)
{
    // A wrapper without its renderer still answers the bitmap interface.
    if (FAILED(CoCreateInstance(CLSID_VideoMixingRenderer9, GetOwner(), CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&m_inner))))
        m_inner = nullptr;
}

VMR9RendererWrapper::~VMR9RendererWrapper()
{
    if (m_inner)
        m_inner->Release();
}

STDMETHODIMP VMR9RendererWrapper::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IVMRMixerBitmap9)
        return GetInterface(static_cast<IVMRMixerBitmap9*>(this), ppv);
    // The inner's IUnknown is its non-delegating one: handing it out would
    // let callers past the wrapper.
    if (riid == IID_IUnknown)
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    if (m_inner) {
        if (SUCCEEDED(m_inner->QueryInterface(riid, ppv)))
            return S_OK;
        if (riid == IID_IVideoWindow)
            return GetInterface(static_cast<IVideoWindow*>(&m_videoWindow), ppv);
        if (riid == IID_IBasicVideo || riid == IID_IBasicVideo2)
            return GetInterface(static_cast<IBasicVideo2*>(&m_basicVideo), ppv);
        if (riid == IID_IDecoderLink)
            return GetInterface(static_cast<IDecoderLink*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP VMR9RendererWrapper::SetAlphaBitmap(const VMR9AlphaBitmap* bitmap)
{
    if (!bitmap || !m_bitmapStore)
        return E_POINTER;
    memcpy(m_bitmapStore, bitmap, sizeof(VMR9AlphaBitmap));
    m_bitmapStore->dwFlags |= kBitmapStoredFlag;
    return S_OK;
}

STDMETHODIMP VMR9RendererWrapper::UpdateAlphaBitmapParameters(const VMR9AlphaBitmap* bitmap)
{
    return SetAlphaBitmap(bitmap);
}

STDMETHODIMP VMR9RendererWrapper::GetAlphaBitmapParameters(VMR9AlphaBitmap* bitmap)
{
    if (!bitmap || !m_bitmapStore)
        return E_POINTER;
    memcpy(bitmap, m_bitmapStore, sizeof(VMR9AlphaBitmap));
    return S_OK;
}

STDMETHODIMP VMR9RendererWrapper::Announce()
{
    SerializeReceive = true;
    return S_OK;
}
