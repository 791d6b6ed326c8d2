#include "player/video/overlay_bitmap.h"

#include <uuids.h>

namespace {

template <class T>
void ReleaseInto(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

}  // namespace

OverlayBitmap::~OverlayBitmap()
{
    Detach();
}

void OverlayBitmap::ReleaseVMR()
{
    ReleaseInto(m_vmr7);
    ReleaseInto(m_vmr9);
}

void OverlayBitmap::ReleaseEVR()
{
    ReleaseInto(m_evr);
}

void OverlayBitmap::AttachVMR(HWND owner, IUnknown* renderer)
{
    Detach();
    m_owner = owner;
    if (renderer) {
        renderer->QueryInterface(IID_IVMRMixerBitmap, reinterpret_cast<void**>(&m_vmr7));
        renderer->QueryInterface(IID_IVMRMixerBitmap9, reinterpret_cast<void**>(&m_vmr9));
        // Wine's VMR-9 also answers the VMR-7 mixer bitmap (one object serves
        // both renderers there) and would take the bitmap through it; a VMR-9
        // is given its own interface.
        IPersist* persist = nullptr;
        if (m_vmr7 && m_vmr9 && SUCCEEDED(renderer->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
            CLSID clsid = {};
            if (SUCCEEDED(persist->GetClassID(&clsid)) && clsid == CLSID_VideoMixingRenderer9)
                ReleaseInto(m_vmr7);
            persist->Release();
        }
    }
    ReleaseEVR();
}

void OverlayBitmap::AttachEVR(HWND owner, IMFVideoMixerBitmap* mixer)
{
    Detach();
    m_owner = owner;
    ReleaseVMR();
    m_evr = mixer;
    if (m_evr)
        m_evr->AddRef();
}

void OverlayBitmap::Detach()
{
    Clear();
    m_owner = nullptr;
    ReleaseVMR();
    ReleaseEVR();
}

void OverlayBitmap::Clear()
{
    if (m_vmr7) {
        VMRALPHABITMAP off = {};
        off.dwFlags = VMRBITMAP_DISABLE;
        m_vmr7->SetAlphaBitmap(&off);
        m_vmr7Record.dwFlags |= VMRBITMAP_DISABLE;
    } else if (m_vmr9) {
        VMR9AlphaBitmap off = {};
        off.dwFlags = VMR9AlphaBitmap_Disable;
        m_vmr9->SetAlphaBitmap(&off);
        m_vmr9Record.dwFlags |= VMR9AlphaBitmap_Disable;
    } else if (m_evr) {
        m_evr->ClearAlphaBitmap();
    }
    m_dc.DeleteDC();
}

void OverlayBitmap::SetBitmap(HBITMAP bitmap, const RECT& destination, const RECT& reference, COLORREF colorKey)
{
    if (!m_owner)
        return;
    if (!bitmap) {
        Clear();
        return;
    }
    m_dc.DeleteDC();
    HDC windowDC = GetWindowDC(m_owner);
    HDC memory = windowDC ? CreateCompatibleDC(windowDC) : nullptr;
    if (windowDC)
        ReleaseDC(m_owner, windowDC);
    if (!memory || !m_dc.Attach(memory)) {
        if (memory)
            DeleteDC(memory);
        return;
    }
    m_dc.SelectObject(static_cast<HGDIOBJ>(bitmap));

    const RECT source = {0, 0, destination.right - destination.left, destination.bottom - destination.top};
    const float rw = float(reference.right - reference.left), rh = float(reference.bottom - reference.top);
    const NORMALIZEDRECT normal = {rw ? destination.left / rw : 0.0f, rh ? destination.top / rh : 0.0f,
                                   rw ? destination.right / rw : 0.0f, rh ? destination.bottom / rh : 0.0f};
    if (m_vmr7) {
        m_vmr7Record = {};
        m_vmr7Record.dwFlags = VMRBITMAP_HDC | VMRBITMAP_SRCCOLORKEY;
        m_vmr7Record.hdc = m_dc.GetSafeHdc();
        m_vmr7Record.rSrc = source;
        m_vmr7Record.rDest = normal;
        m_vmr7Record.fAlpha = 1.0f;
        m_vmr7Record.clrSrcKey = colorKey;
    } else if (m_vmr9) {
        m_vmr9Record = {};
        m_vmr9Record.dwFlags = VMR9AlphaBitmap_hDC | VMR9AlphaBitmap_SrcColorKey | VMR9AlphaBitmap_FilterMode;
        m_vmr9Record.hdc = m_dc.GetSafeHdc();
        m_vmr9Record.rSrc = source;
        m_vmr9Record.rDest = {normal.left, normal.top, normal.right, normal.bottom};
        m_vmr9Record.fAlpha = 1.0f;
        m_vmr9Record.clrSrcKey = colorKey;
        m_vmr9Record.dwFilterMode = MixerPref9_BiLinearFiltering;
    } else if (m_evr) {
        m_evrRecord = {};
        m_evrRecord.GetBitmapFromDC = TRUE;
        m_evrRecord.bitmap.hdc = m_dc.GetSafeHdc();
        MFVideoAlphaBitmapParams& p = m_evrRecord.params;
        p.dwFlags = MFVideoAlphaBitmap_SrcColorKey | MFVideoAlphaBitmap_DestRect | MFVideoAlphaBitmap_FilterMode |
                    MFVideoAlphaBitmap_Alpha;
        p.clrSrcKey = colorKey;
        p.rcSrc = source;
        p.nrcDest = {normal.left, normal.top, normal.right, normal.bottom};
        p.fAlpha = 1.0f;
        p.dwFilterMode = D3DTEXF_LINEAR;
    }
}

HRESULT OverlayBitmap::Show()
{
    if (m_vmr7) {
        m_vmr7Record.dwFlags &= ~DWORD(VMRBITMAP_DISABLE);
        return m_vmr7->SetAlphaBitmap(&m_vmr7Record);
    }
    if (m_vmr9) {
        m_vmr9Record.dwFlags &= ~DWORD(VMR9AlphaBitmap_Disable);
        return m_vmr9->SetAlphaBitmap(&m_vmr9Record);
    }
    if (m_evr)
        return m_evr->SetAlphaBitmap(&m_evrRecord);
    return E_FAIL;
}
