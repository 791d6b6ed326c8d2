/*
 * Adds the caption and sizing border to the bound window or strips them.
 */
#include "player/ui/skin/window_frame.h"

#include "platform/mfcwin/wnd.h"

void WindowFrame::SetFrame(bool on)
{
    if (m_frameWindow)
        CWnd::ModifyStyle(m_frameWindow, on ? 0 : WS_CAPTION | WS_THICKFRAME, on ? WS_CAPTION | WS_THICKFRAME : 0, 0);
    m_frame = on;
}
