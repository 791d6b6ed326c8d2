// Paths and texts the overlay parts share: files beside the library, the
// skins, language and address folders, the default language document.
#pragma once

#include <cstdint>
#include <string>

std::wstring GetOverlayFilePath(const wchar_t* name);
std::wstring GetSkinsFolderPath(const wchar_t* name);
std::wstring GetLangFolderPath(const wchar_t* name);
std::wstring GetUrlFolderPath(const wchar_t* name);
// The current skin's folder (or the folder of its archive), then "\" and name;
// empty without a player window with settings.
std::wstring GetSkinFilePath(const wchar_t* name);
std::wstring GetDefaultLanguageFileName();
// 0 when the file cannot be opened.
uint64_t GetFileLength(const wchar_t* path);
