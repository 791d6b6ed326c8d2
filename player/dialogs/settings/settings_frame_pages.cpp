#include "player/dialogs/settings/settings_frame_pages.h"

#include "player/dialogs/settings/empty_page.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/skip_dialog.h"
#include "player/dialogs/settings/small_dialogs.h"

namespace {

// Sub pages of General (item 0), Play (item 1) and Video (item 3) whose
// dialogs exist; the stand-in page binds them.
void AddSubPages(int item, CDlgSettingEmptyPage& page)
{
    switch (item) {
    case 0: page.AddSubPage(3, std::make_unique<CDlgSetOSD>()); break;
    case 1:
        page.AddSubPage(10, std::make_unique<CDlgSetSeekTime>());
        page.AddSubPage(11, std::make_unique<CDlgSettingSkip>());
        break;
    case 3: page.AddSubPage(15, std::make_unique<CDlgSetScreenSize>()); break;
    default: break;
    }
}

}  // namespace

SettingPageDialog CreateSettingPageDialog(int item, CDlgSettingFrame*)
{
    SettingPageDialog entry;
    auto page = std::make_unique<CDlgSettingEmptyPage>();
    AddSubPages(item, *page);
    entry.handler = page.get();
    entry.templateId = IDD_EMPTY_PAGE;
    entry.dialog = std::move(page);
    return entry;
}
