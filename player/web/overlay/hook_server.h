// Loading the overlay library, handing it the data block and installing its
// two system-wide hooks.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/system/overlay_block.h"
#include "player/web/overlay/overlay_probes.h"

namespace OvMMPlayer::Web {

// How start-up failures reach the user: a message box unless something else is bound.
using OverlayErrorReporter = std::function<void(const wchar_t* text)>;
void SetOverlayErrorReporter(OverlayErrorReporter reporter);
void ReportOverlayError(const wchar_t* text);

// A loaded library; Bind looks up what a derived class needs.
class DllProc {
public:
    DllProc() = default;
    DllProc(const DllProc&) = delete;
    DllProc& operator=(const DllProc&) = delete;
    virtual ~DllProc() { Free(); }
    virtual bool Bind() { return true; }
    virtual void Unbind() {}

    // False when the library or Bind fails; a library whose Bind failed stays loaded.
    bool Load(const wchar_t* path);
    void Free();
    HMODULE GetModule() const { return m_module; }

protected:
    HMODULE m_module = nullptr;
};

// The overlay library: its three exports, the hooks by hook type and the block it gets.
class HookDll : public DllProc {
public:
    using InitializeEntry = int(WINAPI*)(const KW::OverlayDataBlock* block);
    static constexpr int kHookSlots = 14;

    ~HookDll() override { Free(); }
    bool Bind() override;
    void Unbind() override;

    int Initialize() const { return m_initialize ? m_initialize(&m_block) : 0; }
    bool InstallHooks();
    void RemoveHooks();
    bool HasHooks() const;

    KW::OverlayDataBlock m_block = {};

private:
    InitializeEntry m_initialize = nullptr;
    HOOKPROC m_mouseProc = nullptr;
    HOOKPROC m_wndProcRet = nullptr;
    HHOOK m_hooks[kHookSlots] = {};
};

class HookServer {
public:
    // The probes and the block; each failure reports its text.
    bool begin(HWND window, Direct3DCreate9Entry create9, const wchar_t* languageFile);
    bool LoadHookDll(const wchar_t* path);
    void Unload();

    HookDll _dll;
};

// The program folder: the module's path without its last element (a drive
// root keeps its backslash); empty when there is no element to remove.
std::wstring ProgramFolderOf(const wchar_t* modulePath);

}  // namespace OvMMPlayer::Web
