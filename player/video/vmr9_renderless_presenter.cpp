/*
 * Runs VMR-9 in renderless mode with this presenter as its surface allocator and image presenter.
 * CreateRenderer builds the wrapped filter and connects both sides; the renderer then calls
 * InitializeDevice for surfaces, GetSurface to fetch them and PresentImage for each frame, which
 * goes into the current video surface and is drawn by the base class. m_presenterLock guards the
 * surface lists and m_notify, the renderer's side of the link. The device must exist before
 * AdviseNotify passes it on.
 */
#include "player/video/vmr9_renderless_presenter.h"

#include "framework/dshow/graph_utils.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/vmr9_renderer_wrapper.h"

const CLSID CLSID_VMR9RenderlessPresenter = {
    0x4e4834fa, 0x22c2, 0x40e2, {0x94, 0x46, 0xf7, 0x7d, 0xd0, 0x5d, 0x24, 0x5e}};

namespace {

constexpr DWORD kFourccYV12 = MAKEFOURCC('Y', 'V', '1', '2');
constexpr DWORD kFourccI420 = MAKEFOURCC('I', '4', '2', '0');

}  // namespace

VMR9RenderlessPresenter::VMR9RenderlessPresenter(HWND window, HRESULT* result)
    : D3D9AllocatorPresenter(window, result, TEXT("VMR9RenderlessPresenter"))
{}

VMR9RenderlessPresenter::~VMR9RenderlessPresenter()
{
    // The surfaces came from the notifier's AllocateSurfaceHelper, so they go before it does.
    ReleaseVmrSurfaces();
    if (m_notify)
        m_notify->Release();
}

STDMETHODIMP VMR9RenderlessPresenter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IVMRSurfaceAllocator9)
        return GetInterface(static_cast<IVMRSurfaceAllocator9*>(this), ppv);
    if (riid == IID_IVMRImagePresenter9)
        return GetInterface(static_cast<IVMRImagePresenter9*>(this), ppv);
    if (riid == IID_IVMRWindowlessControl9)
        return GetInterface(static_cast<IVMRWindowlessControl9*>(this), ppv);
    return D3D9AllocatorPresenter::NonDelegatingQueryInterface(riid, ppv);
}

void VMR9RenderlessPresenter::ReleaseVmrSurfaces()
{
    // Slots can be null, since InitializeDevice fills the list with nulls before the renderer
    // allocates.
    for (IDirect3DSurface9* s : m_vmrSurfaces)
        if (s)
            s->Release();
    m_vmrSurfaces.clear();
}

HRESULT VMR9RenderlessPresenter::OpenDevice()
{
    HRESULT hr = D3D9AllocatorPresenter::OpenDevice();
    if (FAILED(hr))
        return hr;
    CAutoLock lock(&m_presenterLock);
    // A renderer that is already connected must move to the new device. Before AdviseNotify there
    // is nobody to tell, and that call passes the device itself.
    if (m_notify)
        hr = m_notify->ChangeD3DDevice(m_device, m_d3d->GetAdapterMonitor(FindWindowAdapter()));
    return hr;
}

void VMR9RenderlessPresenter::ReleaseVideoSurfaces()
{
    // InitializeDevice calls this with the lock already held; a Windows critical section lets the
    // same thread enter again.
    CAutoLock lock(&m_presenterLock);
    ReleaseVmrSurfaces();
    D3D9AllocatorPresenter::ReleaseVideoSurfaces();
}

