#pragma once
// The hosts of the skin widgets: for each host window, its original window
// procedure and its widgets in attach order (the paint and hit order). The
// host is subclassed while it holds widgets; its own procedure sees every
// message first and is put back when the last widget goes, at the latest
// when the window is destroyed.
#include <windows.h>

#include <vector>

namespace KW::Window::UI {

class XWindow;

class WidgetHost {
public:
    // True when this widget subclassed the host (the first one attached).
    static bool Add(HWND host, XWindow* widget);
    static void Remove(XWindow* widget);
    // The widgets of the host now; empty when it has none.
    static std::vector<XWindow*> WidgetsOf(HWND host);
    static bool Holds(HWND host, XWindow* widget);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static void PaintAll(HWND window);
    static void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void RelayTooltip(HWND window, XWindow* widget, UINT message, WPARAM wParam, LPARAM lParam, POINT at);
};

}  // namespace KW::Window::UI
