/*
 * Creates a DirectDraw 7 surface in video memory and a Direct3D 7 device that renders straight
 * into it. The constructor gives up at the first failure; since the device is made last, a
 * non-null m_device, which is what Ok() tests, means the earlier steps succeeded. Read() locks the
 * surface itself, with no copy in between, and returns an empty vector if the lock fails.
 */
#include "player/subtitles/testing/ddraw_target.h"

#include "player/subtitles/testing/test_window.h"

namespace subtitles_testing {

DDrawTarget::DDrawTarget(int width, int height) : m_width(width), m_height(height)
{
    m_window = CreateTestWindow(width, height);
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&m_dd), IID_IDirectDraw7, nullptr)))
        return;
    // The queue's worker fills textures while the test thread draws.
    if (FAILED(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL | DDSCL_MULTITHREADED)))
        return;
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    sd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    sd.dwWidth = DWORD(width);
    sd.dwHeight = DWORD(height);
    // DDSCAPS_3DDEVICE is what allows the surface to be handed to CreateDevice as a render target.
    sd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    sd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    sd.ddpfPixelFormat.dwFlags = DDPF_RGB;
    sd.ddpfPixelFormat.dwRGBBitCount = 32;
    sd.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    sd.ddpfPixelFormat.dwGBitMask = 0xFF00;
    sd.ddpfPixelFormat.dwBBitMask = 0xFF;
    if (FAILED(m_dd->CreateSurface(&sd, &m_target, nullptr)))
        return;
    if (FAILED(m_dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&m_d3d))))
        return;
    m_d3d->CreateDevice(IID_IDirect3DHALDevice, m_target, &m_device);
}

DDrawTarget::~DDrawTarget()
{
    // Construction may have stopped early, hence the null tests; objects go in reverse order of
    // creation.
    if (m_device)
        m_device->Release();
    if (m_d3d)
        m_d3d->Release();
    if (m_target)
        m_target->Release();
    if (m_dd)
        m_dd->Release();
    if (m_window)
        DestroyWindow(m_window);
}

void DDrawTarget::Clear(DWORD colour)
{
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

std::vector<DWORD> DDrawTarget::Read()
{
    std::vector<DWORD> pixels;
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    if (FAILED(m_target->Lock(nullptr, &sd, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
        return pixels;
    pixels.resize(size_t(m_width) * m_height);
    // The format has no alpha, so the top byte is masked off to keep comparisons stable:
    // 0xFF102030 reads as 0x102030. Rows advance by lPitch, which may exceed width * 4.
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            pixels[size_t(y) * m_width + x] =
                reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(sd.lpSurface) + size_t(y) * sd.lPitch)[x] &
                0xFFFFFF;
    m_target->Unlock(nullptr);
    return pixels;
}

}  // namespace subtitles_testing
