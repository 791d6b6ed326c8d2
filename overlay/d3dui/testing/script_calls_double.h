// A script manager that records the calls buttons and sliders make.
#pragma once

#include "overlay/d3dui/d3dui_neighbours.h"

#include <string>
#include <vector>

struct RecordedScriptCall {
    std::wstring name;
    int value;  // -1 for a call without an argument
    bool operator==(const RecordedScriptCall&) const = default;
};

inline std::vector<RecordedScriptCall>& RecordedScriptCalls()
{
    static std::vector<RecordedScriptCall> calls;
    return calls;
}

// Bound for the life of the object; the calls start empty.
class RecordingScriptCalls {
public:
    RecordingScriptCalls()
    {
        RecordedScriptCalls().clear();
        D3DUiNeighbours calls = GetD3DUiNeighbours();
        calls.callFunction = [](const std::wstring& name) {
            RecordedScriptCalls().push_back({name, -1});
            return true;
        };
        calls.callFunctionInt = [](const std::wstring& name, int value) {
            RecordedScriptCalls().push_back({name, value});
            return true;
        };
        BindD3DUiNeighbours(calls);
    }
    ~RecordingScriptCalls()
    {
        D3DUiNeighbours unbound = GetD3DUiNeighbours();
        unbound.callFunction = nullptr;
        unbound.callFunctionInt = nullptr;
        BindD3DUiNeighbours(unbound);
    }
    const std::vector<RecordedScriptCall>& Calls() const { return RecordedScriptCalls(); }
};

// A tick clock a test sets by hand.
inline DWORD& ManualTicks()
{
    static DWORD now = 0;
    return now;
}
