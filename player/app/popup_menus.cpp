/*
 * Keeps the one bound menu builder and forwards to its callbacks, doing nothing for a callback
 * that is empty.
 */
#include "player/app/popup_menus.h"

namespace {
// Built on first use, so binding works even during static initialisation.
PopupMenuBuilder& Builder()
{
    static PopupMenuBuilder builder;
    return builder;
}
}  // namespace

void SetPopupMenuBuilder(PopupMenuBuilder builder)
{
    Builder() = std::move(builder);
}

bool AppendPopupMenuItems(HMENU popup, int menuId, bool shortcuts)
{
    return Builder().append ? Builder().append(popup, menuId, shortcuts) : false;
}

void FreePopupMenuThumbnails()
{
    if (Builder().freeThumbnails)
        Builder().freeThumbnails();
}
