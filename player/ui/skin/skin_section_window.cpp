/*
 * Implements a section: a window that owns a set of widgets, places them by expressions and draws
 * them itself. The Add methods go through MakeWidget, which enters a widget both in a map by id
 * and in a list that gives the drawing order. A size change recomputes the widget rectangles and
 * paints, and a slider's move repaints without a new layout. Input passes through
 * PreTranslateMessage, where it may be copied to the play view and the parent before the section
 * handles it as usual. A press on no active widget is turned into a drag of the popup or main
 * window around it.
 */
#include "player/ui/skin/skin_section_window.h"

#include <atomic>
#include <cwchar>

#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_expression.h"
#include "player/ui/skin/skin_play_view.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;

namespace {

// Shared by all sections, so automatic ids keep counting from one section to the next.
std::atomic<unsigned> g_automaticIds{0};

bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= 0x020D;
}

bool IsKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= 0x0109;
}

// The cursor in the window's client coordinates, packed as mouse messages carry it.
LPARAM CursorIn(HWND window)
{
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(window, &p);
    // Each coordinate keeps its low 16 bits. Left of or above the window it is negative: -5 is
    // packed as 0xFFFB and must be read back as a signed value.
    return MAKELPARAM(p.x, p.y);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(kMsgWantHandCursor, OnWidgetHovered)
    ON_MESSAGE(kMsgSliderHover, OnSliderHover)
    ON_MESSAGE(kMsgHotChanged, OnHotChanged)
    ON_MESSAGE(kMsgSliderMoved, OnSliderMoved)
    ON_MESSAGE(kMsgWidgetNotify, OnWidgetNotify)
END_MESSAGE_MAP()

// The shared system cursor, asked for once: each ask is a trip to the server.
CSkinWnd::CSkinWnd()
{
    static const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    m_handCursor = hand;
}

// Widgets go while the window still exists. The OnDestroy that follows from DestroyWindow then has
// nothing left to remove.
CSkinWnd::~CSkinWnd()
{
    RemoveAllWidgets();
    if (m_hWnd)
        DestroyWindow();
}

std::wstring CSkinWnd::NextAutomaticId()
{
    return std::to_wstring(g_automaticIds.fetch_add(1));
}

// A null expression counts as empty. On false the values up to and including the long one are
// already stored, so the section should be dropped, as CreateSkinSection does.
bool CSkinWnd::SetExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
{
    const wchar_t* values[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) {
        m_expressions[i] = values[i] ? values[i] : L"";
        if (m_expressions[i].size() > kMaxSectionExpressionLength)
            return false;
    }
    return true;
}

RECT CSkinWnd::ComputeRect(CWnd* host) const
{
    // Without a host window the extents stay 0, and the expressions are worked out against an
    // empty area.
    RECT client{};
    if (host && host->m_hWnd)
        ::GetClientRect(host->m_hWnd, &client);
    return ComputeSkinRect(m_expressions[0].c_str(), m_expressions[1].c_str(), m_expressions[2].c_str(),
                           m_expressions[3].c_str(), client.right, client.bottom);
}

// Takes over the new widget: it is either entered in the section or deleted, and null returned.
// Setup attaches the widget and loads its pictures, and runs only after the id and position are
// accepted, so a refused widget was never attached.
template <class Widget, class Setup>
Widget* CSkinWnd::MakeWidget(Widget* widget, const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                         const wchar_t* id, const wchar_t* tooltip, Setup setup)
{
    // The automatic id is drawn before the checks, so a widget refused for its position still uses
    // one up.
    const std::wstring key = id && *id ? std::wstring(id) : NextAutomaticId();
    if (m_widgetMap.count(key) || !widget->SetPosition(x, y, w, h)) {
        delete widget;
        return nullptr;
    }
    setup(widget);
    if (tooltip && *tooltip)
        widget->SetTooltip(tooltip);
    // The map serves lookup by id, the list keeps the order of adding, and both must hold the same
    // widgets. Later widgets are drawn over earlier ones.
    m_widgetMap[key] = widget;
    m_widgets.push_back(widget);
    return widget;
}

XStatic* CSkinWnd::AddStatic(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                             const wchar_t* image, const wchar_t* id, const wchar_t* tooltip, COLORREF key,
                             CUnzipper* archive)
{
    // Capturing by reference works because MakeWidget runs the setup before it returns. The empty
    // rectangle is a placeholder until OnSize computes the real one from the expressions.
    return MakeWidget(new XStatic, x, y, w, h, id, tooltip, [&](XStatic* widget) {
        widget->AttachStatic(RECT{}, this);
        widget->LoadImage(image, key, archive);
    });
}

XDigit* CSkinWnd::AddDigit(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                           const wchar_t* image, const wchar_t* id, const wchar_t* tooltip, COLORREF key,
                           CUnzipper* archive)
{
    return MakeWidget(new XDigit(XDigit::kDefaultCharacters), x, y, w, h, id, tooltip, [&](XDigit* widget) {
        widget->AttachStatic(RECT{}, this);
        widget->LoadImage(image, key, archive);
    });
}

XProgress* CSkinWnd::AddSlider(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                               const wchar_t* back, const wchar_t* active, const wchar_t* thumb,
                               const wchar_t* active2, const wchar_t* id, const wchar_t* tooltip, UINT message,
                               WPARAM wParam, COLORREF key, CUnzipper* archive)
{
    // LoadImages takes the thumb before the active picture, the reverse of this method's
    // parameters. All are plain strings, so a mix-up would still compile.
    return MakeWidget(new XProgress, x, y, w, h, id, tooltip, [&](XProgress* widget) {
        widget->Attach(RECT{}, this, message, wParam);
        widget->LoadImages(back, thumb, active, active2, key, archive);
    });
}

XVProgress* CSkinWnd::AddVSlider(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                 const wchar_t* back, const wchar_t* active, const wchar_t* thumb,
                                 const wchar_t* active2, const wchar_t* id, const wchar_t* tooltip, UINT message,
                                 WPARAM wParam, COLORREF key, CUnzipper* archive)
{
    // As with AddSlider, the thumb and active pictures change places in the LoadImages call.
    return MakeWidget(new XVProgress, x, y, w, h, id, tooltip, [&](XVProgress* widget) {
        widget->Attach(RECT{}, this, message, wParam);
        widget->LoadImages(back, thumb, active, active2, key, archive);
    });
}

XButton* CSkinWnd::AddButton(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                             const wchar_t* image, const wchar_t* id, const wchar_t* tooltip, UINT message,
                             WPARAM wParam, COLORREF key, CUnzipper* archive)
{
    return MakeWidget(new XButton, x, y, w, h, id, tooltip, [&](XButton* widget) {
        widget->Attach(RECT{}, this, message, wParam);
        widget->LoadImage(image, key, archive);
    });
}

XCheckButton* CSkinWnd::AddCheckButton(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                                       const wchar_t* image, const wchar_t* id, const wchar_t* tooltip,
                                       UINT message, WPARAM wParam, COLORREF key, CUnzipper* archive)
{
    return MakeWidget(new XCheckButton, x, y, w, h, id, tooltip, [&](XCheckButton* widget) {
        widget->Attach(RECT{}, this, message, wParam);
        widget->LoadImage(image, key, archive);
    });
}

XWindow* CSkinWnd::FindWidget(const wchar_t* id) const
{
    // MakeWidget never stores an empty id, so a null or empty one finds nothing.
    auto it = m_widgetMap.find(id ? id : L"");
    return it == m_widgetMap.end() ? nullptr : it->second;
}

bool CSkinWnd::RemoveWidgetById(const wchar_t* id)
{
    return RemoveWidget(FindWidget(id));
}

// Searches by pointer value without following it, so a pointer to a widget already gone just gives
// false.
bool CSkinWnd::RemoveWidget(XWindow* widget)
{
    if (!widget)
        return false;
    for (auto it = m_widgetMap.begin(); it != m_widgetMap.end(); ++it) {
        if (it->second != widget)
            continue;
        // Out of both containers before the delete, so messages handled during the widget's end no
        // longer meet it.
        m_widgetMap.erase(it);
        std::erase(m_widgets, widget);
        delete widget;
        return true;
    }
    return false;
}

void CSkinWnd::RemoveAllWidgets()
{
    // Taken out first: a widget's end may send messages to this window.
    auto widgets = std::move(m_widgetMap);
    // The moved-from map is emptied explicitly. The list holds the same pointers, so it is only
    // cleared and each widget is deleted once, through the map.
    m_widgetMap.clear();
    m_widgets.clear();
    for (auto& [id, widget] : widgets)
        delete widget;
}

BOOL CSkinWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Registered once, with the first section. The outcome is kept, so after a failure no later
    // section can be created either.
    static const bool registered = [] {
        WNDCLASSW wc{};
        // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and OnLButtonDblClk would never
        // run.
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kSkinSectionClass;
        return AfxRegisterClass(&wc) != FALSE;
    }();
    if (!registered)
        return FALSE;
    // Replaces the null class name that CreateSkinSection passes to Create.
    cs.lpszClass = kSkinSectionClass;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Given at creation, not changed after it: a style change is a server trip.
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return TRUE;
}

