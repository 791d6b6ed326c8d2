#include "overlay/view/content_mouse.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/view/xelo_view.h"

namespace ContentMouse {

int ContextMenu(D3DWindow* window, POINT point)
{
    auto* view = dynamic_cast<XeloView*>(window->Parent());
    if (!view)
        return 0;
    const RECT& r = window->Rect();
    return view->OpenContextMenu(POINT{r.left + point.x, r.top + point.y}) ? 1 : 0;
}

int Drag(D3DWindow* window, WPARAM keys, POINT point)
{
    if (!(keys & MK_LBUTTON))
        return 0;
    D3DWindow* parent = window->Parent();
    D3DFramework* framework = GetD3DFramework();
    if (!parent || !framework)
        return 1;
    if (framework->Capture().window == parent)
        return 1;
    const RECT& r = window->Rect();
    framework->Capture().BeginDrag(parent, r.left + point.x, r.top + point.y, 0);
    return 1;
}

int Wheel(D3DWindow* window, UINT16 delta)
{
    D3DWindow* parent = window->Parent();
    return parent ? parent->OnCommand(kWheelCommand, static_cast<INT16>(delta) / -120, true) : 0;
}

}  // namespace ContentMouse
