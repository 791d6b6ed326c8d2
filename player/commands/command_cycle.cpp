// Stepping to the next choice of a run-time menu without showing it.
#include "player/commands/command_handler.h"

#include <vector>

namespace OvMMPlayer {

namespace {

CommandHandler::MenuBuilder& MenuBuilderHook()
{
    static CommandHandler::MenuBuilder builder;
    return builder;
}

}  // namespace

void CommandHandler::SetMenuBuilder(MenuBuilder builder)
{
    MenuBuilderHook() = std::move(builder);
}

void CommandHandler::CycleMenuItem(int menu)
{
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    std::vector<int> choices;
    int checked = -1;
    if (MenuBuilderHook() && MenuBuilderHook()(GetDirector(), popup, menu)) {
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
