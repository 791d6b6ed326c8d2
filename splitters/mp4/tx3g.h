// 3GPP timed text ("tx3g") samples to SSA event lines.
#pragma once

#include <windows.h>

#include <string>

#include "platform/mp4/ap4_entries.h"

// Font name of a font id in the entry's font table; false when there is no such entry.
bool FindFontName(const AP4_Tx3gSampleEntry& entry, AP4_UI16 fontId, std::string& name);

// One SSA event line (without times) for text with the modifier boxes that
// followed it. box receives the text box, moved by the translation.
std::wstring ConvertTx3gSample(const std::wstring& text, const AP4_Tx3gSampleEntry& entry, const std::wstring& font,
                               const BYTE* modifiers, size_t modifierBytes, int durationMs, SIZE frame,
                               POINT translation, RECT& box);

// Blink steps of 750 ms one "blnk" box may add: a long sample must not build an unbounded line.
constexpr int kMaxBlinkSteps = 1000;
