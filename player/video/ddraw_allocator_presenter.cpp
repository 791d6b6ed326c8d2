/*
 * Shows VMR-7 video through DirectDraw 7. Each picture is copied into a video surface held here,
 * drawn from there with the subtitles onto a back buffer as large as the display, and blitted to
 * the window's part of the primary surface. CreateRenderer ties a renderless VMR-7 to the
 * presenter; the renderer then calls AllocateSurface before PresentImage, which copies, times the
 * subtitles and draws. The base class owns the device and the surfaces, and the derived class adds
 * the renderer's own allocator and notify interface. Drawing, copying a frame out and making
 * surfaces take m_presenterLock.
 */
#include "player/video/ddraw_allocator_presenter.h"

#include <cstring>
#include <new>

#include "framework/dshow/graph_utils.h"
#include "player/subtitles/subtitle_image_ddraw.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/video/ddraw_presenter_factory.h"
#include "player/video/presenter_settings.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/safe_release.h"
#include "player/video/vmr7_surface_allocator.h"

const CLSID CLSID_VMR7AllocatorPresenter = {
    0x495cf191, 0x810d, 0x44c7, {0x92, 0xc5, 0xe7, 0xd4, 0x6a, 0xe0, 0x0f, 0x44}};

namespace {

HRESULT BlitWaiting(IDirectDrawSurface7* target, RECT* targetRect, IDirectDrawSurface7* source, RECT* sourceRect)
{
    return target->Blt(targetRect, source, sourceRect, DDBLT_WAIT, nullptr);
}

HRESULT FillBlack(IDirectDrawSurface7* surface)
{
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    return surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// With a window the clipper follows that window's visible area, so blits leave overlapping windows
// alone. Without one it holds the single rectangle given, and rect must not be null.
HRESULT AttachClipper(IDirectDraw7* ddraw, IDirectDrawSurface7* surface, HWND window, const RECT* rect)
{
    IDirectDrawClipper* clipper = nullptr;
    HRESULT hr = ddraw->CreateClipper(0, &clipper, nullptr);
    if (FAILED(hr))
        return hr;
    if (window) {
        hr = clipper->SetHWnd(0, window);
    } else {
        // One rectangle, as region data built from a GDI region.
        HRGN region = CreateRectRgnIndirect(rect);
        // One rectangle needs 48 bytes, a 32-byte header and 16 for the RECT, so the buffer is
        // ample. GetRegionData returns 0 on failure, which becomes E_FAIL.
        BYTE data[1024];
        const DWORD size = GetRegionData(region, sizeof(data), reinterpret_cast<RGNDATA*>(data));
        DeleteObject(region);
        hr = size ? clipper->SetClipList(reinterpret_cast<RGNDATA*>(data), 0) : E_FAIL;
    }
    if (SUCCEEDED(hr))
        hr = surface->SetClipper(clipper);
    // The surface holds its own reference to the clipper, so the local one is dropped on success
    // as on failure.
    clipper->Release();
    return hr;
}

// The textured quad of surface mode 3, through the transformed corners.
HRESULT DrawVideoQuad(IDirect3DDevice7* device, IDirectDrawSurface7* texture, const SubtitleCorner (&corners)[4],
                      RECT source)
{
    if (!texture)
        return E_POINTER;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(texture->GetSurfaceDesc(&desc)) || !desc.dwWidth || !desc.dwHeight)
        return E_FAIL;
    // Texture coordinates are shares of the real surface size. A source of 0 to 640 on a 640-wide
    // surface gives u from 0 to 1.
    const float w = float(desc.dwWidth), h = float(desc.dwHeight);
    struct Vertex {
        float x, y, z, rhw, u, v;
    } v[4];
    const float us[4] = {source.left / w, source.right / w, source.left / w, source.right / w};
    const float vs[4] = {source.top / h, source.top / h, source.bottom / h, source.bottom / h};
    for (int i = 0; i < 4; ++i) {
        // A depth that is not positive cannot be inverted and is replaced by 0.5, which gives rhw
        // 2. The half pixel taken off x and y lines texel centres up with pixel centres, without
        // which the picture would be blurred.
        const float z = corners[i].z > 0 ? corners[i].z : 0.5f;
        v[i] = Vertex{corners[i].x - 0.5f, corners[i].y - 0.5f, z, 1.0f / z, us[i], vs[i]};
    }
    device->SetTexture(0, texture);
    // Without culling the quad stays visible whichever way round the transformed corners run.
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    HRESULT hr = device->BeginScene();
    if (SUCCEEDED(hr)) {
        hr = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZRHW | D3DFVF_TEX1, v, 4, D3DDP_WAIT);
        device->EndScene();
    }
    // The device holds a reference to the texture it has set. Clearing it lets the surface go as
    // soon as the presenter releases it.
    device->SetTexture(0, nullptr);
    return hr;
}

}  // namespace

