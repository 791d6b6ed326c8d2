// The provider a presenter keeps: it forwards to the transform while the
// transform lives, so the presenter never holds the transform itself (the
// transform holds the presenter, and the pair would keep each other alive).
#pragma once

#include <windows.h>

#include "platform/ovavf/ovavf_interfaces.h"

namespace ovavf {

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
