#pragma once
// What skin sections and the skin loader need of the play view, which lives
// above this library: the view registers itself here for its lifetime.
#include <windows.h>

class CWnd;

namespace KW::Window::UI {

class XDigit;
class XProgress;
class XStatic;

class SkinPlayView {
public:
    virtual ~SkinPlayView() = default;
    virtual CWnd* GetSkinViewWnd() = 0;
    virtual void SetVideoAreaExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) = 0;
    virtual void SetSeekSlider(XProgress* slider) = 0;
    virtual void SetVolumeSlider(XProgress* slider) = 0;
    virtual void SetTimeStatusWidget(XDigit* digit) = 0;
    virtual void SetClockWidget(XDigit* digit) = 0;
    virtual void SetCenterTextWidget(XStatic* text) = 0;
    // The view's key filter; true when it took the message.
    virtual BOOL FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

void SetSkinPlayView(SkinPlayView* view);
SkinPlayView* GetSkinPlayView();

}  // namespace KW::Window::UI
