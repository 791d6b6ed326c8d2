#include "overlay/d3dui/d3d_script_calls.h"

#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/d3dui/d3dui_neighbours.h"

// A click arrives inside the framework's message handling, under the tree
// lock; the script runs once that is let go. The answer then only tells
// whether a script host is bound.
bool CallScriptFunction(const std::wstring& name)
{
    auto call = GetD3DUiNeighbours().callFunction;
    if (!call)
        return false;
    if (!D3DTreeLock::HeldHere())
        return call(name);
    RunOutsideTreeLock([call, name] { call(name); });
    return true;
}

bool CallScriptFunctionInt(const std::wstring& name, int value)
{
    auto call = GetD3DUiNeighbours().callFunctionInt;
    if (!call)
        return false;
    if (!D3DTreeLock::HeldHere())
        return call(name, value);
    RunOutsideTreeLock([call, name, value] { call(name, value); });
    return true;
}
