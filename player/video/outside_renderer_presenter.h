// The presenter around another vendor's video renderer that draws the video
// itself and calls back for subtitles: the renderer is aggregated, and a
// small callback object passes its device and its per-frame calls on.
#pragma once

#include "player/subtitles/subtitle_presenter_base.h"

#include <d3d9.h>

// {760A8F35-97E7-479D-AAF5-DA9EFF95D751}
extern const CLSID CLSID_OutsideRenderer;
// {9CC7F9F7-3ED1-493C-AF65-527EA1D9947F}
extern const IID IID_ISubtitleRender;
// {CD6D2AA5-20D3-4EBE-A8A9-34D3B00CC253}
extern const IID IID_ISubRenderCallback;

struct ISubRenderCallback : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetDevice(IDirect3DDevice9* device) = 0;
    virtual HRESULT STDMETHODCALLTYPE Render(REFERENCE_TIME start, int left, int top, int right, int bottom, int width,
                                             int height) = 0;
};

struct ISubtitleRender : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCallback(ISubRenderCallback* callback) = 0;
};

class OutsideRendererPresenter;

class CSubRender : public CUnknown, public ISubRenderCallback {
public:
    explicit CSubRender(OutsideRendererPresenter* presenter);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE SetDevice(IDirect3DDevice9* device) override;
    HRESULT STDMETHODCALLTYPE Render(REFERENCE_TIME start, int left, int top, int right, int bottom, int width,
                                     int height) override;
    // Null leaves a dead link: every later call answers E_UNEXPECTED.
    void SetPresenter(OutsideRendererPresenter* presenter);

private:
    CCritSec m_lock;
    OutsideRendererPresenter* m_presenter;
};

class OutsideRendererPresenter : public SubtitlePresenterBase {
public:
    OutsideRendererPresenter(HWND window, HRESULT* result);
    ~OutsideRendererPresenter() override;

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) override;
    SIZE STDMETHODCALLTYPE GetVideoSize(bool correctAspect) override;
    HRESULT STDMETHODCALLTYPE SetPosition(RECT windowRect, RECT videoRect) override;
    HRESULT STDMETHODCALLTYPE Paint(bool all) override;
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE* dib, DWORD* size) override;
    HRESULT STDMETHODCALLTYPE Reserved13(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14(void*, void*) override { return E_NOTIMPL; }

    // Through the callback, on the wrapped renderer's drawing thread.
    HRESULT SetDevice(IDirect3DDevice9* device);
    HRESULT RenderSubtitles(REFERENCE_TIME start, REFERENCE_TIME stop, REFERENCE_TIME timePerFrame, int left, int top,
                            int right, int bottom, int width, int height);

    IDirect3DDevice9* Device() const { return m_device; }

private:
    IUnknown* m_wrapped = nullptr;
    CSubRender* m_callback = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};
