#include "player/dialogs/settings/settings_frame_pages.h"

#include "player/dialogs/settings/empty_page.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/skip_dialog.h"
#include "player/dialogs/settings/small_dialogs.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/director.h"
#include "player/settings/page_factory.h"

namespace {

// The dialog of a sub page whose dialog exists; null for the others.
std::unique_ptr<CDialog> MakeSubPageDialog(int pageIndex)
{
    switch (pageIndex) {
    case 3: return std::make_unique<CDlgSetOSD>();
    case 10: return std::make_unique<CDlgSetSeekTime>();
    case 11: return std::make_unique<CDlgSettingSkip>();
    case 15: return std::make_unique<CDlgSetScreenSize>();
    default: return nullptr;
    }
}

// A stand-in page with a handler for each sub page below it: the existing
// dialog, or a stand-in page of its own.
std::unique_ptr<CDlgSettingEmptyPage> MakeStandIn(int pageIndex)
{
    auto page = std::make_unique<CDlgSettingEmptyPage>();
    for (int sub = 0; sub < OvMMPlayer::Option::kPageCount; ++sub) {
        if (OvMMPlayer::Option::GetParentPageIndex(sub) != pageIndex)
            continue;
        if (std::unique_ptr<CDialog> dialog = MakeSubPageDialog(sub))
            page->AddSubPage(sub, std::move(dialog));
        else
            page->AddSubPage(sub, MakeStandIn(sub));
    }
    return page;
}

}  // namespace

SettingPageDialog CreateSettingPageDialog(int item, CDlgSettingFrame*)
{
    SettingPageDialog entry;
    auto page = MakeStandIn(CDlgSettingFrame::PageTypeOfTreeItem(item));
    entry.handler = page.get();
    entry.templateId = IDD_EMPTY_PAGE;
    entry.dialog = std::move(page);
    return entry;
}
