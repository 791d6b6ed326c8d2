// The provider a presenter keeps: it forwards to the transform while the
// transform lives, so the presenter never holds the transform itself (the
// transform holds the presenter, and the pair would keep each other alive).
#pragma once

#include <windows.h>

#include "platform/ovavf/ovavf_interfaces.h"

namespace ovavf {

// The renderer side's subtitle presenter {76B0E905-0C26-4013-80BA-7039E0A9E6F9}
// as far as the transform calls it: its first operations, up to the one that
// takes the provider (the player declares the whole interface).
inline constexpr IID IID_ISubtitlePresenter = {
    0x76B0E905, 0x0C26, 0x4013, {0x80, 0xBA, 0x70, 0x39, 0xE0, 0xA9, 0xE6, 0xF9}};

struct ISubtitlePresenterHead : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) = 0;
    virtual SIZE STDMETHODCALLTYPE GetVideoSize(bool correctAspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(RECT windowRect, RECT videoRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE Paint(bool all) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTime(LONGLONG time) = 0;
    virtual double STDMETHODCALLTYPE GetFrameRate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* provider) = 0;
};

class SubtitleProviderLink final : public ISubtitleImageProvider {
public:
    explicit SubtitleProviderLink(ISubtitleImageProvider* target);

    // From now on every call fails or answers nothing; waits for a render in progress.
    void Detach();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT STDMETHODCALLTYPE Lock() override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    UINT_PTR STDMETHODCALLTYPE GetStartPosition(LONGLONG time, double frameRate) override;
    UINT_PTR STDMETHODCALLTYPE GetNext(UINT_PTR position) override;
    LONGLONG STDMETHODCALLTYPE GetStart(UINT_PTR position, double frameRate) override;
    LONGLONG STDMETHODCALLTYPE GetStop(UINT_PTR position, double frameRate) override;
    BOOL STDMETHODCALLTYPE IsAnimated(UINT_PTR position) override;
    HRESULT STDMETHODCALLTYPE Render(SubtitleImageDesc* desc, LONGLONG time, double frameRate, RECT* bounds,
                                     SubtitleTextEntry* texts, int* count) override;
    HRESULT STDMETHODCALLTYPE GetTextureSizes(UINT_PTR position, SIZE* textureSize, SIZE* virtualSize,
                                              POINT* virtualTopLeft) override;

private:
    ~SubtitleProviderLink();

    template <class R, class F>
    R Forward(R none, F call);

    volatile LONG m_refs = 1;
    // Held from a successful Lock to its Unlock, so Detach waits for the render.
    CRITICAL_SECTION m_cs;
    ISubtitleImageProvider* m_target;  // not owned
};

}  // namespace ovavf
