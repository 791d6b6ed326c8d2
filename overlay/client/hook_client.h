// The process-wide hook client: installs the hook groups, runs the worker
// thread woken by the player window, and answers the library's path helpers.
#pragma once

#include "framework/threading/sync.h"

#include <windows.h>

#include <memory>
#include <string>

class Hook;
class XOSScriptManager;

class HookClient {
public:
    static constexpr int kHookSlots = 6;
    enum Slot { kLibLoader, kD3D8Device, kD3D9Device, kD3D9Create, kDInput8, kMessages };
    static constexpr DWORD kStopWait = 5000;

    HookClient();
    virtual ~HookClient();
    HookClient(const HookClient&) = delete;
    HookClient& operator=(const HookClient&) = delete;

    virtual bool Start(HMODULE module);
    virtual bool Stop();
    virtual void Destroy();
    virtual int OnWindowMessage(const MSG& message);
    virtual int OnThreadBegin() { return 1; }
    virtual int OnThreadEnd() { return 1; }
    virtual bool OnWake(DWORD waitResult, int, int) { return true; }

    // The hook of slots 1, 2, 4 and 5; null for others.
    Hook* GetHook(int slot) const;
    // Slot access for the late hooks; only the library-load path changes slots
    // after start.
    Hook*& SlotRef(int slot) { return hooks_[slot]; }
    HMODULE Module() const { return module_; }
    bool IsRunning() const { return running_; }
    XOSScriptManager* ScriptManager() const { return scriptManager_; }
    DWORD WorkerThreadId() const { return threadId_; }

    // The library's folder, then "\" and name (backslashes trimmed) when given.
    std::wstring GetModuleFilePath(const wchar_t* name);
    std::wstring GetHostPath();
    void SignalWake() { SetEvent(events_[0]); }

protected:
    bool InstallHooks();
    bool InstallEach();
    void UninstallHooks();
    void ReleaseHooks();
    static DWORD WINAPI ThreadProc(void* self);

    Hook* hooks_[kHookSlots] = {};
    HMODULE module_ = nullptr;
    volatile bool running_ = false;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::wstring moduleFolder_;
    KW::System::Threading::Sync::CriticalSection lock_;
    XOSScriptManager* scriptManager_ = nullptr;
    HANDLE events_[2] = {};  // wake, stop
};

// The client of this process, or null where the library does not run one.
HookClient* TheHookClient();
void SetTheHookClient(HookClient* client);
