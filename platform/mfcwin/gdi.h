/*
 * Puts Win32 GDI calls behind C++ objects that each hold one handle. Pens, brushes, fonts, bitmaps
 * and regions get theirs by passing the result of a Win32 create call to Attach, and most of them
 * take effect once selected into a CDC, whose methods forward to GDI with m_hDC. Select the
 * earlier tool back before the selected one is destroyed, because destruction deletes the handle
 * and GDI must not be left drawing with it. The classes derived from CDC differ in how they come
 * by the device context and how they give it up.
 */
#pragma once
// GDI wrappers. Objects made by Create*/Load* own their handle and delete it
// on destruction; FromHandle gives temporary wrappers that own nothing.
#include "platform/mfc/afx.h"
#include "platform/mfcwin/tempmap.h"
#include "platform/mfcwin/wingeom.h"

// windowsx.h names a macro like a member below.
#ifdef CopyRgn
#undef CopyRgn
#endif

class CWnd;
class CDC;

// Holds the handle untyped for the tool classes below. They add typed conversions by static_cast
// and no data of their own, so attaching a handle of the wrong kind is not caught at compile time.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)

public:
    // Null means the wrapper is empty, which is also the state left by a failed create call in a
    // constructor.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    // Deletion is unconditional here, so a handle that must outlive this object has to be taken
    // out with Detach first.
    ~CGdiObject() override { DeleteObject(); }
    operator HGDIOBJ() const { return GetSafeHandle(); }
    HGDIOBJ GetSafeHandle() const { return SafeHandle(this); }
    static HGDIOBJ SafeHandle(const CGdiObject* pObject);
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Runs the shared cleanup list, so temporary wrappers of the other registered types go as
    // well. Pointers obtained from FromHandle should not be kept across this call.
    static void DeleteTempMap() { AfxDeleteTempMaps(); }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Returns the number of bytes stored, or 0 on failure. A null lpObject makes GDI return the
    // buffer size needed instead.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    // Stock handles belong to the system, yet they go through the same Attach as created ones. The
    // later DeleteObject is harmless because GDI leaves stock objects alone.
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    // Compares handles, not the properties of the objects: two pens created with equal settings
    // differ, while two empty wrappers are equal.
    bool operator==(const CGdiObject& obj) const { return m_hObject == obj.m_hObject; }
    bool operator!=(const CGdiObject& obj) const { return m_hObject != obj.m_hObject; }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)

public:
    CPen() = default;
    // A constructor cannot return the BOOL from CreatePen, so a caller that cares about failure
    // must test GetSafeHandle for null afterwards.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    static CPen* FromHandle(HPEN hPen);
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
    // The width is in logical units, and 0 gives a pen one pixel wide under any mapping. Dashed
    // and dotted styles need a width of 1 or less: PS_DASH with width 3 draws solid.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        // The leading :: selects the Win32 function. Without it the name would resolve to this
        // member, and the same holds for the other wrappers that share a name with their API call.
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
};

// Declared early because CBrush takes a CBitmap pointer before that class is defined. For the same
// reason CreatePatternBrush is only declared in the class and has no inline body.
class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    // COLORREF is a plain integer type, so without explicit any number passed where a CBrush is
    // expected would quietly create a brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
    static CBrush* FromHandle(HBRUSH hBrush);
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // The brush is owned and cached by the system, and deleting it has no effect, so it can share
    // the normal Attach and destruction path.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)

public:
    CFont() = default;
    static CFont* FromHandle(HFONT hFont);
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }
    // A positive nHeight is the cell height and a negative one the character height. For 12 points
    // at 96 dots per inch the value is -(12 * 96 / 72) = -16. Angles are in tenths of a degree, so
    // 900 turns the text upright.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
    {
        return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                    cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                    lpszFacename));
    }
    // nPointSize in tenths of a point, for the given device (the screen when null).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)

