/*
 * Gives the Win32 POINT, SIZE and RECT structures constructors, operators and helpers by deriving
 * from them. No class adds a field or a virtual method, so each object has the memory layout of
 * its base structure and its address can go wherever Windows expects that structure. Points and
 * sizes convert into each other by pairing x with cx and y with cy. Rectangles follow the Win32
 * rule that right and bottom lie just outside the area. Nothing reorders the edges unless
 * NormalizeRect is called, so code that gets corners in arbitrary order has to call it first.
 */
#pragma once
// Point, size and rectangle values that convert freely to and from the Win32
// structures, so they can be handed straight to API calls.
#include <windows.h>

// Needed before CPoint, because subtracting two points returns a CSize; a declared but incomplete
// type is enough for that.
class CSize;
class CRect;

class CPoint : public tagPOINT {
public:
    // Zeroes both fields, whereas a plain local POINT starts with undefined values.
    CPoint() noexcept
    {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) noexcept
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt) noexcept
    {
        x = pt.x;
        y = pt.y;
    }
    CPoint(SIZE sz) noexcept
    {
        x = sz.cx;
        y = sz.cy;
    }
    // Unpacks the position that mouse messages carry in lParam: x in the low word, y in the high
    // word. Being explicit, it keeps ordinary integers from silently turning into points.
    explicit CPoint(LPARAM dwPoint) noexcept
    {
        // The cast to short keeps the sign, which matters on monitors left of or above the primary
        // one. A low word of 0xFFF6 gives -10; without the cast it would be 65526.
        x = static_cast<short>(LOWORD(dwPoint));
        y = static_cast<short>(HIWORD(dwPoint));
    }
    void Offset(int dx, int dy) noexcept
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt) noexcept { Offset(pt.x, pt.y); }
    void SetPoint(int X, int Y) noexcept
    {
        x = X;
        y = Y;
    }
    bool operator==(POINT pt) const noexcept { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const noexcept { return !(*this == pt); }
    void operator+=(POINT pt) noexcept { Offset(pt); }
    void operator-=(POINT pt) noexcept
    {
        x -= pt.x;
        y -= pt.y;
    }
    void operator+=(SIZE sz) noexcept
    {
        x += sz.cx;
        y += sz.cy;
    }
    void operator-=(SIZE sz) noexcept
    {
        x -= sz.cx;
        y -= sz.cy;
    }
    CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator+(SIZE sz) const noexcept { return CPoint(x + sz.cx, y + sz.cy); }
    CPoint operator-(SIZE sz) const noexcept { return CPoint(x - sz.cx, y - sz.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    // The distance between two points is a size, while a point minus a size is again a point. The
    // body has to wait until CSize is complete.
    inline CSize operator-(POINT pt) const noexcept;
};

class CSize : public tagSIZE {
public:
    CSize() noexcept
    {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) noexcept
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE sz) noexcept
    {
        cx = sz.cx;
        cy = sz.cy;
    }
    // Reads a point as an extent from the origin; the values may be negative, as nothing here
    // clamps them.
    CSize(POINT pt) noexcept
    {
        cx = pt.x;
        cy = pt.y;
    }
    bool operator==(SIZE sz) const noexcept { return cx == sz.cx && cy == sz.cy; }
    bool operator!=(SIZE sz) const noexcept { return !(*this == sz); }
    void operator+=(SIZE sz) noexcept
    {
        cx += sz.cx;
        cy += sz.cy;
    }
    void operator-=(SIZE sz) noexcept
    {
        cx -= sz.cx;
        cy -= sz.cy;
    }
    void SetSize(int CX, int CY) noexcept
    {
        cx = CX;
        cy = CY;
    }
    CSize operator+(SIZE sz) const noexcept { return CSize(cx + sz.cx, cy + sz.cy); }
    CSize operator-(SIZE sz) const noexcept { return CSize(cx - sz.cx, cy - sz.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

// For example, (30,50) - (10,20) gives a size of 20 by 30; swapping the operands gives -20 by -30.
inline CSize CPoint::operator-(POINT pt) const noexcept
{
    return CSize(x - pt.x, y - pt.y);
}

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& rc) noexcept { ::CopyRect(this, &rc); }
    CRect(LPCRECT prc) noexcept { ::CopyRect(this, prc); }
    // Builds the far corner from the size: point (10,20) with size 100 by 50 gives (10,20,110,70).
    CRect(POINT pt, SIZE sz) noexcept
    {
        left = pt.x;
        top = pt.y;
        right = pt.x + sz.cx;
        bottom = pt.y + sz.cy;
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept
    {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    // Plain subtraction, so a rectangle with swapped edges has a negative width: left 110 and
    // right 10 give -100.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Views left and top as a point in place. Writing through the reference moves only this corner
    // and so changes the rectangle's size.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
    // One CPoint further on in memory are right and bottom; this relies on RECT being four LONGs
    // in the order left, top, right, bottom.
    CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the fraction toward zero: (0,0,5,3) has its centre at (2,1).
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Empty means that the width or height is zero or negative, while null means that all four
    // edges are zero. (5,5,5,9) is empty but not null.
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The left and top edges count as inside, right and bottom do not: (0,0,10,10) contains (9,9)
    // but not (10,10).
    BOOL PtInRect(POINT pt) const noexcept { return ::PtInRect(this, pt); }
    void SetRect(int l, int t, int r, int b) noexcept { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT src) noexcept { ::CopyRect(this, src); }
    BOOL EqualRect(LPCRECT rc) const noexcept { return ::EqualRect(this, rc); }

    // Moves every edge outward, so the width grows by twice x: (10,10,20,20) inflated by 2 and 3
    // becomes (8,7,22,23).
    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE sz) noexcept { ::InflateRect(this, sz.cx, sz.cy); }
    // Takes the four members as separate margins for the edges, not as a rectangle with a
    // position.
    void InflateRect(LPCRECT rc) noexcept
    {
        left -= rc->left;
        top -= rc->top;
        right += rc->right;
        bottom += rc->bottom;
    }
    void InflateRect(int l, int t, int r, int b) noexcept
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Shrinking by more than half the size crosses the edges: (0,0,10,10) deflated by 6 becomes
    // (6,6,4,4), which counts as empty.
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE sz) noexcept { ::InflateRect(this, -sz.cx, -sz.cy); }
    void DeflateRect(LPCRECT rc) noexcept
    {
        left += rc->left;
        top += rc->top;
        right -= rc->right;
        bottom -= rc->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) noexcept
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT pt) noexcept { ::OffsetRect(this, pt.x, pt.y); }
    void OffsetRect(SIZE sz) noexcept { ::OffsetRect(this, sz.cx, sz.cy); }
    void MoveToX(int x) noexcept
    {
        // Right must be set first, because Width() still needs the old left. Moving left 10, right
        // 30 to x 50 gives right 20 + 50 = 70, then left 50.
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y) noexcept
    {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y) noexcept
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) noexcept { MoveToXY(pt.x, pt.y); }
    // Swaps each axis on its own, so a rectangle dragged up or to the left gets a non-negative
    // width and height.
    void NormalizeRect() noexcept
    {
        if (left > right) {
            LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    // Returns FALSE and leaves this rectangle all zero when the two do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
    // Cuts b away only where the rest is still a rectangle, that is, where b spans a completely in
    // one direction; otherwise the result is a itself.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) noexcept { return ::SubtractRect(this, a, b); }

    void operator=(const RECT& rc) noexcept { ::CopyRect(this, &rc); }
    bool operator==(const RECT& rc) const noexcept { return ::EqualRect(this, &rc) != FALSE; }
    bool operator!=(const RECT& rc) const noexcept { return !(*this == rc); }
    void operator+=(POINT pt) noexcept { OffsetRect(pt); }
    void operator+=(SIZE sz) noexcept { OffsetRect(sz); }
    void operator-=(POINT pt) noexcept { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE sz) noexcept { OffsetRect(-sz.cx, -sz.cy); }
    void operator&=(const RECT& rc) noexcept { ::IntersectRect(this, this, &rc); }
    void operator|=(const RECT& rc) noexcept { ::UnionRect(this, this, &rc); }
    CRect operator+(POINT pt) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const noexcept
    {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator&(const RECT& rc) const noexcept
    {
        CRect r;
        ::IntersectRect(&r, this, &rc);
        return r;
    }
    // The result is the smallest rectangle around both, including gaps between them; an empty
    // operand is ignored.
    CRect operator|(const RECT& rc) const noexcept
    {
        CRect r;
        ::UnionRect(&r, this, &rc);
        return r;
    }
};
