#include "overlay/client/overlay_neighbours.h"

namespace {
OverlayNeighbours g_neighbours;
}

void BindOverlayNeighbours(const OverlayNeighbours& neighbours)
{
    g_neighbours = neighbours;
}

const OverlayNeighbours& GetOverlayNeighbours()
{
    return g_neighbours;
}