// Tries it out on a renderer made for this purpose and thrown away afterwards. The answer is true
// only if VMR-7 can be created, offers the notify interface and accepts the call with a null
// allocator.
bool Vmr7TakesAllocators()
{
    IBaseFilter* filter = nullptr;
    if (FAILED(CoCreateInstance(CLSID_VideoMixingRenderer, nullptr, CLSCTX_ALL, IID_IBaseFilter,
                                reinterpret_cast<void**>(&filter))))
        return false;
    IVMRSurfaceAllocatorNotify* notify = nullptr;
    const bool takes =
        SUCCEEDED(filter->QueryInterface(IID_IVMRSurfaceAllocatorNotify, reinterpret_cast<void**>(&notify))) &&
        SUCCEEDED(notify->AdviseSurfaceAllocator(0, nullptr));
    SafeRelease(notify);
    filter->Release();
    return takes;
}

LONG AspectCorrectedWidth(SIZE native, SIZE aspect)
{
    // No aspect yet (y is 0 before the first allocation): the native width.
    if (aspect.cy <= 0 || aspect.cx <= 0)
        return native.cx;
    // The height stays and the width follows the aspect: 720 x 576 at 16:9 gives 576 * 16 / 9 =
    // 1024. The product is formed in 64 bits so that large aspect numbers cannot overflow it.
    return LONG(LONGLONG(native.cy) * aspect.cx / aspect.cy);
}

HRESULT CreateDDrawAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out)
{
    if (!out)
        return E_POINTER;
    if (clsid != CLSID_VMR7AllocatorPresenter)
        return E_FAIL;
    *out = nullptr;
    HRESULT hr = S_OK;
    auto* presenter = new (std::nothrow) VMR7AllocatorPresenter(window, &hr);
    if (!presenter)
        return E_OUTOFMEMORY;
    // The reference is taken before the constructor's result is looked at, so the Release in the
    // failure branch destroys a half-built presenter and its destructor cleans up what was made.
    ISubtitlePresenter* made = presenter;
    made->AddRef();
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *out = made;
    return hr;
}

// ---- DDrawAllocatorPresenter

DDrawAllocatorPresenter::DDrawAllocatorPresenter(HWND window, HRESULT* result, LPCTSTR name)
    : FramePresenter(name, window, result)
{
    if (FAILED(*result))
        return;
    const PresenterSettings settings = ReadPresenterSettings();
    // Options 0, 1 and 2 become surface modes 1, 2 and 3: a plain surface, a texture surface that
    // is still blitted, and a texture drawn as a quad.
    m_surfaceMode = settings.surfaceOption + 1;
    HRESULT hr = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&m_ddraw), IID_IDirectDraw7, nullptr);
    // DirectDraw wants a top-level window here, and the video window may be a child, hence the
    // root ancestor.
    if (SUCCEEDED(hr))
        hr = m_ddraw->SetCooperativeLevel(GetAncestor(window, GA_ROOT), DDSCL_NORMAL);
    if (SUCCEEDED(hr) && FAILED(m_ddraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&m_d3d))))
        hr = E_NOINTERFACE;
    // The call names the base version, since the derived part of the object does not exist yet
    // while this constructor runs.
    if (SUCCEEDED(hr))
        hr = DDrawAllocatorPresenter::CreateDevice();
    *result = hr;
}

DDrawAllocatorPresenter::~DDrawAllocatorPresenter()
{
    // The subtitle layer goes first, while the device its pictures were made for is still held.
    // The DirectDraw object goes last because everything else was created from it.
    AttachSubtitleLayer(nullptr, nullptr);
    SafeRelease(m_videoSurface);
    SafeRelease(m_videoTexture);
    SafeRelease(m_backBuffer);
    SafeRelease(m_primary);
    SafeRelease(m_device);
    SafeRelease(m_d3d);
    SafeRelease(m_ddraw);
}

