// Text helpers of the graph code: GUID texts, hex bytes, split lists,
// language codes and DXVA decoder names.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>

#include <vector>

// GUID_NULL when the text is not a GUID.
GUID GuidFromString(LPCWSTR text);
// Zeroes the GUID first; the HRESULT of the conversion.
HRESULT TryGuidFromString(LPCWSTR text, GUID* guid);
// Braced, upper case.
CStringW GuidToString(const GUID& guid);
// Pairs of hex digits; the first other character ends the conversion.
void HexStringToBytes(CStringW text, std::vector<BYTE>& bytes);
// Trimmed parts at the separator; a limit above 0 caps the number of parts,
// the last keeping the rest. Always one part at least; returns the first.
CStringW SplitString(const CStringW& text, std::vector<CStringW>& parts, WCHAR separator, int limit = 0);
// The ISO 639-2 code of a two-letter code; empty when unknown or empty.
CStringW GetIso6392Code(LPCSTR code);
CStringW GetDxvaModeDescription(const GUID& mode);
int AbsInt(int value);
