#include "overlay/hooks/hook.h"

#include "overlay/overlay_content.h"

bool Hook::hook()
{
    installed_ = true;
    return true;
}

bool Hook::unhook()
{
    installed_ = false;
    return true;
}

DXHook::~DXHook()
{
    if (redirector_) {
        redirector_->Uninitialize();
        delete redirector_;
        redirector_ = nullptr;
    }
    moduleBase_ = nullptr;
}
