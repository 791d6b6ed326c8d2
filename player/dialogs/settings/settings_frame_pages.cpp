/*
 * Builds the page dialog for a tree item and returns it with its handler pointer and template
 * number, leaving the window itself to be created later by the frame.
 */
#include "player/dialogs/settings/settings_frame_pages.h"

#include "player/dialogs/settings/associate_page.h"
#include "player/dialogs/settings/audio_page.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/dialogs/settings/device_page.h"
#include "player/dialogs/settings/general_page.h"
#include "player/dialogs/settings/play_page.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/dialogs/settings/subtitle_page.h"
#include "player/dialogs/settings/subtitle_pages_res.h"
#include "player/dialogs/settings/video_page.h"

template <class Dialog>
SettingPageDialog Entry(UINT templateId)
{
    SettingPageDialog entry;
    auto dialog = std::make_unique<Dialog>();
    // Taken before the move below empties the local pointer. It does not own anything and is valid
    // only as long as entry.dialog keeps the object.
    entry.handler = dialog.get();
    entry.templateId = templateId;
    entry.dialog = std::move(dialog);
    return entry;
}

SettingPageDialog CreateSettingPageDialog(int item, CDlgSettingFrame*)
{
    // The order must follow the frame's page and button tables. An unknown item gives an entry
    // with a null dialog, which EnsurePageWindow rejects.
    switch (item) {
    case 0: return Entry<CDlgSettingGeneral>(IDD_PAGE_GENERAL);
    case 1: return Entry<CDlgSettingPlay>(IDD_PAGE_PLAY);
    case 2: return Entry<CDlgSettingSubtitle>(IDD_PAGE_SUBTITLE);
    case 3: return Entry<CDlgSettingVideo>(IDD_PAGE_VIDEO);
    case 4: return Entry<CDlgSettingAudio>(IDD_PAGE_AUDIO);
    case 5: return Entry<CDlgSettingDevice>(IDD_PAGE_DEVICE);
    case 6: return Entry<CDlgSettingAssociate>(IDD_PAGE_ASSOCIATE);
    default: return {};
    }
}
