/*
 * Draws widgets on a Direct3D 9 device between BeginDraw, which saves the game's render target and
 * states, and EndDraw, which puts them back. Inside that bracket, shapes go through DrawShape and
 * live textures through DrawKeptQuad, which keeps their corners in vertex buffers from frame to
 * frame. BeginLayer turns drawing into an offscreen texture until EndLayer, and DrawLayer then
 * lays that texture over the picture. The sprite batches its work, so it is flushed before a
 * target or a state changes under it. What is held from the device has to be released in
 * OnLostDevice before the device can be reset.
 */
#include "overlay/d3dui/d3d_window_renderer9.h"

#include "overlay/d3dui/d3d9_elements.h"

#include <algorithm>
#include <cstring>

// Runs before the base destructor, which drops the sprite and the loader. The raw COM pointers
// held here have no owner that would release them.
D3DWindowRenderer9::~D3DWindowRenderer9()
{
    ReleaseQuads();
    ReleaseLayers();
    ReleaseStateBlock();
    ReleaseRenderTarget();
}

// Emptying a slot also clears its texture pointer, so no later lookup can match it. nextQuad_ may
// keep its value, since it only says which slot is taken next.
void D3DWindowRenderer9::ReleaseQuads()
{
    for (KeptQuad& quad : quads_) {
        if (quad.vertices)
            quad.vertices->Release();
        quad = {};
    }
}

// Textures that are null or not live, and calls without a source, take the base class's sprite
// path, which also does the error returns.
HRESULT D3DWindowRenderer9::DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch)
{
    if (!texture || !texture->IsLive() || !source)
        return D3DWindowRendererT::DrawTexture(texture, dest, source, stretch);
    // Unstretched, the source takes the destination's size, and the caller sees the change through
    // the pointer: a destination from 100 to 150 with source left 20 gives source right 70.
    if (!stretch) {
        source->right = source->left + (dest.right - dest.left);
        source->bottom = source->top + (dest.bottom - dest.top);
    }
    return DrawKeptQuad(texture, dest, *source);
}

