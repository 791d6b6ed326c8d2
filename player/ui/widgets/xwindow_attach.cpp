// Attaching a widget to its host, its tooltip and its end.
#include <string>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/afxcmn.h"
#include "player/ui/widgets/widget_host.h"
#include "player/ui/widgets/widget_neighbours.h"
#include "player/ui/widgets/xwindow.h"

namespace KW::Window::UI {

// Takes the widget out of its host as well as freeing it, so deleting a widget needs no separate
// detach call. The tooltip window goes before its C++ object, and both images belong to the
// widget.
XWindow::~XWindow()
{
    if (m_tooltip) {
        m_tooltip->DestroyWindow();
        delete m_tooltip;
        m_tooltip = nullptr;
    }
    // Ends the registration made in Attach; StillAttached relies on this to answer false once a
    // handler has deleted the widget.
    WidgetHost::Remove(this);
    if (m_image)
        ::DeleteObject(m_image);
    if (m_disabledImage)
        ::DeleteObject(m_disabledImage);
}

// The host and notification fields are set even when the result is false, which means no host
// window or a refused registration.
bool XWindow::Attach(const RECT& rect, CWnd* host, UINT message, WPARAM wParam)
{
    m_host = host;
    m_notifyMessage = message;
    m_notifyWParam = wParam;
    if (HWND window = GetHostHandle())
        m_subclassedHost = WidgetHost::Add(window, this);
    SetRect(rect, nullptr);
    return m_subclassedHost;
}

bool XWindow::StillAttached(HWND host) const
{
    return host && WidgetHost::Holds(host, const_cast<XWindow*>(this));
}

bool XWindow::CreateTooltipCtrl()
{
    if (!m_tooltipEnabled || m_tooltipText.IsEmpty())
        return false;
    // m_tooltip is set after Create has succeeded, so a non-null pointer means a control that was
    // really created, and it is reused.
    if (m_tooltip)
        return true;
    auto* tooltip = new CToolTipCtrl;
    if (!tooltip->Create(m_host, 0)) {
        delete tooltip;
        return false;
    }
    tooltip->SetMaxTipWidth(400);
    m_tooltip = tooltip;
    return true;
}

bool XWindow::SetTooltip(const wchar_t* text)
{
    m_tooltipText = text ? text : L"";
    if (!CreateTooltipCtrl())
        return false;
    // Tool 1 covers m_rect and is added once; later calls change its text.
    if (m_tooltip->GetToolCount() == 0)
        m_tooltip->AddTool(m_host, m_tooltipText, &m_rect, 1);
    m_tooltip->UpdateTipText(m_tooltipText, m_host, 1);
    return true;
}

bool XWindow::PrepareTooltip()
{
    if (!m_tooltipEnabled)
        return false;
    if (m_tooltipText.IsEmpty()) {
        std::wstring text;
        std::wstring skinWindow;
        if (auto* named = dynamic_cast<SkinWindowNamed*>(m_host))
            skinWindow = named->GetSkinWindowName();
        wchar_t section[256] = {};
        if (HWND host = GetHostHandle())
            ::GetWindowTextW(host, section, 256);
        if (!m_id.IsEmpty() && !skinWindow.empty() && section[0]) {
            // Id "play" in section "bar" of skin window "main" looks up //tooltip/main/bar/play.
            const std::wstring path = L"//tooltip/" + skinWindow + L"/" + section + L"/" + m_id.GetString();
            text = Singleton<LanguageText>::Instance()->GetText(path.c_str());
        }
        if (!m_command.IsEmpty()) {
            const std::wstring keys = KeysTextOfCommand(m_command);
            // "Play" with keys "Space" gives "Play - Space"; without a text the keys stand alone.
            if (!keys.empty())
                text = text.empty() ? keys : text + L" - " + keys;
        }
        // Storing the result spares later calls the lookup; an empty one is looked up again next
        // time.
        m_tooltipText = text.c_str();
        if (text.empty())
            return false;
    }
    if (m_tooltip)
        return true;
    if (!CreateTooltipCtrl())
        return false;
    if (m_tooltip->GetToolCount() == 0)
        m_tooltip->AddTool(m_host, m_tooltipText, &m_rect, 1);
    return true;
}

}  // namespace KW::Window::UI
