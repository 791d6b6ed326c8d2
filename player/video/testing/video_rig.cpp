/*
 * Wires a test video source to a presenter's renderer in a graph of its own, plays it and copies
 * the back buffer into memory. The VideoRig constructor works in a fixed order (window, presenter,
 * renderer, position, graph, connection) and returns at the first failure it checks, so m_ok turns
 * true only after the pins have connected. PlayAll and the ReadBackBuffer member use the graph and
 * presenter directly and need a rig whose Ok() is true. Stop and the destructor also cope with a
 * half-built rig.
 */
#include "player/video/testing/video_rig.h"

#include "player/video/presenter_factory.h"
#include "player/video/renderer_pin_hooks.h"

namespace video_testing {

PresenterSettings& TestSettings()
{
    static PresenterSettings settings;
    return settings;
}

void UseTestSettings()
{
    TestSettings() = PresenterSettings{};
    // The lambda returns a copy, so an edit made through TestSettings() shows up at the reader's
    // next call, not in settings already handed out.
    SetPresenterSettingsReader([] { return TestSettings(); });
}

HWND CreateVideoWindow(int width, int height)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VazVideoTestWindow";
    // A second call finds the class already registered and fails, which does no harm:
    // CreateWindowW needs only the name. Without WS_VISIBLE the window stays hidden.
    RegisterClassW(&wc);
    return CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, wc.hInstance, nullptr);
}

VideoRig::VideoRig(const vaz::dshow::testkit::VideoSource::Config& cfg, RECT videoRect) : config(cfg)
{
    // The default videoRect is empty and stands for the source's own size, placed at the origin.
    if (IsRectEmpty(&videoRect))
        videoRect = RECT{0, 0, cfg.width, cfg.height};
    m_window = CreateVideoWindow(videoRect.right + 16, videoRect.bottom + 16);
    ISubtitlePresenter* presenter = nullptr;
    if (FAILED(CreateD3D9AllocatorPresenter(CLSID_VMR9RenderlessPresenter, m_window, &presenter)))
        return;
    m_presenter = static_cast<VMR9RenderlessPresenter*>(static_cast<D3D9AllocatorPresenter*>(presenter));
    IUnknown* renderer = nullptr;
    if (FAILED(m_presenter->CreateRenderer(&renderer)))
        return;
    // QueryInterface takes a reference of its own for m_renderer, so the IUnknown can go at once.
    renderer->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&m_renderer));
    renderer->Release();
    m_presenter->SetPosition(RECT{0, 0, videoRect.right + 16, videoRect.bottom + 16}, videoRect);
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&m_graph))))
        return;
    m_source = vaz::dshow::testkit::VideoSource::Create(cfg);
    m_graph->AddFilter(m_source, L"Source");
    m_graph->AddFilter(m_renderer, L"Renderer");
    IPin* out = m_source->GetPin(0);
    IPin* in = nullptr;
    IEnumPins* pins = nullptr;
    m_renderer->EnumPins(&pins);
    pins->Next(1, &in, nullptr);
    pins->Release();
    // ConnectDirect puts no converter between the pins: if they agree on no media type, the rig is
    // not Ok.
    m_ok = in && SUCCEEDED(m_graph->ConnectDirect(out, in, nullptr));
    if (in)
        in->Release();
}

VideoRig::~VideoRig()
{
    // Streaming ends before anything is taken apart, and the window goes last because the
    // presenter was created on it.
    Stop();
    if (m_graph) {
        if (m_source)
            m_graph->RemoveFilter(m_source);
        if (m_renderer)
            m_graph->RemoveFilter(m_renderer);
        m_graph->Release();
    }
    if (m_source)
        m_source->Release();
    if (m_renderer)
        m_renderer->Release();
    UnhookRendererInputPin();
    if (m_presenter)
        static_cast<ISubtitlePresenter*>(m_presenter)->Release();
    if (m_window)
        DestroyWindow(m_window);
}

bool VideoRig::PlayAll(DWORD timeoutMs)
{
    IMediaControl* control = nullptr;
    m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    const bool ran = SUCCEEDED(control->Run());
    control->Release();
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (ran && m_presenter->PresentedFrames() < config.frames && GetTickCount() - start < timeoutMs)
        Sleep(10);
    return ran && m_presenter->PresentedFrames() >= config.frames;
}

void VideoRig::Stop()
{
    if (!m_graph)
        return;
    IMediaControl* control = nullptr;
    if (SUCCEEDED(m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
        control->Stop();
        control->Release();
    }
}

std::vector<DWORD> VideoRig::ReadBackBuffer(int* width)
{
    return video_testing::ReadBackBuffer(m_presenter->Device(), width);
}

// Returns an empty vector on failure; *width is written only after the copy to system memory has
// succeeded.
std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device, int* width)
{
    std::vector<DWORD> pixels;
    IDirect3DSurface9* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return pixels;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData wants a system memory surface of the same size and format as the source.
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize(size_t(desc.Width) * desc.Height);
            // Rows are copied one by one because Pitch may be larger than Width * 4.
            for (UINT y = 0; y < desc.Height; ++y)
                memcpy(&pixels[size_t(y) * desc.Width], static_cast<BYTE*>(locked.pBits) + size_t(y) * locked.Pitch,
                       desc.Width * 4);
            copy->UnlockRect();
        }
        *width = int(desc.Width);
    }
    if (copy)
        copy->Release();
    back->Release();
    return pixels;
}

}  // namespace video_testing
