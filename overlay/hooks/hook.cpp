#include "overlay/hooks/hook.h"

#include "overlay/client/overlay_content.h"
#include "overlay/hooks/detour_group.h"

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

bool Hook::Install(const DetourEntry* entries, int count)
{
    if (!AttachGroup(entries, count))
        return false;
    installed_ = true;
    return true;
}

bool Hook::Uninstall(const DetourEntry* entries, int count)
{
    if (!DetachGroup(entries, count))
        return false;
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
