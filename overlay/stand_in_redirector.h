// Stand-in redirector: brings the widget framework up on the game's device
// at the first frame it can, then makes the player window once.
#pragma once

#include "overlay/overlay_content.h"
#include "overlay/player_app.h"

Redirector* NewStandInRedirectorD3D8();
Redirector* NewStandInRedirectorD3D9();

template <class FrameworkType, class Device>
class StandInRedirector : public Redirector {
public:
    void Uninitialize() override { framework_.Uninitialize(); }
    void OnPresent(void* device) override
    {
        if (windowMade_ || framework_.IsInitialised())
            return;
        if (!framework_.Initialize(static_cast<Device*>(device)))
            return;
        windowMade_ = true;
        if (auto* app = dynamic_cast<PlayerApp*>(TheHookClient()))
            app->CreatePlayerWindow();
    }
    int OnWindowMessage(const MSG& message) override
    {
        return framework_.IsInitialised() ? framework_.HandleMessage(message) : 0;
    }
    D3DFramework* Framework() override { return &framework_; }

private:
    FrameworkType framework_;
    bool windowMade_ = false;
};

