/*
 * Shows video frames through Direct3D 9, owning the device, the video surfaces, the pixel shaders
 * and the resizers. OpenDevice builds the device and what depends on it, and CreateVideoSurfaces
 * must follow it. DrawFrame then clears the back buffer, runs the shader chain, scales the
 * picture, blends subtitles and the message over it and presents. When the device is lost or the
 * window moves to another monitor, DrawFrame also tears everything down and rebuilds it in that
 * same order. Drawing, shader changes, surface creation and frame copies share m_presenterLock,
 * which one thread may enter repeatedly.
 */
#include "player/video/d3d9_allocator_presenter.h"

#include "player/video/d3dx9_library.h"
#include "player/video/decoder_padding.h"
#include "player/video/presenter_osd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "framework/dshow/device_work.h"
#include "framework/dshow/kept_direct3d.h"
#include "framework/system/system_queries.h"
#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/video/presenter_view_link.h"
#include "player/video/quad_drawing.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/safe_release.h"
#include "player/video/shader_sources.h"
#include "player/video/subtitle_layer_d3d9.h"

namespace {

// Run count and start time handed to the shaders. They are shared by the whole process, so a new
// device or presenter goes on counting; -1 means the clock has not started.
LONGLONG g_chainRuns = 0;
clock_t g_chainClockStart = -1;

}  // namespace

// Cuts the destination to the surface and takes the matching share off the source, so the scale
// stays the same. With a surface 100 wide, a destination of 50..150 and a source of 0..200, the 50
// columns outside cost 50 * 200 / 100 = 100 source columns, leaving 50..100 and 0..100. Empty
// rectangles, or a destination wholly outside, make both rectangles empty.
void ClipRectsToSize(SIZE surface, RECT* source, RECT* destination)
{
    const LONG W = surface.cx, H = surface.cy;
    // The sizes are taken before any edge moves, so a cut on one side does not change the ratio
    // used for the opposite side.
    const LONG sw = source->right - source->left, sh = source->bottom - source->top;
    const LONG dw = destination->right - destination->left, dh = destination->bottom - destination->top;
    if (destination->left < W && destination->right >= 0 && destination->top < H && destination->bottom >= 0 &&
        sw > 0 && sh > 0 && dw > 0 && dh > 0) {
        if (destination->right > W) {
            source->right -= (destination->right - W) * sw / dw;
            destination->right = W;
        }
        if (destination->bottom > H) {
            source->bottom -= (destination->bottom - H) * sh / dh;
            destination->bottom = H;
        }
        if (destination->left < 0) {
            source->left += -destination->left * sw / dw;
            destination->left = 0;
        }
        if (destination->top < 0) {
            source->top += -destination->top * sh / dh;
            destination->top = 0;
        }
        return;
    }
    *source = RECT{};
    *destination = RECT{};
}

// Caps the subtitle picture by area: 1920x1080 is 2,073,600 pixels, above 1,310,720, and becomes
// 1280x1024, while 1280x720 is kept. The 64-bit product cannot overflow for real screen sizes.
SIZE SubtitlePictureSize(SIZE screen)
{
    if (LONGLONG(screen.cx) * screen.cy > 1280LL * 1024)
        return SIZE{1280, 1024};
    return screen;
}

// The A put into the resizer shader. Modes 3 to 5 share one shader slot in DrawFrame and differ by
// this number.
float ResizerConstant(int resizer)
{
    switch (resizer) {
    case 3: return -0.6f;
    case 4: return -0.751f;
    case 5: return -1.0f;
    default: return 0.0f;
    }
}

// The define has to precede the text that uses A: -0.6 gives a first line of "#define A
// -0.600000". The buffer holds even the largest float printed this way.
std::string ResizerSourceFor(float a, const std::string& text)
{
    char define[64];
    snprintf(define, sizeof(define), "#define A %f\r\n", double(a));
    return define + text;
}

// At least 2048 wide but within the device limit: a 1920 screen gives 2048, and a 2560 screen
// gives 2560 if the limit allows it.
UINT IntermediateTextureWidth(int screenWidth, DWORD maxTextureWidth)
{
    return std::min<UINT>(UINT(std::max(screenWidth, 2048)), maxTextureWidth);
}