// Also serves to rebuild after a loss, so it starts by releasing the old device and its two
// surfaces. The video surfaces are not touched here. The order below is fixed: the primary, the
// back buffer, then the device, which renders into the back buffer.
HRESULT DDrawAllocatorPresenter::CreateDevice()
{
    SafeRelease(m_device);
    SafeRelease(m_primary);
    SafeRelease(m_backBuffer);
    DDSURFACEDESC2 mode = {};
    mode.dwSize = sizeof(mode);
    // Palette modes of 8 bits or fewer are refused.
    if (FAILED(m_ddraw->GetDisplayMode(&mode)) || mode.ddpfPixelFormat.dwRGBBitCount <= 8)
        return DDERR_INVALIDMODE;
    m_displayWidth = LONG(mode.dwWidth);
    m_displayHeight = LONG(mode.dwHeight);

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    HRESULT hr = m_ddraw->CreateSurface(&desc, &m_primary, nullptr);
    if (FAILED(hr) || FAILED(hr = AttachClipper(m_ddraw, m_primary, m_window, nullptr)))
        return hr;
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    // A surface can be the target of a Direct3D device only if it was created with the 3DDEVICE
    // capability.
    desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = DWORD(m_displayWidth);
    desc.dwHeight = DWORD(m_displayHeight);
    if (FAILED(hr = m_ddraw->CreateSurface(&desc, &m_backBuffer, nullptr)))
        return hr;
    // A blit without a clipper fails when its rectangle reaches beyond the surface. This clipper
    // covers the whole back buffer, so a video rectangle larger than the window or partly outside
    // it is cut instead.
    const RECT whole = {0, 0, m_displayWidth, m_displayHeight};
    if (FAILED(hr = AttachClipper(m_ddraw, m_backBuffer, nullptr, &whole)))
        return hr;
    if (FAILED(hr = m_d3d->CreateDevice(IID_IDirect3DHALDevice, m_backBuffer, &m_device)))
        return hr;

    // Limits the subtitle picture by its area: 1920 x 1200 is 2304000 pixels, more than 1310720,
    // and becomes 1280 x 1024, while 1024 x 768 stays. The size counts only when the allocator is
    // made for the first time.
    SIZE pictureSize = {m_displayWidth, m_displayHeight};
    if (LONGLONG(m_displayWidth) * m_displayHeight > 1280LL * 1024)
        pictureSize = SIZE{1280, 1024};
    // Allocator() hands out a reference, and the new allocator gets one too, so both branches end
    // with exactly one to release. An existing allocator is kept and just moved to the new device;
    // the queue is made afresh each time.
    ISubtitleImageAllocator* allocator = Allocator();
    if (allocator) {
        allocator->ChangeDevice(m_device);
    } else {
        allocator =
            new (std::nothrow) DDrawSubtitleImageAllocator(m_device, pictureSize, m_aspect.cx, m_aspect.cy, true);
        if (!allocator)
            return E_FAIL;
        allocator->AddRef();
    }
    HRESULT queueHr = S_OK;
    auto* queue = new (std::nothrow) SubtitleImageQueue(3, allocator, &queueHr);
    if (!queue) {
        allocator->Release();
        return E_FAIL;
    }
    queue->AddRef();
    if (SUCCEEDED(queueHr))
        AttachSubtitleLayer(allocator, queue);
    // AttachSubtitleLayer comes before these releases, so the layer can take its own hold on both
    // objects first.
    queue->Release();
    allocator->Release();
    return SUCCEEDED(queueHr) ? S_OK : E_FAIL;
}

