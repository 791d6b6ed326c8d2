// A DirectDraw 7 object with a Direct3D 7 device on an off-screen render target
// that tests blend onto and read back.
#pragma once

#ifndef DIRECT3D_VERSION
#define DIRECT3D_VERSION 0x0700
#endif
#include <ddraw.h>
#include <d3d.h>

#include <vector>

namespace subtitles_testing {

class DDrawTarget {
public:
    DDrawTarget(int width = 256, int height = 256);
    ~DDrawTarget();
    DDrawTarget(const DDrawTarget&) = delete;
    DDrawTarget& operator=(const DDrawTarget&) = delete;

    bool Ok() const { return m_device != nullptr; }
    IDirect3DDevice7* Device() const { return m_device; }
    IDirectDraw7* DirectDraw() const { return m_dd; }
    void Clear(DWORD colour);
    // The render target's pixels (low 24 bits), rows top-down.
    std::vector<DWORD> Read();
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) const { return pixels[size_t(y) * m_width + x]; }

private:
    int m_width, m_height;
    HWND m_window = nullptr;
    IDirectDraw7* m_dd = nullptr;
    IDirectDrawSurface7* m_target = nullptr;
    IDirect3D7* m_d3d = nullptr;
    IDirect3DDevice7* m_device = nullptr;
};

}  // namespace subtitles_testing
