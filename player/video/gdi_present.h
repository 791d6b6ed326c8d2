// Under Wine a child window that holds a Direct3D device shows nothing more
// on the X screen: neither its presents nor later GDI drawing into it get
// there (Wine 8 keeps the window's OpenGL surface in an X window under an
// offscreen parent). There the device lives on a hidden window of its own,
// and each frame goes from the back buffer into the video window through GDI.
//
// The hidden window belongs to a small thread of its own that pumps its
// messages, so whichever thread makes, resets or drops the device, the
// messages Wine's Direct3D sends to its window are answered. The same thread
// does the GDI copy once the device has read the frame back: waiting for the
// read-back on the presenting thread held a loaded machine's graph for
// seconds at the first frame (the device's first shaders are built then).
#pragma once

#include <windows.h>

#include <d3d9.h>

#include <condition_variable>
#include <mutex>
#include <thread>

class GdiPresent {
public:
    // Starts the window thread under Wine; elsewhere nothing.
    GdiPresent();
    ~GdiPresent();
    GdiPresent(const GdiPresent&) = delete;
    GdiPresent& operator=(const GdiPresent&) = delete;

    // Whether frames go through GDI instead of the device's Present.
    bool Active() const { return m_hidden != nullptr; }
    // The window the device presents to: the hidden one, else the video window.
    HWND DeviceWindow(HWND video) const { return m_hidden ? m_hidden : video; }
    // Has the device read source of the back buffer back; the window thread
    // then copies it to destination of the window's client area, as Present
    // would. A newer frame replaces one not yet copied. Present and
    // ReleaseSurfaces come from one thread at a time (the presenter's lock).
    // The caller waits for the device's work after each frame
    // (FinishDeviceWork), which also keeps the read-backs from queuing up.
    HRESULT Present(IDirect3DDevice9* device, const RECT& source, HWND window, const RECT& destination);
    // Before the device goes: the surfaces belong to it. Waits for a copy
    // under way.
    void ReleaseSurfaces();

private:
    struct Slot {
        IDirect3DSurface9* part = nullptr;  // the presented part, on the device
        IDirect3DSurface9* copy = nullptr;  // and in system memory
        IDirect3DQuery9* done = nullptr;    // signalled once the read-back is done
        HWND window = nullptr;
        RECT destination = {};
    };
    static constexpr int kSlots = 3;  // one filled, one waiting, one being copied

    void Run(HANDLE started);
    void PumpMessages();
    void CopyToWindow(Slot& slot);
    static void ReleaseSlot(Slot& slot);

    HWND m_hidden = nullptr;
    HANDLE m_wake = nullptr;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_copied;
    Slot m_slots[kSlots];
    int m_ready = -1;    // the newest frame to copy
    int m_copying = -1;  // the one the window thread copies now
    bool m_quit = false;
};
