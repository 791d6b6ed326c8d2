/*
 * Lets the caption helpers work on a skin widget through the CaptionWidget interface. One static
 * adapter is pointed at the widget found and forwards each call to it, so a new search also
 * redirects the pointer returned earlier. Calls on it need a widget, which is why a failed search
 * returns null.
 */
#include "player/ui/skin/skin_caption.h"

#include "framework/ui/caption.h"
#include "platform/mfcwin/wnd.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xwindow.h"

namespace {

class WidgetCaption : public CaptionWidget {
public:
    KW::Window::UI::XWindow* widget = nullptr;

    void SetTextDrawing(bool on) override { widget->SetControlPanelStyle(on); }
    void SetTextFormat(UINT format) override { widget->SetTextFormat(format); }
    bool HasColors() const override { return widget->HasTextShadowColors(); }
    void SetColors(COLORREF shadow, COLORREF text) override { widget->SetTextShadowColors(true, shadow, text); }
    void SetText(const CString& text) override { widget->SetText(text); }
    HWND GetHostWindow() const override { return widget->GetHostHandle(); }
};

}  // namespace

CaptionWidget* FindSkinCaptionWidget(HWND host, const wchar_t* name)
{
    // UI thread only, like the sections.
    static WidgetCaption caption;
    caption.widget = FindSkinWidgetInHost(CWnd::FromHandlePermanent(host), name);
    return caption.widget ? &caption : nullptr;
}