// Drawn within the sprite's states (blending, stages, filters), after what
// the sprite holds back.
HRESULT D3DWindowRenderer9::DrawKeptQuad(D3DTexture* texture, const RECT& dest, const RECT& source)
{
    IDirect3DDevice9* device = GetDevice();
    IDirect3DTexture9* picture = static_cast<D3DTexture9*>(texture)->Texture();
    // Texture coordinates are fractions of the surface size, so a size of zero is refused before
    // the divisions below.
    UINT width = texture->GetSurfaceWidth(), height = texture->GetSurfaceHeight();
    if (!device || !sprite_ || !picture || !width || !height)
        return E_FAIL;
    // An empty or inverted destination counts as drawn and takes no slot.
    if (dest.right <= dest.left || dest.bottom <= dest.top)
        return 0;
    // A quad is found by its texture pointer alone, so a texture has one at most; drawn at two
    // places in a frame, it rewrites its buffer each time. Only the corners are kept and the
    // picture is bound anew on each draw, so a new texture at an old address needs no more than
    // the comparison of rectangles and sizes below.
    KeptQuad* quad = nullptr;
    for (KeptQuad& q : quads_)
        if (q.vertices && q.texture == texture)
            quad = &q;
    auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
    if (!quad || !same(quad->dest, dest) || !same(quad->source, source) || quad->width != width ||
        quad->height != height) {
        if (!quad) {
            // Slots are taken in turn. With five slots, a sixth texture takes the place of the
            // first.
            quad = &quads_[nextQuad_];
            nextQuad_ = (nextQuad_ + 1) % kKeptQuads;
            if (quad->vertices)
                quad->vertices->Release();
            *quad = {};
            if (FAILED(device->CreateVertexBuffer(4 * sizeof(ShapeVertex), D3DUSAGE_WRITEONLY, kShapeVertexFormat,
                                                  D3DPOOL_DEFAULT, &quad->vertices, nullptr)))
                return E_FAIL;
            // The key is set only once the buffer exists, so a failed creation leaves no usable
            // slot behind.
            quad->texture = texture;
        }
        // Direct3D 9 puts pixel centres at whole coordinates. Moving the corners by half a pixel
        // brings texels onto pixels: a destination from 10 to 20 becomes 9.5 to 19.5 and covers
        // pixels 10 to 19.
        float l = dest.left - 0.5f, t = dest.top - 0.5f, r = dest.right - 0.5f, b = dest.bottom - 0.5f;
        // A source from 50 to 100 in a surface 200 wide gives u from 0.25 to 0.5.
        float u0 = static_cast<float>(source.left) / width, v0 = static_cast<float>(source.top) / height;
        float u1 = static_cast<float>(source.right) / width, v1 = static_cast<float>(source.bottom) / height;
        // The corners run round the rectangle, as the fan of two triangles needs. White as the
        // vertex colour leaves the picture's colours unchanged when the stage multiplies the two.
        const ShapeVertex corners[4] = {{l, t, 0, 1, 0xffffffff, u0, v0},
                                        {r, t, 0, 1, 0xffffffff, u1, v0},
                                        {r, b, 0, 1, 0xffffffff, u1, v1},
                                        {l, b, 0, 1, 0xffffffff, u0, v1}};
        void* data = nullptr;
        if (FAILED(quad->vertices->Lock(0, 0, &data, 0))) {
            // A failed lock empties the slot, so the next draw of this texture starts again with a
            // new buffer.
            quad->vertices->Release();
            *quad = {};
            return E_FAIL;
        }
        memcpy(data, corners, sizeof corners);
        quad->vertices->Unlock();
        // Noted only after the copy, so these fields describe what the buffer really holds.
        quad->dest = dest;
        quad->source = source;
        quad->width = width;
        quad->height = height;
    }
    // This has to come before the changes below: the sprite's waiting pictures would otherwise be
    // drawn with this quad's filters, and after it instead of under it.
    sprite_->Flush();
    IDirect3DVertexDeclaration9* declaration = nullptr;
    device->GetVertexDeclaration(&declaration);
    // The sprite filters anisotropically, which a software rasteriser pays
    // for dearly: a picture drawn at its size needs no filter, a scaled one
    // a linear one.
    const D3DSAMPLERSTATETYPE filters[] = {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER};
    DWORD saved[3] = {};
    // A 64x64 source drawn at 64x64 is not scaled and takes the point filter; at 128x64 it takes
    // the linear one.
    bool scaled = dest.right - dest.left != source.right - source.left ||
                  dest.bottom - dest.top != source.bottom - source.top;
    const DWORD wanted[3] = {scaled ? D3DTEXF_LINEAR : D3DTEXF_POINT, scaled ? D3DTEXF_LINEAR : D3DTEXF_POINT,
                             D3DTEXF_NONE};
    for (int i = 0; i < 3; ++i) {
        device->GetSamplerState(0, filters[i], &saved[i]);
        device->SetSamplerState(0, filters[i], wanted[i]);
    }
    device->SetFVF(kShapeVertexFormat);
    device->SetTexture(0, picture);
    device->SetStreamSource(0, quad->vertices, 0, sizeof(ShapeVertex));
    HRESULT hr = device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // Unbinding makes the device let go of the buffer, so that ReleaseQuads gives up the last hold
    // on it.
    device->SetStreamSource(0, nullptr, 0, 0);
    for (int i = 0; i < 3; ++i)
        device->SetSamplerState(0, filters[i], saved[i]);
    // SetFVF replaced the sprite's declaration, which must be back before the sprite draws again.
    // GetVertexDeclaration added a reference, released just below.
    device->SetVertexDeclaration(declaration);
    if (declaration)
        declaration->Release();
    return hr;
}

void D3DWindowRenderer9::ReleaseLayers()
{
    for (auto& layer : layers_)
        layer.reset();
    // Set only if the device is lost while a layer is open. A reference left on the back buffer
    // would make the device's reset fail.
    if (drawTarget_)
        drawTarget_->Release();
    drawTarget_ = nullptr;
}

