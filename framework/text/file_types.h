// The player's tables of media and subtitle extensions: the 62 rows of the
// file-association table and the eleven subtitle extensions.
#pragma once

#include "platform/mfc/afxstr.h"

int GetAssocExtensionCount();  // 62
// The row's extension with its dot, upper case; empty for the two subtitle
// rows, the empty row and any row out of range.
CString GetAssocMediaExtension(int row);
// The row's own extension, subtitle rows included; empty for the empty row.
CString GetAssocRowExtension(int row);
// 1 for the rows the simple set-up associates, else 0.
int GetAssocDefaultFlag(int row);
// The language text of the row's description; empty for the empty row.
CString GetAssocDescription(int row);
// The language path of the row's description; empty for the empty row.
CString GetAssocDescriptionPath(int row);
// The row's type id (4..64; 0 for the empty row and out of range).
int GetAssocTypeId(int row);

int GetSubtitleExtensionCount();  // 11
CString GetSubtitleExtension(int index);
