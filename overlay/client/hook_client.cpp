#include "overlay/client/hook_client.h"

#include "overlay/client/overlay_content.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/entry/active_hook_calls.h"
#include "overlay/hooks/hook.h"
#include "overlay/script/xos_script_manager.h"

#include <new>

using KW::System::Threading::Sync::ScopedLock;

volatile LONG ActiveHookCalls = 0;

bool WaitForOtherHookCalls(DWORD milliseconds)
{
    for (DWORD start = GetTickCount(); ReadActiveHookCalls() > OwnHookCalls(); Sleep(10))
        if (GetTickCount() - start >= milliseconds)
            return false;
    return true;
}

namespace {
HookClient* g_client = nullptr;
}

HookClient* TheHookClient()
{
    return g_client;
}

void SetTheHookClient(HookClient* client)
{
    g_client = client;
}

HookClient::HookClient()
{
    events_[0] = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    events_[1] = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

HookClient::~HookClient()
{
    for (HANDLE& e : events_)
        if (e) {
            CloseHandle(e);
            e = nullptr;
        }
    delete scriptManager_;
    scriptManager_ = nullptr;
    for (Hook*& h : hooks_) {
        delete h;
        h = nullptr;
    }
}

bool HookClient::Start(HMODULE module)
{
    if (!scriptManager_) {
        scriptManager_ = new (std::nothrow) XOSScriptManager;
        if (!scriptManager_)
            return false;
        scriptManager_->Initialize();
    }
    if (!InstallHooks() || !events_[0] || !events_[1]) {
        UninstallHooks();
        return false;
    }
    module_ = module;
    running_ = true;
    thread_ = CreateThread(nullptr, 0, &HookClient::ThreadProc, this, 0, &threadId_);
    if (!thread_) {
        module_ = nullptr;
        running_ = false;
        UninstallHooks();
        return false;
    }
    return true;
}

bool HookClient::InstallHooks()
{
    if (!hooks_[kLibLoader]) {
        hooks_[kLibLoader] = new (std::nothrow) HookLibLoader;
        if (!hooks_[kLibLoader])
            return false;
    }
    bool anyDevice = false;
    for (int kind = kD3D8Device; kind <= kDInput8; ++kind) {
        if (!hooks_[kind])
            hooks_[kind] = CreateDXHook(kind);
        anyDevice = anyDevice || hooks_[kind];
    }
    if (anyDevice && !hooks_[kMessages])
        hooks_[kMessages] = new (std::nothrow) HookMsgRel;
    return InstallEach();
}

bool HookClient::InstallEach()
{
    bool all = true;
    for (Hook*& h : hooks_) {
        if (h && !h->hook()) {
            delete h;
            h = nullptr;
            all = false;
        }
    }
    return all;
}

void HookClient::UninstallHooks()
{
    for (Hook* h : hooks_)
        if (h && h->IsInstalled())
            h->unhook();
}

void HookClient::ReleaseHooks()
{
    UninstallHooks();
    for (Hook*& h : hooks_) {
        delete h;
        h = nullptr;
    }
}

bool HookClient::Stop()
{
    HookCallScope scope;
    module_ = nullptr;
    running_ = false;
    if (thread_) {
        HANDLE thread = thread_;
        thread_ = nullptr;
        SetEvent(events_[1]);
        if (GetCurrentThreadId() != threadId_) {
            if (WaitForSingleObject(thread, kStopWait) == WAIT_TIMEOUT &&
                TerminateThread(thread, 0xDEAD))
                OnThreadEnd();
            // The worker no longer waits on the events.
            for (HANDLE& e : events_) {
                CloseHandle(e);
                e = nullptr;
            }
        }
        CloseHandle(thread);
    }
    for (Hook* h : hooks_)
        if (h && h->IsInstalled() && !h->unhook())
            return false;
    return true;
}

void HookClient::Destroy()
{
    delete scriptManager_;
    scriptManager_ = nullptr;
    ReleaseHooks();
}

Hook* HookClient::GetHook(int slot) const
{
    if (slot == kD3D9Create || slot < kD3D8Device || slot > kMessages)
        return nullptr;
    return hooks_[slot];
}

int HookClient::OnWindowMessage(const MSG& message)
{
    // Both device hooks may exist; the widgets live in the root's framework.
    Redirector* first = nullptr;
    for (int slot : {kD3D9Device, kD3D8Device}) {
        auto* hook = dynamic_cast<DXHook*>(hooks_[slot]);
        Redirector* redirector = hook ? hook->GetRedirector() : nullptr;
        if (redirector && redirector->Framework() && redirector->Framework() == GetD3DFramework())
            return redirector->OnWindowMessage(message);
        if (redirector && !first)
            first = redirector;
    }
    return first ? first->OnWindowMessage(message) : 0;
}

DWORD WINAPI HookClient::ThreadProc(void* self)
{
    auto* client = static_cast<HookClient*>(self);
    try {
        DWORD result = 1;
        if (client->OnThreadBegin()) {
            for (;;) {
                DWORD wait = WaitForMultipleObjects(2, client->events_, FALSE, 10);
                if (wait == WAIT_TIMEOUT)
                    continue;
                if (wait == WAIT_OBJECT_0 + 1 || wait == WAIT_ABANDONED_0)
                    break;
                client->OnWake(wait, 0, 0);
                if (wait == WAIT_FAILED)
                    Sleep(10);  // closed events: do not spin
            }
        }
        result = client->OnThreadEnd();
        return result;
    } catch (...) {
        return 0;
    }
}

std::wstring HookClient::GetModuleFilePath(const wchar_t* name)
{
    std::wstring folder;
    {
        ScopedLock lock(lock_);
        if (moduleFolder_.empty() && module_) {
            wchar_t path[MAX_PATH];
            DWORD length = GetModuleFileNameW(module_, path, MAX_PATH);
            if (length && length < MAX_PATH) {
                std::wstring full(path, length);
                moduleFolder_ = full.substr(0, full.find_last_of(L'\\'));
            }
        }
        folder = moduleFolder_;
    }
    if (!name)
        return folder;
    std::wstring trimmed(name);
    trimmed.erase(0, trimmed.find_first_not_of(L'\\'));
    trimmed.erase(trimmed.find_last_not_of(L'\\') + 1);
    return folder + L"\\" + trimmed;
}

std::wstring HookClient::GetHostPath()
{
    ScopedLock lock(lock_);
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : 0);
}
