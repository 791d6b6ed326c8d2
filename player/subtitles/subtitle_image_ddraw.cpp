/*
 * Holds subtitle pictures as 32-bit Direct3D 7 texture surfaces and draws them as blended quads.
 * The allocator creates a surface either in system memory, for painting through Lock and Unlock,
 * or as a managed texture for the device to draw. Unlock records what was painted as the dirty
 * rectangle; CopyTo loads that area into another picture, and ClearDirtyRect wipes it before the
 * next painting. Pictures and allocator hold their own COM references, so a picture keeps its
 * device even after the allocator has changed to another.
 */
#include "player/subtitles/subtitle_image_ddraw.h"

namespace {

// Field order must match D3DFVF_XYZRHW | D3DFVF_TEX1 in BlendTo: a screen position with rhw, then
// one pair of texture coordinates.
struct BlendVertex {
    float x, y, z, rhw, u, v;
};

// Alpha sits in the top byte, so 0x80404040 reads as alpha 0x80 with 0x40 in red, green and blue.
DDPIXELFORMAT SubtitlePixelFormat()
{
    DDPIXELFORMAT f = {};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    f.dwRGBBitCount = 32;
    f.dwRGBAlphaBitMask = 0xFF000000;
    f.dwRBitMask = 0x00FF0000;
    f.dwGBitMask = 0x0000FF00;
    f.dwBBitMask = 0x000000FF;
    return f;
}

}  // namespace

// ---- picture

DDrawSubtitleImage::DDrawSubtitleImage(IDirect3DDevice7* device, IDirectDrawSurface7* surface, SIZE maxSize,
                                       int aspectX, int aspectY)
    : SubtitleImage(NAME("DDrawSubtitleImage"), maxSize, aspectX, aspectY), m_device(device), m_surface(surface)
{
    m_device->AddRef();
    m_surface->AddRef();
}

DDrawSubtitleImage::~DDrawSubtitleImage()
{
    m_surface->Release();
    m_device->Release();
}

HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::GetDesc(SubtitleImageDesc* desc)
{
    CheckPointer(desc, E_POINTER);
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    if (FAILED(m_surface->GetSurfaceDesc(&sd)))
        return E_FAIL;
    FillDesc(desc, int(sd.ddpfPixelFormat.dwRGBBitCount));
    desc->pitch = int(sd.lPitch);
    desc->bits = static_cast<BYTE*>(sd.lpSurface);
    return S_OK;
}

// The other picture must also wrap an IDirectDrawSurface7, because its GetObject pointer is cast
// to that type. The common state is copied first, so it is passed on even when an empty dirty
// rectangle ends the call with S_FALSE.
HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::CopyTo(ISubtitleImage* other)
{
    HRESULT hr = CopyCommonTo(other);
    if (FAILED(hr))
        return hr;
    if (IsRectEmpty(&m_dirty))
        return S_FALSE;
    auto* target = static_cast<IDirectDrawSurface7*>(other->GetObject());
    POINT at = {m_dirty.left, m_dirty.top};
    RECT from = m_dirty;
    if (!target || FAILED(m_device->Load(target, &at, m_surface, &from, 0)))
        return E_FAIL;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::ClearDirtyRect(DWORD colour)
{
    if (IsRectEmpty(&m_dirty))
        return S_FALSE;
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = colour;
    const HRESULT hr = m_surface->Blt(&m_dirty, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    m_dirty = RECT{};
    return FAILED(hr) ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::Lock(SubtitleImageDesc* desc)
{
    CheckPointer(desc, E_POINTER);
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    if (FAILED(m_surface->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr)))
        return E_FAIL;
    FillDesc(desc, int(sd.ddpfPixelFormat.dwRGBBitCount));
    desc->pitch = int(sd.lPitch);
    desc->bits = static_cast<BYTE*>(sd.lpSurface);
    return S_OK;
}

// The rectangle becomes the area that CopyTo loads and ClearDirtyRect wipes, so it must cover
// every changed pixel; null marks the whole picture.
HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::Unlock(const RECT* rect)
{
    m_surface->Unlock(nullptr);
    SetDirtyFromUnlock(rect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DDrawSubtitleImage::BlendTo(const RECT* source, const RECT* target,
                                                      const SubtitleImageDesc* targetDesc)
{
    CheckPointer(source, E_POINTER);
    CheckPointer(target, E_POINTER);
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    if (FAILED(m_surface->GetSurfaceDesc(&sd)))
        return E_FAIL;
    const float w = float(sd.dwWidth), h = float(sd.dwHeight);
    const float l = float(target->left), t = float(target->top), r = float(target->right), b = float(target->bottom);
    // Texture coordinates are fractions of the real surface size, not of the described picture
    // width: x = 20 on a surface 128 wide gives 20 / 128 = 0.15625.
    const float u0 = source->left / w, v0 = source->top / h, u1 = source->right / w, v1 = source->bottom / h;
    // The vertices are already in screen coordinates and skip the transform; an equal rhw on all
    // four keeps texture interpolation linear.
    BlendVertex v[4] = {
        {l, t, 0.5f, 2.0f, u0, v0}, {r, t, 0.5f, 2.0f, u1, v0}, {l, b, 0.5f, 2.0f, u0, v1}, {r, b, 0.5f, 2.0f, u1, v1}};
    const int filter = targetDesc ? targetDesc->filter : 0;
    m_device->SetTexture(0, m_surface);
    m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // Alpha is transparency and colours are premultiplied: target = source + target x alpha.
    m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCALPHA);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER,
                                   filter == 2   ? D3DTFG_LINEAR
                                   : filter == 3 ? D3DTFG_ANISOTROPIC
                                   : filter == 7 ? D3DTFG_GAUSSIANCUBIC
                                                 : D3DTFG_POINT);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER,
                                   filter == 2   ? D3DTFN_LINEAR
                                   : filter == 3 ? D3DTFN_ANISOTROPIC
                                                 : D3DTFN_POINT);
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER,
                                   filter == 1   ? D3DTFP_POINT
                                   : filter == 2 ? D3DTFP_LINEAR
                                                 : D3DTFP_NONE);
    m_device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    // The scene is opened here, so the caller must not already be between BeginScene and EndScene.
    HRESULT hr = m_device->BeginScene();
    if (FAILED(hr)) {
        m_device->SetTexture(0, nullptr);
        return E_FAIL;
    }
    hr = m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZRHW | D3DFVF_TEX1, v, 4, D3DDP_WAIT);
    m_device->EndScene();
    // The device holds a reference on a bound texture, so it is unbound here and on the failure
    // path; otherwise the surface could outlive its picture.
    m_device->SetTexture(0, nullptr);
    return FAILED(hr) ? E_FAIL : S_OK;
}

