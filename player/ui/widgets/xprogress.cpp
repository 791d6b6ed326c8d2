/*
 * Turns cursor positions into slider positions and draws the track, its bars and the thumb. A
 * press takes the capture and moves the thumb to the cursor; each later move goes through
 * TrackCursor and UpdatePos, and a changed position is passed on by NotifyPosChanged. Positions
 * set by the program go through Store instead, and SetPos is refused during a drag so that the
 * thumb stays with the cursor. The vertical slider reuses all this with its own geometry and works
 * on stored positions, which are its public ones subtracted from the range.
 */
#include "player/ui/widgets/xprogress.h"

#include "framework/util/class_type_id.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/widgets/widget_draw.h"

namespace KW::Window::UI {
namespace {

// The thumb's leading edge on a track from start to end, kept on the track.
int ThumbEdge(int start, int end, int thumb, int pos, int range)
{
    // Multiplying before dividing keeps the precision. A track from 10 to 110 with a thumb of 20
    // at position 50 of 100 gives 80 * 50 / 100 + 10 = 50.
    int edge = range > 0 ? (end - start - thumb) * pos / range + start : start;
    if (edge > end - thumb)
        edge = end - thumb;
    // The start is checked last, so a thumb longer than its track begins at the start.
    if (edge < start)
        edge = start;
    return edge;
}

}  // namespace

XProgress::XProgress()
{
    SetPos(0);
    SetSecondPos(0);
}

XProgress::~XProgress()
{
    for (HBITMAP b : {m_thumbImage, m_thumbHotImage, m_activeImage, m_active2Image})
        if (b)
            ::DeleteObject(b);
}

LONG XProgress::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool XProgress::IsType(LONG type) const
{
    return type == TypeId() || XWindow::IsType(type);
}

void XProgress::LoadImages(const wchar_t* back, const wchar_t* thumb, const wchar_t* active, const wchar_t* active2,
                           COLORREF colour, CUnzipper* archive)
{
    LoadImage(back, colour, archive);
    HBITMAP frames[2] = {m_thumbImage, m_thumbHotImage};
    if (SplitImageStrip(frames, 2, thumb, colour, archive)) {
        m_thumbImage = frames[0];
        m_thumbHotImage = frames[1];
        // This is the size of one thumb frame. The drawing and cursor arithmetic depend on it, and
        // it stays as it was when the thumb fails to load.
        const SIZE size = BitmapSize(m_thumbImage);
        m_thumbWidth = size.cx;
        m_thumbHeight = size.cy;
    }
    LoadSkinBitmap(m_activeImage, active, colour, archive);
    if (active2 && *active2)
        m_hasActive2 = LoadSkinBitmap(m_active2Image, active2, colour, archive);
    Paint(nullptr);
    InvalidateRect(true);
}

void XProgress::SetRange(int range)
{
    // Paint divides by m_range, so a range of 0 or less is ignored.
    if (range <= 0)
        return;
    m_range = range;
    InvalidateRect(true);
}

bool XProgress::Store(int& field, int pos)
{
    pos = Clamp(pos);
    if (pos == field)
        return false;
    field = pos;
    InvalidateRect(true);
    return true;
}

bool XProgress::SetPos(int pos)
{
    // A refused call during a drag returns false, just like a position that did not change.
    return !m_captured && Store(m_pos, pos);
}

bool XProgress::SetSecondPos(int pos)
{
    // The second position is never dragged, so the capture does not hold it back.
    return Store(m_secondPos, pos);
}

// Used for positions that come from the cursor. True means the clamped position changed, so
// callers notify only then. Unlike Store it invalidates nothing itself, but sends the host
// kMsgSliderMoved.
bool XProgress::UpdatePos(int pos)
{
    pos = Clamp(pos);
    if (pos == m_pos)
        return false;
    m_pos = pos;
    if (HWND host = GetHostHandle())
        ::SendMessageW(host, kMsgSliderMoved, reinterpret_cast<WPARAM>(this), 0);
    return true;
}

void XProgress::NotifyPosChanged()
{
    // The script name and position are copied because the handler may change them or the widget.
    // The script gets the stored position, which for a vertical slider is the inverted one.
    const CString script = m_scriptFunction;
    const int pos = m_pos;
    Notify(m_notifyMessage, m_notifyWParam);
    if (!script.IsEmpty())
        Singleton<ScriptManager>::Instance()->CallFunctionInt(script, pos);
}

// Gives the thumb's rectangle, not the widget's, in host coordinates. It is worked out again at
// each call into one member, so the pointer shows the latest result.
const RECT* XProgress::GetRect()
{
    const int left = ThumbEdge(m_rect.left, m_rect.right, m_thumbWidth, m_pos, m_range);
    m_thumbRect = RECT{left, m_rect.top, left + m_thumbWidth, m_rect.bottom};
    return &m_thumbRect;
}

int XProgress::PositionAt(int x) const
{
    const int divisor = (m_rect.right - m_rect.left) - m_thumbWidth + 1;
    if (divisor == 0)
        return 0;
    // Half the thumb is taken off so that its middle follows the cursor. With left 0, width 200,
    // thumb 20 and range 100, x = 100 gives 90 * 100 / 181 = 49. Left of the track the result can
    // be negative; UpdatePos clamps it.
    return (x - m_rect.left - m_thumbWidth / 2) * m_range / divisor;
}

bool XProgress::TrackCursor()
{
    return UpdatePos(PositionAt(CursorInHost().x));
}

bool XProgress::IsCursorOnThumb()
{
    const POINT p = CursorInHost();
    return ::PtInRect(GetRect(), p) != FALSE;
}

void XProgress::OnMouseMove()
{
    if (m_range <= 0)
        return;
    // Sent with or without a drag, and with the position unclamped.
    if (HWND host = GetHostHandle())
        ::SendMessageW(host, kMsgSliderHover, reinterpret_cast<WPARAM>(this), PositionAt(CursorInHost().x));
    if (!m_captured)
        return;
    // If the button went up without a release arriving here, the key state shows it and the drag
    // ends instead of following a cursor with no button held.
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        OnLButtonUp();
    else if (TrackCursor())
        NotifyPosChanged();
}

void XProgress::OnLButtonDown()
{
    if (m_range <= 0)
        return;
    if (HWND host = GetHostHandle())
        ::SetCapture(host);
    // Set before TrackCursor, so a handler of the message it sends cannot move the thumb through
    // SetPos.
    m_captured = true;
    m_state = 2;
    if (TrackCursor())
        NotifyPosChanged();
}

void XProgress::EndDrag()
{
    // Disabling or hiding a slider also leads here, and one that is not being dragged must not
    // release another widget's capture.
    if (!m_captured)
        return;
    ::ReleaseCapture();
    m_captured = false;
    if (m_state == 2)
        m_state = 0;
    InvalidateRect(true);
}

void XProgress::OnLButtonUp()
{
    EndDrag();
}

void XProgress::OnMouseEnter()
{
    // The hot frame needs the cursor on the thumb; being on the track is not enough.
    if (m_range > 0 && IsCursorOnThumb() && !m_captured) {
        m_hot = true;
        m_state = 1;
        InvalidateRect(true);
    }
}

void XProgress::OnMouseLeave()
{
    if (m_range > 0 && !m_captured) {
        m_hot = false;
        m_state = 0;
        InvalidateRect(true);
    }
}

bool XProgress::OnSetCursor()
{
    HWND host = GetHostHandle();
    if (!m_visible || !m_enabled || m_range <= 0 || !host || !IsCursorOver())
        return false;
    return ::SendMessageW(host, kMsgWantHandCursor, reinterpret_cast<WPARAM>(this), 0) != 0;
}

void XProgress::DrawBar(HDC dc, const RECT& area, HBITMAP bitmap, bool drawEndCap)
{
    if (!bitmap)
        return;
    // The caps keep their width and only the middle stretches. With caps of 5, a 60 pixel wide
    // bitmap on an area of 100 puts its middle 50 columns on 90 pixels.
    const int c = m_capWidth, w = area.right - area.left, h = area.bottom - area.top;
    const SIZE size = BitmapSize(bitmap);
    BlitImage(dc, RECT{0, 0, c, h}, 0, 0, c, size.cy, bitmap, kBlitStretch);
    BlitImage(dc, RECT{c, 0, w - c, h}, c, 0, size.cx - 2 * c, size.cy, bitmap, kBlitStretch);
    if (drawEndCap)
        BlitImage(dc, RECT{w - c, 0, w, h}, size.cx - c, 0, c, size.cy, bitmap, kBlitStretch);
}

bool XProgress::PaintOffscreen(HDC dc, const std::function<void(HDC, int, int)>& draw)
{
    HWND host = GetHostHandle();
    if (!m_visible || !host || m_rect.right == m_rect.left || m_rect.bottom == m_rect.top)
        return false;
    // The callback draws in the widget's own coordinates, with (0, 0) at its top left corner.
    PaintKeyedOffscreen(host, dc, m_rect, m_transparentColour, draw);
    return true;
}

void XProgress::Paint(HDC dc)
{
    PaintOffscreen(dc, [this](HDC memory, int width, int height) {
        DrawBar(memory, RECT{0, 0, width, height}, m_image, true);
        // A disabled slider shows only its track. The range is tested before the divisions below.
        if (m_range <= 0 || !m_enabled)
            return;
        if (m_hasActive2)
            DrawBar(memory, RECT{0, 0, (width - m_thumbWidth) * m_secondPos / m_range + m_thumbWidth, height},
                    m_active2Image, true);
        // The bar ends at the thumb's right edge: width 200, thumb 20 and position 50 of 100 give
        // 180 * 50 / 100 + 20 = 110, and the thumb covers 90 to 110.
        DrawBar(memory, RECT{0, 0, (width - m_thumbWidth) * m_pos / m_range + m_thumbWidth, height}, m_activeImage,
                true);
        // The rectangle is copied and moved from host coordinates to those of the offscreen
        // picture.
        RECT thumb = *GetRect();
        ::OffsetRect(&thumb, -m_rect.left, -m_rect.top);
        BlitWholeImage(memory, thumb, m_state == 0 ? m_thumbImage : m_thumbHotImage, kBlitStretch);
    });
}

XVProgress::XVProgress()
{
    // Stored positions are inverted, so the full range stands for the public position 0, with the
    // thumb at the bottom.
    m_range = 100;
    m_pos = m_range;
    m_secondPos = m_range;
}

LONG XVProgress::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool XVProgress::IsType(LONG type) const
{
    return type == TypeId() || XProgress::IsType(type);
}

const RECT* XVProgress::GetRect()
{
    const int top = ThumbEdge(m_rect.top, m_rect.bottom, m_thumbHeight, m_pos, m_range);
    m_thumbRect = RECT{m_rect.left, top, m_rect.right, top + m_thumbHeight};
    return &m_thumbRect;
}

// The +1 follows the division; a track no taller than the thumb gives the
// top position.
int XVProgress::StoredPositionAt(int y) const
{
    const int divisor = (m_rect.bottom - m_rect.top) - m_thumbHeight;
    if (divisor == 0)
        return 0;
    // With a height of 120, a thumb of 20 and range 100, a cursor 60 below the top gives 50 * 100
    // / 100 + 1 = 51, which is the public position 49.
    return (y - m_rect.top - m_thumbHeight / 2) * m_range / divisor + 1;
}

bool XVProgress::TrackCursor()
{
    return UpdatePos(StoredPositionAt(CursorInHost().y));
}

// Unlike the horizontal version this one honours area.top, because the active bars begin at the
// thumb and run down to the bottom. Without the top cap the first m_capWidth rows of the area are
// left undrawn.
void XVProgress::DrawBar(HDC dc, const RECT& area, HBITMAP bitmap, bool drawTopCap)
{
    if (!bitmap)
        return;
    const int c = m_capWidth, w = area.right - area.left;
    const SIZE size = BitmapSize(bitmap);
    if (drawTopCap)
        BlitImage(dc, RECT{0, area.top, w, area.top + c}, 0, 0, size.cx, c, bitmap, kBlitStretch);
    BlitImage(dc, RECT{0, area.top + c, w, area.bottom - c}, 0, c, size.cx, size.cy - 2 * c, bitmap, kBlitStretch);
    BlitImage(dc, RECT{0, area.bottom - c, w, area.bottom}, 0, size.cy - c, size.cx, c, bitmap, kBlitStretch);
}

void XVProgress::Paint(HDC dc)
{
    PaintOffscreen(dc, [this](HDC memory, int width, int height) {
        DrawBar(memory, RECT{0, 0, width, height}, m_image, true);
        if (m_range <= 0)
            return;
        // Disabling removes the active bars only; the thumb is still drawn, unlike on the
        // horizontal slider.
        if (m_enabled) {
            if (m_hasActive2)
                DrawBar(memory, RECT{0, (height - m_thumbHeight) * m_secondPos / m_range, width, height},
                        m_active2Image, false);
            DrawBar(memory, RECT{0, (height - m_thumbHeight) * m_pos / m_range, width, height}, m_activeImage,
                    false);
        }
        RECT thumb = *GetRect();
        ::OffsetRect(&thumb, -m_rect.left, -m_rect.top);
        BlitWholeImage(memory, thumb, m_state == 0 ? m_thumbImage : m_thumbHotImage, kBlitStretch);
    });
}

}  // namespace KW::Window::UI
