#pragma once
// Language texts of the option dialogs.
#include <string>

class CWnd;

// The text of a language path; empty when the document has none.
std::wstring DialogText(const wchar_t* path);
// Puts the text of a language path into a control, when there is one.
void SetDialogText(CWnd* dialog, int control, const wchar_t* path);