// ---- allocator

DDrawSubtitleImageAllocator::DDrawSubtitleImageAllocator(IDirect3DDevice7* device, SIZE textureSize, int aspectX,
                                                         int aspectY, bool powerOfTwo)
    : SubtitleImageAllocator(NAME("DDrawSubtitleImageAllocator"), textureSize, aspectX, aspectY, powerOfTwo),
      m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

DDrawSubtitleImageAllocator::~DDrawSubtitleImageAllocator()
{
    DropStatic();
    if (m_device)
        m_device->Release();
}

HRESULT STDMETHODCALLTYPE DDrawSubtitleImageAllocator::ChangeDevice(IUnknown* device)
{
    IDirect3DDevice7* d3d = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IDirect3DDevice7, reinterpret_cast<void**>(&d3d))))
        return E_NOINTERFACE;
    CAutoLock lock(&m_lock);
    if (m_device)
        m_device->Release();
    // QueryInterface already added the reference that m_device now owns. It was taken before the
    // old one was released, so passing the current device again does not destroy it.
    m_device = d3d;
    return SubtitleImageAllocator::ChangeDevice(device);
}

bool DDrawSubtitleImageAllocator::Alloc(bool isStatic, ISubtitleImage** picture)
{
    CAutoLock lock(&m_lock);
    *picture = nullptr;
    if (!m_device)
        return false;
    const SIZE size = SurfaceSize();
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    sd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    sd.dwWidth = DWORD(size.cx);
    sd.dwHeight = DWORD(size.cy);
    sd.ddpfPixelFormat = SubtitlePixelFormat();
    // System memory lets the static picture be painted by the CPU and serve as the source of a
    // Load; the other kind is left to the texture manager, which moves it to video memory as
    // needed.
    sd.ddsCaps.dwCaps = DDSCAPS_TEXTURE | (isStatic ? DDSCAPS_SYSTEMMEMORY : 0);
    if (!isStatic)
        sd.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE | DDSCAPS2_HINTSTATIC;
    IDirect3D7* d3d = nullptr;
    if (FAILED(m_device->GetDirect3D(&d3d)))
        return false;
    IDirectDraw7* dd = nullptr;
    HRESULT hr = d3d->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&dd));
    d3d->Release();
    if (FAILED(hr))
        return false;
    IDirectDrawSurface7* surface = nullptr;
    hr = dd->CreateSurface(&sd, &surface, nullptr);
    dd->Release();
    if (FAILED(hr))
        return false;
    auto* p = new (std::nothrow) DDrawSubtitleImage(m_device, surface, size, m_aspectX, m_aspectY);
    // The picture took its own reference, so dropping this one leaves it sole owner, or frees the
    // surface if the allocation failed.
    surface->Release();
    if (!p)
        return false;
    *picture = p;
    // A new CUnknown starts with a count of zero; this is the caller's reference.
    p->AddRef();
    return true;
}
