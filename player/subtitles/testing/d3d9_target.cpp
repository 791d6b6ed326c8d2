/*
 * Sets up a Direct3D 9 device on a hidden window and makes an off-screen surface its render
 * target, so that drawing can be read back pixel by pixel. The constructor returns at the first
 * failed step and leaves the later pointers null, so Ok() has to hold before anything is drawn or
 * read. Read() goes through a system-memory copy and returns an empty vector when a step fails.
 */
#include "player/subtitles/testing/d3d9_target.h"

#include <cstring>

namespace subtitles_testing {

D3D9Target::D3D9Target(int width, int height) : m_width(width), m_height(height)
{
    m_window = CreateTestWindow(width, height);
    m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_window || !m_d3d)
        return;
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferWidth = UINT(width);
    pp.BackBufferHeight = UINT(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.hDeviceWindow = m_window;
    // The queue's worker creates and fills textures while the test thread draws.
    if (FAILED(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &pp, &m_device)))
        return;
    if (FAILED(m_device->CreateRenderTarget(UINT(width), UINT(height), D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                            &m_target, nullptr)))
        return;
    // A new device draws to its back buffer; without this call nothing would land on m_target, the
    // surface Read() copies.
    m_device->SetRenderTarget(0, m_target);
}

D3D9Target::~D3D9Target()
{
    if (m_target)
        m_target->Release();
    if (m_device)
        m_device->Release();
    if (m_d3d)
        m_d3d->Release();
    if (m_window)
        DestroyWindow(m_window);
}

void D3D9Target::Clear(D3DCOLOR colour)
{
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

bool D3D9Target::BeginScene()
{
    return SUCCEEDED(m_device->BeginScene());
}

void D3D9Target::EndScene()
{
    m_device->EndScene();
}

std::vector<DWORD> D3D9Target::Read()
{
    std::vector<DWORD> pixels;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface whose size and format match the render
    // target's.
    if (FAILED(m_device->CreateOffscreenPlainSurface(UINT(m_width), UINT(m_height), D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                     &copy, nullptr)))
        return pixels;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(m_device->GetRenderTargetData(m_target, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        pixels.resize(size_t(m_width) * m_height);
        // Pitch may be larger than the visible row, so rows are copied singly: at width 256 each
        // gives 1024 bytes and any padding is skipped.
        for (int y = 0; y < m_height; ++y)
            memcpy(&pixels[size_t(y) * m_width], static_cast<BYTE*>(locked.pBits) + size_t(y) * locked.Pitch,
                   size_t(m_width) * 4);
        copy->UnlockRect();
    }
    copy->Release();
    return pixels;
}

}  // namespace subtitles_testing
