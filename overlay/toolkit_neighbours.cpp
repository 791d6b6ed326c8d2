#include "overlay/toolkit_neighbours.h"

#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/overlay_paths.h"
#include "overlay/player_app.h"

namespace {

std::wstring ModuleFilePath(const wchar_t* fileName)
{
    return GetOverlayFilePath(fileName);
}

bool ToggleKey(WPARAM key)
{
    MSG message = {nullptr, WM_KEYDOWN, key, 0, 0, {}};
    return IsOverlayToggleKey(message);
}

}  // namespace

void BindToolkitNeighbours(HMODULE overlayModule)
{
    D3DUiNeighbours neighbours;
    neighbours.moduleFilePath = ModuleFilePath;
    neighbours.resourceModule = overlayModule;
    neighbours.isOverlayToggleKey = ToggleKey;
    BindD3DUiNeighbours(neighbours);
}
