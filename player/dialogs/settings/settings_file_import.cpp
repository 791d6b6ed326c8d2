/*
 * Reads a settings file into the option tree and then clears a plug-in folder it does not accept,
 * and separately offers a yes-or-no prompt that callers must run themselves, since the import
 * never asks.
 */
#include "player/dialogs/settings/settings_file_import.h"

#include <windows.h>

#include <string>

#include "framework/files/local_folder.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/result_boxes.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/settings_file.h"
#include "player/settings/values.h"

namespace {
using OvMMPlayer::Option::kDspPluginPage;
}

bool ImportSettingsChecked(OvMMPlayer::Option::Director& director, const wchar_t* path)
{
    using namespace OvMMPlayer::Option;
    if (!ImportSettingsFile(director, path))
        return false;
    Page* page = director.GetPage(kDspPluginPage);
    auto* folder = page ? dynamic_cast<ValueString*>(page->GetValue(PageDspPlugin::kFolderName)) : nullptr;
    // A stored \\server\share\dsp is cleared here and the import still succeeds. An empty folder
    // is left alone, and the commit happens only if FromString reports success.
    if (folder && !folder->Get().IsEmpty() && !IsExistingLocalFolder(folder->Get()) && folder->FromString(L""))
        page->CommitValue(folder);
    return true;
}

bool ConfirmSettingsImport(const wchar_t* path)
{
    // A null path becomes an empty string, because appending a null pointer to a std::wstring is
    // undefined.
    const std::wstring message =
        std::wstring(GetUiText(L"//defcodes/confirm/restore").GetString()) + L"\r\n\r\n" + (path ? path : L"");
    return ShowResultBox(kConfirmRestore, message.c_str()) == kResultConfirmed;
}