public:
    CBitmap() = default;
    static CBitmap* FromHandle(HBITMAP hBitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    // Packs the number into a string pointer and uses the overload above, so both forms share one
    // resource lookup.
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
    // The null instance makes Windows look among its own predefined bitmaps instead of the
    // resources of a module.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap))); }
    // Each row in lpBits must be padded to a 16-bit boundary: a monochrome row of 20 pixels needs
    // 3 bytes and takes 4. With null lpBits the pixels start undefined.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    // The DC decides the colour format. A fresh memory DC holds a monochrome bitmap, so pass the
    // DC that will be drawn to in the end, or the result is monochrome too.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Gives an ordinary compatible bitmap; the system will not discard its contents.
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
    {
        return CreateCompatibleBitmap(pDC, nWidth, nHeight);
    }
    int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits)
    {
        return ::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits);
    }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
    {
        return ::GetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits);
    }
    CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)

public:
    CRgn() = default;
    static CRgn* FromHandle(HRGN hRgn);
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers pixels 0 to 9 each
    // way, 100 in all.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    // x3 and y3 are the full width and height of the ellipse that rounds the corners, so the
    // corner radius is half of each.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    // The outline is closed automatically. nMode, ALTERNATE or WINDING, decides whether areas
    // enclosed more than once belong to the region.
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // nCount is the size of pRgnData in bytes, not a number of rectangles. A null lpXForm applies
    // no transformation.
    BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
    {
        return Attach(::ExtCreateRegion(lpXForm, static_cast<DWORD>(nCount), pRgnData));
    }
    // Reshapes the region already held and keeps its handle, so one of the create methods must
    // have succeeded before.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The result is written into this object, which must already hold a region; an empty one made
    // by CreateRectRgn(0, 0, 0, 0) will do. The return value tells the kind of region produced,
    // with ERROR for failure.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
    {
        return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->GetSafeHandle()),
                            static_cast<HRGN>(pRgn2->GetSafeHandle()), nCombineMode);
    }
    int CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* pRgn) const
    {
        return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->GetSafeHandle()));
    }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y); }
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect); }
    // Takes the buffer before its size, the reverse of the Win32 order. Call it with a null buffer
    // first to learn the size in bytes, then again with that much memory.
    int GetRegionData(LPRGNDATA lpRgnData, int nCount) const
    {
        return static_cast<int>(::GetRegionData(static_cast<HRGN>(m_hObject), static_cast<DWORD>(nCount), lpRgnData));
    }
};

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)

