/*
 * Loads effect libraries from a local folder, wraps their modules in bridges and passes sample
 * blocks through the one in use. A scan fills the host; selecting a library and then a module only
 * picks a bridge, whose Start creates a thread that runs the plug-in's window, Init, message loop
 * and Quit. Bridge and thread meet in a reference-counted record whose published field is settled
 * by whichever side moves it off 0 first. Sample blocks and Config run on the caller's thread
 * under the bridge's lock. Unload stops the modules before it unmaps their library.
 */
#include "player/filters/audio/winamp_dsp.h"

#include "framework/files/local_folder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace OvMMPlayer {

namespace {

constexpr wchar_t kWindowClass[] = L"ov_winamp_class";
constexpr DWORD kPollMs = 20;
constexpr int kMaxModules = 256;  // a header that never returns null is cut off here
// Milliseconds, shared by all bridges. Start reads it again at every poll, so a change reaches a
// wait already under way.
volatile LONG g_answerTimeout = 5000;

std::wstring FromAnsi(const char* text)
{
    if (!text)
        return std::wstring();
    // The count includes the terminator: "Invert" gives 7 and a string of 6. 0 means the
    // conversion failed and 1 an empty text; both come back empty.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1)
        return std::wstring();
    std::wstring out(n - 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    return out;
}

// Holds a critical section for one scope. The section is re-entrant, which StopAll relies on when
// it calls Stop with the lock held.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~Locked() { LeaveCriticalSection(&m_lock); }

private:
    CRITICAL_SECTION& m_lock;
};

}  // namespace

void Winamp2Bridge::SetAnswerTimeout(DWORD milliseconds)
{
    InterlockedExchange(&g_answerTimeout, static_cast<LONG>(milliseconds));
}

DWORD Winamp2Bridge::GetAnswerTimeout()
{
    return static_cast<DWORD>(g_answerTimeout);
}

Winamp2Bridge::Winamp2Bridge()
{
    InitializeCriticalSectionAndSpinCount(&m_lock, 2000);
}

Winamp2Bridge::~Winamp2Bridge()
{
    StopAll();
    DeleteCriticalSection(&m_lock);
}

void Winamp2Bridge::SetModule(DspPluginModule* module)
{
    m_description = module ? FromAnsi(module->description) : std::wstring();
    m_module = module;
}

// WM_CLOSE goes to DefWindowProcW, which destroys the window; the quit message posted then ends
// the loop in RunPluginThread.
LRESULT CALLBACK Winamp2Bridge::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// Bridge and thread hold one reference each, so whichever lets go last frees the record.
void Winamp2Bridge::Release(ThreadState* state)
{
    if (InterlockedDecrement(&state->refs) == 0)
        delete state;
}

DWORD WINAPI Winamp2Bridge::RunPluginThread(void* parameter)
{
    auto* state = static_cast<ThreadState*>(parameter);
    DspPluginModule* module = state->module;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    wchar_t title[64];
    std::swprintf(title, 64, L"%ls_window%i", kWindowClass, std::rand());

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = module->hDllInstance;
    wc.lpszClassName = kWindowClass;
    // Another module's thread may have the class registered already.
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, kWindowClass, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, module->hDllInstance, state->bridge);
    const bool initialised = window && module->Init(module) == 0;
    // Stored before the exchange below, so a Start that reads 1 finds the window in place.
    state->window = window;
    // The bridge may have given up while init ran; then nobody waits for
    // this window and the plug-in is closed again here.
    const bool published = initialised && InterlockedCompareExchange(&state->published, 1, 0) == 0;
    if (!published) {
        if (window)
            DestroyWindow(window);
        if (initialised && module->Quit)
            module->Quit(module);
        UnregisterClassW(kWindowClass, module->hDllInstance);
        // Reported after the clean-up and only over 0; a -2 set by Start stays.
        InterlockedCompareExchange(&state->published, -1, 0);
        Release(state);
        return 0;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state->bridge));
    MSG msg;
    // Ends on WM_QUIT (0) and on an error (-1) alike. Quit then runs on the thread that ran Init.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (module->Quit)
        module->Quit(module);
    // While another module of the same library has a window of this class, the call fails and the
    // class stays for it.
    UnregisterClassW(kWindowClass, module->hDllInstance);
    Release(state);
    return 0;
}