// Layers do not nest: a set drawTarget_ means that one is open, and a second call is refused. On
// false the old target is back in place and there is nothing for the caller to end.
bool D3DWindowRenderer9::BeginLayer(int index)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !sprite_ || index < 0 || index >= kLayers || drawTarget_)
        return false;
    if (FAILED(device->GetRenderTarget(0, &drawTarget_)))
        return false;
    D3DSURFACE_DESC target = {};
    drawTarget_->GetDesc(&target);
    auto* layer = static_cast<D3DTexture9*>(layers_[index].get());
    // A layer always has the target's size, so a pixel has the same coordinates in both, which
    // DrawLayer relies on. When the target goes from 800x600 to 1024x768, the layer is made again.
    if (layer && (layer->GetSurfaceWidth() != target.Width || layer->GetSurfaceHeight() != target.Height)) {
        layers_[index].reset();
        layer = nullptr;
    }
    if (!layer) {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(device->CreateTexture(target.Width, target.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture, nullptr))) {
            // The target has not been switched yet, but drawTarget_ must be cleared, or each later
            // BeginLayer would be refused.
            EndLayer();
            return false;
        }
        layer = new D3DTexture9(texture, target.Width, target.Height);
        layers_[index].reset(layer);
    }
    IDirect3DSurface9* surface = nullptr;
    // Pictures queued so far belong to the old target and must reach it before the switch.
    sprite_->Flush();
    if (FAILED(layer->Texture()->GetSurfaceLevel(0, &surface))) {
        EndLayer();
        return false;
    }
    HRESULT hr = device->SetRenderTarget(0, surface);
    // The device holds its own reference to a bound target, so this one can go at once.
    surface->Release();
    if (FAILED(hr)) {
        EndLayer();
        return false;
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);  // the game's state comes back at EndDraw
    // Cleared to transparent black, so places where nothing is drawn leave the picture below as it
    // is.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Coverage adds up in the layer's alpha, so the layer lies over the game
    // as its pictures would.
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    // Alpha 0.5 drawn over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the colour's source factor
    // it would be 0.5 * 0.5 + 0.5 * 0.5 = 0.5, and the coverage would not grow.
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
    return true;
}

// Also the clean-up of BeginLayer's failures, so it copes with a target that was never switched.
// The flush comes first, while the layer is still the target and its alpha blending is still set.
void D3DWindowRenderer9::EndLayer()
{
    IDirect3DDevice9* device = GetDevice();
    if (sprite_)
        sprite_->Flush();
    if (device) {
        device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
        if (drawTarget_)
            device->SetRenderTarget(0, drawTarget_);
    }
    if (drawTarget_)
        drawTarget_->Release();
    drawTarget_ = nullptr;
}

// Call it after EndLayer, since a texture cannot be read while it is the render target. The layer
// keeps its content between frames, so it can be drawn again without being painted again.
HRESULT D3DWindowRenderer9::DrawLayer(int index, const RECT& bounds)
{
    if (index < 0 || index >= kLayers || !layers_[index])
        return E_FAIL;
    D3DTexture* layer = layers_[index].get();
    // Bounds are cut to the layer: left -10 and right 50 become 0 and 50. The same rectangle then
    // serves as source and destination, so the layer is drawn unscaled.
    RECT part = {std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0),
                 std::min<LONG>(bounds.right, static_cast<LONG>(layer->ImageWidth())),
                 std::min<LONG>(bounds.bottom, static_cast<LONG>(layer->ImageHeight()))};
    if (part.right <= part.left || part.bottom <= part.top)
        return 0;
    return DrawKeptQuad(layer, part, part);
}

void D3DWindowRenderer9::ReleaseStateBlock()
{
    if (stateBlock_)
        stateBlock_->Release();
    stateBlock_ = nullptr;
}

// Drops the reference that GetRenderTarget gave to BeginDraw.
void D3DWindowRenderer9::ReleaseRenderTarget()
{
    if (savedTarget_)
        savedTarget_->Release();
    savedTarget_ = nullptr;
}

HRESULT D3DWindowRenderer9::DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff)
{
    return DrawShapeWith<D3DRENDERSTATETYPE, D3DTEXTURESTAGESTATETYPE, D3DPRIMITIVETYPE>(fan, corners, count, colour,
                                                                                         depthOff);
}

// SetFVF replaces the current vertex declaration, so that is fetched first. The reference is held
// until EndShape; calls must come in pairs, as there is one field to save into.
void D3DWindowRenderer9::BeginShape(IDirect3DDevice9* device)
{
    savedDeclaration_ = nullptr;
    device->GetVertexDeclaration(&savedDeclaration_);
    device->SetFVF(kShapeVertexFormat);
}

void D3DWindowRenderer9::EndShape(IDirect3DDevice9* device)
{
    device->SetVertexDeclaration(savedDeclaration_);
    if (savedDeclaration_)
        savedDeclaration_->Release();
    savedDeclaration_ = nullptr;
}

