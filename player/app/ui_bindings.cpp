#include "player/app/ui_bindings.h"

#include "framework/threading/singleton.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/ui/script_manager.h"
#include "player/ui/widget_neighbours.h"

namespace {

bool ReadShowTooltip(bool* on)
{
    auto* value = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kShowTooltip));
    if (!value)
        return false;
    *on = value->Get();
    return true;
}

// The key names of the main key map come with the commands core; until then
// a command's keys add nothing to its tooltip.
std::wstring MainKeysText(const wchar_t*)
{
    return {};
}

}  // namespace

void BindSkinWidgetsAndScripts()
{
    KW::Window::UI::SetTooltipOptionReader(ReadShowTooltip);
    KW::Window::UI::SetCommandKeysText(MainKeysText);
    Singleton<ScriptManager>::Instance()->Initialize();
}
