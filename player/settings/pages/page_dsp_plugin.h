#pragma once
// The DSP plug-in folder, library file and module name.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageDspPlugin : public PageTables<Page, 3, 0x5300, 0x5309> {
public:
    PageDspPlugin(Director* director, PageHandler* handler) : PageTables(L"DspPlugin", director, handler) {}

    enum : int { kFolderName, kFileName, kPluginName };

    void FillValueTable() override;
    void FillControlTable() override;
    // Keeps FileName and PluginName only when the plug-in host has them;
    // each value that changes is committed, and applied when asked.
    void ValidateSelection(bool apply);
};

}  // namespace OvMMPlayer::Option