// The pixels are copied into the texture before this returns. On failure the result is null and no
// half-loaded texture is left.
D3DTexture* D3DWindowRenderer9::CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                              bool alpha, DWORD colourKey)
{
    IDirect3DDevice9* device = GetDevice();
    auto* bridge = static_cast<D3DXBridge9*>(bridge_);
    if (!framework_ || !device || !bridge)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    // A picture without alpha is the video's: dynamic, so that its next
    // frames are written in place (LoadTexture) and not through a copy.
    if (FAILED(device->CreateTexture(width, height, 1, alpha ? 0 : D3DUSAGE_DYNAMIC,
                                     alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr)))
        return nullptr;
    if (FAILED((LoadLevelZero<D3DFORMAT, IDirect3DSurface9>(texture, bridge->LoadSurfaceFromMemory(), width, height,
                                                             pixels, pixelFormat, colourKey)))) {
        texture->Release();
        return nullptr;
    }
    return new D3DTexture9(texture, width, height);
}

// The number of pixels read comes from the texture's own image size, so the new pixels must have
// the dimensions it was created with. A colour key of 0 turns keying off.
HRESULT D3DWindowRenderer9::LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat)
{
    auto* bridge = static_cast<D3DXBridge9*>(bridge_);
    IDirect3DTexture9* t = texture ? static_cast<D3DTexture9*>(texture)->Texture() : nullptr;
    if (!t || !bridge)
        return E_FAIL;
    return LoadLevelZero<D3DFORMAT, IDirect3DSurface9>(t, bridge->LoadSurfaceFromMemory(), texture->ImageWidth(),
                                                        texture->ImageHeight(), pixels, pixelFormat, 0);
}

// Default-pool resources and state blocks must be gone before Direct3D 9 lets a device be reset,
// and so must references to its back buffer.
HRESULT D3DWindowRenderer9::OnLostDevice()
{
    ReleaseQuads();
    ReleaseLayers();
    LoseSprite();
    ReleaseStateBlock();
    ReleaseRenderTarget();
    return 0;
}

// The releases do nothing after OnLostDevice and matter when a reset comes without it. Layers,
// quads and the state block are made again at their next use; only the sprite is made here, and
// its result is returned.
HRESULT D3DWindowRenderer9::OnResetDevice()
{
    ReleaseQuads();
    ReleaseLayers();
    ReleaseStateBlock();
    HRESULT hr = RemakeSprite();
    ReleaseRenderTarget();
    return hr;
}

HRESULT D3DWindowRenderer9::BeginDraw()
{
    IDirect3DDevice9* device = GetDevice();
    if (!sprite_ || !framework_ || !device)
        return E_FAIL;
    // One block for the game's state, captured again every frame: making one
    // costs Wine a copy of the whole state each time.
    HRESULT hr = stateBlock_ ? S_OK : device->CreateStateBlock(D3DSBT_ALL, &stateBlock_);
    if (FAILED(hr))
        return hr;
    // Drops what a frame without EndDraw may have left, before GetRenderTarget writes over the
    // pointer. The target is saved by hand because a state block does not cover it.
    ReleaseRenderTarget();
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        if (SUCCEEDED(device->GetRenderTarget(0, &savedTarget_)) && savedTarget_ != backBuffer)
            device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }
    // The capture has to come before SetWidgetStates and the sprite's Begin, or the widgets'
    // states would be recorded as the game's.
    if (FAILED(hr = stateBlock_->Capture()) || FAILED(hr = device->BeginScene()))
        return hr;
    SetWidgetStates(device);
    return sprite_->Begin(D3DXSPRITE_ALPHABLEND);
}

// The sprite ends first, since End draws what it still holds and needs the open scene and the
// widgets' states. Only then does the block bring back the game's states, and last the game's
// target.
HRESULT D3DWindowRenderer9::EndDraw()
{
    IDirect3DDevice9* device = GetDevice();
    if (sprite_)
        sprite_->End();
    if (stateBlock_)
        stateBlock_->Apply();
    if (device) {
        device->EndScene();
        if (savedTarget_)
            device->SetRenderTarget(0, savedTarget_);
    }
    ReleaseRenderTarget();
    return 0;
}

// Called between the capture and the sprite's Begin, so every state set here is undone by the
// block in EndDraw.
void D3DWindowRenderer9::SetWidgetStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 15);
    SetWidgetStageStates<D3DTEXTURESTAGESTATETYPE>(device);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_NONE);
}
