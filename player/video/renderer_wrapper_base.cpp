/*
 * Wraps a system renderer by COM aggregation and answers a few interfaces in its place. The
 * constructor creates the inner renderer, QueryOwnFirst decides who answers a query, and the
 * bitmap methods read and write the presenter's record through m_bitmapStore. Announce acts on the
 * pin hooks through the global SerializeReceive.
 */
#include "player/video/renderer_wrapper_base.h"

#include <cstring>

#include "player/video/renderer_pin_hooks.h"

const IID IID_IDecoderLink = {0xa273c7f6, 0x25d4, 0x46b0, {0xb2, 0xc8, 0x4f, 0x7f, 0xad, 0xc4, 0x4e, 0x37}};

namespace {
constexpr DWORD kBitmapStoredFlag = 0x80000000u;
}

RendererWrapperBase::RendererWrapperBase(LPCTSTR name, LPUNKNOWN outer, REFCLSID rendererClass,
                                         VMR9AlphaBitmap* bitmapStore, HRESULT* result)
    : CUnknown(name, outer), m_bitmapStore(bitmapStore)
{
    // An aggregated object must be asked for IID_IUnknown at creation; the pointer returned is its
    // non-delegating one, so releasing it in the destructor ends the inner renderer.
    const HRESULT hr =
        CoCreateInstance(rendererClass, GetOwner(), CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&m_inner));
    if (FAILED(hr))
        m_inner = nullptr;
    if (result)
        *result = hr;
}

RendererWrapperBase::~RendererWrapperBase()
{
    if (m_inner)
        m_inner->Release();
}

HRESULT RendererWrapperBase::QueryOwnFirst(REFIID riid, void** ppv, bool* innerFailed)
{
    *innerFailed = false;
    if (riid == IID_IVMRMixerBitmap9)
        return GetInterface(static_cast<IVMRMixerBitmap9*>(this), ppv);
    // The inner's IUnknown is its non-delegating one: handing it out would
    // let callers past the wrapper.
    if (riid == IID_IUnknown)
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    if (!m_inner)
        return S_FALSE;
    // innerFailed is set only once the renderer was asked and refused, and stays true even if the
    // decoder link then succeeds. Without an inner renderer the answer is S_FALSE with the flag
    // false.
    if (SUCCEEDED(m_inner->QueryInterface(riid, ppv)))
        return S_OK;
    *innerFailed = true;
    if (riid == IID_IDecoderLink)
        return GetInterface(static_cast<IDecoderLink*>(this), ppv);
    return S_FALSE;
}

STDMETHODIMP RendererWrapperBase::SetAlphaBitmap(const VMR9AlphaBitmap* bitmap)
{
    if (!bitmap || !m_bitmapStore)
        return E_POINTER;
    memcpy(m_bitmapStore, bitmap, sizeof(VMR9AlphaBitmap));
    // Set after the copy, which overwrites dwFlags; GetAlphaBitmapParameters hands the bit back
    // with the rest.
    m_bitmapStore->dwFlags |= kBitmapStoredFlag;
    return S_OK;
}

STDMETHODIMP RendererWrapperBase::UpdateAlphaBitmapParameters(const VMR9AlphaBitmap* bitmap)
{
    return SetAlphaBitmap(bitmap);
}

STDMETHODIMP RendererWrapperBase::GetAlphaBitmapParameters(VMR9AlphaBitmap* bitmap)
{
    if (!bitmap || !m_bitmapStore)
        return E_POINTER;
    memcpy(bitmap, m_bitmapStore, sizeof(VMR9AlphaBitmap));
    return S_OK;
}

STDMETHODIMP RendererWrapperBase::Announce()
{
    SerializeReceive = true;
    return S_OK;
}
