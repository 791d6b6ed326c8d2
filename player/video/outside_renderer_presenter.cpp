#include "player/video/outside_renderer_presenter.h"

#include "framework/dshow/graph_utils.h"

#include <control.h>

#include "player/video/d3dx9_library.h"
#include "player/video/presenter_osd.h"
#include "player/video/presenter_settings.h"
#include "player/video/safe_release.h"
#include "player/video/subtitle_layer_d3d9.h"

const CLSID CLSID_OutsideRenderer = {0x760a8f35, 0x97e7, 0x479d, {0xaa, 0xf5, 0xda, 0x9e, 0xff, 0x95, 0xd7, 0x51}};
const IID IID_ISubtitleRender = {0x9cc7f9f7, 0x3ed1, 0x493c, {0xaf, 0x65, 0x52, 0x7e, 0xa1, 0xd9, 0x94, 0x7f}};
const IID IID_ISubRenderCallback = {0xcd6d2aa5, 0x20d3, 0x4ebe, {0xa8, 0xa9, 0x34, 0xd3, 0xb0, 0x0c, 0xc2, 0x53}};

namespace {

// The wrapped renderer's interface, or null.
template <class T>
T* Query(IUnknown* wrapped, REFIID iid)
{
    T* p = nullptr;
    if (!wrapped || FAILED(wrapped->QueryInterface(iid, reinterpret_cast<void**>(&p))))
        return nullptr;
    return p;
}

}  // namespace

CSubRender::CSubRender(OutsideRendererPresenter* presenter)
    : CUnknown(TEXT("CSubRender"), nullptr), m_presenter(presenter)
{}

STDMETHODIMP CSubRender::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_ISubRenderCallback)
        return GetInterface(static_cast<ISubRenderCallback*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CSubRender::SetDevice(IDirect3DDevice9* device)
{
    CAutoLock lock(&m_lock);
    return m_presenter ? m_presenter->SetDevice(device) : E_UNEXPECTED;
}

HRESULT CSubRender::Render(REFERENCE_TIME start, int left, int top, int right, int bottom, int width, int height)
{
    CAutoLock lock(&m_lock);
    return m_presenter ? m_presenter->RenderSubtitles(start, 0, 0, left, top, right, bottom, width, height)
                       : E_UNEXPECTED;
}

void CSubRender::SetPresenter(OutsideRendererPresenter* presenter)
{
    CAutoLock lock(&m_lock);
    m_presenter = presenter;
}

OutsideRendererPresenter::OutsideRendererPresenter(HWND window, HRESULT* result)
    : SubtitlePresenterBase(TEXT("OutsideRendererPresenter"), window, result)
{
    if (SUCCEEDED(*result)) {
        LoadD3DX9();
        *result = S_OK;
    }
}

OutsideRendererPresenter::~OutsideRendererPresenter()
{
    if (m_callback)
        m_callback->SetPresenter(nullptr);
    AttachSubtitleLayer(nullptr, nullptr);
    // The aggregated renderer goes before the callback it may still call.
    SafeRelease(m_wrapped);
    if (m_callback)
        m_callback->NonDelegatingRelease();
    m_callback = nullptr;
    SafeRelease(m_device);
}

STDMETHODIMP OutsideRendererPresenter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid != IID_IUnknown && m_wrapped && SUCCEEDED(m_wrapped->QueryInterface(riid, ppv)))
        return S_OK;
    return SubtitlePresenterBase::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT OutsideRendererPresenter::CreateRenderer(IUnknown** renderer)
{
    if (!renderer)
        return E_POINTER;
    *renderer = nullptr;
    if (m_wrapped)
        return E_UNEXPECTED;
    if (FAILED(CoCreateInstance(CLSID_OutsideRenderer, GetOwner(), CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&m_wrapped)))) {
        m_wrapped = nullptr;
        return E_FAIL;  // not installed
    }
    ISubtitleRender* subtitles = Query<ISubtitleRender>(m_wrapped, IID_ISubtitleRender);
    if (!subtitles) {
        SafeRelease(m_wrapped);
        return E_FAIL;
    }
    if (!m_callback) {
        m_callback = new CSubRender(this);
        m_callback->NonDelegatingAddRef();
    }
    const HRESULT hr = subtitles->SetCallback(static_cast<ISubRenderCallback*>(m_callback));
    subtitles->Release();
    if (FAILED(hr)) {
        SafeRelease(m_wrapped);
        return E_FAIL;
    }
    *renderer = static_cast<ISubtitlePresenter*>(this);
    (*renderer)->AddRef();
    return S_OK;
}

SIZE OutsideRendererPresenter::GetVideoSize(bool)
{
    long w = 0, h = 0;
    return SUCCEEDED(GetConnectedVideoSize(m_wrapped, &w, &h)) ? SIZE{w, h} : SIZE{};
}

HRESULT OutsideRendererPresenter::SetPosition(RECT windowRect, RECT videoRect)
{
    if (IBasicVideo* video = Query<IBasicVideo>(m_wrapped, IID_IBasicVideo)) {
        video->SetDefaultSourcePosition();
        video->SetDestinationPosition(videoRect.left, videoRect.top, videoRect.right - videoRect.left,
                                      videoRect.bottom - videoRect.top);
        video->Release();
    }
    if (IVideoWindow* window = Query<IVideoWindow>(m_wrapped, IID_IVideoWindow)) {
        window->SetWindowPosition(windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                                  windowRect.bottom - windowRect.top);
        window->Release();
    }
    return S_OK;
}

HRESULT OutsideRendererPresenter::Paint(bool)
{
    return S_FALSE;  // the wrapped renderer paints
}

HRESULT OutsideRendererPresenter::GetDIB(BYTE* dib, DWORD* size)
{
    IBasicVideo* video = Query<IBasicVideo>(m_wrapped, IID_IBasicVideo);
    if (!video)
        return E_NOTIMPL;
    const HRESULT hr = video->GetCurrentImage(reinterpret_cast<long*>(size), reinterpret_cast<long*>(dib));
    video->Release();
    return hr;
}

HRESULT OutsideRendererPresenter::SetDevice(IDirect3DDevice9* device)
{
    if (!device)
        return E_POINTER;
    device->AddRef();
    SafeRelease(m_device);
    m_device = device;
    ISubtitleImageAllocator* allocator = nullptr;
    ISubtitleImageQueue* queue = nullptr;
    // Pictures of at most 1280 x 1024 whatever the screen.
    if (FAILED(MakeD3D9SubtitleLayer(device, Allocator(), SIZE{1280, 1024}, m_aspect, &allocator, &queue)))
        return E_FAIL;
    AttachSubtitleLayer(allocator, queue);
    queue->Release();
    allocator->Release();
    PutPresenterOsd(device);
    return S_OK;
}

HRESULT OutsideRendererPresenter::RenderSubtitles(REFERENCE_TIME, REFERENCE_TIME, REFERENCE_TIME, int left, int top,
                                                  int right, int bottom, int width, int height)
{
    SubtitlePresenterBase::SetPosition(RECT{0, 0, width, height}, RECT{left, top, right, bottom});
    SetBelowVideo(ReadPresenterSettings().extendVideoBySize);
    DrawSubtitle(SIZE{width, height}, nullptr);
    DrawPresenterOsdMessage(RECT{});
    return S_OK;
}
