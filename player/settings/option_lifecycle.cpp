/*
 * Fills an option tree from its store and writes it back, choosing between settings file and
 * registry by IsPortableMode at each call.
 */
#include "player/settings/option_lifecycle.h"

#include "framework/system/folders.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/settings_file.h"

namespace OvMMPlayer::Option {

namespace {

using OvMMPlayer::Option::kFilterPriorityPage;

}  // namespace

bool LoadOptionTree(Director& director, PlayerHandler* handler)
{
    // Set before loading, because ResetAll below applies the defaults through this handler.
    director.SetPlayerHandler(handler);
    if (!director.BuildPages())
        return false;
    if (IsPortableMode()) {
        if (!ImportSettingsFile(director, GetConfigSettingsFilePath().c_str())) {
            if (Page* priority = director.GetPage(kFilterPriorityPage))
                priority->ResetAll();
        }
    } else {
        director.LoadRegistry();
    }
    return true;
}

bool ReloadOptionTree(Director& director, PlayerHandler* handler)
{
    // The new tree is filled from the store, not from the values of the old one.
    director.DeletePages();
    const bool built = LoadOptionTree(director, handler);
    // Texts come before values, because refilling a combo box drops its selection.
    director.ApplyTexts();
    director.RefreshControls();
    return built;
}

void SaveOptionTree(Director& director)
{
    if (IsPortableMode()) {
        ExportSettingsToConfigFolder(director);
    } else {
        director.SaveRegistry();
    }
}

}  // namespace OvMMPlayer::Option
