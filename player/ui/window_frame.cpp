#include "player/ui/window_frame.h"

#include "platform/mfcwin/wnd.h"

void WindowFrame::SetFrame(bool on)
{
    // The frame changes at once, so the client area the skin lays out is the new one.
    if (m_frameWindow)
        CWnd::ModifyStyle(m_frameWindow, on ? 0 : WS_CAPTION | WS_THICKFRAME, on ? WS_CAPTION | WS_THICKFRAME : 0,
                          SWP_FRAMECHANGED);
    m_frame = on;
}
