/*
 * Keeps subtitle pictures in Direct3D 9 surfaces and reuses the surfaces of dynamic ones. The
 * static picture lies in system memory and is painted between Lock and Unlock; CopyTo uploads its
 * dirty part into a dynamic picture in video memory, and BlendTo draws that onto the render
 * target. A dying dynamic picture gives its surface back through Recycle, and a later Alloc takes
 * it from the pool. Where both locks are held, m_lock is taken before g_poolLock; the reverse
 * order could deadlock.
 */
#include "player/subtitles/subtitle_image_d3d9.h"

#include <algorithm>

#include "framework/dshow/device_work.h"

namespace {

// The pools of every Direct3D 9 allocator, their live lists and each picture's
// allocator pointer: one lock for the process, made before main runs.
CCritSec g_poolLock;

// The field order must match kBlendFvf, because Direct3D reads the vertices by that format:
// position with rhw, then one pair of texture coordinates.
struct BlendVertex {
    float x, y, z, rhw, u, v;
};
constexpr DWORD kBlendFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

// Corners go top left, top right, bottom left, bottom right, the order in which a strip of two
// triangles covers the rectangle. The same rhw at all four keeps the texture mapping free of
// perspective.
void MakeQuad(BlendVertex (&v)[4], const RECT& target, float u0, float v0, float u1, float v1)
{
    const float l = float(target.left), t = float(target.top), r = float(target.right), b = float(target.bottom);
    v[0] = {l, t, 0.5f, 2.0f, u0, v0};
    v[1] = {r, t, 0.5f, 2.0f, u1, v0};
    v[2] = {l, b, 0.5f, 2.0f, u0, v1};
    v[3] = {r, b, 0.5f, 2.0f, u1, v1};
}

}  // namespace

// ---- picture

D3D9SubtitleImage::D3D9SubtitleImage(IDirect3DSurface9* surface, D3D9SubtitleImageAllocator* allocator, SIZE maxSize,
                                     int aspectX, int aspectY)
    : SubtitleImage(NAME("D3D9SubtitleImage"), maxSize, aspectX, aspectY), m_surface(surface), m_allocator(allocator)
{
    m_surface->AddRef();
}

D3D9SubtitleImage::~D3D9SubtitleImage()
{
    {
        // The allocator's destructor clears m_allocator under this same lock, so the allocator
        // can't disappear between the test and Recycle. Recycle takes its own reference, so the
        // Release at the end doesn't free a pooled surface.
        CAutoLock lock(&g_poolLock);
        if (m_allocator)
            m_allocator->Recycle(this, m_surface);
    }
    if (m_background)
        m_background->Release();
    m_surface->Release();
}

IDirect3DTexture9* D3D9SubtitleImage::Texture() const
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(m_surface->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&texture))))
        return nullptr;
    texture->Release();  // the surface keeps its container alive
    return texture;
}

void* STDMETHODCALLTYPE D3D9SubtitleImage::GetObject()
{
    return Texture();
}

