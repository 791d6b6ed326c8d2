#pragma once
// The skin widgets that mirror option values, as far as the option model
// touches them. The skin layer supplies the real widgets and hosts.
#include "platform/mfc/afxstr.h"

class CWnd;

namespace KW::Window::UI {

class XWindow {
public:
    virtual ~XWindow();
};

class XStatic : public XWindow {
public:
    virtual void SetText(const CString& text);
    const CString& GetText() const { return m_text; }

protected:
    CString m_text;
};

class XCheckButton : public XWindow {
public:
    virtual void SetCheck(bool state);
    bool GetCheck() const { return m_check; }

protected:
    bool m_check = false;
};

class XProgress : public XWindow {
public:
    virtual void SetPos(int pos);
    int GetPos() const { return m_pos; }

protected:
    int m_pos = 0;
};

class XVProgress : public XProgress {};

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
