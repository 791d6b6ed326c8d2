#pragma once
// The skin widgets that mirror option values, and the windows whose sections
// hold them. The sections are not part of the program yet: a window that
// holds named widgets says so through XWidgetHost.
#include "player/ui/xbutton.h"
#include "player/ui/xprogress.h"
#include "player/ui/xstatic.h"

class CWnd;

namespace KW::Window::UI {

// A window whose sections hold named widgets (the skin window, the control box).
class XWidgetHost {
public:
    virtual ~XWidgetHost();
    virtual XWindow* FindWidget(const wchar_t* name) = 0;
};

}  // namespace KW::Window::UI

// The widget of that name in the host's sections; null for an empty name, a
// host that holds no widgets or no such widget.
KW::Window::UI::XWindow* FindSkinWidgetInHost(CWnd* host, const wchar_t* name);
