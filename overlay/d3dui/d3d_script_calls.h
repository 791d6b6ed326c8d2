// Where buttons and sliders reach the overlay's script manager through the
// toolkit's neighbours (d3dui_neighbours.h). Unbound calls do nothing and
// answer false. A call made under the tree lock runs when the lock is let go
// (d3d_tree_lock.h).
#pragma once

#include <string>

bool CallScriptFunction(const std::wstring& name);
bool CallScriptFunctionInt(const std::wstring& name, int value);
