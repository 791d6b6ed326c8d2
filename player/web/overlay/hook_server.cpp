#include "player/web/overlay/hook_server.h"

#include "platform/mfcwin/winapp.h"

#include <cwchar>

namespace OvMMPlayer::Web {

namespace {

OverlayErrorReporter& Reporter()
{
    static OverlayErrorReporter reporter;
    return reporter;
}

template <class T>
T Export(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

void CopyText(wchar_t* to, size_t capacity, const wchar_t* from)
{
    wcsncpy(to, from ? from : L"", capacity - 1);
    to[capacity - 1] = 0;
}

}  // namespace

void SetOverlayErrorReporter(OverlayErrorReporter reporter)
{
    Reporter() = std::move(reporter);
}

void ReportOverlayError(const wchar_t* text)
{
    if (Reporter())
        Reporter()(text);
    else
        AfxMessageBox(text, MB_OK);
}

bool DllProc::Load(const wchar_t* path)
{
    Free();
    m_module = ::LoadLibraryW(path);
    return m_module && Bind();
}

void DllProc::Free()
{
    Unbind();
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}

bool HookDll::Bind()
{
    m_initialize = Export<InitializeEntry>(m_module, "Initialize");
    if (!m_initialize)
        return false;
    m_mouseProc = Export<HOOKPROC>(m_module, "MouseProc");
    if (!m_mouseProc)
        return false;
    m_wndProcRet = Export<HOOKPROC>(m_module, "WndProcRet");
    return m_wndProcRet != nullptr;
}

void HookDll::Unbind()
{
    RemoveHooks();
    m_initialize = nullptr;
    m_mouseProc = nullptr;
    m_wndProcRet = nullptr;
}

bool HookDll::InstallHooks()
{
    if (!m_module || !m_mouseProc || !m_wndProcRet)
        return false;
    m_hooks[WH_MOUSE] = ::SetWindowsHookExW(WH_MOUSE, m_mouseProc, m_module, 0);
    if (!m_hooks[WH_MOUSE])
        return false;
    m_hooks[WH_CALLWNDPROCRET] = ::SetWindowsHookExW(WH_CALLWNDPROCRET, m_wndProcRet, m_module, 0);
    return m_hooks[WH_CALLWNDPROCRET] != nullptr;
}

void HookDll::RemoveHooks()
{
    for (HHOOK& hook : m_hooks)
        if (hook) {
            ::UnhookWindowsHookEx(hook);
            hook = nullptr;
        }
}

bool HookDll::HasHooks() const
{
    for (HHOOK hook : m_hooks)
        if (hook)
            return true;
    return false;
}

std::wstring ProgramFolderOf(const wchar_t* modulePath)
{
    std::wstring folder(modulePath ? modulePath : L"");
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    // "C:\VazPlayer.exe" keeps "C:\".
    folder.resize(slash == 2 && folder[1] == L':' ? slash + 1 : slash);
    return folder;
}

bool HookServer::begin(HWND window, Direct3DCreate9Entry create9, const wchar_t* languageFile)
{
    KW::OverlayDataBlock& block = _dll.m_block;
    if (!ProbeD3D8Offsets(window, block.d3d8Device)) {
        ReportOverlayError(L"HookServer::begin error 5");
        return false;
    }
    if (!ProbeD3D9Offsets(window, create9, &block.d3d9CreateDevice, block.d3d9Device, &block.d3d9SwapChainPresent)) {
        ReportOverlayError(L"HookServer::begin error 6");
        return false;
    }
    if (!ProbeDInput8Offsets(window, block.dinput8W, block.dinput8A)) {
        ReportOverlayError(L"HookServer::begin error 7");
        return false;
    }
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring folder = ProgramFolderOf(module);
    if (folder.empty())
        return false;
    CopyText(block.playerFolder, 261, folder.c_str());
    // 32 bits of the handle; the overlay sign-extends them back.
    block.playView = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    CopyText(block.languageFile, 261, languageFile);
    return true;
}

bool HookServer::LoadHookDll(const wchar_t* path)
{
    if (!_dll.m_block.playView)
        return false;
    if (!_dll.Load(path)) {
        wchar_t text[MAX_PATH + 64];
        swprintf(text, sizeof text / sizeof *text, L"HookServer::begin error - '%ls' load fail..", path);
        ReportOverlayError(text);
        return false;
    }
    if (!_dll.Initialize()) {
        ReportOverlayError(L"HookServer::begin error - _dll.Initialize() fail..");
        return false;
    }
    _dll.InstallHooks();
    return true;
}

void HookServer::Unload()
{
    _dll.RemoveHooks();
    _dll.Free();
}

}  // namespace OvMMPlayer::Web
