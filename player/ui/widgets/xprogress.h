#pragma once
// Sliders: the horizontal one (seek bar, volume) and the vertical one
// (equalizer bands), whose public positions are stored inverted so that the
// thumb stands at the top for the largest value.
#include <functional>

#include "player/ui/widgets/xwindow.h"

namespace KW::Window::UI {

class XProgress : public XWindow {
public:
    XProgress();
    ~XProgress() override;
    static LONG TypeId();
    bool IsType(LONG type) const override;

    void OnMouseMove() override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnCaptureEnd() override { OnLButtonUp(); }
    const RECT* GetRect() override;
    bool OnSetCursor() override;
    void Paint(HDC dc) override;

    virtual bool TrackCursor();
    virtual void DrawBar(HDC dc, const RECT& area, HBITMAP bitmap, bool drawEndCap);
    virtual bool SetPos(int pos);
    virtual bool SetSecondPos(int pos);
    virtual int GetPos() const { return m_pos; }
    virtual int GetSecondPos() const { return m_secondPos; }

    void LoadImages(const wchar_t* back, const wchar_t* thumb, const wchar_t* active, const wchar_t* active2,
                    COLORREF colour, CUnzipper* archive);
    void SetRange(int range);
    int GetRange() const { return m_range; }
    int GetState() const { return m_state; }
    bool UpdatePos(int pos);
    void NotifyPosChanged();
    bool IsCursorOnThumb();
    // The position under a cursor x in host client coordinates.
    int PositionAt(int x) const;

protected:
    int Clamp(int pos) const { return pos < 0 ? 0 : (pos > m_range ? m_range : pos); }
    void EndDrag();
    // The position limited to the range, stored when it differs.
    bool Store(int& field, int pos);
    // The widget's own picture, keyed onto the target; false when hidden or empty.
    bool PaintOffscreen(HDC dc, const std::function<void(HDC memory, int width, int height)>& draw);

    HBITMAP m_thumbImage = nullptr;
    HBITMAP m_thumbHotImage = nullptr;
    HBITMAP m_activeImage = nullptr;
    HBITMAP m_active2Image = nullptr;
    bool m_hasActive2 = false;
    int m_range = 100;
    int m_pos = 0;
    int m_secondPos = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    RECT m_thumbRect{};
    int m_capWidth = 5;
    int m_state = 0;
};

class XVProgress : public XProgress {
public:
    XVProgress();
    static LONG TypeId();
    bool IsType(LONG type) const override;

    const RECT* GetRect() override;
    bool TrackCursor() override;
    void DrawBar(HDC dc, const RECT& area, HBITMAP bitmap, bool drawTopCap) override;
    bool SetPos(int pos) override { return XProgress::SetPos(m_range - pos); }
    bool SetSecondPos(int pos) override { return XProgress::SetSecondPos(m_range - pos); }
    int GetPos() const override { return m_range - m_pos; }
    int GetSecondPos() const override { return m_range - m_secondPos; }
    void Paint(HDC dc) override;
    // The stored position under a cursor y in host client coordinates.
    int StoredPositionAt(int y) const;
};

}  // namespace KW::Window::UI