// Intervals are in units of 100 ns, so 400000 gives 25 frames per second. Zero or a negative
// interval gives 0 instead of a division by zero.
float FrameRateFromInterval(LONGLONG interval)
{
    return interval > 0 ? float(10000000.0 / double(interval)) : 0.0f;
}

D3D9AllocatorPresenter::D3D9AllocatorPresenter(HWND window, HRESULT* result, LPCTSTR name)
    : FramePresenter(name, window, result)
{
    if (FAILED(*result))
        return;
    // A kept Direct3D object is preferred to a new one. Direct3DCreate9 returns null for an SDK
    // version the runtime does not accept, hence the second attempt with another number.
    m_d3d = TakeKeptDirect3D9();
    if (!m_d3d)
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_d3d)
        m_d3d = Direct3DCreate9(31);
    if (!m_d3d) {
        *result = E_UNEXPECTED;
        return;
    }
    // The D3DX library is loaded once for the process and kept.
    LoadD3DX9();
    *result = OpenDevice();
    m_resizerSource = LoadShaderSource(kResizerShaderId);
}

D3D9AllocatorPresenter::~D3D9AllocatorPresenter()
{
    // The qualified name makes this a plain call to this class's version, as virtual dispatch is
    // of no use in a destructor. What was created on the device is let go before the device, and
    // the device before m_d3d.
    D3D9AllocatorPresenter::ReleaseVideoSurfaces();
    delete m_compiler;
    m_compiler = nullptr;
    ReleaseShaderList(m_userShaders);
    ReleaseShaderList(m_colorShaders);
    ReleaseResizers();
    // The subtitle layer holds the device; it goes first.
    AttachSubtitleLayer(nullptr, nullptr);
    m_gdiPresent.ReleaseSurfaces();
    SafeRelease(m_device);
    SafeRelease(m_d3d);
}

void D3D9AllocatorPresenter::ReleaseShaderList(std::vector<IDirect3DPixelShader9*>& list)
{
    for (IDirect3DPixelShader9* s : list)
        s->Release();
    list.clear();
}

void D3D9AllocatorPresenter::ReleaseResizers()
{
    for (IDirect3DPixelShader9*& s : m_resizers)
        SafeRelease(s);
    SafeRelease(m_intermediate);
}

// Matches the window's monitor against the adapters. Adapter 0, the default one, is the answer
// without a window, without Direct3D or when no adapter drives that monitor.
UINT D3D9AllocatorPresenter::FindWindowAdapter()
{
    if (!m_window || !m_d3d)
        return 0;
    HMONITOR monitor = MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST);
    const UINT count = m_d3d->GetAdapterCount();
    for (UINT i = 0; i < count; ++i)
        if (m_d3d->GetAdapterMonitor(i) == monitor)
            return i;
    return 0;
}

// Compares the monitor of the adapter the device was created on with that of the window's present
// adapter. Without a device the answer is false, so no rebuild is triggered by it.
bool D3D9AllocatorPresenter::MovedToOtherMonitor()
{
    D3DDEVICE_CREATION_PARAMETERS params;
    if (!m_device || FAILED(m_device->GetCreationParameters(&params)))
        return false;
    return m_d3d->GetAdapterMonitor(params.AdapterOrdinal) != m_d3d->GetAdapterMonitor(FindWindowAdapter());
}

