#include "overlay/d3dui/d3d_script_calls.h"

namespace {
D3DScriptCalls g_calls;
}

void BindD3DScriptCalls(const D3DScriptCalls& calls)
{
    g_calls = calls;
}

bool CallScriptFunction(const std::wstring& name)
{
    return g_calls.callFunction && g_calls.callFunction(name);
}

bool CallScriptFunctionInt(const std::wstring& name, int value)
{
    return g_calls.callFunctionInt && g_calls.callFunctionInt(name, value);
}
