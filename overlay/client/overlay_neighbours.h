// What the overlay's parts ask of the parts above them: the hook client asks
// the content for the redirectors that draw on the game's device, the in-game
// player window and its input devices; the settings and texts ask the hook
// client for its paths. The library entry binds its own at start-up
// (xelo_neighbours.h); a test program binds what it needs.
#pragma once

#include <windows.h>

#include <string>

class OverlayPlayerWindow;
class PlayerApp;
class Redirector;

struct OverlayNeighbours {
    Redirector* (*createRedirectorD3D8)() = nullptr;
    Redirector* (*createRedirectorD3D9)() = nullptr;
    OverlayPlayerWindow* (*createPlayerWindow)(PlayerApp* owner) = nullptr;
    // DirectInput reads of the game after they succeeded (records at their
    // native size), while the player window exists.
    void (*onDeviceState)(void* device, DWORD size, void* data) = nullptr;
    void (*onDeviceData)(void* device, DWORD recordSize, void* records, DWORD count, DWORD flags) = nullptr;
    // The paths the settings read through settings_paths.h, which answers
    // for those left empty.
    std::wstring (*libraryFilePath)(const wchar_t* name) = nullptr;  // HookClient::GetModuleFilePath
    std::wstring (*hostPath)() = nullptr;                            // HookClient::GetHostPath
    std::wstring (*defaultLanguageFileName)() = nullptr;             // GetDefaultLanguageFileName
};

void BindOverlayNeighbours(const OverlayNeighbours& neighbours);
const OverlayNeighbours& GetOverlayNeighbours();
