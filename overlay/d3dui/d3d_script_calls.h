// Where buttons and sliders reach the overlay's script manager
// (XOSScriptManager::CallFunction and CallFunctionInt). The overlay library
// binds its manager at start-up; a test program binds a recording one.
// Unbound calls do nothing and answer false. A call made under the tree lock
// runs when the lock is let go (d3d_tree_lock.h).
#pragma once

#include <string>

struct D3DScriptCalls {
    bool (*callFunction)(const std::wstring& name) = nullptr;
    bool (*callFunctionInt)(const std::wstring& name, int value) = nullptr;
};

void BindD3DScriptCalls(const D3DScriptCalls& calls);
bool CallScriptFunction(const std::wstring& name);
bool CallScriptFunctionInt(const std::wstring& name, int value);