HRESULT DDrawAllocatorPresenter::AllocSurfaces()
{
    CAutoLock lock(&m_presenterLock);
    SafeRelease(m_videoTexture);
    SafeRelease(m_videoSurface);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
    if (m_surfaceMode == 2 || m_surfaceMode == 3)
        desc.ddsCaps.dwCaps |= DDSCAPS_TEXTURE;
    desc.dwWidth = DWORD(m_nativeSize.cx);
    desc.dwHeight = DWORD(m_nativeSize.cy);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
    HRESULT hr = m_ddraw->CreateSurface(&desc, &m_videoSurface, nullptr);
    // Plain surfaces alone get a second try, in the 5-6-5 layout and only on a 16-bit display. The
    // texture modes fail at once.
    if (FAILED(hr) && m_surfaceMode == 1) {
        DDSURFACEDESC2 mode = {};
        mode.dwSize = sizeof(mode);
        if (SUCCEEDED(m_ddraw->GetDisplayMode(&mode)) && mode.ddpfPixelFormat.dwRGBBitCount == 16) {
            desc.ddpfPixelFormat.dwRGBBitCount = 16;
            desc.ddpfPixelFormat.dwRBitMask = 0xF800;
            desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
            desc.ddpfPixelFormat.dwBBitMask = 0x001F;
            hr = m_ddraw->CreateSurface(&desc, &m_videoSurface, nullptr);
        }
    }
    if (FAILED(hr)) {
        m_videoSurface = nullptr;
        return hr;
    }
    if (m_surfaceMode == 3) {
        // In mode 3 both members point to the same surface, each with its own reference, so both
        // have to be released. A set m_videoTexture is also what makes DrawFrame draw a quad
        // instead of blitting.
        m_videoTexture = m_videoSurface;
        m_videoTexture->AddRef();
    }
    FillBlack(m_videoSurface);
    return S_OK;
}

void DDrawAllocatorPresenter::DeleteSurfaces()
{
    CAutoLock lock(&m_presenterLock);
    SafeRelease(m_videoTexture);
    SafeRelease(m_videoSurface);
}

// With all set the back buffer is composed again; otherwise its present contents are merely shown
// once more. Returns false when the window or the video has no size yet or a surface is missing,
// before anything is drawn.
bool DDrawAllocatorPresenter::DrawFrame(bool all)
{
    CAutoLock lock(&m_presenterLock);
    RECT windowRect, videoRect;
    GetPositionRects(&windowRect, &videoRect);
    if (IsRectEmpty(&windowRect) || m_nativeSize.cx <= 0 || m_nativeSize.cy <= 0 || !m_primary || !m_backBuffer ||
        !m_videoSurface)
        return false;
    RECT source = {0, 0, m_nativeSize.cx, m_nativeSize.cy};
    RECT destination = videoRect;
    // The picture is composed at the top left of the back buffer, in window coordinates. Only the
    // screen rectangle is moved to where the window lies on the desktop.
    RECT backSource = {0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    RECT screen = backSource;
    MapWindowPoints(m_window, HWND_DESKTOP, reinterpret_cast<POINT*>(&screen), 2);
    if (all) {
        FillBlack(m_backBuffer);
        if (!IsRectEmpty(&destination)) {
            if (m_videoTexture) {
                SubtitleCorner corners[4];
                TransformCorners(destination, corners);
                DrawVideoQuad(m_device, m_videoTexture, corners, source);
            } else {
                BlitWaiting(m_backBuffer, &destination, m_videoSurface, &source);
            }
        }
        DrawSubtitle(SIZE{backSource.right, backSource.bottom}, nullptr);
    }
    // Narrows both rectangles by the same part. With the window at (300, 200) and a part of {10,
    // 20, 110, 70}, the back buffer gives exactly that part and the screen receives {310, 220,
    // 410, 270}.
    if (!IsRectEmpty(&m_presentRect)) {
        const LONG w = m_presentRect.right - m_presentRect.left, h = m_presentRect.bottom - m_presentRect.top;
        backSource = RECT{m_presentRect.left, m_presentRect.top, m_presentRect.left + w, m_presentRect.top + h};
        screen = RECT{screen.left + m_presentRect.left, screen.top + m_presentRect.top,
                      screen.left + m_presentRect.left + w, screen.top + m_presentRect.top + h};
    }
    // Waiting for the start of the vertical blank keeps the copy from tearing in the middle of the
    // picture.
    m_ddraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    // A surface is lost when, for example, the display mode changes, and its contents go with it.
    // DeleteSurfaces is virtual, so the derived class frees the renderer's surfaces here as well.
    if (BlitWaiting(m_primary, &screen, m_backBuffer, &backSource) == DDERR_SURFACELOST) {
        DeleteSurfaces();
        if (FAILED(CreateDevice()))
            AllocSurfaces();
    }
    return true;
}

// Called twice: with a null dib it reports the size needed, then it fills the buffer. The result
// is a 32-bit bitmap of the bare video frame, without subtitles. A buffer that is too small gives
// E_OUTOFMEMORY and leaves *size as it was.
HRESULT DDrawAllocatorPresenter::CopyCurrentFrame(BYTE* dib, DWORD* size)
{
    if (!size)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (!m_videoSurface || FAILED(m_videoSurface->GetSurfaceDesc(&desc)))
        return E_FAIL;
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    if (bits != 16 && bits != 32)
        return E_FAIL;
    const DWORD w = desc.dwWidth, h = desc.dwHeight;
    // A 40-byte header and four bytes a pixel, whatever the surface's own depth: 640 x 480 needs
    // 1228840 bytes.
    const DWORD required = 40 + w * h * 4;
    if (!dib) {
        *size = required;
        return S_OK;
    }
    if (*size < required)
        return E_OUTOFMEMORY;
    *size = required;
    if (FAILED(m_videoSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_NOSYSLOCK, nullptr)))
        return E_FAIL;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib);
    *header = BITMAPINFOHEADER{};
    header->biSize = 40;
    header->biWidth = LONG(w);
    header->biHeight = LONG(h);
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biSizeImage = w * h * 4;
    auto* out = reinterpret_cast<DWORD*>(dib + 40);
    const BYTE* in = static_cast<const BYTE*>(desc.lpSurface);
    for (DWORD y = 0; y < h; ++y) {
        // A positive bitmap height means bottom row first, so output row 0 is read from surface
        // row h - 1. Rows are copied singly because the surface pitch may be wider than the
        // picture.
        const BYTE* row = in + size_t(h - 1 - y) * desc.lPitch;
        DWORD* target = out + size_t(y) * w;
        if (bits == 32) {
            memcpy(target, row, w * 4);
        } else {
            const auto* pixels = reinterpret_cast<const WORD*>(row);
            for (DWORD x = 0; x < w; ++x) {
                const WORD p = pixels[x];
                // Spreads 5 and 6 bits over 0 to 255, so that full intensity stays full. 0x8410
                // has the parts 16, 32 and 16 and becomes 131, 129 and 131, which is 0x838183.
                target[x] = (DWORD((p >> 11) & 0x1F) * 255 / 31) << 16 | (DWORD((p >> 5) & 0x3F) * 255 / 63) << 8 |
                            DWORD(p & 0x1F) * 255 / 31;
            }
        }
    }
    m_videoSurface->Unlock(nullptr);
    return S_OK;
}

