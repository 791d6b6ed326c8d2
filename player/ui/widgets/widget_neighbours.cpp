#include "player/ui/widgets/widget_neighbours.h"

#include <atomic>

namespace KW::Window::UI {
namespace {
std::atomic<TooltipOptionReader> g_tooltipOption{nullptr};
std::atomic<CommandKeysText> g_keysText{nullptr};
}  // namespace

void SetTooltipOptionReader(TooltipOptionReader reader)
{
    g_tooltipOption.store(reader);
}

bool TooltipsShown()
{
    bool on = true;
    TooltipOptionReader reader = g_tooltipOption.load();
    return !reader || !reader(&on) || on;
}

void SetCommandKeysText(CommandKeysText source)
{
    g_keysText.store(source);
}

std::wstring KeysTextOfCommand(const wchar_t* command)
{
    CommandKeysText source = g_keysText.load();
    return source && command && *command ? source(command) : std::wstring();
}

}  // namespace KW::Window::UI
