// The DirectDraw 7 presenters: a back buffer the size of the display,
// composed with Direct3D 7 (black, the video, subtitles) and blitted to the
// window's part of the primary surface; the VMR-7 in renderless mode copies
// each frame into the presenter's video surface.
#pragma once

#include "player/video/frame_presenter.h"

#ifndef DIRECT3D_VERSION
// d3d.h picks the interfaces it declares by this macro, so it has to be set before that include; a
// value given by the build wins.
#define DIRECT3D_VERSION 0x0700
#endif
#include <ddraw.h>
#include <d3d.h>
#include <strmif.h>

// Width reported for a native height and aspect pair; the native width when
// the pair has no positive y (before the first allocation).
LONG AspectCorrectedWidth(SIZE native, SIZE aspect);

class DDrawAllocatorPresenter : public FramePresenter<DDrawAllocatorPresenter> {
public:
    // A constructor cannot return a code, so failure is reported through result, which has to be
    // checked before the object is used.
    DDrawAllocatorPresenter(HWND window, HRESULT* result, LPCTSTR name);
    ~DDrawAllocatorPresenter() override;

    // Virtual so that the VMR-7 class can extend it; called from this class's own constructor, it
    // would still run this version, not the override.
    virtual HRESULT CreateDevice();
    virtual HRESULT AllocSurfaces();
    virtual void DeleteSurfaces();

    bool DrawFrame(bool all);
    // Called twice by the tests: a null dib only stores the size needed, the second call fills the
    // buffer. For 64x48 that is 40 + 64 * 48 * 4 = 12328 bytes, the header and then 32-bit rows
    // from the bottom up.
    HRESULT CopyCurrentFrame(BYTE* dib, DWORD* size);

    // For tests.
    IDirectDrawSurface7* BackBuffer() const { return m_backBuffer; }
    // Borrowed pointer without an added reference; the tests expect null once FreeSurface has run.
    IDirectDrawSurface7* VideoSurface() const { return m_videoSurface; }
    SIZE DisplaySize() const { return SIZE{m_displayWidth, m_displayHeight}; }
    int SurfaceMode() const { return m_surfaceMode; }

protected:
    LONG m_displayWidth = 0;
    LONG m_displayHeight = 0;
    // Raw COM pointers: nothing releases them when the object goes, so code that fills one also
    // has to release it and put back null.
    IDirectDraw7* m_ddraw = nullptr;
    IDirect3D7* m_d3d = nullptr;
    IDirect3DDevice7* m_device = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_backBuffer = nullptr;
    IDirectDrawSurface7* m_videoTexture = nullptr;  // surface mode 3 only
    IDirectDrawSurface7* m_videoSurface = nullptr;
    // One more than the surfaceOption setting in the tested cases: option 0 gives 1, option 1
    // gives 2.
    int m_surfaceMode = 1;
    RECT m_presentRect = {};  // part of the window to present; empty: all of it
};

// The VMR drives this object from outside: AdviseNotify, AllocateSurface, StartPresenting,
// PresentImage for each frame, then FreeSurface. Every interface base brings its own IUnknown, so
// a conversion to IUnknown has to name the base it goes through.
class VMR7AllocatorPresenter : public DDrawAllocatorPresenter,
                               public IVMRSurfaceAllocator,
                               public IVMRImagePresenter,
                               public IVMRWindowlessControl {
public:
    static constexpr DWORD_PTR kUserId = 0x6ABE51;

    VMR7AllocatorPresenter(HWND window, HRESULT* result);
    ~VMR7AllocatorPresenter() override;

    // Sends QueryInterface, AddRef and Release of all the bases to one owner, so they share a
    // single reference count.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CreateDevice() override;
    void DeleteSurfaces() override;
    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) override;
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;

    // IVMRSurfaceAllocator
    STDMETHODIMP AllocateSurface(DWORD_PTR userId, VMRALLOCATIONINFO* info, DWORD* buffers,
                                 LPDIRECTDRAWSURFACE7* surface) override;
    STDMETHODIMP FreeSurface(DWORD_PTR userId) override;
    STDMETHODIMP PrepareSurface(DWORD_PTR userId, LPDIRECTDRAWSURFACE7 surface, DWORD flags) override;
    // Has to precede AllocateSurface, which the tests expect to fail with E_FAIL until a notify
    // object is known.
    STDMETHODIMP AdviseNotify(IVMRSurfaceAllocatorNotify* notify) override;

    // IVMRImagePresenter
    STDMETHODIMP StartPresenting(DWORD_PTR userId) override;
    STDMETHODIMP StopPresenting(DWORD_PTR) override { return S_OK; }
    STDMETHODIMP PresentImage(DWORD_PTR userId, VMRPRESENTATIONINFO* info) override;

    // IVMRWindowlessControl
    STDMETHODIMP GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight) override;
    // The calls answered with E_NOTIMPL leave the VMR no say in placement; the video rectangle
    // comes through SetPosition.
    STDMETHODIMP GetMinIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoPosition(const LPRECT, const LPRECT) override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoPosition(RECT* source, RECT* destination) override;
    STDMETHODIMP GetAspectRatioMode(DWORD* mode) override;
    STDMETHODIMP SetAspectRatioMode(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoClippingWindow(HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RepaintVideo(HWND, HDC) override { return E_NOTIMPL; }
    STDMETHODIMP DisplayModeChanged() override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentImage(BYTE**) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorderColor(COLORREF* colour) override;
    STDMETHODIMP SetColorKey(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetColorKey(COLORREF*) override { return E_NOTIMPL; }

    // For tests.
    LONG PresentedFrames() const { return m_presented; }
    bool PinHooked() const { return m_pinHooked; }
    // Lets the width arithmetic be tested without an allocation: 720x576 at 16:9 should report 576
    // * 16 / 9 = 1024.
    void SetAspectForTest(SIZE native, SIZE aspect)
    {
        m_nativeSize = native;
        m_aspect = aspect;
    }

private:
    IVMRSurfaceAllocatorNotify* m_notify = nullptr;
    IVMRSurfaceAllocator* m_allocator = nullptr;
    bool m_pinHooked = false;
    volatile LONG m_presented = 0;
};
