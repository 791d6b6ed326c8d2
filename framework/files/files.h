// File-level helpers: whole files from byte strings, existence, resources
// written out to files, indented XML text, tag-name case, the path behind a
// file handle, and file dialogs that start in the player's folders.
#pragma once

#include <msxml2.h>
#include <windows.h>

#include <string>

// Replaces the file by exactly these bytes.
bool WriteFileBytes(const wchar_t* path, const std::string& bytes);
// False only when the file (or its folder) is not there; a file that is
// there but cannot be opened counts as existing.
bool FileExists(const wchar_t* path);
// Writes a resource of the program to path, creating its folder (one level).
bool ExtractResourceToFile(int id, const wchar_t* type, const wchar_t* path);
// The document as indented text declared "UTF-8"; raises _com_error.
std::wstring FormatXmlIndented(IXMLDOMNode* document);
// Lower-cases each character from a "<" up to the next "=" or ">".
void LowercaseTagNames(std::wstring& text);
// The present path of an open file, device names turned back into drive
// letters for fixed drives; empty when it cannot be found.
std::wstring GetFileNameFromHandle(HANDLE file);

// Called with the chosen path; its result is the dialog's result.
using FileDialogCallback = bool (*)(void* context, const wchar_t* path);
// Open (open = true) or save dialog with an MFC-style filter ("Name|*.x||").
// The start folder is the data folder's "playlist" folder in portable mode,
// else Documents\<subFolder>\ when a sub-folder is given. False when the
// user cancels; otherwise the callback's result, or true without one.
bool RunFileDialogInFolder(bool open, const wchar_t* subFolder, const wchar_t* filter, const wchar_t* defaultExt,
                           FileDialogCallback callback, void* context);

namespace FileDialogs {
// "A|*.a|B|*.b||" in the double-zero form of the system dialog.
std::wstring ToSystemFilter(const wchar_t* filter);
// The chosen name with "." + extension appended when it has none.
std::wstring WithDefaultExtension(const std::wstring& path, const wchar_t* defaultExt);
}  // namespace FileDialogs