// Gives -1 when the surface can't be described and 0 for a format other than the two known here;
// GetDesc fails on the first but not on the second.
int D3D9SubtitleImage::BitsPerPixel() const
{
    D3DSURFACE_DESC d;
    if (FAILED(m_surface->GetDesc(&d)))
        return -1;
    return d.Format == D3DFMT_A8R8G8B8 ? 32 : d.Format == D3DFMT_A4R4G4B4 ? 16 : 0;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::GetDesc(SubtitleImageDesc* desc)
{
    CheckPointer(desc, E_POINTER);
    const int bpp = BitsPerPixel();
    if (bpp < 0)
        return E_FAIL;
    FillDesc(desc, bpp);
    // No memory is mapped outside a lock, so pitch and bits are filled in by Lock alone.
    desc->pitch = 0;
    desc->bits = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::CopyTo(ISubtitleImage* other)
{
    // Comes before the dirty test, so a picture with nothing painted still passes on its times and
    // texts and then returns S_FALSE.
    HRESULT hr = CopyCommonTo(other);
    if (FAILED(hr))
        return hr;
    if (IsRectEmpty(&m_dirty))
        return S_FALSE;
    IDirect3DTexture9* source = Texture();
    auto* target = static_cast<IDirect3DTexture9*>(other->GetObject());
    if (!source || !target)
        return E_FAIL;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(source->GetDevice(&device)))
        return E_FAIL;
    source->AddDirtyRect(&m_dirty);  // a second copy of the same pixels copies them again
    // UpdateTexture needs a system-memory source and a default-pool target, the pools Alloc uses
    // for static and dynamic pictures, so copies go from static to dynamic.
    hr = device->UpdateTexture(source, target);
    if (IDirect3DTexture9* theirs = other->GetBackground(); theirs && m_background) {
        // An update copies only what is marked dirty, and an earlier copy of the
        // background cleared that mark.
        m_background->AddDirtyRect(nullptr);
        hr = device->UpdateTexture(m_background, theirs);
    }
    FinishDeviceWork(device);  // the presenter's thread draws the copy
    device->Release();
    return FAILED(hr) ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::ClearDirtyRect(DWORD colour)
{
    if (IsRectEmpty(&m_dirty))
        return S_FALSE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(m_surface->GetDevice(&device)))
        return E_FAIL;
    device->Release();
    SubtitleImageDesc desc;
    if (FAILED(Lock(&desc)))
        return E_FAIL;
    D3DSURFACE_DESC sd;
    m_surface->GetDesc(&sd);
    RECT fill;
    const RECT surface = {0, 0, LONG(sd.Width), LONG(sd.Height)};
    // Callers can set the dirty rectangle themselves, so it is clipped before raw memory is
    // written. On a 64 x 32 surface {-5, 0, 10, 4} fills columns 0 to 9 of rows 0 to 3.
    if (IntersectRect(&fill, &m_dirty, &surface)) {
        for (LONG y = fill.top; y < fill.bottom; ++y) {
            // Rows are found by the locked pitch in bytes, which can be larger than the width
            // times the pixel size.
            BYTE* row = desc.bits + size_t(y) * desc.pitch;
            if (desc.bitsPerPixel == 32)
                std::fill_n(reinterpret_cast<DWORD*>(row) + fill.left, fill.right - fill.left, colour);
            else if (desc.bitsPerPixel == 16)
                std::fill_n(reinterpret_cast<WORD*>(row) + fill.left, fill.right - fill.left, WORD(colour));
        }
    }
    // Unlock(nullptr) marks the whole picture dirty, so m_dirty must be emptied after it, not
    // before. The texture's own dirty mark stays, and the next upload carries the cleared pixels
    // too.
    Unlock(nullptr);
    m_dirty = RECT{};
    return S_OK;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::Lock(SubtitleImageDesc* desc)
{
    CheckPointer(desc, E_POINTER);
    D3DLOCKED_RECT locked;
    // Direct3D refuses to lock a default-pool texture made without dynamic usage, so this works
    // for the static picture and returns E_FAIL for dynamic ones.
    if (FAILED(m_surface->LockRect(&locked, nullptr, 0)))
        return E_FAIL;
    FillDesc(desc, BitsPerPixel());
    desc->pitch = locked.Pitch;
    desc->bits = static_cast<BYTE*>(locked.pBits);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::Unlock(const RECT* rect)
{
    m_surface->UnlockRect();
    SetDirtyFromUnlock(rect);
    // Direct3D keeps a dirty region for the texture, apart from m_dirty, and UpdateTexture goes by
    // that one.
    if (IDirect3DTexture9* texture = Texture())
        texture->AddDirtyRect(&m_dirty);
    return S_OK;
}

// The source is in texels and the target in pixels of the current render target; the caller must
// have begun a scene. The three blend states read at the start are put back at the end, while the
// other states stay as set here.
HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::BlendTo(const RECT* source, const RECT* target,
                                                     const SubtitleImageDesc* targetDesc)
{
    CheckPointer(source, E_POINTER);
    CheckPointer(target, E_POINTER);
    IDirect3DTexture9* texture = Texture();
    if (!texture)
        return E_NOINTERFACE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(texture->GetDevice(&device)))
        return E_NOINTERFACE;
    D3DSURFACE_DESC d;
    if (FAILED(texture->GetLevelDesc(0, &d))) {
        device->Release();
        return E_FAIL;
    }
    DWORD blend = 0, srcBlend = 0, dstBlend = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device->GetRenderState(D3DRS_SRCBLEND, &srcBlend);
    device->GetRenderState(D3DRS_DESTBLEND, &dstBlend);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetFVF(kBlendFvf);
    BlendVertex v[4];
    // Drawn first so that the subtitle lies over it. The whole background texture is stretched: a
    // target of {120, 100, 140, 110} gives {20, 80, 240, 130}.
    if (m_background) {
        RECT around = *target;
        InflateRect(&around, 100, 20);
        MakeQuad(v, around, 0, 0, 1, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTexture(0, m_background);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(BlendVertex));
    }
    // Alpha is transparency and colours are premultiplied: target = source + target x alpha.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    // Alpha 0 therefore hides the target completely, and alpha 0x80 lets a blue of 200 through as
    // 200 x 128 / 255, about 100.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
    // The vertices carry no colour, so the stage takes the texture's colour alone instead of
    // multiplying it.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // The number goes to Direct3D unchanged, so it must be one of its texture filter values.
    const DWORD filter = targetDesc ? DWORD(targetDesc->filter) : DWORD(D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // A bound pixel shader would override the texture stage settings above.
    device->SetPixelShader(nullptr);
    // Coordinates are divided by the real texture size, not the picture's current size: column 720
    // of a 1024 wide texture is u = 0.703125.
    const float w = float(d.Width), h = float(d.Height);
    MakeQuad(v, *target, source->left / w, source->top / h, source->right / w, source->bottom / h);
    device->SetTexture(0, texture);
    const HRESULT hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(BlendVertex));
    // The device holds a reference on a bound texture; unbinding gives it up.
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    device->SetRenderState(D3DRS_SRCBLEND, srcBlend);
    device->SetRenderState(D3DRS_DESTBLEND, dstBlend);
    device->Release();
    return FAILED(hr) ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImage::SetBackground(IDirect3DTexture9* texture)
{
    // The new reference is taken first, so setting the same texture again can't destroy it in
    // between.
    if (texture)
        texture->AddRef();
    if (m_background)
        m_background->Release();
    m_background = texture;
    return S_OK;
}

// ---- allocator

D3D9SubtitleImageAllocator::D3D9SubtitleImageAllocator(IDirect3DDevice9* device, SIZE textureSize, int aspectX,
                                                       int aspectY, bool powerOfTwo)
    : SubtitleImageAllocator(NAME("D3D9SubtitleImageAllocator"), textureSize, aspectX, aspectY, powerOfTwo),
      m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

D3D9SubtitleImageAllocator::~D3D9SubtitleImageAllocator()
{
    // Live pictures must forget this allocator before it is gone, since their destructors would
    // otherwise call Recycle on it.
    ClearCache();
    DropStatic();
    if (m_device)
        m_device->Release();
}

void D3D9SubtitleImageAllocator::ClearCache()
{
    std::vector<IDirect3DSurface9*> pool;
    {
        // The pool is swapped out under the lock and released after it, so freeing textures
        // doesn't hold up pictures of other allocators.
        CAutoLock lock(&g_poolLock);
        for (D3D9SubtitleImage* p : m_live)
            p->m_allocator = nullptr;
        m_live.clear();
        pool.swap(m_pool);
    }
    for (IDirect3DSurface9* s : pool)
        s->Release();
}

void D3D9SubtitleImageAllocator::Recycle(D3D9SubtitleImage* picture, IDirect3DSurface9* surface)
{
    // Called from the picture's destructor, so the pointer serves just to find the list entry. The
    // added reference belongs to the pool.
    m_live.remove(picture);
    surface->AddRef();
    m_pool.push_back(surface);
}

size_t D3D9SubtitleImageAllocator::PooledCount() const
{
    CAutoLock lock(&g_poolLock);
    return m_pool.size();
}

size_t D3D9SubtitleImageAllocator::LiveCount() const
{
    CAutoLock lock(&g_poolLock);
    return m_live.size();
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImageAllocator::ChangeDevice(IUnknown* device)
{
    IDirect3DDevice9* d3d = nullptr;
    // Asked before anything is changed, so a refused device leaves the old one and its pool in
    // use. The reference gained here becomes the one m_device holds.
    if (!device || FAILED(device->QueryInterface(IID_IDirect3DDevice9, reinterpret_cast<void**>(&d3d))))
        return E_NOINTERFACE;
    // Under the lock Alloc holds: a picture it is making forgets this
    // allocator with the rest, so no surface of the old device is pooled.
    CAutoLock lock(&m_lock);
    ClearCache();
    if (m_device)
        m_device->Release();
    m_device = d3d;
    return SubtitleImageAllocator::ChangeDevice(device);
}

HRESULT STDMETHODCALLTYPE D3D9SubtitleImageAllocator::SetTextureSize(SIZE size)
{
    {
        CAutoLock lock(&m_lock);
        // The queue asks for every span; only a new size makes the pooled surfaces
        // and the scratch picture the wrong size (the copy between them needs equal sizes).
        if (size.cx != m_textureSize.cx || size.cy != m_textureSize.cy) {
            ClearCache();
            DropStatic();
            m_textureSize = size;
        }
    }
    // Runs for an unchanged size as well, and passes the size before rounding: pictures of 200 x
    // 100 lie on surfaces of 256 x 128.
    return SetCurrentSize(size);
}

bool D3D9SubtitleImageAllocator::Alloc(bool isStatic, ISubtitleImage** picture)
{
    CAutoLock lock(&m_lock);
    *picture = nullptr;
    if (!m_device)
        return false;
    const SIZE size = SurfaceSize();
    IDirect3DSurface9* surface = nullptr;
    // Takes surfaces from the back of the pool until one fits or none is left. Static pictures
    // skip this, as pooled surfaces aren't in system memory.
    while (!isStatic && !surface) {
        {
            CAutoLock pool(&g_poolLock);
            if (m_pool.empty())
                break;
            surface = m_pool.back();
            m_pool.pop_back();
        }
        // Only surfaces of the current device serve.
        IDirect3DDevice9* owner = nullptr;
        if (SUCCEEDED(surface->GetDevice(&owner)) && owner)
            owner->Release();
        if (owner != m_device) {
            surface->Release();
            surface = nullptr;
        }
    }
    if (!surface) {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(m_device->CreateTexture(UINT(size.cx), UINT(size.cy), 1, 0, D3DFMT_A8R8G8B8,
                                           isStatic ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT, &texture, nullptr)))
            return false;
        const HRESULT hr = texture->GetSurfaceLevel(0, &surface);
        // The surface holds on to its texture, so the texture's own reference can go.
        texture->Release();
        if (FAILED(hr))
            return false;
    }
    D3DSURFACE_DESC d;
    surface->GetDesc(&d);
    // A null allocator keeps the static picture's surface out of the pool. The maximum size comes
    // from the surface itself, so it is the rounded one.
    auto* p = new (std::nothrow) D3D9SubtitleImage(surface, isStatic ? nullptr : this,
                                                   SIZE{LONG(d.Width), LONG(d.Height)}, m_aspectX, m_aspectY);
    // The picture has its own reference by now; if it couldn't be made, this gives the surface up.
    surface->Release();
    if (!p)
        return false;
    if (!isStatic) {
        // ClearCache reaches pictures through this list; one left out would keep a pointer to a
        // dead allocator.
        CAutoLock pool(&g_poolLock);
        m_live.push_front(p);
    }
    *picture = p;
    // A new picture starts with a count of zero, so this is the caller's reference.
    p->AddRef();
    return true;
}
