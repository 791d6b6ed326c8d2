#include "player/app/runtime_bindings.h"

#include <atomic>
#include <cwchar>

namespace {

// Frees the library at process exit; the binding is then cleared.
template <class Binding>
struct BoundLibrary {
    Binding binding;
    explicit BoundLibrary(Binding b) : binding(b) {}
    ~BoundLibrary()
    {
        if (binding.module)
            ::FreeLibrary(binding.module);
        binding = Binding{};
    }
};

// The current folder (often the folder of a file opened from the shell) is
// no place to load libraries from; done before any binding below.
[[maybe_unused]] const bool g_searchPathSet = ::SetDllDirectoryW(L"") != FALSE;

// Built at static initialisation, in this order, before the application
// object's InitInstance runs. The crash reporter is bound once it is part of
// the program; until then crash reporting is simply not in force.
BoundLibrary<CrashHandlerBinding> g_crash(CrashHandlerBinding{});
BoundLibrary<PlainBinding<AvcodecInitFn>> g_ovcodec(BindLibrary<AvcodecInitFn>(L"ovcodec.dll", "avcodec_init"));
BoundLibrary<PlainBinding<CpuCountFn>> g_xelo(BindLibrary<CpuCountFn>(L"xelo.dll", "cpuCount"));
BoundLibrary<PlainBinding<Direct3DCreate9Fn>> g_d3d9(BindLibrary<Direct3DCreate9Fn>(L"d3d9.dll", "Direct3DCreate9"));
BoundLibrary<PlainBinding<SwitchToThisWindowFn>> g_user32(BindLibrary<SwitchToThisWindowFn>(L"user32.dll",
                                                                                            "SwitchToThisWindow"));

std::atomic<Direct3DCreate9Fn> g_published{nullptr};

}  // namespace

const CrashHandlerBinding& GetCrashHandlerBinding()
{
    return g_crash.binding;
}

AvcodecInitFn GetAvcodecInit()
{
    return g_ovcodec.binding.entry;
}

CpuCountFn GetCpuCount()
{
    return g_xelo.binding.entry;
}

Direct3DCreate9Fn GetBoundDirect3DCreate9()
{
    return g_d3d9.binding.entry;
}

SwitchToThisWindowFn GetSwitchToThisWindow()
{
    return g_user32.binding.entry;
}

Direct3DCreate9Fn GetDirect3DCreate9()
{
    return g_published.load();
}

void PublishDirect3DCreate9(Direct3DCreate9Fn entry)
{
    g_published.store(entry);
}

HMODULE D3DX9Loader::Load()
{
    if (m_module)
        return m_module;
    m_version = 0;
    for (int n = 37; n >= 34; --n) {
        swprintf(m_fileName, MAX_PATH, L"d3dx9_%d.dll", n);
        if ((m_module = ::LoadLibraryW(m_fileName))) {
            m_version = n;
            return m_module;
        }
    }
    wcscpy(m_fileName, L"d3dx9.dll");
    m_module = ::LoadLibraryW(m_fileName);
    return m_module;
}

void D3DX9Loader::Free()
{
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}