BOOL CSkinWnd::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased to avoid a flash; PaintWidgets covers the whole client area
    // anyway.
    return TRUE;
}

// Draws everything into an off-screen bitmap and copies it to the window in one step, so no
// half-drawn state shows. With layout set each widget first gets a new rectangle for the current
// client size. The widget passed as last is drawn in its turn and once more at the end, so it lies
// on top.
void CSkinWnd::PaintWidgets(bool layout, XWindow* last)
{
    if (!m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    HDC dc = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP image = CreateScreenBitmap(client.right, client.bottom);
    // The old bitmap is kept to be selected back, because one still selected into a DC cannot be
    // deleted.
    HGDIOBJ old = ::SelectObject(memory, image);
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    for (XWindow* widget : m_widgets) {
        if (layout)
            widget->SetRect(widget->ComputeRect(client.right, client.bottom), memory);
        else
            widget->Redraw(memory);
    }
    if (last)
        last->Redraw(memory);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(image);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, dc);
}

void CSkinWnd::OnSize(UINT type, int cx, int cy)
{
    // The widget rectangles are worked out here, so widgets added before the section is laid out
    // get their place with the size change.
    CWnd::OnSize(type, cx, cy);
    PaintWidgets(true, nullptr);
}

XWindow* CSkinWnd::OwnWidget(UINT_PTR parameter) const
{
    for (XWindow* widget : m_widgets)
        if (reinterpret_cast<UINT_PTR>(widget) == parameter)
            return widget;
    return nullptr;
}

