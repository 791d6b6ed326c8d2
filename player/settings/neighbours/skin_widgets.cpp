#include "player/settings/neighbours/skin_widgets.h"

#include "platform/mfcwin/wnd.h"

namespace KW::Window::UI {

XWindow::~XWindow() = default;
void XStatic::SetText(const CString& text)
{
    m_text = text;
}
void XCheckButton::SetCheck(bool state)
{
    m_check = state;
}
void XProgress::SetPos(int pos)
{
    m_pos = pos;
}
XWidgetHost::~XWidgetHost() = default;

}  // namespace KW::Window::UI

KW::Window::UI::XWindow* FindSkinWidgetInHost(CWnd* host, const wchar_t* name)
{
    if (!host || !name || !*name)
        return nullptr;
    auto* widgets = dynamic_cast<KW::Window::UI::XWidgetHost*>(host);
    return widgets ? widgets->FindWidget(name) : nullptr;
}