HRESULT STDMETHODCALLTYPE VMR9RenderlessPresenter::CreateRenderer(IUnknown** renderer)
{
    if (!renderer)
        return E_POINTER;
    *renderer = nullptr;
    // The wrapper gets the address of m_alphaBitmap, so this presenter has to outlive it.
    auto* wrapper = new VMR9RendererWrapper(nullptr, nullptr, &m_alphaBitmap);
    IBaseFilter* filter = nullptr;
    if (FAILED(wrapper->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)))) {
        // The failed query left no reference behind, so the wrapper is deleted directly. After a
        // successful one, releasing filter does the cleanup.
        delete wrapper;
        return E_FAIL;
    }
    IPin* pin = FindFirstPin(filter, PINDIR_INPUT);  // no reference of its own
    IMemInputPin* memInput = nullptr;
    if (pin)
        pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memInput));
    // The result also selects the subtitle clock: when it is true, PresentImage sets the time from
    // the samples and SetTime ignores its callers.
    m_internalTimer = HookRendererInputPin(pin, memInput);
    if (memInput)
        memInput->Release();

    HRESULT hr = E_FAIL;
    IVMRFilterConfig9* config = nullptr;
    IVMRSurfaceAllocatorNotify9* notify = nullptr;
    // The order matters, and the chain stops at the first failure. Renderless mode must be set
    // before the notify interface is requested, and the renderer learns of its allocator before
    // AdviseNotify hands it the device.
    if (SUCCEEDED(filter->QueryInterface(IID_IVMRFilterConfig9, reinterpret_cast<void**>(&config))) &&
        SUCCEEDED(config->SetRenderingMode(VMR9Mode_Renderless)) &&
        SUCCEEDED(filter->QueryInterface(IID_IVMRSurfaceAllocatorNotify9, reinterpret_cast<void**>(&notify))) &&
        SUCCEEDED(notify->AdviseSurfaceAllocator(kUserId, static_cast<IVMRSurfaceAllocator9*>(this))) &&
        SUCCEEDED(AdviseNotify(notify)))
        hr = S_OK;
    if (config)
        config->Release();
    // Drops the local reference; AdviseNotify took its own for m_notify.
    if (notify)
        notify->Release();
    if (FAILED(hr)) {
        // The hook has to be undone while the filter and its pin still exist.
        if (m_internalTimer)
            UnhookRendererInputPin();
        m_internalTimer = false;
        filter->Release();
        return E_FAIL;
    }
    *renderer = filter;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VMR9RenderlessPresenter::SetTime(SubtitleTime time)
{
    // Success is reported although the time is dropped, because PresentImage supplies it from the
    // sample times.
    if (m_internalTimer)
        return S_OK;
    return D3D9AllocatorPresenter::SetTime(time);
}

STDMETHODIMP VMR9RenderlessPresenter::InitializeDevice(DWORD_PTR, VMR9AllocationInfo* info, DWORD* buffers)
{
    if (!info || !buffers)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    if (!m_notify)
        return E_FAIL;
    // While Ctrl is held down (0x8000 is the "down now" bit), the two planar formats are turned
    // down.
    if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) && (info->Format == kFourccYV12 || info->Format == kFourccI420))
        return E_FAIL;
    ReleaseVideoSurfaces();
    // One empty slot for each requested buffer, as AllocateSurfaceHelper writes its pointers
    // straight into this array.
    m_vmrSurfaces.assign(*buffers, nullptr);
    const LONG width = LONG(info->dwWidth);
    // The height can arrive as a negative number in an unsigned field: 0xFFFFFDC0 read as LONG is
    // -576, which gives 576.
    const LONG height = std::abs(LONG(info->dwHeight));
    // Has to be set before the helper reads info. Surfaces that belong to a texture let
    // PresentImage take over a frame without copying it.
    if (info->dwFlags & VMR9AllocFlag_3DRenderTarget)
        info->dwFlags |= VMR9AllocFlag_TextureSurface;
    HRESULT hr = m_notify->AllocateSurfaceHelper(info, buffers, m_vmrSurfaces.data());
    if (FAILED(hr))
        return hr;
    // The helper may change the count, so the list follows the number it reports.
    m_vmrSurfaces.resize(*buffers);
    m_nativeSize = SIZE{width, height};
    m_aspect = SIZE{width, height};
    // Square pixels are assumed unless both aspect numbers are positive.
    if (info->szAspectRatio.cx > 0 && info->szAspectRatio.cy > 0)
        m_aspect = info->szAspectRatio;
    if (ISubtitleImageAllocator* allocator = Allocator()) {
        allocator->SetAspectRatio(m_aspect.cx, m_aspect.cy);
        allocator->Release();
    }
    hr = CreateVideoSurfaces();
    if (FAILED(hr))
        return hr;
    // Surfaces without a texture are copied for each frame by StretchRect. Trying one copy now
    // shows an unsupported conversion here, before any frame is due.
    if (!(info->dwFlags & VMR9AllocFlag_TextureSurface) &&
        FAILED(
            m_device->StretchRect(m_vmrSurfaces[0], nullptr, m_videoSurfaces[m_currentIndex], nullptr, D3DTEXF_NONE))) {
        ReleaseVideoSurfaces();
        return E_FAIL;
    }
    // Starts from black, so neither the trial copy nor leftover memory is shown.
    return m_device->ColorFill(m_videoSurfaces[m_currentIndex], nullptr, D3DCOLOR_XRGB(0, 0, 0));
}

