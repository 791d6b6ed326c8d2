#pragma once
// A visible host window for skin widgets with a message log, a spy window
// as notification target, real cursor moves and BMP strips drawn here.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfcwin/wnd.h"
#include "player/ui/widgets/widget_neighbours.h"

namespace UiTest {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages of the widget framework (and WM_USER) that reached the host's
// own procedure or the spy, and texts the tests add, in order.
std::vector<Logged>& Log();
std::vector<std::wstring>& Events();
// Recorded as an event when it happens.
void AddEvent(const std::wstring& text);

// A section window of the skin window "main"; its text is the section name.
class SectionWnd : public CWnd, public KW::Window::UI::SkinWindowNamed {
public:
    std::wstring GetSkinWindowName() const override { return L"main"; }
};

class HostRig {
public:
    HostRig();
    ~HostRig();
    CWnd* Host() { return &host_; }
    HWND HostHandle() const { return host_.GetSafeHwnd(); }
    HWND Spy() const { return spy_; }
    // Puts the cursor on the host's client point, then sends the message there.
    void MoveCursor(int x, int y);
    LRESULT Send(UINT message, int x, int y, WPARAM wParam = 0);
    void Click(int x, int y);
    // Messages of the kind logged for the window, in order.
    std::vector<Logged> Messages(HWND window, UINT message) const;

private:
    SectionWnd host_;
    HWND spy_ = nullptr;
};

// A 24-bit BMP file drawn pixel by pixel.
void WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& pixel);
std::wstring TempPath(const wchar_t* name);

// A memory picture of the given size filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace UiTest