// Serves both the first creation and the rebuild. Anything still tied to the old device has to go
// first; callers release the video surfaces and shader lists, and this method the rest.
HRESULT D3D9AllocatorPresenter::OpenDevice()
{
    delete m_compiler;
    m_compiler = nullptr;
    m_gdiPresent.ReleaseSurfaces();
    SafeRelease(m_device);
    if (!m_d3d)
        return E_UNEXPECTED;
    const UINT adapter = FindWindowAdapter();
    D3DDISPLAYMODE mode;
    if (FAILED(m_d3d->GetAdapterDisplayMode(adapter, &mode)))
        return E_UNEXPECTED;
    m_screenSize = SIZE{LONG(mode.Width), LONG(mode.Height)};
    // Wine on Xvfb reports 0 Hz; users of the rate guard against it.
    m_refreshRate = int(mode.RefreshRate);

    D3DPRESENT_PARAMETERS pp = {};
    // The back buffer is as large as the screen, so resizing the window needs no new device;
    // DrawFrame presents the part that the window covers.
    pp.BackBufferWidth = mode.Width;
    pp.BackBufferHeight = mode.Height;
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 0;
    // The copy swap effect is what permits source and destination rectangles in Present. It also
    // leaves the back buffer intact, which DrawFrame(false) relies on to present the earlier
    // picture again.
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = m_gdiPresent.DeviceWindow(m_window);
    pp.Windowed = TRUE;
    pp.Flags = D3DPRESENTFLAG_VIDEO;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    m_lockBackBuffer = ReadPresenterSettings().lockBackBuffer;
    // Without this flag the LockRect on the back buffer in DrawFrame would fail.
    if (m_lockBackBuffer)
        pp.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // The multithreaded flag is needed because frames are drawn from several threads.
    HRESULT hr = m_d3d->CreateDevice(adapter, D3DDEVTYPE_HAL, m_window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &pp, &m_device);
    if (FAILED(hr)) {
        m_device = nullptr;
        return hr;
    }
    m_compiler = new PixelShaderCompiler(m_device);
    // Linear filtering is chosen when the device can do it for both shrinking and enlarging, since
    // the same filter serves either case in StretchRect.
    m_stretchRectFilter = D3DTEXF_NONE;
    m_device->GetDeviceCaps(&m_caps);
    if ((m_caps.StretchRectFilterCaps & D3DPTFILTERCAPS_MINFLINEAR) &&
        (m_caps.StretchRectFilterCaps & D3DPTFILTERCAPS_MAGFLINEAR))
        m_stretchRectFilter = D3DTEXF_LINEAR;
    // The remembered A is reset together with the resizers, so it does not outlive the shaders
    // that were compiled for it on the old device.
    m_bicubicA = 0.0f;
    ReleaseResizers();

    // A new queue over the allocator moved to (or made on) this device; the
    // base hands the current provider to it.
    ISubtitleImageAllocator* allocator = nullptr;
    ISubtitleImageQueue* queue = nullptr;
    if (FAILED(MakeD3D9SubtitleLayer(m_device, Allocator(), SubtitlePictureSize(m_screenSize), m_aspect, &allocator,
                                     &queue)))
        return E_FAIL;
    AttachSubtitleLayer(allocator, queue);
    // Drops the local references; the pair now lives on through those of the attached layer.
    queue->Release();
    allocator->Release();

    PutPresenterOsd(m_device);
    return S_OK;
}

bool D3D9AllocatorPresenter::DrawOsdMessage()
{
    return DrawPresenterOsdMessage(m_presentRect);
}

// Makes the surfaces for the current mode. The device must exist and m_nativeSize must be set; a
// failure part way leaves the slots made so far for the next release to clear.
HRESULT D3D9AllocatorPresenter::CreateVideoSurfaces()
{
    CAutoLock lock(&m_presenterLock);
    // The two slots after the m_surfaceCount frame slots are the scratch targets of the shader
    // chain.
    for (int i = 0; i < m_surfaceCount + 2; ++i) {
        SafeRelease(m_videoTextures[i]);
        SafeRelease(m_videoSurfaces[i]);
    }
    SafeRelease(m_intermediate);
    if (!m_device)
        return E_UNEXPECTED;
    const int mode = SurfaceMode();
    const UINT w = UINT(m_nativeSize.cx), h = UINT(m_nativeSize.cy);
    if (mode == 2 || mode == 3) {
        // Mode 3 fills the frame slots and both scratch slots; with three frame surfaces that
        // makes five textures. Mode 2 makes a single one.
        const int n = mode == 3 ? m_surfaceCount + 2 : 1;
        for (int i = 0; i < n; ++i) {
            HRESULT hr = m_device->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                 &m_videoTextures[i], nullptr);
            if (FAILED(hr))
                return hr;
            hr = m_videoTextures[i]->GetSurfaceLevel(0, &m_videoSurfaces[i]);
            if (FAILED(hr))
                return hr;
        }
        // In mode 2 the texture was a way to get a render target surface. The surface keeps the
        // memory alive, and the null texture pointers send DrawFrame down its StretchRect path.
        if (mode == 2)
            for (IDirect3DTexture9*& t : m_videoTextures)
                SafeRelease(t);
    } else {
        // A plain surface can be a StretchRect source but not a texture, so neither shaders nor
        // resizers apply in the remaining modes.
        HRESULT hr = m_device->CreateOffscreenPlainSurface(w, h, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                           &m_videoSurfaces[m_currentIndex], nullptr);
        if (FAILED(hr))
            return hr;
    }
    // New video memory has undefined contents; black is shown until a frame arrives.
    m_device->ColorFill(m_videoSurfaces[m_currentIndex], nullptr, D3DCOLOR_XRGB(0, 0, 0));
    return S_OK;
}

