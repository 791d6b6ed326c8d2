// The texts of the overlay's own windows by numeric id: from the language
// document the user chose, else built in.
#pragma once

#include <string>

// Replaces the table by the texts of the document at path. False when the
// document does not parse (the table stays empty); a missing file is no
// error. Tells the widget tree that the language changed.
bool LoadOverlayTexts(const wchar_t* path);
std::wstring GetOverlayText(int textId);
// "-- 정의안됨 --" for an id outside the overlay's range or without a key.
std::wstring GetBuiltinOverlayText(int textId);
// Ids the table holds now, for checks.
int OverlayTextCount();