LRESULT CSkinWnd::OnSliderMoved(WPARAM wParam, LPARAM)
{
    // The parameter is matched against the section's own widgets first; an unknown value causes no
    // repaint.
    if (XWindow* slider = OwnWidget(wParam))
        PaintWidgets(false, slider);
    return 0;
}

BOOL CSkinWnd::PreTranslateMessage(MSG* msg)
{
    // Forwarding does not consume the message: the section still gets it afterwards.
    ForwardInput(msg);
    return CWnd::PreTranslateMessage(msg);
}

// Sends a copy of mouse and key input to the play view and the parent. MFC also offers a window
// the messages meant for its child windows, hence the check that the message is for this one.
void CSkinWnd::ForwardInput(const MSG* msg)
{
    if (!m_forwardInput || msg->message == WM_LBUTTONDBLCLK || msg->hwnd != m_hWnd)
        return;
    const bool mouse = IsMouseMessage(msg->message);
    if (!mouse && !IsKeyMessage(msg->message))
        return;
    HWND view = m_playView && m_playView->GetSkinViewWnd() ? m_playView->GetSkinViewWnd()->m_hWnd : nullptr;
    HWND parent = ::GetParent(m_hWnd);
    const bool viewIsParent = view && view == parent;
    if (mouse) {
        // When the view is the parent, or the section is a popup, the view alone gets the mouse
        // message. This also keeps a view that is the parent from getting it twice.
        if (view && (viewIsParent || (GetStyle() & WS_POPUP))) {
            ::SendMessageW(view, msg->message, msg->wParam, CursorIn(view));
            return;
        }
        // Under another parent the view gets everything but the left press, and the parent gets
        // that too. Coordinates are taken anew for each target window.
        if (view && msg->message != WM_LBUTTONDOWN)
            ::SendMessageW(view, msg->message, msg->wParam, CursorIn(view));
        if (parent)
            ::SendMessageW(parent, msg->message, msg->wParam, CursorIn(parent));
        return;
    }
    // The filter's answer is not used, so the parent gets the key as well, unless the parent is
    // the view itself.
    if (view)
        m_playView->FilterMessage(view, msg->message, msg->wParam, msg->lParam);
    if (!viewIsParent && parent)
        ::SendMessageW(parent, msg->message, msg->wParam, msg->lParam);
}

