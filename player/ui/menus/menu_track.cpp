// Showing the generator's popup over the play view.
#include "player/ui/menus/menu_generator.h"

#include "player/playback/handler_view.h"

namespace OvMMPlayer {

bool MenuGenerator::TrackAt(UINT flags, int x, int y, bool centreWhenOutside)
{
    HandlerView* view = Sources().View();
    if (!m_director || !m_menu.GetSafeHmenu() || !view)
        return false;
    HWND owner = view->GetViewWindow();
    RECT area = {};
    GetWindowRect(owner, &area);
    const POINT at = {x, y};
    if (centreWhenOutside && !PtInRect(&area, at)) {
        x = (area.left + area.right) / 2;
        y = (area.top + area.bottom) / 2;
        flags |= TPM_CENTERALIGN | TPM_VCENTERALIGN;
    }
    view->SetMenuOpen(true);
    view->ShowMouseCursor(true);
    const BOOL chosen = TrackPopupMenu(m_menu.GetSafeHmenu(), flags, x, y, 0, owner, nullptr);
    view->SetMenuOpen(false);
    // The view frees them when it clears its flag; a view without one
    // must not keep them either.
    FreeBookmarkThumbnails();
    return chosen != FALSE;
}

bool MenuGenerator::TrackAtCursor(UINT flags, bool centreWhenOutside)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    return TrackAt(flags, cursor.x, cursor.y, centreWhenOutside);
}

}  // namespace OvMMPlayer
