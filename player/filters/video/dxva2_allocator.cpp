/*
 * Creates the decoder's render targets on commit, wraps each in a media sample and passes the
 * array to the owner, which builds the decoder on it. The array and every sample hold their own
 * surface references. The owner is used under the allocator's lock and may be detached earlier
 * than the allocator dies; from then on Alloc fails, while freeing still works.
 */
#include "player/filters/video/dxva2_allocator.h"

#include <evr.h>

#include <new>

CSurfaceSample::CSurfaceSample(IDirect3DSurface9* surface, int index, CBaseAllocator* allocator, HRESULT* phr)
    : CMediaSample(NAME("CSurfaceSample"), allocator, phr, nullptr, 0), m_surface(surface), m_index(index)
{
    if (m_surface)
        m_surface->AddRef();
}

CSurfaceSample::~CSurfaceSample()
{
    if (m_surface)
        m_surface->Release();
}

STDMETHODIMP CSurfaceSample::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMFGetService) {
        *ppv = static_cast<IMFGetService*>(this);
    } else if (riid == __uuidof(IDxvaSurfaceIndex)) {
        *ppv = static_cast<IDxvaSurfaceIndex*>(this);
    } else {
        return CMediaSample::QueryInterface(riid, ppv);
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP CSurfaceSample::GetService(REFGUID service, REFIID riid, LPVOID* ppv)
{
    // The sample has no memory buffer of its own; the surface is reached through this service.
    if (service != MR_BUFFER_SERVICE)
        return MF_E_UNSUPPORTED_SERVICE;
    if (!m_surface)
        return E_NOINTERFACE;
    return m_surface->QueryInterface(riid, ppv);
}

CDxva2Allocator::CDxva2Allocator(Dxva2SurfaceOwner* owner, HRESULT* phr)
    : CBaseAllocator(NAME("CDxva2Allocator"), nullptr, phr), m_owner(owner)
{}

CDxva2Allocator::~CDxva2Allocator()
{
    // The filter may be gone by now; only our own objects are freed.
    ReleaseSurfaces();
}

void CDxva2Allocator::DetachOwner()
{
    CAutoLock lock(this);
    m_owner = nullptr;
}

HRESULT CDxva2Allocator::Alloc()
{
    CAutoLock ownerLock(this);
    if (!m_owner)
        return E_UNEXPECTED;
    IDirectXVideoAccelerationService* service = nullptr;
    HRESULT hr = m_owner->GetAccelerationService(&service);
    if (FAILED(hr))
        return hr;
    CAutoLock lock(this);
    hr = CBaseAllocator::Alloc();
    if (SUCCEEDED(hr)) {
        // Surfaces of an earlier commit go first, since the array pointer and count are about to
        // be replaced.
        Free();
        // The trailing parentheses zero the array, so ReleaseSurfaces can skip entries that
        // CreateSurface never filled.
        m_surfaces = new (std::nothrow) IDirect3DSurface9*[size_t(m_lCount)]();
        hr = m_surfaces ? S_OK : E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr)) {
        m_surfaceCount = UINT(m_lCount);
        UINT w = 0, h = 0;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        m_owner->SurfaceSize(w, h, format);
        // Sizes are rounded up to a multiple of 16, so 1080 becomes 1088. The count argument is
        // for surfaces beyond the first, hence one less.
        hr = service->CreateSurface((w + 15) & ~15u, (h + 15) & ~15u, UINT(m_lCount - 1), format, D3DPOOL_DEFAULT, 0,
                                    DXVA2_VideoDecoderRenderTarget, m_surfaces, nullptr);
    }
    for (int i = int(m_surfaceCount) - 1; SUCCEEDED(hr) && i >= 0; i--) {
        auto* s = new (std::nothrow) CSurfaceSample(m_surfaces[i], i, this, &hr);
        if (!s) {
            hr = E_OUTOFMEMORY;
            break;
        }
        // A sample whose constructor reported an error is listed too, so that Free deletes it.
        m_lFree.Add(s);
        m_lAllocated++;
    }
    if (SUCCEEDED(hr))
        hr = m_owner->BuildDxva2Decoder(int(m_surfaceCount), m_surfaces);
    if (FAILED(hr))
        Free();
    else
        m_bChanged = FALSE;
    service->Release();
    return hr;
}

void CDxva2Allocator::Free()
{
    CAutoLock lock(this);
    // The owner's picture store can hold samples, so it is emptied before the surfaces go.
    if (m_owner)
        m_owner->FlushPictureStore();
    ReleaseSurfaces();
}

void CDxva2Allocator::ReleaseSurfaces()
{
    // Deleting a sample drops only its own reference; the array's references follow below.
    while (CMediaSample* s = m_lFree.RemoveHead())
        delete s;
    m_lAllocated = 0;
    if (m_surfaces) {
        for (UINT i = 0; i < m_surfaceCount; i++)
            if (m_surfaces[i])
                m_surfaces[i]->Release();
        delete[] m_surfaces;
        m_surfaces = nullptr;
    }
    m_surfaceCount = 0;
}