// ---- VMR7AllocatorPresenter

VMR7AllocatorPresenter::VMR7AllocatorPresenter(HWND window, HRESULT* result)
    : DDrawAllocatorPresenter(window, result, TEXT("VMR7AllocatorPresenter"))
{
    if (FAILED(*result))
        return;
    // The surfaces handed to the renderer come from this allocator, which is built on the base
    // class's DirectDraw object and so needs the base constructor to have succeeded.
    if (FAILED(CreateVmr7SurfaceAllocator(m_ddraw, &m_allocator)))
        *result = E_FAIL;
}

VMR7AllocatorPresenter::~VMR7AllocatorPresenter()
{
    // The renderer's interface is let go first, then its surfaces are freed while the allocator
    // still exists. The base destructor releases the DirectDraw object after that.
    SafeRelease(m_notify);
    if (m_allocator)
        m_allocator->FreeSurface(kUserId);
    SafeRelease(m_allocator);
}

// The renderer asks the allocator it was given for the image presenter, so both must be found on
// this one object. The casts choose the right base, since each interface has its own method table.
STDMETHODIMP VMR7AllocatorPresenter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IVMRSurfaceAllocator)
        return GetInterface(static_cast<IVMRSurfaceAllocator*>(this), ppv);
    if (riid == IID_IVMRImagePresenter)
        return GetInterface(static_cast<IVMRImagePresenter*>(this), ppv);
    if (riid == IID_IVMRWindowlessControl)
        return GetInterface(static_cast<IVMRWindowlessControl*>(this), ppv);
    return DDrawAllocatorPresenter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT VMR7AllocatorPresenter::CreateDevice()
{
    HRESULT hr = DDrawAllocatorPresenter::CreateDevice();
    // Until AdviseNotify has run there is no renderer to tell about the new device, and the base
    // class's work is all there is.
    if (FAILED(hr) || !m_notify)
        return hr;
    hr = m_notify->ChangeDDrawDevice(m_ddraw, MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST));
    return FAILED(hr) ? S_OK : hr;
}

void VMR7AllocatorPresenter::DeleteSurfaces()
{
    if (m_allocator)
        m_allocator->FreeSurface(kUserId);
    DDrawAllocatorPresenter::DeleteSurfaces();
}

