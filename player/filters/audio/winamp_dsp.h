#pragma once
// Host of audio effect plug-ins with the Winamp 2 DSP interface: libraries
// named "dsp_*.dll" in a folder, each with its modules; every module runs its
// hidden window on a thread of its own and processes sample blocks in place.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ovavf/winamp_dsp_bridge.h"

namespace OvMMPlayer {

// Records of the plug-in interface (C calling convention; pointer-sized
// fields, so a plug-in must be built for the same processor as the player).
struct DspPluginModule;
struct DspPluginHeader {
    int version;  // accepted from 0x20 on
    char* description;
    DspPluginModule* (*getModule)(int index);
};
struct DspPluginModule {
    char* description;
    HWND hwndParent;
    HINSTANCE hDllInstance;
    void (*Config)(DspPluginModule* self);
    int (*Init)(DspPluginModule* self);  // 0 = success
    int (*ModifySamples)(DspPluginModule* self, short* samples, int frames, int bits, int channels, int rate);
    void (*Quit)(DspPluginModule* self);
    void* userData;
};

inline constexpr int kDspMinimumVersion = 0x20;

class Winamp2Bridge : public IWinamp2dspBridge {
public:
    Winamp2Bridge();
    ~Winamp2Bridge() override;

    void SetModule(DspPluginModule* module);
    bool Start() override;
    void Configure(HWND parent) override;
    int ProcessSamples(short* samples, int frames, int bits, int channels, int rate) override;
    void Stop() override;
    // Ends the module whatever its start count: its last user goes.
    void StopAll();

    const std::wstring& GetDescription() const { return m_description; }
    int GetStartCount() const { return m_startCount; }
    // The plug-in thread stopped answering and was left behind; its library
    // must then stay loaded.
    bool IsAbandoned() const { return m_abandoned; }
    DWORD GetPluginThreadId() const { return m_threadId; }

    // How long Start waits for the plug-in's window and Stop for its thread.
    static void SetAnswerTimeout(DWORD milliseconds);
    static DWORD GetAnswerTimeout();

private:
    // Shared by the bridge and its plug-in thread, so a thread that was given
    // up never touches a bridge that is gone.
    struct ThreadState {
        volatile LONG refs = 2;
        volatile LONG published = 0;  // 1 window published, -1 failed, -2 given up
        HWND window = nullptr;
        DspPluginModule* module = nullptr;
        Winamp2Bridge* bridge = nullptr;
    };
    static void Release(ThreadState* state);
    static DWORD WINAPI RunPluginThread(void* state);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    void Abandon();
    void EndThread();

    CRITICAL_SECTION m_lock;
    int m_startCount = 0;
    DspPluginModule* m_module = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HWND m_window = nullptr;
    ThreadState* m_state = nullptr;
    bool m_abandoned = false;
    std::wstring m_description;
};

class WinampDspHost;

class WinampDspLibrary {
public:
    explicit WinampDspLibrary(WinampDspHost* host) : m_host(host) {}
    ~WinampDspLibrary();
    WinampDspLibrary(const WinampDspLibrary&) = delete;
    WinampDspLibrary& operator=(const WinampDspLibrary&) = delete;

    bool Load(const wchar_t* fileName);
    void Unload();
    bool SelectModule(const wchar_t* description);
    Winamp2Bridge* FindModule(const wchar_t* description) const;
    Winamp2Bridge* GetCurrentModule() const { return m_current; }
    Winamp2Bridge* GetModule(int index) const;
    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    std::wstring GetFileName() const { return m_fileName; }
    std::wstring GetDescription() const { return m_description; }

private:
    HMODULE m_module = nullptr;
    std::wstring m_description;
    std::wstring m_fileName;
    std::vector<std::unique_ptr<Winamp2Bridge>> m_modules;
    Winamp2Bridge* m_current = nullptr;
    WinampDspHost* m_host;
};

// What the host tells its owner (the player handler).
class WinampDspOwner {
public:
    virtual ~WinampDspOwner() = default;
    // Detach the current bridge from the audio transform.
    virtual void StopDsp() = 0;
    // After every folder scan: check the stored selection without applying it.
    virtual void OnDspFolderScanned() = 0;
};

class WinampDspHost {
public:
    explicit WinampDspHost(WinampDspOwner* owner = nullptr) : m_owner(owner) {}
    ~WinampDspHost();
    WinampDspHost(const WinampDspHost&) = delete;
    WinampDspHost& operator=(const WinampDspHost&) = delete;

    int ScanFolder(const wchar_t* folder);
    bool SelectLibrary(const wchar_t* fileName);
    WinampDspLibrary* GetCurrentLibrary() const { return m_current; }
    int GetLibraryCount() const { return static_cast<int>(m_libraries.size()); }
    WinampDspLibrary* GetLibrary(int index) const;
    void Clear();
    WinampDspOwner* GetOwner() const { return m_owner; }

private:
    std::vector<std::unique_ptr<WinampDspLibrary>> m_libraries;
    WinampDspOwner* m_owner;
    WinampDspLibrary* m_current = nullptr;
};

}  // namespace OvMMPlayer