// Gives up the bridge's share only: closing the handle does not stop the thread. With m_window
// null, ProcessSamples passes blocks through.
void Winamp2Bridge::EndThread()
{
    if (m_thread)
        CloseHandle(m_thread);
    if (m_state)
        Release(m_state);
    m_thread = nullptr;
    m_state = nullptr;
    m_window = nullptr;
}

void Winamp2Bridge::Abandon()
{
    // A plug-in that does not answer cannot be stopped safely; its thread is
    // left to itself and the audio goes on without the plug-in.
    m_abandoned = true;
    EndThread();
}

// True only for the call that brings the plug-in up. Once a module is set, the count rises even if
// the start fails or the module already runs, so each call needs its own Stop. The lock is held
// through the wait; RunPluginThread does not take it.
bool Winamp2Bridge::Start()
{
    Locked lock(m_lock);
    if (!m_module)
        return false;
    if (++m_startCount != 1 || !m_module->Init || m_abandoned)
        return false;
    m_state = new ThreadState;
    m_state->module = m_module;
    m_state->bridge = this;
    m_thread = CreateThread(nullptr, 0, RunPluginThread, m_state, 0, &m_threadId);
    if (!m_thread) {
        // No thread exists to drop the second reference, so the record is deleted outright.
        delete m_state;
        m_state = nullptr;
        return false;
    }
    const DWORD started = GetTickCount();
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (m_state->published == 0 && GetTickCount() - started < GetAnswerTimeout())
        Sleep(kPollMs);
    // A field still at 0 becomes -2 in one step, and the thread can no longer publish. A 1 or -1
    // that arrived at the last moment is kept and handled below.
    if (InterlockedCompareExchange(&m_state->published, -2, 0) == 0) {
        Abandon();
        return false;
    }
    if (m_state->published == 1) {
        m_window = m_state->window;
        return true;
    }
    WaitForSingleObject(m_thread, GetAnswerTimeout());
    EndThread();
    return false;
}

// Also works on a module that is not started. The first non-null parent stays in the record.
void Winamp2Bridge::Configure(HWND parent)
{
    Locked lock(m_lock);
    if (!m_module || !m_module->Config || m_abandoned)
        return;
    if (!m_module->hwndParent)
        m_module->hwndParent = parent;
    m_module->Config(m_module);
}

int Winamp2Bridge::ProcessSamples(short* samples, int frames, int bits, int channels, int rate)
{
    Locked lock(m_lock);
    // Only a module whose start succeeded sees samples; a failed or
    // abandoned one passes the block through.
    if (!m_module || m_startCount <= 0 || !m_window || m_abandoned)
        return frames;
    return m_module->ModifySamples ? m_module->ModifySamples(m_module, samples, frames, bits, channels, rate) : 0;
}

void Winamp2Bridge::Stop()
{
    Locked lock(m_lock);
    if (!m_module || m_startCount <= 0)
        return;
    // After a failed start there is no window, and lowering the count to 0 is enough to allow
    // another try.
    if (--m_startCount != 0 || !m_window || !m_thread)
        return;
    DWORD_PTR result = 0;
    // The plug-in's thread must handle the message, so a hung one shows here. Finishing Quit then
    // gets the same time again, up to two timeouts in all.
    const bool answered = SendMessageTimeoutW(m_window, WM_CLOSE, 0, 0, SMTO_NORMAL, GetAnswerTimeout(), &result) != 0;
    if (!answered || WaitForSingleObject(m_thread, GetAnswerTimeout()) != WAIT_OBJECT_0) {
        Abandon();
        return;
    }
    EndThread();
}

void Winamp2Bridge::StopAll()
{
    Locked lock(m_lock);
    // Three starts become one, so the single Stop below reaches 0 and shuts the module down.
    if (m_startCount > 1)
        m_startCount = 1;
    Stop();
}

WinampDspLibrary::~WinampDspLibrary()
{
    Unload();
}

