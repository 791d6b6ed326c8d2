// Drives the system VMR-9 in renderless mode: the VMR's mixer writes each
// frame into surfaces this object gives it, and hands the frame back for
// painting on the Direct3D 9 presenter's device.
#pragma once

#include "player/video/d3d9_allocator_presenter.h"

#include <vector>

// {4E4834FA-22C2-40E2-9446-F77DD05D245E}
extern const CLSID CLSID_VMR9RenderlessPresenter;

class VMR9RenderlessPresenter : public D3D9AllocatorPresenter,
                                public IVMRSurfaceAllocator9,
                                public IVMRImagePresenter9,
                                public IVMRWindowlessControl9 {
public:
    static constexpr DWORD_PTR kUserId = 0x6ABE51;

    VMR9RenderlessPresenter(HWND window, HRESULT* result);
    ~VMR9RenderlessPresenter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT OpenDevice() override;
    void ReleaseVideoSurfaces() override;

    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) override;
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;

    // IVMRSurfaceAllocator9
    STDMETHODIMP InitializeDevice(DWORD_PTR userId, VMR9AllocationInfo* info, DWORD* buffers) override;
    STDMETHODIMP TerminateDevice(DWORD_PTR userId) override;
    STDMETHODIMP GetSurface(DWORD_PTR userId, DWORD index, DWORD flags, IDirect3DSurface9** surface) override;
    STDMETHODIMP AdviseNotify(IVMRSurfaceAllocatorNotify9* notify) override;

    // IVMRImagePresenter9
    STDMETHODIMP StartPresenting(DWORD_PTR userId) override;
    STDMETHODIMP StopPresenting(DWORD_PTR userId) override;
    STDMETHODIMP PresentImage(DWORD_PTR userId, VMR9PresentationInfo* info) override;

    // IVMRWindowlessControl9
    STDMETHODIMP GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight) override;
    STDMETHODIMP GetMinIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoPosition(const RECT*, const RECT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoPosition(RECT* source, RECT* destination) override;
    STDMETHODIMP GetAspectRatioMode(DWORD* mode) override;
    STDMETHODIMP SetAspectRatioMode(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoClippingWindow(HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RepaintVideo(HWND, HDC) override { return E_NOTIMPL; }
    STDMETHODIMP DisplayModeChanged() override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentImage(BYTE**) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorderColor(COLORREF* colour) override;
    // No frame before the renderer presented one: the surface holds the black it was filled with.
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE* dib, DWORD* size) override
    {
        return m_presented ? D3D9AllocatorPresenter::GetDIB(dib, size) : E_UNEXPECTED;
    }

    // For tests.
    LONG PresentedFrames() const { return m_presented; }
    bool InternalTimer() const { return m_internalTimer; }
    size_t VmrSurfaceCount() const { return m_vmrSurfaces.size(); }

private:
    void ReleaseVmrSurfaces();

    IVMRSurfaceAllocatorNotify9* m_notify = nullptr;
    std::vector<IDirect3DSurface9*> m_vmrSurfaces;
    bool m_internalTimer = false;
    volatile LONG m_presented = 0;
};
