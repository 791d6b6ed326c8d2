// Under Wine a child window that holds a Direct3D device shows nothing more
// on the X screen: neither its presents nor later GDI drawing into it get
// there (Wine 8 keeps the window's OpenGL surface in an X window under an
// offscreen parent). There the device lives on a hidden window of its own,
// and each frame goes from the back buffer into the video window through GDI.
#pragma once

#include <windows.h>

#include <d3d9.h>

class GdiPresent {
public:
    // Makes the hidden window under Wine; elsewhere nothing.
    GdiPresent();
    ~GdiPresent();
    GdiPresent(const GdiPresent&) = delete;
    GdiPresent& operator=(const GdiPresent&) = delete;

    // Whether frames go through GDI instead of the device's Present.
    bool Active() const { return m_hidden != nullptr; }
    // The window the device presents to: the hidden one, else the video window.
    HWND DeviceWindow(HWND video) const { return m_hidden ? m_hidden : video; }
    // Copies source of the back buffer to destination of the window's client
    // area, as Present would.
    HRESULT Present(IDirect3DDevice9* device, const RECT& source, HWND window, const RECT& destination);
    // Before the device goes: the copy surface belongs to it.
    void ReleaseSurfaces();

private:
    HWND m_hidden = nullptr;
    // The presented part of the back buffer, on the device and in system memory.
    IDirect3DSurface9* m_part = nullptr;
    IDirect3DSurface9* m_copy = nullptr;
};
