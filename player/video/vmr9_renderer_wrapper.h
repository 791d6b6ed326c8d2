// The system VMR-9 aggregated inside a small object that the presenter puts in
// the graph instead: every interface of the renderer passes through, except
// that the mixer bitmap is kept in the presenter's record, a decoder can
// announce itself, and a renderless VMR-9's missing window interfaces get
// small facades.
#pragma once

#include "player/video/renderer_wrapper_base.h"
#include "player/video/vmr9_renderer_facades.h"

class VMR9RendererWrapper : public RendererWrapperBase {
public:
    // bitmapStore belongs to the presenter and outlives the wrapper. A wrapper
    // without its renderer still answers the bitmap interface.
    VMR9RendererWrapper(LPCTSTR name, LPUNKNOWN outer, VMR9AlphaBitmap* bitmapStore);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    VideoWindowFacade m_videoWindow{this};
    BasicVideoFacade m_basicVideo{this};
};
