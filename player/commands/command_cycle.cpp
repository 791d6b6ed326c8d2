// Stepping to the next choice of a run-time menu without showing it.
#include "player/commands/command_handler.h"

#include <vector>

#include "player/commands/command_bindings.h"

namespace OvMMPlayer {

void CommandHandler::CycleMenuItem(int menu)
{
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    std::vector<int> choices;
    int checked = -1;
    const auto& builder = GetCommandBindings().menuBuilder;
    if (builder && builder(GetDirector(), popup, menu)) {
        const int count = GetMenuItemCount(popup);
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOW info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID | MIIM_DATA | MIIM_STATE;
            if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info) || info.wID == 0 ||
                !(info.dwItemData & 1))
                continue;
            if (info.fState & MFS_CHECKED)
                checked = static_cast<int>(choices.size());
            choices.push_back(static_cast<int>(info.wID));
        }
    }
    DestroyMenu(popup);
    if (checked < 0)
        return;
    Execute(choices[(checked + 1) % choices.size()]);
}

}  // namespace OvMMPlayer
