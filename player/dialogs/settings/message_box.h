#pragma once
// The one registration point of the program's message box: the program binds
// the skinned box at start-up, tests bind a recorder. kind 0 and 1 offer OK,
// any other kind OK and Cancel; the answer is IDOK or IDCANCEL.
#include <functional>

using MessageBoxHandler = std::function<int(int kind, const wchar_t* caption, const wchar_t* message)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
// IDOK for a box with OK alone and IDCANCEL otherwise while nothing is bound.
int ShowMessageBox(int kind, const wchar_t* caption, const wchar_t* message);
