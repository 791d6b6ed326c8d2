// DXVA 2 output buffers: one media sample per Direct3D 9 decoder render
// target, created when the allocator commits.
#pragma once

#include <mfidl.h>

#include "player/filters/video/dxva_types.h"
#include "platform/dshow/streams.h"

class CSurfaceSample : public CMediaSample, public IMFGetService, public IDxvaSurfaceIndex {
public:
    CSurfaceSample(IDirect3DSurface9* surface, int index, CBaseAllocator* allocator, HRESULT* phr);
    ~CSurfaceSample() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CMediaSample::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CMediaSample::Release(); }
    STDMETHODIMP GetService(REFGUID service, REFIID riid, LPVOID* ppv) override;
    int STDMETHODCALLTYPE GetSurfaceIndex() override { return m_index; }

private:
    IDirect3DSurface9* m_surface;
    int m_index;
};

// Where the allocator gets its surfaces and hands them on to the decoder.
class Dxva2SurfaceOwner {
public:
    virtual ~Dxva2SurfaceOwner() = default;
    // The acceleration service on the kept device handle; E_UNEXPECTED without a device manager.
    virtual HRESULT GetAccelerationService(IDirectXVideoAccelerationService** service) = 0;
    virtual void SurfaceSize(UINT& width, UINT& height, D3DFORMAT& format) = 0;
    virtual HRESULT BuildDxva2Decoder(int count, IDirect3DSurface9** surfaces) = 0;
    virtual void FlushPictureStore() = 0;
};

class CDxva2Allocator : public CBaseAllocator {
public:
    CDxva2Allocator(Dxva2SurfaceOwner* owner, HRESULT* phr);
    ~CDxva2Allocator();
    // The owner goes away (its filter closes or is destroyed); samples still
    // out may free the surfaces later, without it.
    void DetachOwner();

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    void ReleaseSurfaces();

    Dxva2SurfaceOwner* m_owner;
    IDirect3DSurface9** m_surfaces = nullptr;
    UINT m_surfaceCount = 0;
};
