#pragma once
#include "framework/files/local_folder.h"

// A settings file imported through the options window: every page it holds
// is read, and a plug-in folder that is not an existing folder on a local
// drive is dropped, since the plug-in host loads libraries from it.
namespace OvMMPlayer::Option {
class Director;
}

bool ImportSettingsChecked(OvMMPlayer::Option::Director& director, const wchar_t* path);
// Asks the user before a settings file handed in from outside is imported;
// true when they agree.
bool ConfirmSettingsImport(const wchar_t* path);
