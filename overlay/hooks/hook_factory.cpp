#include "overlay/hooks/hook.h"

#include "overlay/client/hook_client.h"
#include "overlay/client/overlay_content.h"
#include "overlay/client/overlay_neighbours.h"

#include <algorithm>
#include <cwctype>
#include <new>
#include <string>

namespace {

Hook* WithRedirector(HMODULE module, Redirector* (*create)(), bool d3d8)
{
    Redirector* redirector = create ? create() : nullptr;
    if (!redirector)
        return nullptr;
    if (!redirector->Initialize()) {
        delete redirector;
        return nullptr;
    }
    Hook* hook = d3d8 ? static_cast<Hook*>(new (std::nothrow) DXHookD3D8Dev(module, redirector))
                      : static_cast<Hook*>(new (std::nothrow) DXHookD3D9Dev(module, redirector));
    if (!hook)
        delete redirector;
    return hook;
}

}  // namespace

Hook* CreateDXHook(int kind)
{
    const OverlayNeighbours& content = GetOverlayNeighbours();
    switch (kind) {
    case HookClient::kD3D8Device:
        if (HMODULE m = GetModuleHandleW(L"d3d8.dll"))
            return WithRedirector(m, content.createRedirectorD3D8, true);
        return nullptr;
    case HookClient::kD3D9Device:
        if (HMODULE m = GetModuleHandleW(L"d3d9.dll"))
            return WithRedirector(m, content.createRedirectorD3D9, false);
        return nullptr;
    case HookClient::kD3D9Create:
        if (HMODULE m = GetModuleHandleW(L"d3d9.dll"))
            return new (std::nothrow) DXHookD3D9(m, nullptr);
        return nullptr;
    case HookClient::kDInput8:
        if (HMODULE m = GetModuleHandleW(L"dinput8.dll"))
            return new (std::nothrow) DXHookDInput8(m, nullptr);
        return nullptr;
    default:
        return nullptr;
    }
}

void HookLateLoadedModule(const wchar_t* name)
{
    HookClient* client = TheHookClient();
    if (!client || !name || !client->IsRunning())
        return;
    std::wstring lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    static const struct {
        const wchar_t* module;
        int kind;
    } kLate[] = {{L"d3d8.dll", HookClient::kD3D8Device},
                 {L"d3d9.dll", HookClient::kD3D9Device},
                 {L"dinput8.dll", HookClient::kDInput8}};
    for (const auto& late : kLate) {
        if (lower.find(late.module) == std::wstring::npos || client->SlotRef(late.kind))
            continue;
        Hook* hook = CreateDXHook(late.kind);
        if (!hook)
            continue;
        Hook*& slot = client->SlotRef(late.kind);
        if (InterlockedCompareExchangePointer(reinterpret_cast<void**>(&slot), hook, nullptr)) {
            delete hook;  // another thread filled it meanwhile
            continue;
        }
        if (!hook->hook())
            continue;  // stays in its slot, uninstalled
        Hook*& messages = client->SlotRef(HookClient::kMessages);
        if (!messages) {
            Hook* created = new (std::nothrow) HookMsgRel;
            if (InterlockedCompareExchangePointer(reinterpret_cast<void**>(&messages), created, nullptr))
                delete created;
        }
        if (messages && !messages->IsInstalled())
            messages->hook();
    }
}
