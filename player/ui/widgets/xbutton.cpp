/*
 * Runs push and check buttons as small state machines: the mouse handlers set m_state and
 * invalidate the rectangle, and Paint picks the strip frame for that state. While m_captured is
 * set, entering and leaving are ignored, so a pressed button keeps its frame until the release. A
 * click notifies a window and runs a script function; after such calls the code asks StillAttached
 * before it touches the host again.
 */
#include "player/ui/widgets/xbutton.h"

#include "framework/ui/monitor.h"
#include "framework/util/class_type_id.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/widgets/widget_draw.h"

namespace KW::Window::UI {

XButton::XButton()
{
    m_tooltipEnabled = true;
}

// Frees the handles this class declares; m_image and m_disabledImage are members of XWindow.
XButton::~XButton()
{
    for (HBITMAP b : {m_hoverImage, m_pressedImage})
        if (b)
            ::DeleteObject(b);
    if (m_region)
        ::DeleteObject(m_region);
}

bool XButton::LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive)
{
    m_transparentColour = colour;
    // The split works on copies of the handles, so the members change only when it succeeds.
    HBITMAP frames[4] = {m_image, m_hoverImage, m_pressedImage, m_disabledImage};
    if (SplitImageStrip(frames, 4, path, colour, archive)) {
        m_image = frames[0];
        m_hoverImage = frames[1];
        m_pressedImage = frames[2];
        m_disabledImage = frames[3];
    } else {
        // After a failure only handles that no member holds are deleted; deleting one of the
        // others would leave a member pointing at a dead bitmap.
        for (HBITMAP b : frames)
            if (b && b != m_image && b != m_hoverImage && b != m_pressedImage && b != m_disabledImage)
                ::DeleteObject(b);
    }
    if (m_image) {
        const SIZE size = BitmapSize(m_image);
        FillEmptySize(m_image, size.cx, size.cy);
    }
    Invalidate(true);
    return m_image != nullptr;
}

void XButton::OnLButtonDown()
{
    // With the capture the host still gets the release when the cursor has left its window.
    if (HWND host = GetHostHandle())
        ::SetCapture(host);
    m_captured = true;
    m_state = 2;
    Invalidate(true);
}

void XButton::OnLButtonUp()
{
    ::ReleaseCapture();
    m_captured = false;
    // A released button shows the normal frame, not the hover one, until the next enter.
    if (m_state == 2)
        m_state = 0;
    Invalidate(true);
}

void XButton::OnMouseEnter()
{
    if (m_captured)
        return;
    m_hot = true;
    m_state = 1;
    Invalidate(true);
}

void XButton::OnMouseLeave()
{
    if (m_captured)
        return;
    m_hot = false;
    m_state = 0;
    Invalidate(true);
}

void XButton::OnCaptureEnd()
{
    // SetEnabled and SetVisible also come here. Without the test, a button that is not pressed
    // would release a capture held by another widget.
    if (m_captured)
        OnLButtonUp();
}

void XButton::OnClick()
{
    m_state = 0;
    // The host and the script name are copied first, because the notification's handler may detach
    // the widget. The script then runs from the copy even if that happened.
    const HWND host = GetHostHandle();
    const CString script = m_scriptFunction;
    Notify(m_notifyMessage, m_notifyWParam);
    const bool attached = StillAttached(host);
    if (!script.IsEmpty())
        Singleton<ScriptManager>::Instance()->CallFunction(script);
    if (attached && StillAttached(host))
        Invalidate(true);
}

bool XButton::OnSetCursor()
{
    HWND host = GetHostHandle();
    if (!m_visible || !m_enabled || !host || !IsCursorOver())
        return false;
    return ::SendMessageW(host, kMsgWantHandCursor, reinterpret_cast<WPARAM>(this), 0) != 0;
}

HDC XButton::BeginPaint(HDC dc) const
{
    HWND host = GetHostHandle();
    if (!m_visible || !host || m_rect.right == m_rect.left || m_rect.bottom == m_rect.top)
        return nullptr;
    return dc ? dc : ::GetDC(host);
}

void XButton::EndPaint(HDC dc, HDC target) const
{
    // Only a context obtained by BeginPaint is released; one passed in stays the caller's.
    if (target && !dc)
        ::ReleaseDC(GetHostHandle(), target);
}

HBITMAP XButton::FrameOfState() const
{
    // The disabled frame is not chosen here; the Paint methods test m_enabled first.
    switch (m_state) {
    case 1: return m_hoverImage;
    case 2: return m_pressedImage;
    default: return m_image;
    }
}

void XButton::Paint(HDC dc)
{
    HDC target = BeginPaint(dc);
    if (!target)
        return;
    // A disabled button without a disabled image draws nothing, since BlitWholeImage refuses a
    // null bitmap; the text is drawn only for an enabled button with no image.
    if (!m_enabled) {
        BlitWholeImage(target, m_rect, m_disabledImage, kBlitKeyed);
    } else if (m_image) {
        BlitWholeImage(target, m_rect, FrameOfState(), kBlitKeyed);
    } else {
        DrawTextOverImage(target, m_textColour, m_backColour, m_textFormat, false);
    }
    EndPaint(dc, target);
}

LONG XCheckButton::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool XCheckButton::IsType(LONG type) const
{
    return type == TypeId() || XButton::IsType(type);
}

void XCheckButton::SendCheckState()
{
    Notify(kMsgCheckChanged, m_checkState ? 1 : 0);
}

void XCheckButton::OnClick()
{
    // The state flips before any call goes out, so a script or handler that reads GetCheck sees
    // the new value. Unlike in XButton, the script runs before the notification.
    m_checkState = !m_checkState;
    const HWND host = GetHostHandle();
    if (!m_scriptFunction.IsEmpty())
        Singleton<ScriptManager>::Instance()->CallFunction(m_scriptFunction);
    if (!StillAttached(host))
        return;
    Invalidate(true);
    Notify(m_notifyMessage, m_notifyWParam);
    if (StillAttached(host))
        SendCheckState();
}

void XCheckButton::SetCheck(bool on)
{
    // Setting the same value sends nothing, so a handler that mirrors the state back does not
    // start a loop.
    if (m_checkState == on)
        return;
    m_checkState = on;
    SendCheckState();
    Invalidate(true);
}

// Needs a loaded image and builds the region once; later calls just report that it exists.
bool XCheckButton::CreateRegion()
{
    if (m_image && !m_region)
        m_region = CreateRegionFromBitmap(m_image, m_transparentColour);
    return m_region != nullptr;
}

bool XCheckButton::HitTest(int x, int y)
{
    const POINT p{x, y};
    if (!::PtInRect(&m_rect, p))
        return false;
    // The region starts at the image's own corner, so the point is shifted: with left 100, x = 112
    // tests column 12. Without a region the whole rectangle hits.
    return !m_region || ::PtInRegion(m_region, x - m_rect.left, y - m_rect.top);
}

void XCheckButton::Paint(HDC dc)
{
    HDC target = BeginPaint(dc);
    if (!target)
        return;
    // Disabled wins over checked, and checked wins over hover and pressed.
    HBITMAP frame = !m_enabled ? m_disabledImage : (m_checkState ? m_pressedImage : FrameOfState());
    BlitWholeImage(target, m_rect, frame, kBlitKeyed);
    EndPaint(dc, target);
}

}  // namespace KW::Window::UI
