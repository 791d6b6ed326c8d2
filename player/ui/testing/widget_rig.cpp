#include "player/ui/testing/widget_rig.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace UiTest {
namespace {

bool Logs(UINT message)
{
    switch (message) {
    case 0x0C89:
    case 0x7623:
    case 0x4922:
    case 0x4923:
    case 0x3403:
    case 0x3B49:
    case WM_USER:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Logs(message)) {
        Log().push_back({window, message, wParam, lParam});
        wchar_t text[64];
        swprintf(text, 64, L"msg %04X %d", message, static_cast<int>(message == 0x7623 ? wParam : 0));
        Events().push_back(text);
        if (message == 0x3403)
            return 1;
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* RecordingClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"VazUiTestRecording";
        return ::RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"VazUiTestRecording";
}

void Drain()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

}  // namespace

std::vector<Logged>& Log()
{
    static std::vector<Logged> log;
    return log;
}

std::vector<std::wstring>& Events()
{
    static std::vector<std::wstring> events;
    return events;
}

void AddEvent(const std::wstring& text)
{
    Events().push_back(text);
}

HostRig::HostRig()
{
    HWND host = ::CreateWindowExW(WS_EX_TOPMOST, RecordingClass(), L"control", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                  200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(nullptr, host);
    host_.Attach(host);
    spy_ = ::CreateWindowExW(0, RecordingClass(), L"spy", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    ::SetForegroundWindow(host);
    ::UpdateWindow(host);
    Drain();
    Log().clear();
    Events().clear();
}

HostRig::~HostRig()
{
    ::ReleaseCapture();
    HWND host = host_.Detach();
    ::DestroyWindow(host);
    ::DestroyWindow(spy_);
    Drain();
}

void HostRig::MoveCursor(int x, int y)
{
    POINT p{x, y};
    ::ClientToScreen(HostHandle(), &p);
    ::SetCursorPos(p.x, p.y);
    POINT now{};
    ::GetCursorPos(&now);
    EXPECT_EQ(p.x, now.x);
    EXPECT_EQ(p.y, now.y);
}

LRESULT HostRig::Send(UINT message, int x, int y, WPARAM wParam)
{
    MoveCursor(x, y);
    return ::SendMessageW(HostHandle(), message, wParam, MAKELPARAM(x, y));
}

void HostRig::Click(int x, int y)
{
    Send(WM_MOUSEMOVE, x, y);
    Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, x, y);
}

std::vector<Logged> HostRig::Messages(HWND window, UINT message) const
{
    std::vector<Logged> found;
    for (const Logged& l : Log())
        if (l.window == window && l.message == message)
            found.push_back(l);
    return found;
}

void WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& pixel)
{
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + stride * height;
    std::vector<unsigned char> rows(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            unsigned char* p = &rows[static_cast<size_t>(height - 1 - y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, out);
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info, sizeof(info), 1, out);
    fwrite(rows.data(), 1, rows.size(), out);
    fclose(out);
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vaz_ui_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
}

Canvas::Canvas(int width, int height, COLORREF fill)
{
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    old_ = ::SelectObject(dc_, bitmap_);
    HBRUSH brush = ::CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    ::FillRect(dc_, &all, brush);
    ::DeleteObject(brush);
}

Canvas::~Canvas()
{
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

}  // namespace UiTest