HRESULT STDMETHODCALLTYPE VMR7AllocatorPresenter::CreateRenderer(IUnknown** renderer)
{
    if (!renderer)
        return E_POINTER;
    *renderer = nullptr;
    IBaseFilter* filter = nullptr;
    if (FAILED(CoCreateInstance(CLSID_VideoMixingRenderer, nullptr, CLSCTX_ALL, IID_IBaseFilter,
                                reinterpret_cast<void**>(&filter))))
        return E_FAIL;
    HRESULT hr = E_FAIL;
    IVMRFilterConfig* config = nullptr;
    IVMRSurfaceAllocatorNotify* notify = nullptr;
    // Wine's VMR-7 answers AdviseSurfaceAllocator with E_NOTIMPL: there the
    // renderer cannot be driven and this fails.
    if (SUCCEEDED(filter->QueryInterface(IID_IVMRFilterConfig, reinterpret_cast<void**>(&config))) &&
        SUCCEEDED(config->SetRenderingMode(VMRMode_Renderless)) &&
        SUCCEEDED(filter->QueryInterface(IID_IVMRSurfaceAllocatorNotify, reinterpret_cast<void**>(&notify))) &&
        SUCCEEDED(notify->AdviseSurfaceAllocator(kUserId, static_cast<IVMRSurfaceAllocator*>(this))) &&
        SUCCEEDED(AdviseNotify(notify)))
        hr = S_OK;
    SafeRelease(config);
    SafeRelease(notify);
    if (FAILED(hr)) {
        filter->Release();
        return E_FAIL;
    }
    if (IPin* pin = FindFirstPin(filter, PINDIR_INPUT)) {  // no reference of its own
        IMemInputPin* memInput = nullptr;
        if (SUCCEEDED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memInput)))) {
            // With the hook in place SegmentStart and SegmentRate are kept up to date, and
            // PresentImage can work out the subtitle time. If it fails the renderer is still
            // returned, and the time comes from SetTime.
            m_pinHooked = HookRendererInputPin(pin, memInput);
            memInput->Release();
        }
    }
    *renderer = filter;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VMR7AllocatorPresenter::SetTime(SubtitleTime time)
{
    if (m_pinHooked)
        return S_OK;  // PresentImage gives the time
    return DDrawAllocatorPresenter::SetTime(time);
}

STDMETHODIMP VMR7AllocatorPresenter::AdviseNotify(IVMRSurfaceAllocatorNotify* notify)
{
    CAutoLock lock(&m_presenterLock);
    // The new interface is referenced before the old one is released, so passing the same one
    // again cannot destroy it in between. Null just disconnects.
    if (notify)
        notify->AddRef();
    SafeRelease(m_notify);
    m_notify = notify;
    if (!m_notify)
        return S_OK;
    const HRESULT hr = m_notify->SetDDrawDevice(m_ddraw, MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST));
    if (FAILED(hr))
        return hr;
    return m_allocator->AdviseNotify(m_notify);
}

STDMETHODIMP VMR7AllocatorPresenter::AllocateSurface(DWORD_PTR userId, VMRALLOCATIONINFO* info, DWORD* buffers,
                                                     LPDIRECTDRAWSURFACE7* surface)
{
    if (!info || !buffers || !surface || !info->lpHdr)
        return E_POINTER;
    if (!m_notify)
        return E_FAIL;
    // Frees the surfaces of the previous format, the renderer's as well as the presenter's own,
    // before new ones are asked for.
    DeleteSurfaces();
    if (info->lpHdr->biBitCount < 16)
        return E_FAIL;
    HRESULT hr = m_allocator->AllocateSurface(userId, info, buffers, surface);
    if (FAILED(hr))
        return hr;
    const LONG w = info->lpHdr->biWidth, h = info->lpHdr->biHeight;
    // A negative height marks a top-down bitmap, so just the absolute size counts. Without an
    // aspect from the renderer the pixels are taken as square.
    m_nativeSize = SIZE{w < 0 ? -w : w, h < 0 ? -h : h};
    m_aspect = m_nativeSize;
    if (info->szAspectRatio.cx > 0 && info->szAspectRatio.cy > 0)
        m_aspect = info->szAspectRatio;
    if (FAILED(hr = AllocSurfaces()))
        return hr;
    // A trial copy: the renderer's surface may have a format the driver cannot convert to RGB.
    // Finding that out here refuses the format before the first picture. What the trial copied is
    // wiped to black afterwards.
    hr = BlitWaiting(m_videoSurface, nullptr, *surface, nullptr);
    if (FAILED(hr)) {
        DeleteSurfaces();
        return hr;
    }
    FillBlack(m_videoSurface);
    return hr;
}

