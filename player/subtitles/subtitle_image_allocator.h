// What both allocator families share: the static picture the painter draws into,
// the size and video rectangle every picture gets, texture sizing and the aspect.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include "platform/dshow/combase.h"
#include "platform/dshow/wxutil.h"

class SubtitleImageAllocator : public CUnknown, public ISubtitleImageAllocator {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE SetCurrentSize(SIZE size) override;
    HRESULT STDMETHODCALLTYPE SetCurrentVideoRect(RECT rect) override;
    HRESULT STDMETHODCALLTYPE GetStatic(ISubtitleImage** picture) override;
    HRESULT STDMETHODCALLTYPE AllocDynamic(ISubtitleImage** picture) override;
    bool STDMETHODCALLTYPE IsDynamicWriteOnly() override { return m_dynamicWriteOnly; }
    HRESULT STDMETHODCALLTYPE ChangeDevice(IUnknown* device) override;
    HRESULT STDMETHODCALLTYPE SetTextureSize(SIZE size) override;
    HRESULT STDMETHODCALLTYPE SetAspectRatio(int x, int y) override;
    HRESULT STDMETHODCALLTYPE ResetTextureSize() override;

protected:
    SubtitleImageAllocator(LPCTSTR name, SIZE textureSize, int aspectX, int aspectY, bool powerOfTwo);
    ~SubtitleImageAllocator() override;

    // Creates one picture on the device; called under m_lock.
    virtual bool Alloc(bool isStatic, ISubtitleImage** picture) = 0;
    void DropStatic();
    // The texture size, rounded up to powers of two when asked.
    SIZE SurfaceSize() const;

    CCritSec m_lock;
    SIZE m_textureSize;
    const SIZE m_initialTextureSize;
    int m_aspectX;
    int m_aspectY;

private:
    ISubtitleImage* m_static = nullptr;
    SIZE m_currentSize;
    RECT m_currentVideoRect;
    const bool m_dynamicWriteOnly = true;
    const bool m_powerOfTwo;
};
