#include "overlay/d3dui/d3dui_neighbours.h"

namespace {
D3DUiNeighbours g_neighbours;
}

void BindD3DUiNeighbours(const D3DUiNeighbours& neighbours)
{
    g_neighbours = neighbours;
}

const D3DUiNeighbours& GetD3DUiNeighbours()
{
    return g_neighbours;
}

std::wstring OverlayModuleFilePath(const wchar_t* fileName)
{
    return g_neighbours.moduleFilePath ? g_neighbours.moduleFilePath(fileName) : std::wstring(fileName);
}

HMODULE OverlayResourceModule()
{
    return g_neighbours.resourceModule ? g_neighbours.resourceModule : GetModuleHandleW(nullptr);
}

std::wstring D3DOverlayText(int textId)
{
    return g_neighbours.overlayText ? g_neighbours.overlayText(textId) : std::wstring();
}
