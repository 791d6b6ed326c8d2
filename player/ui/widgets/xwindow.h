#pragma once
// The base of every skin widget: a lightweight control drawn into its host
// window (a skin section), which it subclasses to receive mouse input,
// hover, capture and paint (see widget_host.cpp).
#include <windows.h>

#include "platform/mfc/afxstr.h"

class CWnd;
class CToolTipCtrl;
class CUnzipper;

namespace KW::Window::UI {

// Messages of the widget framework, all sent.
inline constexpr UINT kMsgWidgetNotify = 0x0C89;     // wParam the widget's parameter, lParam the widget
inline constexpr UINT kMsgCheckChanged = 0x7623;     // wParam 0 or 1, lParam the widget
inline constexpr UINT kMsgHotChanged = 0x4922;       // wParam 1 when hot
inline constexpr UINT kMsgSliderMoved = 0x4923;      // wParam the widget
inline constexpr UINT kMsgEndCapture = 0x4924;       // to every section
inline constexpr UINT kMsgWantHandCursor = 0x3403;   // wParam the widget
inline constexpr UINT kMsgSliderHover = 0x3B49;      // wParam the widget, lParam the position
inline constexpr COLORREF kSkinKeyColour = 0xFF00FF;
inline constexpr int kMaxExpressionLength = 30;

class XWindow {
public:
    XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    static LONG TypeId();
    virtual bool IsType(LONG type) const;
    virtual void OnMouseMove() {}
    virtual void OnLButtonDown() {}
    virtual void OnLButtonUp() {}
    virtual void OnRButtonDown() {}
    virtual void OnRButtonUp() {}
    virtual void OnMouseEnter() { m_hot = false; }
    virtual void OnMouseLeave() { m_hot = false; }
    virtual void OnCaptureEnd() {}
    virtual void Redraw(HDC dc) { Paint(dc); }
    virtual void OnClick() {}
    virtual const RECT* GetRect() { return &m_rect; }
    virtual bool HitTest(int x, int y);
    virtual bool OnSetCursor() { return false; }
    virtual ~XWindow();
    virtual bool Attach(const RECT& rect, CWnd* host, UINT message, WPARAM wParam);
    virtual bool LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive);
    virtual void SetRect(const RECT& rect, HDC dc);
    virtual HBITMAP GetBitmap() { return m_image; }
    virtual void DrawText3D(HDC dc);
    virtual void Paint(HDC dc);

    // Layout expressions x, y, w, h; false at the first one over 30 characters.
    bool SetPosition(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h);
    RECT ComputeRect(int parentWidth, int parentHeight) const;
    bool SetTooltip(const wchar_t* text);
    void SetCommand(const wchar_t* name) { m_command = name; }
    void SetId(const wchar_t* id) { m_id = id; }
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    void SetTextShadowColors(bool on, COLORREF shadow, COLORREF face);
    void SetControlPanelStyle(bool on) { m_drawText = on; }
    void SetTextFormat(UINT format) { m_textFormat = format; }
    bool HasTextShadowColors() const { return m_text3D; }
    void SetHost(HWND target) { m_notifyTarget = target; }
    // What a click reports (a static reports nothing until given a message).
    void SetNotification(UINT message, WPARAM wParam)
    {
        m_notifyMessage = message;
        m_notifyWParam = wParam;
    }
    void SetEnabled(bool on);
    void SetVisible(bool on);
    void SetScriptFunction(const wchar_t* name) { m_scriptFunction = name; }
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }

    const CString& GetId() const { return m_id; }
    const CString& GetCommand() const { return m_command; }
    const CString& GetTooltipText() const { return m_tooltipText; }
    const CString& GetScriptFunction() const { return m_scriptFunction; }
    const CString& GetPositionExpression(int index) const { return m_position[index]; }
    CWnd* GetHostWindow() const { return m_host; }
    HWND GetHostHandle() const;
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    bool IsHot() const { return m_hot; }
    bool IsCaptured() const { return m_captured; }
    CToolTipCtrl* GetTooltipCtrl() const { return m_tooltip; }
    // The cursor in the host's client coordinates.
    POINT CursorInHost() const;
    bool IsCursorOver();

    bool BlitImage(HDC dc, const RECT& destination, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                   HBITMAP bitmap, int mode);
    bool BlitWholeImage(HDC dc, const RECT& destination, HBITMAP bitmap, int mode);
    bool CreateTooltipCtrl();
    bool PrepareTooltip();

protected:
    friend class WidgetHost;

    // The notification target: notifyTarget, else the host.
    HWND NotifyWindow() const;
    LRESULT Notify(UINT message, WPARAM wParam);
    // Whether the widget is still attached to that host: a notification's
    // handler may delete the widget it came from.
    bool StillAttached(HWND host) const;
    void InvalidateRect(bool erase);
    // The image of the enabled or disabled look; the text over it.
    HBITMAP FaceImage() const;
    void DrawTextOverImage(HDC dc, COLORREF text, COLORREF back, UINT format, bool shadow);
    void FillEmptySize(HBITMAP image, int width, int height);

    CWnd* m_host = nullptr;
    HWND m_notifyTarget = nullptr;
    RECT m_rect{0, 0, 10, 10};
    CString m_text;
    bool m_drawText = false;
    UINT m_textFormat = 0x34;
    bool m_text3D = false;
    COLORREF m_shadowColour = 0;
    COLORREF m_faceColour = 0;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = 0xFFFFFF;
    CString m_id;
    HBITMAP m_image = nullptr;
    HBITMAP m_disabledImage = nullptr;
    COLORREF m_transparentColour = 0;
    CString m_tooltipText;
    bool m_tooltipEnabled = false;
    UINT m_notifyMessage = 0;
    WPARAM m_notifyWParam = 0;
    bool m_mouseInside = false;
    bool m_captured = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_hot = false;
    CString m_command;
    CString m_position[4];
    CToolTipCtrl* m_tooltip = nullptr;
    CString m_scriptFunction;
    bool m_subclassedHost = false;
};

}  // namespace KW::Window::UI
