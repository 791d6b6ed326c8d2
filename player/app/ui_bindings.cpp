/*
 * Hands the widgets, menus and dialogs the functions through which they reach the play view and
 * the option tree. The readers and menu fillers here look up the view or the option at each call,
 * so binding can come before the main frame exists. The script manager is the exception: it is
 * initialised on the spot.
 */
#include "player/app/ui_bindings.h"

// Winsock first, as the caption helpers want it.
#include "framework/ui/caption.h"

#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "player/app/logo_window.h"
#include "player/app/os_logo_page.h"
#include "player/app/play_view.h"
#include "player/commands/command_bindings.h"
#include "player/dialogs/settings/confirm_box.h"
#include "player/dialogs/settings/eq_list_input.h"
#include "player/dialogs/settings/eq_preset_menu.h"
#include "player/dialogs/settings/message_box.h"
#include "player/dialogs/settings/subtitle_page.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/ui/control_box/control_box_handler.h"
#include "player/ui/menus/menu_bindings.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_caption.h"
#include "player/ui/widgets/widget_neighbours.h"

namespace {

bool ReadShowTooltip(bool* on)
{
    auto* value = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kShowTooltip));
    // Null covers a missing value and one of another kind. *on is then left untouched, so a caller
    // must check the result before using it.
    if (!value)
        return false;
    *on = value->Get();
    return true;
}

// A command's keys in the main key map, for its tooltip.
std::wstring MainKeysText(const wchar_t* name)
{
    CPlayView* view = GetPlayView();
    // Without a view there is no key map, and the text is empty.
    return view ? view->GetPlayerHandler()->GetKeyMap().GetKeysTextByName(name) : std::wstring();
}

}  // namespace

void BindSkinWidgetsAndScripts()
{
    KW::Window::UI::SetTooltipOptionReader(ReadShowTooltip);
    KW::Window::UI::SetCommandKeysText(MainKeysText);
    SetCaptionWidgetFinder(FindSkinCaptionWidget);
    Singleton<ScriptManager>::Instance()->Initialize();
    SetMessageBoxHandler(ShowConfirmBox);
    OvMMPlayer::GetCommandBindings().eqPresetName = AskEqPresetName;
    // The view is fetched when the menu is filled, not captured here, where it may still be null.
    OvMMPlayer::SetEqualizerPresetMenuFiller([](HMENU menu) { BuildEqualizerPresetMenu(menu, GetPlayView()); });
    OvMMPlayer::SetSubtitleCharsetMenuFiller([](HMENU menu) { BuildSubtitleCharsetMenu(menu, GetPlayView()); });
    BindMenuGenerator();
    // Each call makes a new page, which the caller owns.
    SetOverlayIntroFactory([]() -> std::unique_ptr<OverlayIntroPage> { return std::make_unique<COSLogoPage>(); });
}