int D3D9AllocatorPresenter::SurfaceMode()
{
    return VideoSurfaceMode(ReadPresenterSettings());
}

void D3D9AllocatorPresenter::ReleaseVideoSurfaces()
{
    CAutoLock lock(&m_presenterLock);
    for (int i = 0; i < m_surfaceCount + 2 && i < kSlots; ++i) {
        SafeRelease(m_videoTextures[i]);
        SafeRelease(m_videoSurfaces[i]);
    }
}

// The view hears of it by a posted message: calling it here, on the painting
// thread under the presenter lock, would invert the lock order with the
// option callbacks it runs.
void D3D9AllocatorPresenter::OnDeviceReset()
{
    if (HWND view = PresenterViewWindow())
        PostMessageW(view, kPresenterNotifyMessage, 0, 0);
}

HRESULT STDMETHODCALLTYPE D3D9AllocatorPresenter::Reserved13(void* source, void* profile)
{
    return SetUserPixelShader(static_cast<const char*>(source), static_cast<const char*>(profile));
}

HRESULT STDMETHODCALLTYPE D3D9AllocatorPresenter::Reserved14(void* source, void* profile)
{
    return SetColorPixelShader(static_cast<const char*>(source), static_cast<const char*>(profile));
}

// Appends a compiled shader to one list, or empties that list when source and profile are both
// null. One null without the other is an error. S_OK means the shader was stored, whether or not
// the redraw worked.
HRESULT D3D9AllocatorPresenter::AddShader(std::vector<IDirect3DPixelShader9*>& list,
                                          std::vector<IDirect3DPixelShader9*>& other, const char* source,
                                          const char* profile, bool isUser)
{
    CAutoLock lock(&m_presenterLock);
    if (!source && !profile) {
        ReleaseShaderList(list);
        // The device's pixel shader is unset when the other list is empty too.
        if (other.empty() && m_device)
            m_device->SetPixelShader(nullptr);
        return S_OK;
    }
    if (!source || !profile)
        return E_INVALIDARG;
    if (!m_compiler)
        return E_UNEXPECTED;
    IDirect3DPixelShader9* shader = nullptr;
    HRESULT hr = m_compiler->CompileShader(source, "main", profile, 0, &shader);
    if (FAILED(hr))
        return hr;
    list.push_back(shader);
    // Shows the effect at once, even while paused. For a colour shader this is skipped after a
    // monitor change, because DrawFrame could then rebuild the device and drop the shader just
    // added.
    if (isUser || !MovedToOtherMonitor())
        DrawFrame(true);
    return S_OK;
}

HRESULT D3D9AllocatorPresenter::SetUserPixelShader(const char* source, const char* profile)
{
    return AddShader(m_userShaders, m_colorShaders, source, profile, true);
}

HRESULT D3D9AllocatorPresenter::SetColorPixelShader(const char* source, const char* profile)
{
    return AddShader(m_colorShaders, m_userShaders, source, profile, false);
}

