// The D3DX 9 library the presenters use: the newest d3dx9_NN.dll the system
// has, loaded once for the process and kept. Null when there is none.
#pragma once

#include <windows.h>

HMODULE LoadD3DX9();
// An export of it, or null.
FARPROC D3DX9Entry(const char* name);
