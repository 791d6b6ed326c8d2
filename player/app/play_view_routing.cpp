// Command routing of the view, its window procedure (cursor, sizing by the
// border zones, DVD menu mouse) and the procedure it sets on the main window.
#include "player/app/play_view.h"
#include "player/playback/handler_video_features.h"

#include "player/app/result_messages.h"
#include "player/app/view_routing.h"
#include "player/playback/dvd_player.h"
#include "player/playback/handler_audio.h"
#include "player/playback/player.h"
#include "player/ui/skin/skin_section_window.h"

namespace {

constexpr int kBorder = 8;

// The main window's procedure before the view's, and the view behind it.
WNDPROC g_parentProc = nullptr;
// Non-null while the view's procedure is installed. There is one set of these globals, so one main
// window and one view can be hooked at a time.
HWND g_parentWindow = nullptr;
CPlayView* g_parentView = nullptr;

// The code is the high word of a WM_COMMAND wParam. In these ranges the whole 32-bit value is the
// command id: 0x012A0F10 has the high word 0x12A and is run as 0x012A0F10, not as 0x0F10. Codes
// 0x1AA to 0x1AF lie between the ranges and are not accepted.
bool IsCommandRange(UINT code)
{
    return (code >= 0x12A && code <= 0x1A9) || (code >= 0x1B0 && code <= 0x2AE);
}

// A skin section under the cursor that holds it (an interactive widget is hot).
bool IsOverHoldingSection(POINT screen)
{
    // FromHandlePermanent gives null for a window without a lasting MFC object, and the cast gives
    // null for one that is no skin window; both count as not held.
    auto* section = dynamic_cast<CSkinWnd*>(CWnd::FromHandlePermanent(::WindowFromPoint(screen)));
    return section && section->IsHot();
}

}  // namespace

BOOL CPlayView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    if (IsCommandRange(code) && ExecuteCommand(static_cast<int>(wParam)))
        return TRUE;
    if (code == 0) {
        const int id = LOWORD(wParam);
        if (ExecuteCommand(id))
            return TRUE;
        // Reached only when the command table did not take the id. The message still goes on to
        // the base class afterwards.
        if (IsDVDPlayer())
            RunDvdMenuCommand(GetDvdControl(), id, OvMMPlayer::SubtitleControl());
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CPlayView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        // Windows can send WM_MOUSEMOVE without any movement, for example when windows change
        // under the pointer. Comparing positions keeps such a message from bringing a hidden
        // cursor back; buttons and the wheel show it regardless.
        const bool moved = cursor.x != m_lastCursor.x || cursor.y != m_lastCursor.y;
        m_lastCursor = cursor;
        if (message != WM_MOUSEMOVE || moved)
            ShowMouseCursor(true);
        LRESULT result = 0;
        // Sizing comes before the DVD menu, so a press in the border zone does not also activate a
        // menu button.
        if (HandleBorderSizing(message, cursor, &result))
            return result;
        if ((message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) &&
            HandleDvdMenuInput(m_hWnd, message, wParam, lParam))
            return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CPlayView::HandleBorderSizing(UINT message, POINT screen, LRESULT* result)
{
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN)
        return false;
    HWND main = GetMainWindow();
    // Full screen, maximised and minimised windows have no border to drag.
    if ((m_screenMode >= 2 && m_screenMode <= 4) || !main || ::IsZoomed(main) || ::IsIconic(main))
        return false;
    // While a window of this thread holds the capture a drag is under way, and its cursor must not
    // change.
    if (message == WM_MOUSEMOVE && ::GetCapture())
        return false;
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    const int zone = HitTestWindowBorder(client, rect, kBorder);
    if (zone < 0 || IsOverHoldingSection(screen))
        return false;
    ::SetCursor(::LoadCursorW(nullptr, BorderZoneCursor(zone)));
    // The capture is released first so the main window's sizing loop can take the mouse. The
    // command is posted, so that loop starts after this handler has returned.
    if (message == WM_LBUTTONDOWN) {
        ::ReleaseCapture();
        ::PostMessageW(main, WM_SYSCOMMAND, BorderZoneSizeCommand(zone), MAKELPARAM(screen.x, screen.y));
    }
    *result = 1;
    return true;
}

