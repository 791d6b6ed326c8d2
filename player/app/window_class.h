#pragma once
// The class of the shell's own windows (the main frame and the play view):
// redrawn on sizing, double clicks, icon 128, the arrow, the window colour.
// True once registered.
bool RegisterShellWindowClass(const wchar_t* name);
