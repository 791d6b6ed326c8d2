/*
 * Registers a window class whose windows start out on DefWindowProcW.
 */
#include "player/app/window_class.h"

#include "platform/mfcwin/afxwin.h"

bool RegisterShellWindowClass(const wchar_t* name)
{
    WNDCLASSW wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour is given as its index plus one, which keeps index 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return AfxRegisterClass(&wc) != FALSE;
}
