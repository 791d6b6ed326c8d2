#include "overlay/toolkit_neighbours.h"

#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/overlay_texts.h"

namespace {

HMODULE g_module = nullptr;

// Stands in for the hook client's module-folder path until the hook client
// exists: a file beside the overlay library.
std::wstring ModuleFilePath(const wchar_t* fileName)
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + fileName;
}

}  // namespace

void BindToolkitNeighbours(HMODULE overlayModule)
{
    g_module = overlayModule;
    D3DUiNeighbours neighbours;
    neighbours.moduleFilePath = ModuleFilePath;
    neighbours.resourceModule = overlayModule;
    neighbours.overlayText = GetOverlayText;
    BindD3DUiNeighbours(neighbours);
}
