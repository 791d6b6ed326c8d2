#include "player/app/runtime_bindings.h"

#include "player/filters/video/adapter_identity.h"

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

template <class Fn>
Fn EntryOf(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

CrashHandlerBinding BindCrashHandler()
{
    CrashHandlerBinding binding;
    binding.module = ::LoadLibraryW(L"OvCrashHandler.dll");
    binding.SetDumpFilePath = EntryOf<decltype(binding.SetDumpFilePath)>(binding.module, "SetDumpFilePath");
    binding.SetHttpInfo = EntryOf<decltype(binding.SetHttpInfo)>(binding.module, "SetHttpInfo");
    binding.SetAdditionalInfo = EntryOf<decltype(binding.SetAdditionalInfo)>(binding.module, "SetAdditionalInfo");
    binding.StartHandler = EntryOf<decltype(binding.StartHandler)>(binding.module, "StartHandler");
    binding.StopHandler = EntryOf<decltype(binding.StopHandler)>(binding.module, "StopHandler");
    return binding;
}

// Built at static initialisation, in this order, before the application
// object's InitInstance runs.
BoundLibrary<CrashHandlerBinding> g_crash(BindCrashHandler());
BoundLibrary<PlainBinding<AvcodecInitFn>> g_ovcodec(BindLibrary<AvcodecInitFn>(L"ovcodec.dll", "avcodec_init"));
BoundLibrary<PlainBinding<CpuCountFn>> g_xelo(BindLibrary<CpuCountFn>(L"xelo.dll", "cpuCount"));
BoundLibrary<PlainBinding<Direct3DCreate9Fn>> g_d3d9(BindLibrary<Direct3DCreate9Fn>(L"d3d9.dll", "Direct3DCreate9"));
BoundLibrary<PlainBinding<SwitchToThisWindowFn>> g_user32(BindLibrary<SwitchToThisWindowFn>(L"user32.dll",
                                                                                            "SwitchToThisWindow"));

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

void PublishDirect3DCreate9(Direct3DCreate9Fn entry)
{
    SetDirect3DCreate9Entry(entry);
}
