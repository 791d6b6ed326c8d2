// The redirectors of the two Direct3D versions: each owns one widget
// framework, brings it up on the game's device at the first frame, moves it
// to a new device, and draws the widget tree before every Present.
#pragma once

#include "overlay/client/overlay_content.h"
#include "overlay/client/player_app.h"
#include "overlay/input/input_devices.h"

class RedirectorD3D : public Redirector {};

template <class FrameworkType, class Device>
class RedirectorD3DT : public RedirectorD3D {
public:
    RedirectorD3DT() { input_.SetFramework(&framework_); }

    void Uninitialize() override { framework_.Uninitialize(); }
    void OnPresent(void* game) override
    {
        auto* device = static_cast<Device*>(game);
        if (framework_.IsInitialised()) {
            if (device != framework_.GetDevice()) {
                framework_.OnLostDevice();
                framework_.StoreDevice(device);
                framework_.OnResetDevice(nullptr);
            }
            framework_.Render(0, 0);
            return;
        }
        // Tried again at every Present until it works; the window only once.
        if (!framework_.Initialize(device))
            return;
        if (auto* app = dynamic_cast<PlayerApp*>(TheHookClient()))
            app->CreatePlayerWindow();
    }
    int OnWindowMessage(const MSG& message) override
    {
        return framework_.IsInitialised() ? input_.OnWindowMessage(message) : 0;
    }
    D3DFramework* Framework() override { return &framework_; }
    InputSwitcher* Input() override { return &input_; }

private:
    FrameworkType framework_;
    InputSwitcher input_;
};

Redirector* CreateRedirectorD3D8();
Redirector* CreateRedirectorD3D9();