public:
    // Set by Attach or directly by a derived class; the inline methods pass it to GDI without
    // testing for null.
    HDC m_hDC = nullptr;

    CDC() = default;
    ~CDC() override;
    operator HDC() const { return GetSafeHdc(); }
    HDC GetSafeHdc() const { return SafeHandle(this); }
    static HDC SafeHandle(const CDC* pDC);
    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap() { AfxDeleteTempMaps(); }
    static void DeleteTempHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(
            ::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEW*>(lpInitData)));
    }
    // A new memory DC starts with a one-pixel monochrome bitmap, so select a real bitmap before
    // drawing into it, and select the old one back before deleting either.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC->GetSafeHdc())); }
    BOOL DeleteDC();
    // Returns the level of the saved state, or 0 on failure. After two saves give 1 and 2,
    // RestoreDC(1) drops both, while RestoreDC(-1) undoes only the latest.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    CWnd* GetWindow() const;

    // Selection; each returns the object that was selected before.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // Returns a region code and not an earlier object: GDI copies the region into the DC, so there
    // is no previous region to select back.
    int SelectObject(CRgn* pRgn);
    // Works on bare handles and creates no wrapper, which suits code that only has to restore a
    // handle later.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    CGdiObject* SelectStockObject(int nIndex);
    // The result comes from FromHandle and may be a temporary wrapper, so use it at once and do
    // not delete it. The getters for brush, font and bitmap work the same way.
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const
    {
        return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
    }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const
    {
        return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
    }

    // Clipping.
    int SelectClipRgn(CRgn* pRgn)
    {
        // A null pRgn removes the clipping region. Otherwise GDI copies the region, which is taken
        // in device units, so pRgn may be changed or destroyed afterwards.
        return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->GetSafeHandle()) : nullptr);
    }
    int SelectClipRgn(CRgn* pRgn, int nMode)
    {
        // A null region is accepted by GDI only together with RGN_COPY, where it resets clipping.
        return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->GetSafeHandle()) : nullptr, nMode);
    }
    // Can only shrink the clip area: clipping to (0, 0, 100, 100) and then to (50, 50, 200, 200)
    // leaves (50, 50, 100, 100). Bracket it with SaveDC and RestoreDC to get the larger area back.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

    // Attributes.
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    // Like the other attribute setters, returns the earlier value so the caller can restore it.
    // The colour shows behind text and in the gaps of hatches and dashed lines while the
    // background mode is OPAQUE.
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    CPoint SetViewportOrg(int x, int y)
    {
        // Receives the previous origin. Starting from zero means a failed call returns (0, 0)
        // instead of random values; the other origin and position methods do the same.
        POINT pt{};
        ::SetViewportOrgEx(m_hDC, x, y, &pt);
        return pt;
    }
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const
    {
        POINT pt{};
        ::GetViewportOrgEx(m_hDC, &pt);
        return pt;
    }
    // Names the logical point that maps to the viewport origin. In MM_TEXT, a window origin of (0,
    // 100) puts logical y 150 at device y 50, which is how content is scrolled.
    CPoint SetWindowOrg(int x, int y)
    {
        POINT pt{};
        ::SetWindowOrgEx(m_hDC, x, y, &pt);
        return pt;
    }
    // Moves relative to the current origin and returns the old one: from (10, 20), an offset of
    // (5, -5) gives (15, 15) and returns (10, 20).
    CPoint OffsetViewportOrg(int nWidth, int nHeight)
    {
        POINT pt{};
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt);
        return pt;
    }
    // Converts the points in place. A rectangle can be passed as its two corner points with nCount
    // 2.
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }

    // Drawing.
    CPoint MoveTo(int x, int y)
    {
        POINT pt{};
        ::MoveToEx(m_hDC, x, y, &pt);
        return pt;
    }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Draws from the current position up to, but not including, the end point, then moves there.
    // After MoveTo(0, 0), LineTo(10, 0) paints x 0 to 9.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    // Outlines with the current pen and fills with the current brush, so select a null brush for a
    // bare frame.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // Joins the last point to the first and fills the shape; Polyline below does neither. Both
    // leave the current position alone.
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    // Uses the brush given, not the selected one, and leaves out the right and bottom edges.
    // pBrush must not be null.
    void FillRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    // Draws the border with the brush, one logical unit wide; the selected pen plays no part.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // Drawn by exclusive or, so a second call with the same rectangle erases it. InvertRect above
    // undoes itself in the same way.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    // With BF_ADJUST in nFlags, lpRect is shrunk to the area inside the edge, which is why it is
    // not const.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
    {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    // Scales by the stretch mode of the destination DC, so call SetStretchBltMode on this object
    // and not on the source. Source and destination widths of opposite sign mirror the image.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight,
                            dwRop);
    }
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent);
    // When blend asks for per-pixel alpha, the source colours must already be multiplied by their
    // alpha: red 200 at alpha 128 is stored as about 100.
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);

    // Text.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        // nCount may be -1 for a string that ends in a null. With DT_CALCRECT nothing is drawn and
        // lpRect receives the size the text needs.
        return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
    }
    // The string is writable because DT_MODIFYSTRING lets Windows store the shortened text in it.
    // The buffer then needs room for four extra characters.
    int DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
    {
        return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
    }
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutW(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    // lpDxWidths holds one advance per character, or is null for the default spacing. With
    // ETO_OPAQUE, lpRect is filled with the background colour even for an empty string.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths)
    {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }
    int GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFaceW(m_hDC, nCount, lpszFacename); }
};

// A device context borrowed for the length of one handler call.
class CTempDC : public CDC {
public:
    // Stores the handle directly instead of calling Attach, since it stays the property of the
    // caller.
    explicit CTempDC(HDC hDC) { m_hDC = hDC; }
    // Runs before the CDC destructor, which therefore finds no handle and leaves the borrowed one
    // alive.
    ~CTempDC() override { m_hDC = nullptr; }
};

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)

public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Carries the update rectangle in rcPaint, which a handler can use to skip drawing outside it.
    PAINTSTRUCT m_ps{};

protected:
    // Kept because ending a paint needs the window handle as well as the paint data.
    HWND m_hWnd;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)

public:
    explicit CClientDC(CWnd* pWnd);  // null: the whole screen
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Covers the whole window including frame and caption, with (0, 0) at the window's top left corner
// and not that of the client area.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)

public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
