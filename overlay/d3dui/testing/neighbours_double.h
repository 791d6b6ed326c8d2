// The hook client's module folder, stood in by the test program's folder.
#pragma once

#include "overlay/d3dui/d3dui_neighbours.h"

#include <string>

inline std::wstring TestProgramFolderFile(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

inline void BindTestNeighbours()
{
    D3DUiNeighbours neighbours;
    neighbours.moduleFilePath = TestProgramFolderFile;
    neighbours.callFunction = GetD3DUiNeighbours().callFunction;  // a recording double stays bound
    neighbours.callFunctionInt = GetD3DUiNeighbours().callFunctionInt;
    BindD3DUiNeighbours(neighbours);
}
