#include "player/graph/graph_neighbours.h"

GraphNeighbours& GetGraphNeighbours()
{
    static GraphNeighbours* neighbours = new GraphNeighbours;
    return *neighbours;
}

GraphOptions ReadGraphOptions()
{
    GraphOptions options;
    if (const auto& read = GetGraphNeighbours().readOptions)
        read(options);
    return options;
}

KW::System::Threading::Sync::CriticalSection& GraphStateLock()
{
    static KW::System::Threading::Sync::CriticalSection lock;
    return lock;
}
