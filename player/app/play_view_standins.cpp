// Neighbours of the view's input not in the program yet: the menus (their
// generator tracks the popup menus) and the DVD menu navigation. Each goes
// when its subsystem lands.
#include "player/app/play_view.h"

bool CPlayView::TrackViewMenu(int, const POINT*)
{
    return false;
}

bool CPlayView::HandleDvdMenuInput(UINT)
{
    return false;
}
