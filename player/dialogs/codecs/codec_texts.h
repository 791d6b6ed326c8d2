#pragma once
// Language texts of the codec dialogs.
#include <string>

class CWnd;

std::wstring CodecText(const wchar_t* path);
// Sets the text of a language path on a control (0: the window), when the
// document has one.
void SetCodecText(CWnd* dialog, int control, const wchar_t* path);
