#include "player/video/gdi_present.h"

#include "framework/system/system_queries.h"
#include "player/video/safe_release.h"

namespace {

constexpr wchar_t kDeviceWindowClass[] = L"VazPresenterDeviceWindow";

HWND MakeHiddenWindow()
{
    static const ATOM registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kDeviceWindowClass;
        return RegisterClassW(&wc);
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExW(WS_EX_TOOLWINDOW, kDeviceWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

GdiPresent::GdiPresent()
{
    if (RunsUnderWine())
        m_hidden = MakeHiddenWindow();
}

GdiPresent::~GdiPresent()
{
    ReleaseSurfaces();
    if (!m_hidden)
        return;
    // Only its own thread can destroy it; another thread has that thread close it.
    if (GetWindowThreadProcessId(m_hidden, nullptr) == GetCurrentThreadId())
        DestroyWindow(m_hidden);
    else
        PostMessageW(m_hidden, WM_CLOSE, 0, 0);
}

void GdiPresent::ReleaseSurfaces()
{
    SafeRelease(m_part);
    SafeRelease(m_copy);
}

// Only the presented part is read back: a quarter of a back buffer the size
// of the screen, for a window of half its width and height.
HRESULT GdiPresent::Present(IDirect3DDevice9* device, const RECT& source, HWND window, const RECT& destination)
{
    IDirect3DSurface9* backBuffer = nullptr;
    HRESULT hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (FAILED(hr))
        return hr;
    D3DSURFACE_DESC desc{}, have{};
    backBuffer->GetDesc(&desc);
    RECT part = source;
    const RECT whole{0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (!IntersectRect(&part, &part, &whole)) {
        backBuffer->Release();
        return S_OK;
    }
    const UINT w = UINT(part.right - part.left), h = UINT(part.bottom - part.top);
    if (m_part && (FAILED(m_part->GetDesc(&have)) || have.Width != w || have.Height != h || have.Format != desc.Format))
        ReleaseSurfaces();
    if (!m_part)
        hr = device->CreateRenderTarget(w, h, desc.Format, D3DMULTISAMPLE_NONE, 0, FALSE, &m_part, nullptr);
    if (SUCCEEDED(hr) && !m_copy)
        hr = device->CreateOffscreenPlainSurface(w, h, desc.Format, D3DPOOL_SYSTEMMEM, &m_copy, nullptr);
    if (SUCCEEDED(hr))
        hr = device->StretchRect(backBuffer, &part, m_part, nullptr, D3DTEXF_NONE);
    backBuffer->Release();
    if (SUCCEEDED(hr))
        hr = device->GetRenderTargetData(m_part, m_copy);
    HDC from = nullptr;
    if (SUCCEEDED(hr))
        hr = m_copy->GetDC(&from);
    if (FAILED(hr)) {
        ReleaseSurfaces();
        return hr;
    }
    if (HDC to = GetDC(window)) {
        // The part's share of the destination, as Present scales source to destination.
        const LONG sw = source.right - source.left, sh = source.bottom - source.top;
        const LONG dw = destination.right - destination.left, dh = destination.bottom - destination.top;
        const int x = destination.left + MulDiv(part.left - source.left, dw, sw);
        const int y = destination.top + MulDiv(part.top - source.top, dh, sh);
        const int cx = MulDiv(int(w), dw, sw), cy = MulDiv(int(h), dh, sh);
        if (cx == int(w) && cy == int(h))
            BitBlt(to, x, y, cx, cy, from, 0, 0, SRCCOPY);
        else
            StretchBlt(to, x, y, cx, cy, from, 0, 0, int(w), int(h), SRCCOPY);
        ReleaseDC(window, to);
    }
    m_copy->ReleaseDC(from);
    return S_OK;
}
