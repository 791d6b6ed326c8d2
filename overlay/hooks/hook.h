// The hook objects of the hook client: one group of intercepted functions
// each, installed and removed in one interception transaction.
#pragma once

#include <windows.h>

class Redirector;
struct DetourEntry;

class Hook {
public:
    virtual ~Hook() = default;
    virtual bool hook();
    virtual bool unhook();
    bool IsInstalled() const { return installed_; }

protected:
    // One transaction over the group; the installed flag follows success.
    bool Install(const DetourEntry* entries, int count);
    bool Uninstall(const DetourEntry* entries, int count);

    bool installed_ = false;
};

// A hook on functions of one system library (d3d8, d3d9, dinput8).
class DXHook : public Hook {
public:
    DXHook(HMODULE moduleBase, Redirector* redirector) : redirector_(redirector), moduleBase_(moduleBase) {}
    ~DXHook() override;
    Redirector* GetRedirector() const { return redirector_; }
    HMODULE ModuleBase() const { return moduleBase_; }

protected:
    Redirector* redirector_;
    HMODULE moduleBase_;
};

class DXHookD3D8Dev : public DXHook {
public:
    using DXHook::DXHook;
    bool hook() override;
    bool unhook() override;
};

class DXHookD3D9Dev : public DXHook {
public:
    using DXHook::DXHook;
    bool hook() override;
    bool unhook() override;
};

class DXHookD3D9 : public DXHook {
public:
    using DXHook::DXHook;
    bool hook() override;
    bool unhook() override;
};

class DXHookDInput8 : public DXHook {
public:
    using DXHook::DXHook;
    bool hook() override;
    bool unhook() override;
};

class HookLibLoader : public Hook {
public:
    bool hook() override;
    bool unhook() override;
};

class HookMsgRel : public Hook {
public:
    bool hook() override;
    bool unhook() override;
};

// Hook kinds, as the hook client's slots: 1 Direct3D 8 device, 2 Direct3D 9
// device, 3 Direct3D 9 device creation, 4 DirectInput 8.
Hook* CreateDXHook(int kind);
// After a library load: the device and input hooks its name calls for.
void HookLateLoadedModule(const wchar_t* name);
