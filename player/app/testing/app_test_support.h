#pragma once
// Shared pieces of the program tests: the clips, a bounded message pump and
// window queries.
#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dshow/testkit/fixtures.h"

namespace AppTest {

inline std::wstring Clip(const wchar_t* name)
{
    return vaz::dshow::testkit::FixturePath((std::wstring(L"app\\") + name).c_str());
}

// Pumps this thread's messages until done() or the time-out.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Closes a main frame and waits until its window has gone. A frame asked to
// close while media loads posts its close again, so the send alone may return
// with the frame and its view alive; the next test's view would then share
// the program's singletons with it until the late close frees them.
inline bool CloseFrame(HWND frame, DWORD timeoutMs = 10000)
{
    if (!IsWindow(frame))
        return true;
    SendMessageW(frame, WM_CLOSE, 0, 0);
    return PumpUntil([frame] { return !IsWindow(frame); }, timeoutMs);
}

inline std::wstring ClassOf(HWND w)
{
    wchar_t name[256] = {};
    GetClassNameW(w, name, 256);
    return name;
}

inline std::wstring TextOf(HWND w)
{
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return text;
}

// The pixels of a screen rectangle, top-down, 0x00RRGGBB.
inline std::vector<DWORD> CaptureScreen(const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return {};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size_t(w) * h);
    for (DWORD& p : pixels)
        p &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Number of distinct colours (up to 64) among every step-th pixel of a
// picture w pixels wide.
inline int CountColours(const std::vector<DWORD>& pixels, int w, int step = 4)
{
    if (w <= 0)
        return 0;
    const int h = static_cast<int>(pixels.size() / w);
    int colours = 0;
    DWORD seen[64];
    for (int y = 0; y < h && colours < 64; y += step)
        for (int x = 0; x < w && colours < 64; x += step) {
            const DWORD c = pixels[size_t(y) * w + x];
            bool known = false;
            for (int i = 0; i < colours; ++i)
                known = known || seen[i] == c;
            if (!known)
                seen[colours++] = c;
        }
    return colours;
}

// Number of distinct colours among the pixels of a screen rectangle.
inline int CountScreenColours(const RECT& area, int step = 4)
{
    return CountColours(CaptureScreen(area), area.right - area.left, step);
}

}  // namespace AppTest
