// Subtitle pictures over Direct3D 9 textures, for the Direct3D 9, VMR-9 and EVR
// presenters. Dynamic pictures return their surfaces to their allocator's pool
// when they die, as long as the allocator has not let go of them.
#pragma once

#include "player/subtitles/subtitle_image.h"
#include "player/subtitles/subtitle_image_allocator.h"

#include <d3d9.h>

#include <list>
#include <vector>

class D3D9SubtitleImageAllocator;

class D3D9SubtitleImage : public SubtitleImage {
public:
    // Takes a reference on the surface; allocator is null for the static picture.
    D3D9SubtitleImage(IDirect3DSurface9* surface, D3D9SubtitleImageAllocator* allocator, SIZE maxSize, int aspectX,
                      int aspectY);
    ~D3D9SubtitleImage() override;

    void* STDMETHODCALLTYPE GetObject() override;
    HRESULT STDMETHODCALLTYPE GetDesc(SubtitleImageDesc* desc) override;
    HRESULT STDMETHODCALLTYPE CopyTo(ISubtitleImage* other) override;
    HRESULT STDMETHODCALLTYPE ClearDirtyRect(DWORD colour) override;
    HRESULT STDMETHODCALLTYPE Lock(SubtitleImageDesc* desc) override;
    HRESULT STDMETHODCALLTYPE Unlock(const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE BlendTo(const RECT* source, const RECT* target,
                                      const SubtitleImageDesc* targetDesc) override;
    IDirect3DTexture9* STDMETHODCALLTYPE GetBackground() override { return m_background; }
    HRESULT STDMETHODCALLTYPE SetBackground(IDirect3DTexture9* texture) override;

private:
    friend class D3D9SubtitleImageAllocator;

    IDirect3DTexture9* Texture() const;  // no reference added
    int BitsPerPixel() const;

    IDirect3DSurface9* m_surface;
    IDirect3DTexture9* m_background = nullptr;
    D3D9SubtitleImageAllocator* m_allocator;  // guarded by the pool lock
};

class D3D9SubtitleImageAllocator : public SubtitleImageAllocator {
public:
    D3D9SubtitleImageAllocator(IDirect3DDevice9* device, SIZE textureSize, int aspectX, int aspectY, bool powerOfTwo);
    ~D3D9SubtitleImageAllocator() override;

    HRESULT STDMETHODCALLTYPE ChangeDevice(IUnknown* device) override;
    HRESULT STDMETHODCALLTYPE SetTextureSize(SIZE size) override;

    // For tests: surfaces waiting in the pool, pictures alive.
    size_t PooledCount() const;
    size_t LiveCount() const;

private:
    friend class D3D9SubtitleImage;

    bool Alloc(bool isStatic, ISubtitleImage** picture) override;
    // Lets every live picture forget this allocator and frees the pool.
    void ClearCache();
    // A dying dynamic picture hands its surface back; called under the pool lock.
    void Recycle(D3D9SubtitleImage* picture, IDirect3DSurface9* surface);

    IDirect3DDevice9* m_device;
    std::vector<IDirect3DSurface9*> m_pool;
    std::list<D3D9SubtitleImage*> m_live;
};
