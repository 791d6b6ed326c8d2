/*
 * Finds an allocator-presenter for VMR-7 by asking COM for the system's class first and building a
 * local object when that fails. The local allocator keeps one reference on a DirectDraw object and
 * at most one surface, made from the bitmap header the renderer passes in. SetDirectDraw has to
 * come before AllocateSurface, which fails without a DirectDraw object. The destructor drops both
 * references.
 */
#include "player/video/vmr7_surface_allocator.h"

#include <atomic>
#include <new>

namespace {

// {99D54F63-1A69-41AE-AA4D-C976EB3F0713}
const CLSID kSystemAllocPresenter = {0x99d54f63, 0x1a69, 0x41ae, {0xaa, 0x4d, 0xc9, 0x76, 0xeb, 0x3f, 0x07, 0x13}};

class SurfaceAllocator final : public IVMRSurfaceAllocator {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IVMRSurfaceAllocator) {
            *ppv = static_cast<IVMRSurfaceAllocator*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because m_refs is gone once the object deletes itself.
        const ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    STDMETHODIMP AllocateSurface(DWORD_PTR, VMRALLOCATIONINFO* info, DWORD* buffers,
                                 LPDIRECTDRAWSURFACE7* surface) override
    {
        if (!info || !buffers || !surface || !info->lpHdr)
            return E_POINTER;
        if (!m_ddraw)
            return E_FAIL;
        // Only one surface is held, so a repeated call replaces the earlier one instead of losing
        // its reference.
        FreeSurface(0);
        const BITMAPINFOHEADER& h = *info->lpHdr;
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = DWORD(h.biWidth);
        // A negative biHeight marks a top-down bitmap, while a surface needs the plain size: -576
        // gives 576.
        desc.dwHeight = DWORD(h.biHeight < 0 ? -h.biHeight : h.biHeight);
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        if (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS) {
            desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
            desc.ddpfPixelFormat.dwRGBBitCount = h.biBitCount;
            // Sixteen bits are laid out as 5-6-5: 0xF800, 0x07E0 and 0x001F cover five, six and
            // five bits.
            if (h.biBitCount == 16) {
                desc.ddpfPixelFormat.dwRBitMask = 0xF800;
                desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
                desc.ddpfPixelFormat.dwBBitMask = 0x001F;
            } else {
                desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
                desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
                desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
            }
        } else {
            // Any other biCompression value is itself a FourCC and goes to DirectDraw unchanged.
            desc.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
            desc.ddpfPixelFormat.dwFourCC = h.biCompression;
        }
        HRESULT hr = m_ddraw->CreateSurface(&desc, &m_surface, nullptr);
        if (FAILED(hr)) {
            m_surface = nullptr;
            return hr;
        }
        *buffers = 1;
        // Two references now exist: m_surface keeps one until FreeSurface, and the caller owns the
        // other.
        m_surface->AddRef();
        *surface = m_surface;
        return S_OK;
    }
    STDMETHODIMP FreeSurface(DWORD_PTR) override
    {
        if (m_surface)
            m_surface->Release();
        m_surface = nullptr;
        return S_OK;
    }
    STDMETHODIMP PrepareSurface(DWORD_PTR, LPDIRECTDRAWSURFACE7 surface, DWORD) override
    {
        return surface ? S_OK : E_POINTER;
    }
    STDMETHODIMP AdviseNotify(IVMRSurfaceAllocatorNotify*) override { return S_OK; }

    void SetDirectDraw(IDirectDraw7* ddraw)
    {
        // Adding before releasing keeps the object alive when the same pointer is set again. A
        // null pointer just clears the field.
        if (ddraw)
            ddraw->AddRef();
        if (m_ddraw)
            m_ddraw->Release();
        m_ddraw = ddraw;
    }

    virtual ~SurfaceAllocator()
    {
        FreeSurface(0);
        SetDirectDraw(nullptr);
    }

private:
    // Starts at one; CreateVmr7SurfaceAllocator hands that reference to its caller without another
    // AddRef.
    std::atomic<ULONG> m_refs{1};
    IDirectDraw7* m_ddraw = nullptr;
    IDirectDrawSurface7* m_surface = nullptr;
};

}  // namespace

HRESULT CreateVmr7SurfaceAllocator(IDirectDraw7* ddraw, IVMRSurfaceAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = nullptr;
    // Any failure leads to the local allocator, not just a class that is not registered.
    if (SUCCEEDED(CoCreateInstance(kSystemAllocPresenter, nullptr, CLSCTX_ALL, IID_IVMRSurfaceAllocator,
                                   reinterpret_cast<void**>(allocator))))
        return S_OK;
    // Wine registers no default VMR-7 allocator-presenter (REGDB_E_CLASSNOTREG).
    auto* own = new (std::nothrow) SurfaceAllocator;
    if (!own)
        return E_OUTOFMEMORY;
    own->SetDirectDraw(ddraw);
    *allocator = own;
    return S_OK;
}
