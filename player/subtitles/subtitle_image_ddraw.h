// Subtitle pictures over DirectDraw 7 texture surfaces, for the DirectDraw
// presenters, drawn through their Direct3D 7 device.
#pragma once

#include "player/subtitles/subtitle_image.h"
#include "player/subtitles/subtitle_image_allocator.h"

#ifndef DIRECT3D_VERSION
// d3d.h declares interfaces according to this version, so it must be set before the include for
// IDirect3DDevice7 to exist.
#define DIRECT3D_VERSION 0x0700
#endif
#include <ddraw.h>
#include <d3d.h>

class DDrawSubtitleImage : public SubtitleImage {
public:
    // Takes a reference on the device and the surface.
    DDrawSubtitleImage(IDirect3DDevice7* device, IDirectDrawSurface7* surface, SIZE maxSize, int aspectX, int aspectY);
    ~DDrawSubtitleImage() override;

    // The pointer is borrowed: no reference is added, so a caller that keeps it beyond the
    // picture's life must add one.
    void* STDMETHODCALLTYPE GetObject() override { return m_surface; }
    HRESULT STDMETHODCALLTYPE GetDesc(SubtitleImageDesc* desc) override;
    HRESULT STDMETHODCALLTYPE CopyTo(ISubtitleImage* other) override;
    HRESULT STDMETHODCALLTYPE ClearDirtyRect(DWORD colour) override;
    HRESULT STDMETHODCALLTYPE Lock(SubtitleImageDesc* desc) override;
    HRESULT STDMETHODCALLTYPE Unlock(const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE BlendTo(const RECT* source, const RECT* target,
                                      const SubtitleImageDesc* targetDesc) override;
    // A Direct3D 9 texture can't be used by a Direct3D 7 device, so there is no background to
    // hold.
    IDirect3DTexture9* STDMETHODCALLTYPE GetBackground() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE SetBackground(IDirect3DTexture9*) override { return E_NOTIMPL; }

private:
    IDirect3DDevice7* m_device;
    IDirectDrawSurface7* m_surface;
};

class DDrawSubtitleImageAllocator : public SubtitleImageAllocator {
public:
    DDrawSubtitleImageAllocator(IDirect3DDevice7* device, SIZE textureSize, int aspectX, int aspectY, bool powerOfTwo);
    ~DDrawSubtitleImageAllocator() override;

    HRESULT STDMETHODCALLTYPE ChangeDevice(IUnknown* device) override;

private:
    // On success the caller owns one reference to the picture; on failure the result is null.
    bool Alloc(bool isStatic, ISubtitleImage** picture) override;

    // May be null, in which case Alloc fails. Alloc and ChangeDevice use it under m_lock.
    IDirect3DDevice7* m_device;
};
