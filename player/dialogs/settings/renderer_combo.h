#pragma once
// A drop-down list of the system's audio renderers after an automatic row,
// with the moniker display names beside the rows.
#include "platform/mfc/afxcoll.h"
#include "platform/mfcwin/afxwin.h"

namespace audio_renderer_combo {
inline constexpr wchar_t kAutoSelect[] = L"##AUTOSELECT##";
// Row 0 shows autoText; selects the row whose name equals selected exactly,
// else row 0.
void Fill(CWnd* combo, CStringArray& names, const wchar_t* autoText, const CString& selected);
// The name at the list's selected row; false without one.
bool SelectedName(CWnd* combo, const CStringArray& names, CString& name);
}  // namespace audio_renderer_combo
