// Media and subtitle files recognised by extension, the extension maps of
// the playlist window, the open-dialog filters and the folder picker.
#pragma once

#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <shlobj.h>

// ext: an extension with its dot, not a whole path.
bool IsMediaFile(const wchar_t* ext);
bool IsSubtitleFile(const wchar_t* path);

// Extension (lower case, dots removed with stripDot) to description.
void FillExtensionMap(CMapStringToString& map, bool stripDot);
void FillSubtitleExtensionMap(CMapStringToString& map, bool stripDot);

void BuildMediaFileFilter(CString& filter);
void BuildSubtitleFileFilter(CString& filter);

// The chosen folder, empty on cancel or for an item without a file path.
CString BrowseForFolder(HWND parent, const wchar_t* startFolder, UINT flags);

// The shell's modal browser; tests put their own in its place.
using BrowseForFolderFn = PIDLIST_ABSOLUTE (*)(BROWSEINFOW* info);
void SetBrowseForFolderFunction(BrowseForFolderFn fn);  // null restores the shell's