STDMETHODIMP VMR7AllocatorPresenter::FreeSurface(DWORD_PTR)
{
    DeleteSurfaces();
    return S_OK;
}

STDMETHODIMP VMR7AllocatorPresenter::PrepareSurface(DWORD_PTR, LPDIRECTDRAWSURFACE7 surface, DWORD)
{
    return surface ? S_OK : E_POINTER;
}

STDMETHODIMP VMR7AllocatorPresenter::StartPresenting(DWORD_PTR)
{
    CAutoLock lock(&m_presenterLock);
    return m_device ? S_OK : E_FAIL;
}

// The picture is copied into the presenter's own surface, so later repaints do not need the
// renderer's. The lock is entered again by DrawFrame on the same thread, which a critical section
// allows.
STDMETHODIMP VMR7AllocatorPresenter::PresentImage(DWORD_PTR, VMRPRESENTATIONINFO* info)
{
    if (!info || !info->lpSurf)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    if (m_videoSurface)
        BlitWaiting(m_videoSurface, nullptr, info->lpSurf, nullptr);
    if (info->rtEnd > info->rtStart) {
        m_frameRate = 10000000.0 / double(info->rtEnd - info->rtStart);
        if (ISubtitleImageQueue* queue = Queue()) {
            // At double speed a 25 fps film arrives with intervals of 200000 units, measured as 50
            // fps, and dividing by the rate of 2 gives 25 again. A rate of 0 would divide by zero
            // and is skipped.
            const double rate = SegmentRate;
            if (rate != 0)
                queue->SetFrameRate(m_frameRate / rate);
            queue->Release();
            if (m_pinHooked)
                DDrawAllocatorPresenter::SetTime(
                    SubtitleTime(double(SegmentStart) + double(info->rtStart) * SegmentRate));
        }
    }
    // Sizes are compared, not ratios, so the same shape written with other numbers changes
    // nothing. For a 720 x 576 frame 16:9 expects a width of 1024, and 4:3 one of 768.
    SIZE expected = m_nativeSize;
    if (info->szAspectRatio.cx > 0 && info->szAspectRatio.cy > 0)
        expected.cx = AspectCorrectedWidth(m_nativeSize, info->szAspectRatio);
    const SIZE corrected = GetVideoSize(true);
    if (corrected.cx != expected.cx || corrected.cy != expected.cy)
        m_aspect = info->szAspectRatio;
    DrawFrame(true);
    InterlockedIncrement(&m_presented);
    return S_OK;
}

// Reports the width corrected for the aspect, not the stored one: 720 x 576 at 16:9 is given as
// 1024 x 576. Null pointers are skipped, which GetVideoPosition relies on.
STDMETHODIMP VMR7AllocatorPresenter::GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight)
{
    if (width)
        *width = AspectCorrectedWidth(m_nativeSize, m_aspect);
    if (height)
        *height = m_nativeSize.cy;
    if (arWidth)
        *arWidth = m_aspect.cx;
    if (arHeight)
        *arHeight = m_aspect.cy;
    return S_OK;
}

STDMETHODIMP VMR7AllocatorPresenter::GetVideoPosition(RECT* source, RECT* destination)
{
    LONG w = 0, h = 0;
    GetNativeVideoSize(&w, &h, nullptr, nullptr);
    RECT windowRect, videoRect;
    GetPositionRects(&windowRect, &videoRect);
    if (source)
        *source = RECT{0, 0, w, h};
    if (destination)
        *destination = videoRect;
    return S_OK;
}

STDMETHODIMP VMR7AllocatorPresenter::GetAspectRatioMode(DWORD* mode)
{
    // The width reported above is already corrected, so no further aspect correction is announced.
    if (mode)
        *mode = VMR_ARMODE_NONE;
    return S_OK;
}

STDMETHODIMP VMR7AllocatorPresenter::GetBorderColor(COLORREF* colour)
{
    // Black, the colour DrawFrame fills around the video.
    if (colour)
        *colour = 0;
    return S_OK;
}
