#pragma once
// Shared pieces of the program tests: the clips, a bounded message pump and
// window queries.
#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>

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

// Number of distinct colours among the pixels of a screen rectangle.
inline int CountScreenColours(const RECT& area, int step = 4)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return 0;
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
    int colours = 0;
    DWORD seen[64];
    const auto* px = static_cast<const DWORD*>(bits);
    for (int y = 0; y < h && colours < 64; y += step)
        for (int x = 0; x < w && colours < 64; x += step) {
            const DWORD c = px[y * w + x] & 0xFFFFFF;
            bool known = false;
            for (int i = 0; i < colours; ++i)
                known = known || seen[i] == c;
            if (!known)
                seen[colours++] = c;
        }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return colours;
}

}  // namespace AppTest
