// A Direct3D 9 device on a hidden window with an off-screen render target that
// tests blend onto and read back.
#pragma once

#include "player/subtitles/testing/test_window.h"

#include <d3d9.h>

#include <vector>

namespace subtitles_testing {

class D3D9Target {
public:
    D3D9Target(int width = 256, int height = 256);
    ~D3D9Target();
    D3D9Target(const D3D9Target&) = delete;
    D3D9Target& operator=(const D3D9Target&) = delete;

    bool Ok() const { return m_device && m_target; }
    IDirect3DDevice9* Device() const { return m_device; }
    HWND Window() const { return m_window; }
    void Clear(D3DCOLOR colour);
    bool BeginScene();
    void EndScene();
    // The render target's pixels, rows top-down.
    std::vector<DWORD> Read();
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) const { return pixels[size_t(y) * m_width + x]; }

private:
    int m_width, m_height;
    HWND m_window = nullptr;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DSurface9* m_target = nullptr;
};

}  // namespace subtitles_testing
