// Text read from a file that is not Unicode holds one byte of the file per
// character ("byte text"). A GDI character set, or a \fe switch inside an
// override block, decides which bytes lead two-byte characters and how the
// bytes become wide characters.
#pragma once

#include "platform/mfc/afxstr.h"

#include <vector>

// The ANSI code page of a GDI character set; the system's when it has none.
UINT CodePageOfCharset(int charSet);

// Index of the first ch at or after start, or -1. In byte text the trail byte
// of a two-byte character never matches.
int FindCharInByteText(const CString& text, wchar_t ch, int start, bool isUnicode, int charSet);

// Every position FindCharInByteText would find for any of chars, in one walk.
std::vector<int> FindAllInByteText(const CString& text, const wchar_t* chars, bool isUnicode, int charSet);

CString ByteTextToWide(const CString& text, int charSet);

// As ByteTextToWide, each override block converted in the character set its
// \fe switch names.
CString OverrideTextToWide(const CString& text, int charSet);
