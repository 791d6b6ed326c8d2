// What the aggregating VMR-9 and EVR wrappers share: the aggregated system
// renderer, the mixer bitmap kept in the presenter's record instead of the
// renderer's mixer, and the decoder announcement.
#pragma once

#include "platform/dshow/streams.h"

#include <d3d9.h>
#include <vmr9.h>

// {A273C7F6-25D4-46B0-B2C8-4F7FADC44E37}
struct IDecoderLink : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Announce() = 0;
};
extern const IID IID_IDecoderLink;

class RendererWrapperBase : public CUnknown, public IVMRMixerBitmap9, public IDecoderLink {
public:
    DECLARE_IUNKNOWN

    // IVMRMixerBitmap9
    STDMETHODIMP SetAlphaBitmap(const VMR9AlphaBitmap* bitmap) override;
    STDMETHODIMP UpdateAlphaBitmapParameters(const VMR9AlphaBitmap* bitmap) override;
    STDMETHODIMP GetAlphaBitmapParameters(VMR9AlphaBitmap* bitmap) override;

    // IDecoderLink
    STDMETHODIMP Announce() override;

    bool HasInner() const { return m_inner != nullptr; }
    IUnknown* Inner() const { return m_inner; }

protected:
    // Aggregates the renderer of rendererClass; *result is the creation's.
    // bitmapStore belongs to the presenter and outlives the wrapper.
    RendererWrapperBase(LPCTSTR name, LPUNKNOWN outer, REFCLSID rendererClass, VMR9AlphaBitmap* bitmapStore,
                        HRESULT* result);
    ~RendererWrapperBase() override;

    // The bitmap interface first, then the renderer; the announcement only
    // when the renderer answered nothing. S_FALSE: nothing matched here.
    HRESULT QueryOwnFirst(REFIID riid, void** ppv, bool* innerFailed);

    IUnknown* m_inner = nullptr;

private:
    VMR9AlphaBitmap* m_bitmapStore;
};