// Gives the frame as a 32-bit DIB without shaders, scaling or subtitles, as it reads the source
// surface. Call it first with a null dib to learn the size, then with a buffer; one that is too
// small gives E_OUTOFMEMORY.
HRESULT D3D9AllocatorPresenter::CopyCurrentFrame(BYTE* dib, DWORD* size)
{
    if (!size)
        return E_POINTER;
    CAutoLock lock(&m_presenterLock);
    IDirect3DSurface9* surface = m_videoSurfaces[m_currentIndex];
    D3DSURFACE_DESC desc;
    // Before any video surface exists there is no frame to give.
    if (!surface || !m_device)
        return E_UNEXPECTED;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr))
        return hr;
    // A 40-byte header and four bytes per pixel: 1280x720 needs 40 + 3,686,400 = 3,686,440 bytes.
    const DWORD required = 40 + desc.Width * desc.Height * 4;
    if (!dib) {
        *size = required;
        return S_OK;
    }
    if (*size < required)
        return E_OUTOFMEMORY;
    *size = required;

    IDirect3DSurface9* readable = surface;
    // The extra reference lets the direct lock and the system memory copy end with the same
    // Release.
    readable->AddRef();
    D3DLOCKED_RECT locked;
    // Wine refuses read-only locks of render targets; the copy below is then used.
    if (FAILED(readable->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        readable->Release();
        readable = nullptr;
        // GetRenderTargetData demands a system memory surface of the same size and format as the
        // source.
        hr = m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &readable,
                                                   nullptr);
        if (FAILED(hr))
            return hr;
        hr = m_device->GetRenderTargetData(surface, readable);
        if (SUCCEEDED(hr))
            hr = readable->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        if (FAILED(hr)) {
            readable->Release();
            return hr;
        }
    }
    BITMAPINFOHEADER bih = {};
    bih.biSize = 40;
    bih.biWidth = LONG(desc.Width);
    bih.biHeight = LONG(desc.Height);
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    bih.biSizeImage = desc.Width * desc.Height * 4;
    memcpy(dib, &bih, sizeof(bih));
    BYTE* out = dib + 40;
    const BYTE* in = static_cast<const BYTE*>(locked.pBits);
    // A positive biHeight means the bottom row comes first, so rows are copied in reverse. They
    // are copied singly because Pitch may be larger than Width * 4.
    for (UINT y = 0; y < desc.Height; ++y)
        memcpy(out + size_t(y) * desc.Width * 4, in + size_t(desc.Height - 1 - y) * locked.Pitch, desc.Width * 4);
    readable->UnlockRect();
    readable->Release();
    return S_OK;
}

// Runs the colour shaders and then the user shaders, each on the result of the one before, and
// leaves the index of the final texture in m_chainResult.
void D3D9AllocatorPresenter::RunShaderChain()
{
    const float w = float(m_nativeSize.cx), h = float(m_nativeSize.cy);
    const clock_t now = clock();
    if (g_chainClockStart < 0)
        g_chainClockStart = now;
    const long elapsed = long((now - g_chainClockStart) * 1000 / CLOCKS_PER_SEC);
    // Register 0 holds width, height, run count and seconds; register 1 holds the size of one
    // texel, 1/1280 and 1/720 for a 1280x720 frame.
    const float constants[2][4] = {{w, h, float(g_chainRuns++), float(elapsed) / 1000.0f}, {1 / w, 1 / h, 0, 0}};
    // After ten minutes the clock starts again from zero at the next run, while the run count goes
    // on.
    if (elapsed > 599999)
        g_chainClockStart = now;
    m_device->SetPixelShaderConstantF(0, &constants[0][0], 2);
    IDirect3DSurface9* kept = nullptr;
    // GetRenderTarget adds a reference, released after the target has been put back.
    m_device->GetRenderTarget(0, &kept);
    // Passes alternate between the two scratch slots, so no pass reads the texture it writes and
    // the frame itself stays unchanged. With m_surfaceCount 3 and frame 1 the passes go 1 to 3, 3
    // to 4, 4 to 3.
    int src = m_currentIndex, dst = m_surfaceCount;
    auto run = [&](IDirect3DPixelShader9* shader) {
        m_device->SetRenderTarget(0, m_videoSurfaces[dst]);
        m_device->SetPixelShader(shader);
        DrawTextureCopy(m_device, m_videoTextures[src]);
        src = dst;
        if (++dst >= m_surfaceCount + 2)
            dst = m_surfaceCount;
    };
    for (IDirect3DPixelShader9* s : m_colorShaders)
        run(s);
    for (IDirect3DPixelShader9* s : m_userShaders)
        run(s);
    m_device->SetRenderTarget(0, kept);
    if (kept)
        kept->Release();
    m_device->SetPixelShader(nullptr);
    m_chainResult = src;
}

