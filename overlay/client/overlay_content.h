// The overlay's content as the hook client uses it: the redirectors that draw
// on the game's device and the in-game player window. The hook client makes
// them through overlay_neighbours.h.
#pragma once

#include <windows.h>

#include <string>

#include "framework/net/xml_parser.h"

class D3DFramework;
class InputSwitcher;
class PlayerApp;

// Calls around the game's device functions; one per Direct3D device hook.
class Redirector {
public:
    virtual ~Redirector() = default;
    virtual bool Initialize() { return true; }
    virtual void Uninitialize() {}
    virtual void OnPresent(void* device) = 0;
    virtual void AfterPresent(void* device) {}
    virtual void BeforeBeginScene(void* device) {}
    virtual void AfterBeginScene(void* device) {}
    virtual void BeforeEndScene(void* device) {}
    virtual void AfterEndScene(void* device) {}
    virtual void BeforeClear(void* device) {}
    virtual void AfterClear(void* device) {}
    // Non-zero: the overlay's widgets used the message.
    virtual int OnWindowMessage(const MSG& message) = 0;
    // The redirector's widget framework, or null.
    virtual D3DFramework* Framework() = 0;
    // Where the framework's input comes from, or null.
    virtual InputSwitcher* Input() { return nullptr; }
};

// The in-game player window as the hook client and the link use it.
class OverlayPlayerWindow {
public:
    virtual ~OverlayPlayerWindow() = default;
    // Makes the window in the widget root's tree; false when it cannot.
    virtual bool Create() = 0;
    // Adds window style bits (the movable frame).
    virtual void AddStyle(DWORD style) = 0;
    virtual bool HasSettings() const = 0;
    // The ToggleKey and PassEventToHost settings, read under the settings lock.
    virtual UINT ToggleKey() const = 0;
    virtual bool PassEventToHost() const = 0;
    virtual std::wstring SkinName() const = 0;
    // 0 unknown, 1 opening, 2 running, 3 paused, 4 stopped.
    virtual int PlayState() const = 0;
    // Called without any lock held: the window takes the tree lock itself.
    virtual void OnPlayerElement(const KW::System::Net::XMLElement& element) = 0;
    // Before deletion, with no lock held: stops what waits for other threads.
    virtual void PrepareDestroy() {}
};
