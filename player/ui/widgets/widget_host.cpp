#include "player/ui/widgets/widget_host.h"

#include <algorithm>
#include <unordered_map>

#include "platform/mfcwin/afxcmn.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/ui/widgets/widget_neighbours.h"
#include "player/ui/widgets/xwindow.h"

namespace KW::Window::UI {
namespace {

struct HostEntry {
    WNDPROC original = nullptr;
    std::vector<XWindow*> widgets;
};

// UI thread only, like the widgets.
std::unordered_map<HWND, HostEntry>& Hosts()
{
    static auto* hosts = new std::unordered_map<HWND, HostEntry>;
    return *hosts;
}

HostEntry* Find(HWND host)
{
    auto it = Hosts().find(host);
    return it == Hosts().end() ? nullptr : &it->second;
}

// Puts the host's own procedure back when nobody subclassed it after us;
// otherwise the entry stays, empty, to keep forwarding.
void Release(HWND host, bool destroyed)
{
    HostEntry* entry = Find(host);
    if (!entry)
        return;
    const auto ours = reinterpret_cast<LONG_PTR>(&WidgetHost::Procedure);
    if (!destroyed && ::GetWindowLongPtrW(host, GWLP_WNDPROC) != ours)
        return;
    if (!destroyed)
        ::SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry->original));
    Hosts().erase(host);
}

bool IsMouseMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
    case kMsgEndCapture:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool WidgetHost::Add(HWND host, XWindow* widget)
{
    if (HostEntry* entry = Find(host)) {
        entry->widgets.push_back(widget);
        return false;
    }
    HostEntry entry;
    entry.original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WidgetHost::Procedure)));
    entry.widgets.push_back(widget);
    Hosts()[host] = std::move(entry);
    return true;
}

void WidgetHost::Remove(XWindow* widget)
{
    for (auto& [host, entry] : Hosts()) {
        auto it = std::find(entry.widgets.begin(), entry.widgets.end(), widget);
        if (it == entry.widgets.end())
            continue;
        entry.widgets.erase(it);
        if (entry.widgets.empty())
            Release(host, false);
        return;
    }
}

std::vector<XWindow*> WidgetHost::WidgetsOf(HWND host)
{
    HostEntry* entry = Find(host);
    return entry ? entry->widgets : std::vector<XWindow*>();
}

bool WidgetHost::Holds(HWND host, XWindow* widget)
{
    HostEntry* entry = Find(host);
    return entry && std::find(entry->widgets.begin(), entry->widgets.end(), widget) != entry->widgets.end();
}

LRESULT CALLBACK WidgetHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HostEntry* entry = Find(window);
    if (!entry)
        return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = entry->original;
    const LRESULT result = ::CallWindowProcW(original, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Release(window, true);
        return result;
    }
    if (message == WM_PAINT)
        PaintAll(window);
    else if (IsMouseMessage(message))
        Dispatch(window, message, wParam, lParam);
    return result;
}

void WidgetHost::PaintAll(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    HDC dc = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP image = CreateScreenBitmap(client.right, client.bottom);
    if (memory && image) {
        HGDIOBJ old = ::SelectObject(memory, image);
        for (XWindow* widget : WidgetsOf(window))
            if (Holds(window, widget))
                widget->Redraw(memory);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
    }
    if (image)
        ::DeleteObject(image);
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(window, dc);
}

void WidgetHost::RelayTooltip(HWND window, XWindow* widget, UINT message, WPARAM wParam, LPARAM lParam, POINT at)
{
    if (!TooltipsShown() || !widget->PrepareTooltip() || !widget->m_tooltip)
        return;
    widget->m_tooltip->SetToolRect(widget->m_host, 1, &widget->m_rect);
    MSG msg{window, message, wParam, lParam, ::GetTickCount(), at};
    widget->m_tooltip->RelayEvent(&msg);
}

// Any callback may send messages whose handlers remove widgets, so every
// widget is looked up again before it is called.
void WidgetHost::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(window, &at);
    XWindow* hit = nullptr;
    XWindow* captured = nullptr;
    auto alive = [window](XWindow* w) { return w && Holds(window, w); };

    for (XWindow* w : WidgetsOf(window)) {
        if (!alive(w) || !w->m_visible || !w->m_enabled)
            continue;
        if (message == kMsgEndCapture) {
            w->OnCaptureEnd();
            continue;
        }
        if (w->m_captured) {
            captured = w;
            if (message == WM_MOUSEMOVE)
                w->OnMouseMove();
        }
        if (alive(w) && w->HitTest(at.x, at.y)) {
            if (message == WM_MOUSEMOVE && !w->m_captured)
                w->OnMouseMove();
            hit = w;
            if (alive(w))
                RelayTooltip(window, w, message, wParam, lParam, at);
            if (message == WM_LBUTTONUP && captured == w && alive(w))
                w->OnClick();
        }
        if (!alive(w))
            continue;
        if (w->m_mouseInside) {
            w->m_mouseInside = false;
            ::SendMessageW(window, kMsgHotChanged, 0, 0);
            if (alive(w))
                w->OnMouseLeave();
        } else if (captured == w) {
            if (message == WM_LBUTTONUP)
                w->OnLButtonUp();
            else if (message == WM_RBUTTONUP)
                w->OnRButtonUp();
        }
    }

    if (!alive(hit) || (captured && captured != hit))
        return;
    switch (message) {
    case WM_MOUSEMOVE:
        if (!hit->m_mouseInside) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, HOVER_DEFAULT};
            if (::TrackMouseEvent(&track)) {
                hit->m_mouseInside = true;
                hit->OnMouseEnter();
                if (alive(hit))
                    ::SendMessageW(window, kMsgHotChanged, hit->m_hot ? 1 : 0, 0);
            }
        }
        break;
    case WM_LBUTTONDOWN: hit->OnLButtonDown(); break;
    case WM_LBUTTONUP: hit->OnLButtonUp(); break;
    case WM_RBUTTONDOWN: hit->OnRButtonDown(); break;
    case WM_RBUTTONUP: hit->OnRButtonUp(); break;
    case WM_MOUSELEAVE:
        hit->m_mouseInside = false;
        ::SendMessageW(window, kMsgHotChanged, 0, 0);
        if (alive(hit)) {
            hit->OnMouseLeave();
            if (alive(hit) && hit->m_tooltip)
                hit->m_tooltip->Activate(FALSE);
        }
        break;
    default: break;
    }
}

}  // namespace KW::Window::UI