// A widget that is not an XStatic counts as active, an XStatic only when clickable. The walk goes
// on past a plain back, so a button in the same place is found in either order.
bool CSkinWnd::IsOnActiveWidget(POINT point) const
{
    for (XWindow* widget : m_widgets) {
        if (!widget->IsVisible() || !widget->HitTest(point.x, point.y))
            continue;
        auto* image = dynamic_cast<XStatic*>(widget);
        if (!image || image->IsClickable())
            return true;
    }
    return false;
}

void CSkinWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (!IsOnActiveWidget(point)) {
        CWnd* parent = GetParent();
        HWND view = m_playView && m_playView->GetSkinViewWnd() ? m_playView->GetSkinViewWnd()->m_hWnd : nullptr;
        const LPARAM at = MAKELPARAM(point.x, point.y);
        // A popup parent other than the view is dragged itself, as with a dialog. Otherwise the
        // main window is, unless it is maximized or minimized. HTCAPTION makes Windows treat the
        // press as one on the title bar, and posting lets this handler finish before the move
        // begins.
        if (parent && parent->m_hWnd != view && (parent->GetStyle() & WS_POPUP)) {
            parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, at);
        } else if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd && !main->IsZoomed() && !main->IsIconic()) {
            main->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, at);
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSkinWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_top)
        Singleton<ScriptManager>::Instance()->CallFunction(L"Maximize");
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL CSkinWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The first widget that sets a cursor ends the walk; with none, the default handling applies.
    for (XWindow* widget : m_widgets)
        if (widget->OnSetCursor())
            return TRUE;
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CSkinWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    // Every widget is told, since the section does not record which one is in the middle of a
    // press.
    for (XWindow* widget : m_widgets)
        widget->OnCaptureEnd();
}

LRESULT CSkinWnd::OnWidgetHovered(WPARAM, LPARAM)
{
    ::SetCursor(m_handCursor);
    return 1;
}

LRESULT CSkinWnd::OnSliderHover(WPARAM wParam, LPARAM lParam)
{
    // Passed up unchanged, with the parent's answer returned, or 0 when there is no parent.
    HWND parent = ::GetParent(m_hWnd);
    return parent ? ::SendMessageW(parent, kMsgSliderHover, wParam, lParam) : 0;
}

LRESULT CSkinWnd::OnHotChanged(WPARAM wParam, LPARAM)
{
    m_hot = wParam != 0;
    return 0;
}

LRESULT CSkinWnd::OnWidgetNotify(WPARAM, LPARAM)
{
    return 0;
}

void CSkinWnd::OnDestroy()
{
    CWnd::OnDestroy();
    // Covers a window destroyed from outside, for instance along with its parent. The section
    // object stays in the registry without a handle, which is why the registry checks m_hWnd in
    // several places.
    RemoveAllWidgets();
}
