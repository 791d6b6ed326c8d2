#pragma once
// A frameless main window with a play view child that wears test skins, and
// skins written as folders and as archives (twins of the same files).
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "platform/mfcwin/wnd.h"
#include "player/ui/skin/skin_play_view.h"
#include "player/ui/testing/picture_bytes.h"
#include "player/ui/skin/window_frame.h"

namespace UiTest {

class TestView : public CWnd, public KW::Window::UI::SkinPlayView, public WindowFrame {
public:
    CWnd* GetSkinViewWnd() override { return this; }
    void SetVideoAreaExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) override
    {
        videoArea = std::wstring(x) + L"," + y + L"," + w + L"," + h;
    }
    void SetSeekSlider(KW::Window::UI::XProgress* s) override { seek = s; }
    void SetVolumeSlider(KW::Window::UI::XProgress* s) override { volume = s; }
    void SetTimeStatusWidget(KW::Window::UI::XDigit* d) override { time = d; }
    void SetClockWidget(KW::Window::UI::XDigit* d) override { clock = d; }
    void SetCenterTextWidget(KW::Window::UI::XStatic* s) override { centerText = s; }
    BOOL FilterMessage(HWND, UINT message, WPARAM, LPARAM) override
    {
        filtered.push_back(message);
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::wstring videoArea;
    KW::Window::UI::XProgress* seek = nullptr;
    KW::Window::UI::XProgress* volume = nullptr;
    KW::Window::UI::XDigit* time = nullptr;
    KW::Window::UI::XDigit* clock = nullptr;
    KW::Window::UI::XStatic* centerText = nullptr;
    std::vector<UINT> filtered;
    // Mouse messages that reached the view, with their points.
    std::vector<std::pair<UINT, POINT>> mouse;
};

// The main window (a visible popup) and the view over its client area.
class SkinRig {
public:
    explicit SkinRig(int width = 400, int height = 300);
    ~SkinRig();
    CWnd* Frame() { return &frame_; }
    TestView* View() { return &view_; }
    // The frame's window region contains the client point of the frame.
    bool InShape(int x, int y) const;
    bool HasShape() const;
    SIZE ViewSize() const;

private:
    CWnd frame_;
    TestView view_;
};

using SkinFiles = std::map<std::string, std::string>;  // name inside the skin, bytes

// A fresh temporary folder of this process.
std::wstring NewTempFolder(const wchar_t* name);
void RemoveTree(const std::wstring& folder);
// Writes the files below the folder ("/" in names makes sub-folders).
void WriteSkinFolder(const std::wstring& folder, const SkinFiles& files);
bool WriteSkinArchive(const std::wstring& path, const SkinFiles& files);
// The bytes of a 24-bit BMP drawn pixel by pixel.
std::string BmpBytes(int width, int height, const std::function<COLORREF(int x, int y)>& pixel);
std::string SolidBmp(int width, int height, COLORREF colour);
std::string Narrow(const std::wstring& text);
// The files' bytes, empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);

}  // namespace UiTest
