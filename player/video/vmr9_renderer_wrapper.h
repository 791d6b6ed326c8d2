// The system VMR-9 aggregated inside a small object that the presenter puts in
// the graph instead: every interface of the renderer passes through, except
// that the mixer bitmap is kept in the presenter's record and a decoder can
// announce itself.
#pragma once

#include "platform/dshow/streams.h"

#include <d3d9.h>
#include <vmr9.h>

#include "player/video/vmr9_renderer_facades.h"

// {A273C7F6-25D4-46B0-B2C8-4F7FADC44E37}
struct IDecoderLink : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Announce() = 0;
};
extern const IID IID_IDecoderLink;

class VMR9RendererWrapper : public CUnknown, public IVMRMixerBitmap9, public IDecoderLink {
public:
    // bitmapStore belongs to the presenter and outlives the wrapper.
    VMR9RendererWrapper(LPCTSTR name, LPUNKNOWN outer, VMR9AlphaBitmap* bitmapStore);
    ~VMR9RendererWrapper() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVMRMixerBitmap9
    STDMETHODIMP SetAlphaBitmap(const VMR9AlphaBitmap* bitmap) override;
    STDMETHODIMP UpdateAlphaBitmapParameters(const VMR9AlphaBitmap* bitmap) override;
    STDMETHODIMP GetAlphaBitmapParameters(VMR9AlphaBitmap* bitmap) override;

    // IDecoderLink
    STDMETHODIMP Announce() override;

    bool HasInner() const { return m_inner != nullptr; }
    IUnknown* Inner() const { return m_inner; }

private:
    IUnknown* m_inner = nullptr;
    VMR9AlphaBitmap* m_bitmapStore;
    VideoWindowFacade m_videoWindow{this};
    BasicVideoFacade m_basicVideo{this};
};