bool CPlayView::HandleDvdMenuInput(HWND, UINT message, WPARAM wParam, LPARAM)
{
    IDvdControl2* control = IsDVDPlayer() ? GetDvdControl() : nullptr;
    if (!control)
        return false;
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    const RECT video = m_player->GetFittedVideoRect();
    // The menu calls expect a point relative to the video, not to the view: client point (110, 90)
    // with the video at left 10, top 40 becomes (100, 50).
    point.x -= video.left;
    point.y -= video.top;
    // Stays a failure unless a DVD call succeeds, so other keys and messages, and a move during a
    // drag, return false and get their normal handling.
    HRESULT hr = E_FAIL;
    switch (message) {
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN: hr = control->ActivateButton(); break;
        case VK_LEFT: hr = control->SelectRelativeButton(DVD_Relative_Left); break;
        case VK_UP: hr = control->SelectRelativeButton(DVD_Relative_Upper); break;
        case VK_RIGHT: hr = control->SelectRelativeButton(DVD_Relative_Right); break;
        case VK_DOWN: hr = control->SelectRelativeButton(DVD_Relative_Lower); break;
        default: break;
        }
        break;
    case WM_MOUSEMOVE:
        if (!m_dragging)
            hr = control->SelectAtPosition(point);
        break;
    case WM_LBUTTONDOWN: hr = control->ActivateAtPosition(point); break;
    default: break;
    }
    return SUCCEEDED(hr);
}

void CPlayView::SubclassParent()
{
    CWnd* owner = GetOwner();
    HWND target = owner ? owner->m_hWnd : ::GetParent(m_hWnd);
    if (!target || g_parentWindow)
        return;
    // Set before the procedure is installed, since ParentWindowProc reads the view from its first
    // message on.
    g_parentView = this;
    g_parentWindow = target;
    g_parentProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPlayView::ParentWindowProc)));
}

void CPlayView::UnsubclassParent()
{
    // A view that did not install the procedure must not remove another view's hook.
    if (g_parentView != this)
        return;
    if (g_parentWindow && ::IsWindow(g_parentWindow) && g_parentProc)
        ::SetWindowLongPtrW(g_parentWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    g_parentView = nullptr;
    g_parentWindow = nullptr;
    g_parentProc = nullptr;
}

LRESULT CALLBACK CPlayView::ParentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CPlayView* view = g_parentView;
    if (view) {
        // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked
        // off before comparing: 0xF142 becomes 0xF140, SC_SCREENSAVE. Returning 1 without passing
        // the message on keeps the default handling from acting on it.
        const UINT command = static_cast<UINT>(wParam & 0xFFF0);
        if (message == WM_SYSCOMMAND && (command == SC_SCREENSAVE || command == SC_MONITORPOWER) &&
            view->IsScreenSaverBlocked())
            return 1;
        if (view->FilterMessage(window, message, wParam, lParam))
            return 1;
    }
    return g_parentProc ? ::CallWindowProcW(g_parentProc, window, message, wParam, lParam) : 0;
}

// Closing the view closes the program's main window instead; the base class is not called, so the
// view is not destroyed here.
void CPlayView::OnClose()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_CLOSE);
}

LRESULT CPlayView::OnAboutMessage(WPARAM, LPARAM)
{
    ShowAbout();
    return 0;
}

// Second half of SeekTo, which asks for this notice. The lock is held through ApplyPlaybackRate,
// which enters it again on the same thread.
LRESULT CPlayView::OnSeekAudioNotice(WPARAM, LPARAM)
{
    KW::System::Threading::Sync::ScopedLock guard(m_lock);
    if (IsLoading() || !m_player)
        return 0;
    // One notice for each seek that asked for it.
    OvMMPlayer::SetAudioSwitcherNotice(nullptr, 0);
    ApplyPlaybackRate();
    return 0;
}

int CPlayView::ShowResultMessage(int code, const wchar_t* text)
{
    // The leading :: is needed: inside the class the plain name finds this method, which would
    // then call itself.
    return ::ShowResultMessage(code, text);
}
