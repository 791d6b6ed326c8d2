#pragma once
// Names from outside (the command line, imported settings) that must stay
// inside the folder they are looked up in.

// Not empty, no "\", "/", ":" or "..".
bool IsNameInsideFolder(const wchar_t* name);
