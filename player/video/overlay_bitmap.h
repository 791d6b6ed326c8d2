// A GDI bitmap laid over the video by the renderer's own mixer: the VMR-7,
// VMR-9 or EVR mixer bitmap, whichever the renderer offers (in that order).
// The bitmap belongs to the caller; only the memory DC it sits in is ours.
#pragma once

#include <d3d9.h>
#include <strmif.h>
#include <evr.h>
#include <evr9.h>
#include <vmr9.h>

#include "platform/mfcwin/gdi.h"

class OverlayBitmap {
public:
    OverlayBitmap() = default;
    virtual ~OverlayBitmap();
    OverlayBitmap(const OverlayBitmap&) = delete;
    OverlayBitmap& operator=(const OverlayBitmap&) = delete;

    // renderer: the video renderer filter (asked only by QueryInterface).
    void AttachVMR(HWND owner, IUnknown* renderer);
    void AttachEVR(HWND owner, IMFVideoMixerBitmap* mixer);
    void Detach();
    void Clear();
    // Prepares the record for the attached mixer; the mixer sees it at Show.
    void SetBitmap(HBITMAP bitmap, const RECT& destination, const RECT& reference, COLORREF colorKey);
    HRESULT Show();

    // What the next Show hands over.
    const VMRALPHABITMAP& Vmr7Record() const { return m_vmr7Record; }
    const VMR9AlphaBitmap& Vmr9Record() const { return m_vmr9Record; }
    const MFVideoAlphaBitmap& EvrRecord() const { return m_evrRecord; }
    HDC MemoryDC() const { return m_dc.GetSafeHdc(); }
    bool IsAttached() const { return m_vmr7 || m_vmr9 || m_evr; }

private:
    void ReleaseVMR();
    void ReleaseEVR();

    IVMRMixerBitmap* m_vmr7 = nullptr;
    IVMRMixerBitmap9* m_vmr9 = nullptr;
    IMFVideoMixerBitmap* m_evr = nullptr;
    HWND m_owner = nullptr;
    VMRALPHABITMAP m_vmr7Record = {};
    VMR9AlphaBitmap m_vmr9Record = {};
    MFVideoAlphaBitmap m_evrRecord = {};
    CDC m_dc;
};
