#include "overlay/d3dui/d3d_scroll_bar.h"

#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>

namespace {

bool In(const RECT& r, POINT p)
{
    return PtInRect(&r, p) != FALSE;
}

RECT Moved(RECT r, const RECT& by)
{
    OffsetRect(&r, by.left, by.top);
    return r;
}

}  // namespace

D3DScrollBar::D3DScrollBar() : D3DScrollCtrl(kScrollBarKind) {}

void D3DScrollBar::OnKillFocus()
{
    if (parent_)
        parent_->OnCommand(controlId_, kScrollBarKillFocus, true);
}

bool D3DScrollBar::CreateBar(const RECT& rect, D3DWindow* parent, int controlId)
{
    if (!parent || !Create(parent, &rect, controlId, nullptr))
        return false;
    RecalcParts();
    return true;
}

void D3DScrollBar::RecalcParts()
{
    int w = Width(), h = Height();
    int c = HasStyle(kCaption) ? 25 : 1;
    up_ = {1, c, w - 1, c + 18};
    down_ = {1, h - 19, w - 1, h - 1};
    track_ = {1, c + 19, w - 1, h - 20};
}

RECT D3DScrollBar::GetThumbRect() const
{
    RECT thumb = {track_.left, track_.top, track_.right, track_.top + thumbLength};
    int range = maximum - minimum;
    int move = range == 0 ? 0 : ((track_.bottom - track_.top) * position + 5) / range;
    if (thumb.bottom + move > down_.top - 2)
        move = std::max(0L, down_.top - 2 - thumb.bottom);
    OffsetRect(&thumb, 0, move);
    return thumb;
}

int D3DScrollBar::OnLButtonDown(WPARAM, POINT& point)
{
    if (!parent_)
        return 0;
    if (In(up_, point)) {
        position = std::max(position - 1, minimum);
        parent_->OnScroll(kScrollLineUp, position, this);
    } else if (In(track_, point)) {
        RECT thumb = GetThumbRect();
        if (point.y < thumb.top)
            parent_->OnScroll(kScrollPageUp, position, this);
        else if (point.y >= thumb.bottom)
            parent_->OnScroll(kScrollPageDown, position, this);
    } else if (In(down_, point)) {
        position = std::min(position + 1, maximum);
        parent_->OnScroll(kScrollLineDown, position, this);
    }
    return 0;
}

bool D3DScrollBar::MoveBy(int, int dy, POINT)
{
    int track = track_.bottom - track_.top;
    if (track <= 0)
        return false;
    float step = static_cast<float>(maximum - minimum) * static_cast<float>(dy) / static_cast<float>(track) +
                 (dy > 0 ? 0.5f : -0.5f);
    int delta = static_cast<int>(step);
    if (delta == 0)
        return false;
    if (parent_)
        parent_->OnScroll(kScrollDrag, delta, this);
    return true;
}

HRESULT D3DScrollBar::DrawBackground(D3DWindowRenderer* renderer)
{
    RECT r = rect_;
    GetClipRect(&r);
    HRESULT hr = renderer->FillRect(r, background_, false);
    if (FAILED(hr))
        return hr;
    D3DFont* font = GetFont();
    const RECT* arrows[2] = {&up_, &down_};
    const wchar_t* glyphs[2] = {L"\x25B2", L"\x25BC"};
    for (int i = 0; i < 2; ++i) {
        RECT a = Moved(*arrows[i], r);
        InflateRect(&a, -1, -1);
        hr = renderer->FillRect(a, 0xffcccccc, false);
        if (FAILED(hr))
            return hr;
        renderer->DrawFrame(a, 0xff505050);
        if (font)
            renderer->DrawText(font, glyphs[i], &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xff505050);
    }
    if (thumbLength != 0) {
        RECT t = Moved(GetThumbRect(), r);
        t.left += 1;
        t.right -= 1;
        renderer->FillRect(t, 0xffcccccc, false);
        renderer->DrawHLine(t.top, t.left, t.right, 0xff808080, 1);
        renderer->DrawHLine(t.bottom, t.left, t.right, 0xff808080, 1);
        renderer->DrawVLine(t.left, t.top, t.bottom, 0xff808080, 1);
        renderer->DrawVLine(t.right, t.top, t.bottom, 0xff808080, 1);
    }
    return hr;
}