bool WinampDspLibrary::Load(const wchar_t* fileName)
{
    if (!fileName)
        return false;
    if (m_module && m_fileName == fileName)
        return true;
    Unload();
    m_module = LoadLibraryW(fileName);
    if (!m_module)
        return false;
    using GetHeader = DspPluginHeader* (*)();
    auto get = reinterpret_cast<GetHeader>(GetProcAddress(m_module, "winampDSPGetHeader2"));
    DspPluginHeader* header = get ? get() : nullptr;
    if (!header || header->version < kDspMinimumVersion || !header->getModule) {
        // Also calls StopDsp when the host has an owner, though nothing of this library was in
        // use.
        Unload();
        return false;
    }
    m_fileName = fileName;
    m_description = FromAnsi(header->description);
    for (int i = 0; i < kMaxModules; ++i) {
        DspPluginModule* module = header->getModule(i);
        if (!module)
            break;
        auto bridge = std::make_unique<Winamp2Bridge>();
        module->hDllInstance = m_module;
        bridge->SetModule(module);
        m_modules.push_back(std::move(bridge));
    }
    return true;
}

void WinampDspLibrary::Unload()
{
    m_current = nullptr;
    if (!m_module)
        return;
    if (m_host && m_host->GetOwner())
        m_host->GetOwner()->StopDsp();
    bool abandoned = false;
    // However often a module was started, its thread ends before the library
    // goes.
    for (auto& bridge : m_modules) {
        bridge->StopAll();
        abandoned = abandoned || bridge->IsAbandoned();
    }
    // The bridges point to records the library handed out, so they go before it does.
    m_modules.clear();
    // A thread left running in the library would crash once it is unmapped.
    if (!abandoned)
        FreeLibrary(m_module);
    m_module = nullptr;
    m_fileName.clear();
    m_description.clear();
}

Winamp2Bridge* WinampDspLibrary::FindModule(const wchar_t* description) const
{
    for (const auto& bridge : m_modules)
        if (description && bridge->GetDescription() == description)
            return bridge.get();
    return nullptr;
}

// Takes one start from the previous module even when the new name is not found. The new module is
// not started here, and a null or empty description succeeds without a match.
bool WinampDspLibrary::SelectModule(const wchar_t* description)
{
    if (m_current)
        m_current->Stop();
    m_current = FindModule(description);
    return !description || !*description || m_current != nullptr;
}

Winamp2Bridge* WinampDspLibrary::GetModule(int index) const
{
    return index >= 0 && index < GetModuleCount() ? m_modules[index].get() : nullptr;
}

WinampDspHost::~WinampDspHost()
{
    // With the owner cleared first, unloading the libraries no longer calls its StopDsp.
    m_owner = nullptr;
    Clear();
}

void WinampDspHost::Clear()
{
    m_current = nullptr;
    m_libraries.clear();
}

WinampDspLibrary* WinampDspHost::GetLibrary(int index) const
{
    return index >= 0 && index < GetLibraryCount() ? m_libraries[index].get() : nullptr;
}

int WinampDspHost::ScanFolder(const wchar_t* folder)
{
    Clear();
    // Libraries are loaded and run from here: a share or network drive,
    // which an imported settings file or the registry may name, is refused.
    const std::wstring base = folder && IsExistingLocalFolder(folder) ? folder : L"";
    WIN32_FIND_DATAW found;
    // An empty base skips the search; the bare pattern would look in the root of the current
    // drive.
    HANDLE search = base.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW((base + L"\\dsp_*.dll").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            auto library = std::make_unique<WinampDspLibrary>(this);
            if (library->Load((base + L"\\" + found.cFileName).c_str()))
                m_libraries.push_back(std::move(library));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (m_owner)
        m_owner->OnDspFolderScanned();
    return GetLibraryCount();
}

bool WinampDspHost::SelectLibrary(const wchar_t* fileName)
{
    if (m_current)
        m_current->SelectModule(L"");
    m_current = nullptr;
    for (const auto& library : m_libraries) {
        if (fileName && library->GetFileName() == fileName) {
            m_current = library.get();
            return true;
        }
    }
    return false;
}

}  // namespace OvMMPlayer
