#include "player/dialogs/settings/settings_frame_pages.h"

#include "player/dialogs/settings/associate_page.h"
#include "player/dialogs/settings/audio_page.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/dialogs/settings/device_page.h"
#include "player/dialogs/settings/empty_page.h"
#include "player/dialogs/settings/general_page.h"
#include "player/dialogs/settings/play_page.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/dialogs/settings/subtitle_page.h"
#include "player/dialogs/settings/subtitle_pages_res.h"
#include "player/dialogs/settings/video_page.h"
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

}  // namespace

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

template <class Dialog>
SettingPageDialog Entry(UINT templateId)
{
    SettingPageDialog entry;
    auto dialog = std::make_unique<Dialog>();
    entry.handler = dialog.get();
    entry.templateId = templateId;
    entry.dialog = std::move(dialog);
    return entry;
}

SettingPageDialog CreateSettingPageDialog(int item, CDlgSettingFrame*)
{
    switch (item) {
    case 0: return Entry<CDlgSettingGeneral>(IDD_PAGE_GENERAL);
    case 1: return Entry<CDlgSettingPlay>(IDD_PAGE_PLAY);
    case 2: return Entry<CDlgSettingSubtitle>(IDD_PAGE_SUBTITLE);
    case 3: return Entry<CDlgSettingVideo>(IDD_PAGE_VIDEO);
    case 4: return Entry<CDlgSettingAudio>(IDD_PAGE_AUDIO);
    case 5: return Entry<CDlgSettingDevice>(IDD_PAGE_DEVICE);
    case 6: return Entry<CDlgSettingAssociate>(IDD_PAGE_ASSOCIATE);
    default: break;
    }
    // Every page of the tree has its dialog; an item past them gets an empty page.
    SettingPageDialog entry;
    auto page = MakeStandIn(CDlgSettingFrame::PageTypeOfTreeItem(item));
    entry.handler = page.get();
    entry.templateId = IDD_EMPTY_PAGE;
    entry.dialog = std::move(page);
    return entry;
}
