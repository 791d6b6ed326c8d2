// The view's popup menus, built by the menu generator: the menu a command
// asks for (0x9402) or the main menu at the cursor, with the DVD column for
// a DVD player, and static submenus filled as they open.
#include "player/app/play_view.h"

#include "player/playback/dvd_player.h"
#include "player/ui/menus/menu_item_desc.h"
#include "player/ui/menus/menu_generator.h"

namespace {

// Submenus that are built with their parent and never filled on opening: the
// DVD menu and its lists, and the lists of running filters (no id).
bool FilledWithParent(ULONG_PTR id)
{
    using namespace OvMMPlayer::MenuId;
    return id == 0 || id == kDvd || id == kDvdTitles || id == kDvdSubpictures || id == kDvdAudio ||
           (id >= kFirstDvdTitle && id < kLastDvdTitle);
}

}  // namespace

bool CPlayView::TrackViewMenu(int menuId, const POINT* at)
{
    OvMMPlayer::MenuGenerator menu(GetDirector());
    bool tracked = false;
    if (menu.Build(menuId)) {
        if (auto* dvd = dynamic_cast<OvMMPlayer::Player::DVDPlayer*>(m_player))
            dvd->BuildMenu(menu.GetMenu().GetSafeHmenu());
        tracked = at ? menu.TrackAt(TPM_RIGHTBUTTON, at->x, at->y, false) : menu.TrackAtCursor(TPM_RIGHTBUTTON, true);
    }
    OvMMPlayer::MenuGenerator::FreeBookmarkThumbnails();
    return tracked;
}

void CPlayView::OnInitMenuPopup(CMenu* popup, UINT index, BOOL system)
{
    CWnd::OnInitMenuPopup(popup, index, system);
    HMENU handle = popup ? popup->GetSafeHmenu() : nullptr;
    MENUINFO info = {sizeof(info)};
    info.fMask = MIM_MENUDATA;
    if (system || !handle || !::GetMenuInfo(handle, &info) || FilledWithParent(info.dwMenuData))
        return;
    while (::GetMenuItemCount(handle) > 0)
        ::DeleteMenu(handle, 0, MF_BYPOSITION);
    OvMMPlayer::MenuGenerator(GetDirector()).AppendMenuTo(handle, static_cast<int>(info.dwMenuData));
}

bool CPlayView::HandleDvdMenuInput(UINT key)
{
    return HandleDvdMenuInput(m_hWnd, WM_KEYDOWN, key, 0);
}

void CPlayView::OnInitMenu(CMenu* menu)
{
    // The popups fill themselves as they open (OnInitMenuPopup).
    CWnd::OnInitMenu(menu);
}
