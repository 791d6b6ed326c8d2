// What the widget toolkit asks of overlay parts that sit above it (the hook
// client, the overlay settings, texts and script manager). The overlay library binds them at
// start-up; a test program binds its own. Unbound entries answer neutrally.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct D3DUiNeighbours {
    // Path of a file beside the overlay library.
    std::wstring (*moduleFilePath)(const wchar_t* fileName) = nullptr;
    // The module whose bitmap and icon resources the toolkit loads.
    HMODULE resourceModule = nullptr;
    // True (and the overlay toggled) when the key-down is the toggle key.
    bool (*isOverlayToggleKey)(WPARAM key) = nullptr;
    // The player window's ShowCursorAlways setting, read under its lock.
    bool (*showCursorAlways)() = nullptr;
    std::wstring (*overlayText)(int textId) = nullptr;
    // The current skin's "cursor.bmp" as registered image, or kNoImage.
    intptr_t (*skinCursorImage)() = nullptr;
    // The overlay's script manager (XOSScriptManager::CallFunction and
    // CallFunctionInt), reached through d3d_script_calls.h.
    bool (*callFunction)(const std::wstring& name) = nullptr;
    bool (*callFunctionInt)(const std::wstring& name, int value) = nullptr;
};

void BindD3DUiNeighbours(const D3DUiNeighbours& neighbours);
const D3DUiNeighbours& GetD3DUiNeighbours();

std::wstring OverlayModuleFilePath(const wchar_t* fileName);
// The overlay text of an id; empty while no texts are bound.
std::wstring D3DOverlayText(int textId);
HMODULE OverlayResourceModule();
