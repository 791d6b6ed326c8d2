#pragma once
// Libraries the player loads by name at process start, so that it can report
// their absence itself: each binding is filled before the application object
// starts and emptied at process exit. A missing library or export leaves the
// entry point null; its user decides what that means.
// Winsock before anything that pulls in windows.h.
#include <winsock2.h>
#include <windows.h>

struct IDirect3D9;

using AvcodecInitFn = void(__cdecl*)();
using CpuCountFn = int(__cdecl*)();
using Direct3DCreate9Fn = IDirect3D9*(WINAPI*)(UINT sdkVersion);
using SwitchToThisWindowFn = void(WINAPI*)(HWND window, BOOL altTab);

// One entry point of one library.
template <class Fn>
struct PlainBinding {
    HMODULE module = nullptr;
    Fn entry = nullptr;
};

// The crash-report library: crash reporting is in force only while all five
// entry points are bound.
struct CrashHandlerBinding {
    HMODULE module = nullptr;
    BOOL(WINAPI* SetDumpFilePath)(const wchar_t* folder) = nullptr;
    BOOL(WINAPI* SetHttpInfo)(const wchar_t* host, const wchar_t* objectPath) = nullptr;
    BOOL(WINAPI* SetAdditionalInfo)(const wchar_t* text) = nullptr;
    BOOL(WINAPI* StartHandler)(BOOL report) = nullptr;
    BOOL(WINAPI* StopHandler)() = nullptr;

    bool IsBound() const { return SetDumpFilePath && SetHttpInfo && SetAdditionalInfo && StartHandler && StopHandler; }
};

const CrashHandlerBinding& GetCrashHandlerBinding();
AvcodecInitFn GetAvcodecInit();                // "ovcodec.dll"
CpuCountFn GetCpuCount();                      // "xelo.dll"
Direct3DCreate9Fn GetBoundDirect3DCreate9();   // "d3d9.dll", as bound
SwitchToThisWindowFn GetSwitchToThisWindow();  // "user32.dll"

// The tested entry point becomes the one the program's Direct3D users read
// (the decoder's adapter identity).
void PublishDirect3DCreate9(Direct3DCreate9Fn entry);

// Binds a library the same way (for tests): module and entry, or nulls.
template <class Fn>
PlainBinding<Fn> BindLibrary(const wchar_t* library, const char* name)
{
    PlainBinding<Fn> binding;
    binding.module = ::LoadLibraryW(library);
    if (binding.module)
        binding.entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(binding.module, name)));
    return binding;
}