void D3D9AllocatorPresenter::UpdateStatistics()
{
    const LONGLONG now = GetPerformanceTime();
    const LONGLONG interval = now - m_lastPresent;
    const LONGLONG duration = FrameDuration;
    // Gaps of three frame durations or more, such as a pause, stay out of the average.
    if (duration != 0 && std::llabs(interval) < 3 * duration) {
        m_deviationIndex = (m_deviationIndex + 1) % 125;
        m_deviations[m_deviationIndex] = interval - duration;
        LONGLONG sum = 0;
        for (LONGLONG d : m_deviations)
            sum += d;
        // The ring holds deviations from the nominal duration, and slots not yet filled count as
        // zero. A duration of 400000 with a mean deviation of 10000 gives 410000, about 24.4
        // frames per second.
        const LONGLONG mean = sum / 125 + duration;
        m_averageFrameRate = mean > 0 ? float(10000000.0 / double(mean)) : 0.0f;
    } else {
        // A rate, frames per second, like the branch above.
        m_averageFrameRate = FrameRateFromInterval(interval);
    }
    m_lastPresent = now;
}

// Draws and presents one frame. With all false the picture in the back buffer is kept, and just
// the message is drawn before presenting. False means there was nothing to draw on, the stretch
// failed or a rebuild failed.
bool D3D9AllocatorPresenter::DrawFrame(bool all)
{
    CAutoLock lock(&m_presenterLock);
    RECT windowRect, videoRect;
    GetPositionRects(&windowRect, &videoRect);
    const LONG ww = windowRect.right - windowRect.left, wh = windowRect.bottom - windowRect.top;
    if (ww <= 0 || wh <= 0 || m_nativeSize.cx <= 0 || m_nativeSize.cy <= 0 || !m_device)
        return false;
    const PresenterSettings settings = ReadPresenterSettings();
    RECT srcVideo = {0, 0, m_nativeSize.cx, m_nativeSize.cy};
    RECT dstVideo = videoRect;
    RECT srcPresent = {0, 0, ww, wh};
    RECT dstPresent = windowRect;

    IDirect3DSurface9* backBuffer = nullptr;
    m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    m_device->SetRenderTarget(0, backBuffer);

    if (all) {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        if (!IsRectEmpty(&dstVideo)) {
            if (settings.dxvaCorrectSize) {
                // A negative count means none is known at the moment, so the last one stays in
                // use. A 1088-row surface with 8 padding rows is shown as 1080 rows.
                if (const LONG rows = DecoderPaddingRows(); rows >= 0)
                    m_paddingRows = rows;
                if (m_paddingRows > 0 && m_paddingRows < srcVideo.bottom)
                    srcVideo.bottom -= m_paddingRows;
            }
            if (IDirect3DTexture9* texture = m_videoTextures[m_currentIndex]) {
                m_chainResult = m_currentIndex;
                // The chain needs both scratch textures, which exist in mode 3, and at least one
                // shader.
                if (m_videoTextures[m_surfaceCount] && m_videoTextures[m_surfaceCount + 1] &&
                    (!m_colorShaders.empty() || !m_userShaders.empty())) {
                    RunShaderChain();
                    texture = m_videoTextures[m_chainResult];
                }
                SubtitleCorner corners[4];
                TransformCorners(dstVideo, corners);
                const int r = settings.resizer;
                HRESULT hr = E_FAIL;
                if (r > 1)
                    hr = PrepareResizers(ResizerConstant(r));
                const bool sameSize = srcVideo.right - srcVideo.left == dstVideo.right - dstVideo.left &&
                                      srcVideo.bottom - srcVideo.top == dstVideo.bottom - dstVideo.top;
                // Modes 0 and 1 are plain point and linear sampling. A picture shown at its own
                // size needs no resizer, and a resizer that could not be prepared falls back to
                // linear.
                if (r <= 1 || sameSize || FAILED(hr)) {
                    DrawTextureScaled(m_device, texture, corners, r == 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR, srcVideo);
                    m_lastScaler = 1;
                } else if (r == 2) {
                    DrawTextureWithResizer(m_device, texture, corners, srcVideo, m_resizers[0]);
                    m_lastScaler = 2;
                } else {
                    DrawTextureWithResizer(m_device, texture, corners, srcVideo, m_resizers[1]);
                    m_lastScaler = 3;
                }
            } else if (backBuffer) {
                D3DSURFACE_DESC bb;
                // StretchRect fails for rectangles beyond the surface, so a picture partly off the
                // back buffer must be clipped first.
                if (SUCCEEDED(backBuffer->GetDesc(&bb)))
                    ClipRectsToSize(SIZE{LONG(bb.Width), LONG(bb.Height)}, &srcVideo, &dstVideo);
                // Clearing the lowest bit rounds down to even coordinates: 1919 becomes 1918.
                srcVideo.left &= ~1;
                srcVideo.top &= ~1;
                srcVideo.right &= ~1;
                srcVideo.bottom &= ~1;
                m_lastScaler = 0;
                if (FAILED(m_device->StretchRect(m_videoSurfaces[m_currentIndex], &srcVideo, backBuffer, &dstVideo,
                                                 m_stretchRectFilter))) {
                    backBuffer->Release();
                    return false;
                }
            }
        }
        SetBelowVideo(settings.extendVideoBySize);
        // The picture blends inside the caller's scene.
        if (SUCCEEDED(m_device->BeginScene())) {
            DrawSubtitle(SIZE{ww, wh}, nullptr);
            m_device->EndScene();
        }
    }

    // ID3DXFont draws inside a scene.
    if (SUCCEEDED(m_device->BeginScene())) {
        DrawOsdMessage();
        m_device->EndScene();
    }

    // A non-empty m_presentRect limits what is copied to that part of the window. With the window
    // rectangle at (100, 50) and a present rectangle at (10, 20), the source starts at (10, 20)
    // and the destination at (110, 70).
    if (!IsRectEmpty(&m_presentRect)) {
        const LONG pw = m_presentRect.right - m_presentRect.left, ph = m_presentRect.bottom - m_presentRect.top;
        OffsetRect(&srcPresent, m_presentRect.left, m_presentRect.top);
        OffsetRect(&dstPresent, m_presentRect.left, m_presentRect.top);
        srcPresent.right = srcPresent.left + pw;
        srcPresent.bottom = srcPresent.top + ph;
        dstPresent.right = dstPresent.left + pw;
        dstPresent.bottom = dstPresent.top + ph;
    }
    if (m_lockBackBuffer && backBuffer) {
        D3DLOCKED_RECT locked;
        // Nothing is read or written; the lock makes the CPU wait until drawing to the back buffer
        // has finished.
        if (SUCCEEDED(backBuffer->LockRect(&locked, nullptr, 0)))
            backBuffer->UnlockRect();
    }
    if (backBuffer)
        backBuffer->Release();
    const HRESULT hr = m_gdiPresent.Active() ? m_gdiPresent.Present(m_device, srcPresent, m_window, dstPresent)
                                             : m_device->Present(&srcPresent, &dstPresent, nullptr, nullptr);
    FinishDeviceWork(m_device);  // several threads draw frames
    UpdateStatistics();

    // A lost device can be rebuilt once it reports D3DERR_DEVICENOTRESET. Until then the frame is
    // simply not shown and a later call tests again.
    bool recreate = hr == D3DERR_DEVICELOST && m_device->TestCooperativeLevel() == D3DERR_DEVICENOTRESET;
    if (!recreate && MovedToOtherMonitor()) {
        MONITORINFO info = {sizeof(info)};
        HMONITOR monitor = MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST);
        // After a move the old device is kept when the new monitor has the same size and
        // noResetDisplayChanging is set; otherwise it is rebuilt.
        if (!GetMonitorInfoW(monitor, &info) || info.rcMonitor.right - info.rcMonitor.left != m_screenSize.cx ||
            info.rcMonitor.bottom - info.rcMonitor.top != m_screenSize.cy || !settings.noResetDisplayChanging)
            recreate = true;
    }
    if (recreate) {
        // Shaders and surfaces belong to the old device, so they go before OpenDevice replaces it.
        // Both shader lists are empty afterwards.
        SetUserPixelShader(nullptr, nullptr);
        // Shaders of the colour list were compiled on the old device.
        ReleaseShaderList(m_colorShaders);
        ReleaseVideoSurfaces();
        // The order matters: the surfaces are created on the new device. The view is told after
        // both steps have succeeded.
        if (FAILED(OpenDevice()) || FAILED(CreateVideoSurfaces()))
            return false;
        OnDeviceReset();
    }
    return true;
}
