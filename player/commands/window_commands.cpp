// The "etc" commands (topmost modes, finish actions, remembered positions,
// clock, shutdown), the history settings and option restore items, and the
// skin range.
#include "player/commands/command_handler.h"

#include "player/commands/command_options.h"
#include "player/commands/key_mapper.h"
#include "player/commands/result_codes.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/ui/skin/skin_manager.h"

namespace OvMMPlayer {

using Option::PageGeneral;

namespace {

constexpr int kPlayItem = 1;  // the options window's second item, the Play page

}  // namespace

void CommandHandler::RegisterWindowHandlers()
{
    PlayerHandler* p = m_owner;
    RegisterHandler(0x2001, [this] { SwitchTopMost(1); });
    RegisterHandler(0x2002, [this] { SwitchTopMost(2); });
    RegisterHandler(0x2003,
                    [this] { RunFinishCommand(PlayerHandler::kShutdownAfterFile, PlayerHandler::kShutdownAfterList); });
    RegisterHandler(0x2004, [this] { SetFinishModeIfEnabled(PlayerHandler::kShutdownAfterList); });
    RegisterHandler(0x2005,
                    [this] { RunFinishCommand(PlayerHandler::kCloseAfterFile, PlayerHandler::kCloseAfterList); });
    RegisterHandler(0x2006, [this] { SetFinishModeIfEnabled(PlayerHandler::kCloseAfterList); });
    RegisterHandler(0x2007, [this] { ToggleOption(PageOf(Option::kGeneralPage), PageGeneral::kRemberPosition); });
    RegisterHandler(0x2008, [this] { ToggleOption(PageOf(Option::kGeneralPage), PageGeneral::kShowClock); });
    RegisterHandler(0x2009, [this] { ToggleOption(PageOf(Option::kGeneralPage), PageGeneral::kUseRunPlayComplete); });
    RegisterHandler(0x200A, [p] { p->ShutdownSystem(); });
    RegisterHandler(0x200B, [this] { SetFinishModeIfEnabled(PlayerHandler::kFinishNone); });
    RegisterHandler(0x5001, [this] {
        HandlerView* view = GetView();
        if (view && !view->IsSettingFrameVisible())
            view->ShowSettingFrame(kPlayItem);
    });
    RegisterHandler(0x4101, [this] { RestoreSelectedPage(); });
    RegisterHandler(0x4102, [this] { RestoreAllPages(); });
    RegisterHandler(0x4103, [] {});
    RegisterOverlayHandlers();
}

void CommandHandler::SwitchTopMost(int mode)
{
    int current = 0;
    Option::Page* general = PageOf(Option::kGeneralPage);
    if (ReadOptionNumber(general, PageGeneral::kTopMost, &current))
        SetOptionNumber(general, PageGeneral::kTopMost, current == mode ? 0 : mode);
}

void CommandHandler::RunFinishCommand(int mode, int next)
{
    int enabled = 0;
    if (!ReadOptionNumber(PageOf(Option::kGeneralPage), PageGeneral::kUseRunPlayComplete, &enabled) || !enabled)
        return;
    int target = mode;
    // A key steps through mode, next and none; the menu item switches mode on and off.
    if (m_owner->GetKeyMap().WasKeyHandled()) {
        const int current = m_owner->GetFinishMode();
        target = current == mode ? next : current == next ? PlayerHandler::kFinishNone : mode;
    }
    m_owner->SetFinishMode(target);
}

void CommandHandler::SetFinishModeIfEnabled(int mode)
{
    int enabled = 0;
    if (ReadOptionNumber(PageOf(Option::kGeneralPage), PageGeneral::kUseRunPlayComplete, &enabled) && enabled)
        m_owner->SetFinishMode(mode);
}

void CommandHandler::RestoreSelectedPage()
{
    Option::Director* director = GetDirector();
    if (Option::Page* page = director ? director->GetPage(director->GetSelectedPageIndex()) : nullptr)
        page->ResetAll();
}

void CommandHandler::RestoreAllPages()
{
    for (int index = 0; index < Option::kPageCount; ++index)
        if (Option::Page* page = PageOf(index))
            page->ResetAll();
}

void CommandHandler::SelectSkin(int index)
{
    HandlerView* view = GetView();
    SkinManager* skins = view ? view->GetSkinManager() : nullptr;
    if (!skins)
        return;
    if (!skins->SelectSkin(index)) {
        // The skin worn before comes back; the stored name stays.
        view->ShowResultMessage(skins->ReloadSkin() ? kFailCannotLoadSkin : kErrorCannotLoadSkin);
        return;
    }
    const std::wstring name = skins->GetSkinName(index);
    if (!name.empty())
        SetOptionText(PageOf(Option::kGeneralPage), PageGeneral::kSkin, name.c_str());
}

}  // namespace OvMMPlayer
