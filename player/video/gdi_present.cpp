/*
 * Keeps frames visible under Wine by reading them back from the device and blitting them into the
 * video window. Present, on the caller's thread, picks a free slot, queues the read-back into it
 * and publishes its index in m_ready. Run, on the window thread, moves that index to m_copying and
 * lets CopyToWindow blit it. m_lock guards both indices and m_quit; the slots' contents are kept
 * apart by the indices, not by the lock. Outside Wine no thread starts and m_hidden stays null.
 */
#include "player/video/gdi_present.h"

#include "framework/system/system_queries.h"
#include "player/video/safe_release.h"

namespace {

constexpr wchar_t kDeviceWindowClass[] = L"VazPresenterDeviceWindow";

HWND MakeHiddenWindow()
{
    // The static initialiser registers the class once per process, even with several GdiPresent
    // objects; a second registration of the same name would fail and return 0.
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
    if (!RunsUnderWine())
        return;
    m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_wake && started) {
        m_thread = std::thread([this, started] { Run(started); });
        // Run stores m_hidden before it sets the event, so after this wait the handle can be read
        // without the lock and does not change while the thread runs.
        WaitForSingleObject(started, INFINITE);
        // Without its window the thread has ended already.
        if (!m_hidden)
            m_thread.join();
    }
    if (started)
        CloseHandle(started);
}

GdiPresent::~GdiPresent()
{
    // Must come while the window thread still runs, because it waits for that thread to end a copy
    // under way.
    ReleaseSurfaces();
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_quit = true;
        }
        SetEvent(m_wake);
        m_thread.join();
    }
    if (m_wake)
        CloseHandle(m_wake);
}

void GdiPresent::ReleaseSlot(Slot& slot)
{
    SafeRelease(slot.done);
    SafeRelease(slot.part);
    SafeRelease(slot.copy);
}

void GdiPresent::ReleaseSurfaces()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Withdrawn before the wait, so the thread finds no further frame once the current copy ends.
    // The lock is then held through the releases.
    m_ready = -1;
    m_copied.wait(lock, [this] { return m_copying < 0; });
    for (Slot& slot : m_slots)
        ReleaseSlot(slot);
}

void GdiPresent::PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void GdiPresent::Run(HANDLE started)
{
    m_hidden = MakeHiddenWindow();
    SetEvent(started);
    if (!m_hidden)
        return;
    for (;;) {
        // The event resets itself and may stand for several frames, so what to do is read from
        // m_quit and m_ready, not from the wait's result.
        MsgWaitForMultipleObjects(1, &m_wake, FALSE, INFINITE, QS_ALLINPUT);
        PumpMessages();
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_quit)
            break;
        const int s = m_ready;
        if (s < 0)
            continue;
        // Both indices change under one lock; otherwise Present could see the slot as free in
        // between and overwrite it.
        m_ready = -1;
        m_copying = s;
        lock.unlock();
        CopyToWindow(m_slots[s]);
        lock.lock();
        m_copying = -1;
        lock.unlock();
        m_copied.notify_all();
    }
    // Windows lets only the creating thread destroy a window, so this happens here and not in the
    // destructor.
    DestroyWindow(m_hidden);
}

void GdiPresent::CopyToWindow(Slot& slot)
{
    // Asked without waiting, so the surface is read only once the device
    // has written it, and the messages keep being answered meanwhile.
    while (slot.done) {
        // S_FALSE means the device is still working. The flush pushes the queued commands out,
        // without which the query might not complete.
        const HRESULT hr = slot.done->GetData(nullptr, 0, D3DGETDATA_FLUSH);
        if (FAILED(hr))
            return;
        if (hr == S_OK)
            break;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_quit)
                return;
        }
        // Sleeps up to 2 ms, less if a message arrives, before asking again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        PumpMessages();
    }
    D3DSURFACE_DESC desc{};
    HDC from = nullptr;
    if (FAILED(slot.copy->GetDesc(&desc)) || FAILED(slot.copy->GetDC(&from)))
        return;
    if (HDC to = GetDC(slot.window)) {
        const RECT& d = slot.destination;
        const int cx = d.right - d.left, cy = d.bottom - d.top;
        if (cx == int(desc.Width) && cy == int(desc.Height))
            BitBlt(to, d.left, d.top, cx, cy, from, 0, 0, SRCCOPY);
        else
            StretchBlt(to, d.left, d.top, cx, cy, from, 0, 0, int(desc.Width), int(desc.Height), SRCCOPY);
        ReleaseDC(slot.window, to);
    }
    slot.copy->ReleaseDC(from);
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
    // A slot the window thread neither copies nor is about to copy.
    int s = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // At most two of the three slots are taken, so the search ends inside the array: with
        // m_ready 1 and m_copying 0 it stops at 2.
        while (s == m_ready || s == m_copying)
            ++s;
    }
    Slot& slot = m_slots[s];
    const UINT w = UINT(part.right - part.left), h = UINT(part.bottom - part.top);
    if (slot.part &&
        (FAILED(slot.part->GetDesc(&have)) || have.Width != w || have.Height != h || have.Format != desc.Format))
        ReleaseSlot(slot);
    if (!slot.part)
        hr = device->CreateRenderTarget(w, h, desc.Format, D3DMULTISAMPLE_NONE, 0, FALSE, &slot.part, nullptr);
    if (SUCCEEDED(hr) && !slot.copy)
        hr = device->CreateOffscreenPlainSurface(w, h, desc.Format, D3DPOOL_SYSTEMMEM, &slot.copy, nullptr);
    // Without the query the copy waits for the device inside GetDC.
    if (SUCCEEDED(hr) && !slot.done && FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &slot.done)))
        slot.done = nullptr;
    // GetRenderTargetData copies whole surfaces of equal size and format, so the part is first cut
    // out into a render target of its own.
    if (SUCCEEDED(hr))
        hr = device->StretchRect(backBuffer, &part, slot.part, nullptr, D3DTEXF_NONE);
    backBuffer->Release();
    if (SUCCEEDED(hr))
        hr = device->GetRenderTargetData(slot.part, slot.copy);
    if (SUCCEEDED(hr) && slot.done)
        slot.done->Issue(D3DISSUE_END);
    if (FAILED(hr)) {
        ReleaseSlot(slot);
        return hr;
    }
    // The part's share of the destination, as Present scales source to destination.
    const LONG sw = source.right - source.left, sh = source.bottom - source.top;
    const LONG dw = destination.right - destination.left, dh = destination.bottom - destination.top;
    // The non-empty intersection guarantees that sw and sh are above zero. With source 0 to 200, a
    // back buffer 100 wide and destination 0 to 400, w is 100 and the result spans 0 to 200.
    const LONG x = destination.left + MulDiv(part.left - source.left, dw, sw);
    const LONG y = destination.top + MulDiv(part.top - source.top, dh, sh);
    slot.destination = RECT{x, y, x + MulDiv(int(w), dw, sw), y + MulDiv(int(h), dh, sh)};
    slot.window = window;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Replacing an index not yet taken drops that older frame and frees its slot.
        m_ready = s;
    }
    SetEvent(m_wake);
    return S_OK;
}
