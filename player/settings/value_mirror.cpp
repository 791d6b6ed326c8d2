/*
 * Finds the skin widget for a value by going from its owner page through the director to the play
 * view, and stops with null at the first missing link.
 */
#include "player/settings/value_mirror.h"

#include "player/settings/director.h"
#include "player/app/play_view.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/value.h"

namespace OvMMPlayer::Option {

KW::Window::UI::XWindow* FindMirrorWidget(const Value* value, const ControlTableRow* row, bool controlBox)
{
    // The value itself must not be null; only the row and the links behind the value are tested.
    if (!row || !value->GetOwner() || !value->GetOwner()->GetDirector())
        return nullptr;
    CPlayView* view = value->GetOwner()->GetDirector()->GetPlayView();
    if (!view)
        return nullptr;
    CWnd* host = controlBox ? view->GetControlBox() : view->GetSkinWindow();
    if (!host)
        return nullptr;
    // One flag picks both host and widget field, so the two belong together.
    return FindSkinWidgetInHost(host, controlBox ? row->controlBoxWidget : row->skinWidget);
}

}  // namespace OvMMPlayer::Option
