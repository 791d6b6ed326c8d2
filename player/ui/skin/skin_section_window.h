#pragma once
// One rectangle of a skin document: a child window of the window that wears
// the skin, owning the widgets of the section. It paints them through a
// memory image, passes the main skin's mouse and key input on to the play
// view and lets the user drag the owning window by its background.
#include "platform/mfcwin/afxwin.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "player/ui/widgets/widget_neighbours.h"

class CUnzipper;

namespace KW::Window::UI {
class SkinPlayView;
class XButton;
class XCheckButton;
class XDigit;
class XProgress;
class XStatic;
class XVProgress;
class XWindow;
}  // namespace KW::Window::UI

inline constexpr const wchar_t* kSkinSectionClass = L"__XELO_SKIN_WINDOW_CLASS__";
inline constexpr int kMaxSectionExpressionLength = 10;

class CSkinWnd : public CWnd, public KW::Window::UI::SkinWindowNamed {
public:
    CSkinWnd();
    ~CSkinWnd() override;

    // False when an expression is longer than 10 characters.
    bool SetExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h);
    const std::wstring& GetExpression(int index) const { return m_expressions[index]; }
    RECT ComputeRect(CWnd* host) const;

    KW::Window::UI::XStatic* AddStatic(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                       const wchar_t* image, const wchar_t* id, const wchar_t* tooltip,
                                       COLORREF key, CUnzipper* archive);
    KW::Window::UI::XDigit* AddDigit(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                     const wchar_t* image, const wchar_t* id, const wchar_t* tooltip, COLORREF key,
                                     CUnzipper* archive);
    KW::Window::UI::XProgress* AddSlider(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                         const wchar_t* back, const wchar_t* active, const wchar_t* thumb,
                                         const wchar_t* active2, const wchar_t* id, const wchar_t* tooltip,
                                         UINT message, WPARAM wParam, COLORREF key, CUnzipper* archive);
    KW::Window::UI::XVProgress* AddVSlider(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                           const wchar_t* back, const wchar_t* active, const wchar_t* thumb,
                                           const wchar_t* active2, const wchar_t* id, const wchar_t* tooltip,
                                           UINT message, WPARAM wParam, COLORREF key, CUnzipper* archive);
    KW::Window::UI::XButton* AddButton(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                       const wchar_t* image, const wchar_t* id, const wchar_t* tooltip, UINT message,
                                       WPARAM wParam, COLORREF key, CUnzipper* archive);
    KW::Window::UI::XCheckButton* AddCheckButton(const wchar_t* x, const wchar_t* y, const wchar_t* w,
                                                 const wchar_t* h, const wchar_t* image, const wchar_t* id,
                                                 const wchar_t* tooltip, UINT message, WPARAM wParam, COLORREF key,
                                                 CUnzipper* archive);

    KW::Window::UI::XWindow* FindWidget(const wchar_t* id) const;
    bool RemoveWidgetById(const wchar_t* id);
    bool RemoveWidget(KW::Window::UI::XWindow* widget);
    void RemoveAllWidgets();
    const std::vector<KW::Window::UI::XWindow*>& GetWidgets() const { return m_widgets; }
    // The widget a message parameter names when it is one of ours, else null.
    KW::Window::UI::XWindow* OwnWidget(UINT_PTR parameter) const;

    void SetTop(bool on) { m_top = on; }
    bool IsTop() const { return m_top; }
    bool IsHot() const { return m_hot; }
    void SetForwardInput(bool on) { m_forwardInput = on; }
    bool GetForwardInput() const { return m_forwardInput; }
    void SetPlayView(KW::Window::UI::SkinPlayView* view) { m_playView = view; }
    void SetSkinWindowName(const wchar_t* name) { m_skinWindowName = name ? name : L""; }
    std::wstring GetSkinWindowName() const override { return m_skinWindowName; }

    // The next automatic widget id ("0", "1", ... for the whole process).
    static std::wstring NextAutomaticId();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnWidgetHovered(WPARAM, LPARAM);
    afx_msg LRESULT OnSliderHover(WPARAM, LPARAM);
    afx_msg LRESULT OnHotChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnSliderMoved(WPARAM, LPARAM);
    afx_msg LRESULT OnWidgetNotify(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The steps shared by the creators around the attach and image load of
    // each kind; null (the widget deleted) when the id is taken or an
    // expression too long.
    template <class Widget, class Setup>
    Widget* MakeWidget(Widget* widget, const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                   const wchar_t* id, const wchar_t* tooltip, Setup setup);
    // Every widget into a memory image of the client area, then onto the window.
    void PaintWidgets(bool layout, KW::Window::UI::XWindow* last);
    void ForwardInput(const MSG* msg);
    // A press on a widget that reacts to it is no drag of the window.
    bool IsOnActiveWidget(POINT point) const;

    std::wstring m_expressions[4];
    bool m_top = false;
    bool m_hot = false;
    bool m_forwardInput = true;
    KW::Window::UI::SkinPlayView* m_playView = nullptr;
    std::wstring m_skinWindowName;
    HCURSOR m_handCursor = nullptr;
    std::vector<KW::Window::UI::XWindow*> m_widgets;
    std::unordered_map<std::wstring, KW::Window::UI::XWindow*> m_widgetMap;
};
