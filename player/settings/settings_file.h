#pragma once
// The whole option tree to and from a settings file (".xfg").
#include <string>

namespace OvMMPlayer::Option {

class Director;

// Writes every page; false (and no file) when the XML layer fails.
bool ExportSettingsFile(Director& director, const wchar_t* path);
// Reads every page found in the file. False when the file does not load, has
// no root element, or breaks off with an XML error; values read before the
// error keep what they read.
bool ImportSettingsFile(Director& director, const wchar_t* path);

// "VazPlayer.ini" of the data folder: what the program keeps beside the
// options between runs (window and panel places, the last media and folder,
// the overlay agreement).
std::wstring GetIniFilePath();
// "config\VazPlayer.xfg" of the data folder.
std::wstring GetConfigSettingsFilePath();
// Writes that file, creating the config folder first.
bool ExportSettingsToConfigFolder(Director& director);

}  // namespace OvMMPlayer::Option
