#include "overlay/d3dui/d3d_tick_clock.h"

namespace {
DWORD (*g_source)() = nullptr;
}

DWORD D3DTickCount()
{
    return g_source ? g_source() : GetTickCount();
}

void SetD3DTickSource(DWORD (*source)())
{
    g_source = source;
}