STDMETHODIMP VMR9RenderlessPresenter::TerminateDevice(DWORD_PTR)
{
    ReleaseVideoSurfaces();
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::GetSurface(DWORD_PTR, DWORD index, DWORD, IDirect3DSurface9** surface)
{
    if (!surface)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    // Covers both an index beyond the list and a slot that was never filled.
    if (index >= m_vmrSurfaces.size() || !m_vmrSurfaces[index])
        return E_FAIL;
    *surface = m_vmrSurfaces[index];
    (*surface)->AddRef();
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::AdviseNotify(IVMRSurfaceAllocatorNotify9* notify)
{
    CAutoLock lock(&m_presenterLock);
    // Taking the new reference before dropping the old one keeps the notifier alive when the same
    // one is passed twice. Null disconnects.
    if (notify)
        notify->AddRef();
    if (m_notify)
        m_notify->Release();
    m_notify = notify;
    if (!m_notify)
        return S_OK;
    return m_notify->SetD3DDevice(m_device, m_d3d->GetAdapterMonitor(FindWindowAdapter()));
}

STDMETHODIMP VMR9RenderlessPresenter::StartPresenting(DWORD_PTR)
{
    CAutoLock lock(&m_presenterLock);
    return m_device ? S_OK : E_FAIL;
}

STDMETHODIMP VMR9RenderlessPresenter::StopPresenting(DWORD_PTR)
{
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::PresentImage(DWORD_PTR, VMR9PresentationInfo* info)
{
    if (!m_device || !m_notify)
        return E_UNEXPECTED;
    if (!info || !info->lpSurf)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    IDirect3DTexture9* container = nullptr;
    // A surface inside a texture is put into the current slot with its own reference, replacing
    // the old one, so no pixels move. Any other surface is copied into the slot's existing
    // surface.
    if (SUCCEEDED(info->lpSurf->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&container)))) {
        IDirect3DSurface9*& surface = m_videoSurfaces[m_currentIndex];
        info->lpSurf->AddRef();
        if (surface)
            surface->Release();
        surface = info->lpSurf;
        IDirect3DTexture9*& texture = m_videoTextures[m_currentIndex];
        if (texture) {
            texture->Release();
            texture = container;
        } else {
            container->Release();
        }
    } else {
        m_device->StretchRect(info->lpSurf, nullptr, m_videoSurfaces[m_currentIndex], nullptr, D3DTEXF_NONE);
    }
    // A sample without a positive duration leaves the subtitle rate and clock alone, but is still
    // drawn.
    if (info->rtEnd > info->rtStart) {
        if (ISubtitleImageQueue* queue = Queue()) {
            const double rate = SegmentRate;
            // A rate of zero would divide by zero, so the queue then keeps its frame rate.
            if (rate != 0)
                queue->SetFrameRate(m_frameRate / rate);
            queue->Release();
            // Calls the base directly because this class's SetTime returns early when
            // m_internalTimer is set. The sample time is scaled by the rate: at rate 2, an rtStart
            // of 10,000,000 (one second) adds 20,000,000 to SegmentStart.
            if (m_internalTimer)
                D3D9AllocatorPresenter::SetTime(SubtitleTime(SegmentStart + LONGLONG(double(info->rtStart) * rate)));
        }
    }
    LONG width = m_nativeSize.cx;
    // The width this sample asks for: 576 lines at 16:9 give 576 * 16 / 9 = 1024. If that differs
    // from the corrected size in use, the aspect ratio changed in mid-stream and the sample's
    // ratio is taken over.
    if (info->szAspectRatio.cx > 0 && info->szAspectRatio.cy > 0)
        width = m_nativeSize.cy * info->szAspectRatio.cx / info->szAspectRatio.cy;
    const SIZE corrected = GetVideoSize(true);
    if (width != corrected.cx || m_nativeSize.cy != corrected.cy)
        m_aspect = info->szAspectRatio;
    DrawFrame(true);
    // Counted after DrawFrame, and atomically, so another thread can read the number without the
    // lock.
    InterlockedIncrement(&m_presented);
    return S_OK;
}

// Reports the stored size and the aspect ratio separately; the width is not corrected here. Null
// outputs are skipped.
STDMETHODIMP VMR9RenderlessPresenter::GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight)
{
    if (width)
        *width = m_nativeSize.cx;
    if (height)
        *height = m_nativeSize.cy;
    if (arWidth)
        *arWidth = m_aspect.cx;
    if (arHeight)
        *arHeight = m_aspect.cy;
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::GetVideoPosition(RECT* source, RECT* destination)
{
    RECT windowRect, videoRect;
    GetPositionRects(&windowRect, &videoRect);
    // The source is the full native frame, as no cropping is reported.
    if (source)
        *source = RECT{0, 0, m_nativeSize.cx, m_nativeSize.cy};
    if (destination)
        *destination = videoRect;
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::GetAspectRatioMode(DWORD* mode)
{
    if (mode)
        *mode = VMR9ARMode_None;
    return S_OK;
}

STDMETHODIMP VMR9RenderlessPresenter::GetBorderColor(COLORREF* colour)
{
    if (colour)
        *colour = 0;
    return S_OK;
}
