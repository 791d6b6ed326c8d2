/*
 * Finds a skin widget by name, asking the window through dynamic_cast whether it also implements
 * XWidgetHost.
 */
#include "player/settings/neighbours/skin_widgets.h"

#include "platform/mfcwin/wnd.h"

KW::Window::UI::XWidgetHost::~XWidgetHost() = default;

KW::Window::UI::XWindow* FindSkinWidgetInHost(CWnd* host, const wchar_t* name)
{
    if (!host || !name || !*name)
        return nullptr;
    auto* widgets = dynamic_cast<KW::Window::UI::XWidgetHost*>(host);
    return widgets ? widgets->FindWidget(name) : nullptr;
}
