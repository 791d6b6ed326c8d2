// The system EVR aggregated inside a small object that the EVR presenter puts
// in the graph instead: every interface passes through, except the mixer
// bitmap (kept in the presenter's record) and the decoder announcement.
#pragma once

#include "player/video/renderer_wrapper_base.h"

class EVRRendererWrapper : public RendererWrapperBase {
public:
    // *result is that of creating the system EVR.
    EVRRendererWrapper(LPCTSTR name, LPUNKNOWN outer, HRESULT* result, VMR9AlphaBitmap* bitmapStore);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
};
