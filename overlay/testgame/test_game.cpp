// A small 64-bit game for the overlay tests: it loads Direct3D 9 late by a
// full path written in capitals, presents every frame, reads the mouse
// through DirectInput, can skip TranslateMessage and open a second swap
// chain, and writes what reaches it, a line each, to the file after "--out".
// With "--d3d8" it draws through Direct3D 8 instead ("--also-d3d9" loads
// version 9 beside it); with "--bench N" it draws
// without pause and writes the mean frame time of every N frames. Posted
// commands: WM_APP+1 frees the overlay library, WM_APP+2 faults in the game's
// own code, WM_APP+3 quits, WM_APP+4 reads the pixel at the lParam point of
// the frame presented next (with "--probe", which keeps the back buffer),
// WM_APP+5 ends the process with code 7 while a second thread's window
// procedure, inside DispatchMessage, holds for lParam milliseconds.
#include "overlay/testgame/game_common.h"

#include <d3d9.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <cstdio>
#include <cwchar>

namespace {

FILE* g_out = nullptr;
bool g_translate = true;
bool g_quit = false;
bool g_fault = false;
bool g_freeing = false;
bool g_bench = false;
int g_benchWindow = 100;  // frames per written mean
HWND g_window = nullptr;
bool g_keepFrames = false;
LPARAM g_probe = -1;  // the point to read after the next Present
void** g_deviceTable = nullptr;

}  // namespace

void Record(const char* format, ...)
{
    if (!g_out)
        return;
    va_list arguments;
    va_start(arguments, format);
    vfprintf(g_out, format, arguments);
    va_end(arguments);
    fputc('\n', g_out);
    fflush(g_out);
}

namespace {

LONG WINAPI OwnFilter(EXCEPTION_POINTERS*)
{
    Record("own-filter");
    ExitProcess(3);
}

// The address comes from a volatile, so the compiler cannot drop the write.
int* volatile g_nowhere = nullptr;

__attribute__((noinline)) void Fault()
{
    *g_nowhere = 1;
}

}  // namespace

bool Hooked(void* function)
{
    auto* code = static_cast<const BYTE*>(function);
    return code[0] == 0xE9 || (code[0] == 0xFF && code[1] == 0x25);
}

namespace {

// Runs inside the window procedure, so inside the overlay's DispatchMessage
// detour: the library must wait until that call has returned.
void BeginFreeOverlay()
{
    HMODULE overlay = GetModuleHandleW(L"VazRV.dll");
    Record("free=%d", overlay ? FreeLibrary(overlay) : -1);
    g_freeing = overlay != nullptr;
}

// Wine keeps a global hook's library loaded after the hook is removed, with
// references of its own: once the overlay's hooks are gone, later calls drop
// those.
void FinishFreeOverlay()
{
    g_freeing = false;
    for (int i = 0; i < 100 && Hooked(g_deviceTable[17]); ++i)
        Sleep(50);
    for (int i = 0; i < 100 && GetModuleHandleW(L"VazRV.dll"); ++i) {
        Sleep(50);
        if (HMODULE overlay = GetModuleHandleW(L"VazRV.dll"); overlay && i % 20 == 19)
            FreeLibrary(overlay);
    }
    Record("unloaded=%d", GetModuleHandleW(L"VazRV.dll") ? 0 : 1);
    if (g_deviceTable)
        Record("restored-present=%d", Hooked(g_deviceTable[17]) ? 0 : 1);
}

HANDLE g_holding = nullptr;

LRESULT CALLBACK HoldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return DefWindowProcW(window, message, wParam, lParam);
    Record("inside");
    SetEvent(g_holding);
    Sleep(static_cast<DWORD>(lParam));
    Record("left");
    return 0;
}

DWORD WINAPI HoldingThread(void* hold)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HoldProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VazTestGameHold";
    RegisterClassW(&wc);
    HWND window = CreateWindowW(L"VazTestGameHold", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    PostMessageW(window, WM_APP, 0, reinterpret_cast<LPARAM>(hold));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

void ExitWhileHolding(DWORD milliseconds)
{
    g_holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(CreateThread(nullptr, 0, HoldingThread, reinterpret_cast<void*>(static_cast<UINT_PTR>(milliseconds)),
                             0, nullptr));
    WaitForSingleObject(g_holding, 10000);
    Record("exiting");
    ExitProcess(7);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: Record("keydown=%u", static_cast<unsigned>(wParam)); return 0;
    case WM_CHAR: Record("char=%u", static_cast<unsigned>(wParam)); return 0;
    case WM_LBUTTONDOWN:
        Record("lbuttondown=%d,%d", static_cast<INT16>(LOWORD(lParam)), static_cast<INT16>(HIWORD(lParam)));
        return 0;
    case WM_APP + 4: g_probe = lParam; return 0;
    case WM_APP + 1: BeginFreeOverlay(); return 0;
    case WM_APP + 2: g_fault = true; return 0;  // outside the window procedure: user32 may catch faults there
    case WM_APP + 3: g_quit = true; return 0;
    case WM_APP + 5: ExitWhileHolding(static_cast<DWORD>(lParam)); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

IDirect3DDevice9* CreateDevice(HWND window)
{
    // Written as some games do: a full path in capitals.
    wchar_t path[MAX_PATH];
    GetSystemDirectoryW(path, MAX_PATH);
    wcscat(path, L"\\D3D9.DLL");
    CharUpperW(path);
    HMODULE d3d9 = LoadLibraryW(path);
    auto create = d3d9 ? reinterpret_cast<IDirect3D9*(WINAPI*)(UINT)>(GetProcAddress(d3d9, "Direct3DCreate9")) : nullptr;
    IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d)
        return nullptr;
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    // With "--probe" the presented picture stays in the back buffer for WM_APP+4.
    pp.SwapEffect = g_keepFrames ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device);
    d3d->Release();
    Record("device=%d", SUCCEEDED(hr) ? 1 : 0);
    return SUCCEEDED(hr) ? device : nullptr;
}

IDirectInputDevice8W* CreateMouse(HWND window)
{
    IDirectInput8W* input = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                  reinterpret_cast<void**>(&input), nullptr)))
        return nullptr;
    IDirectInputDevice8W* mouse = nullptr;
    if (SUCCEEDED(input->CreateDevice(GUID_SysMouse, &mouse, nullptr))) {
        mouse->SetDataFormat(&c_dfDIMouse);
        mouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        mouse->Acquire();
    }
    input->Release();
    return mouse;
}

// The presented frame's colour at a point, as 0xRRGGBB.
void RecordPixel(IDirect3DDevice9* device, POINT at)
{
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc = {};
    D3DLOCKED_RECT locked = {};
    unsigned colour = 0xffffffff;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) && SUCCEEDED(back->GetDesc(&desc)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        if (at.x >= 0 && at.y >= 0 && static_cast<UINT>(at.x) < desc.Width && static_cast<UINT>(at.y) < desc.Height)
            colour = static_cast<const DWORD*>(locked.pBits)[at.y * (locked.Pitch / 4) + at.x] & 0xffffff;
        copy->UnlockRect();
    }
    if (copy)
        copy->Release();
    if (back)
        back->Release();
    Record("pixel=%06x", colour);
}

}  // namespace

bool KeepPresenting(int frame)
{
    return g_bench || frame < 3000;
}

void PaceFrame(int frame)
{
    static LARGE_INTEGER frequency, windowStart;
    if (!g_bench) {
        // A frame takes Wine's Direct3D (software GL, on the display of a
        // test run) tens of milliseconds of a core: a longer pause between
        // frames leaves the other programs of a loaded machine more of it.
        // The tests wait for lines and answers, not for a frame rate.
        Sleep(60);
        return;
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (frame == 0) {
        QueryPerformanceFrequency(&frequency);
        windowStart = now;
    } else if (frame % g_benchWindow == 0) {
        Record("frame-us=%lld", (now.QuadPart - windowStart.QuadPart) * 1000000 / frequency.QuadPart / g_benchWindow);
        windowStart = now;
    }
}

bool PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (g_translate)
            TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (g_fault)
        Fault();
    if (g_freeing)
        FinishFreeOverlay();
    return !g_quit;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    bool secondChain = false;
    bool swapChainPresent = false;
    bool d3d8 = false;
    bool alsoD3D9 = false;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i) {
        if (!wcscmp(argv[i], L"--out") && i + 1 < argc)
            g_out = _wfopen(argv[++i], L"w");
        else if (!wcscmp(argv[i], L"--no-translate"))
            g_translate = false;
        else if (!wcscmp(argv[i], L"--swapchain"))
            swapChainPresent = true;
        else if (!wcscmp(argv[i], L"--second-chain"))
            secondChain = true;
        else if (!wcscmp(argv[i], L"--d3d8"))
            d3d8 = true;
        else if (!wcscmp(argv[i], L"--also-d3d9"))
            alsoD3D9 = true;
        else if (!wcscmp(argv[i], L"--bench")) {
            g_bench = true;
            if (i + 1 < argc && _wtoi(argv[i + 1]) > 0)
                g_benchWindow = _wtoi(argv[++i]);
        }
        else if (!wcscmp(argv[i], L"--probe"))
            g_keepFrames = true;
    }
    SetUnhandledExceptionFilter(OwnFilter);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VazTestGame";
    RegisterClassW(&wc);
    g_window = CreateWindowW(L"VazTestGame", L"Test game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                             nullptr, nullptr, instance, nullptr);
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&pending);
    Record("overlay-before-d3d9=%d", GetModuleHandleW(L"VazRV.dll") ? 1 : 0);
    if (d3d8)
        return RunD3D8(g_window, alsoD3D9);

    IDirect3DDevice9* device = CreateDevice(g_window);
    if (!device)
        return 2;
    void** vtable = *reinterpret_cast<void***>(device);
    g_deviceTable = vtable;
    IDirect3DSwapChain9* chain = nullptr;
    device->GetSwapChain(0, &chain);
    IDirect3DSwapChain9* extra = nullptr;
    if (secondChain) {
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = g_window;
        device->CreateAdditionalSwapChain(&pp, &extra);
    }
    IDirectInputDevice8W* mouse = CreateMouse(g_window);
    void** mouseTable = mouse ? *reinterpret_cast<void***>(mouse) : nullptr;

    bool reported = false;
    for (int frame = 0; PumpMessages() && KeepPresenting(frame); ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 64), 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        HRESULT hr = swapChainPresent && chain ? chain->Present(nullptr, nullptr, nullptr, nullptr, 0)
                                               : device->Present(nullptr, nullptr, nullptr, nullptr);
        if (extra)
            extra->Present(nullptr, nullptr, nullptr, nullptr, 0);
        if (g_probe != -1) {
            RecordPixel(device, POINT{static_cast<INT16>(LOWORD(g_probe)), static_cast<INT16>(HIWORD(g_probe))});
            g_probe = -1;
        }
        DIMOUSESTATE state;
        HRESULT input = mouse ? mouse->GetDeviceState(sizeof state, &state) : E_FAIL;
        if (frame == 100)
            Record("frame=100");
        if (!reported) {
            reported = true;
            Record("present=%d", SUCCEEDED(hr) ? 1 : 0);
            Record("mouse=%d", SUCCEEDED(input) ? 1 : 0);
            Record("hooked-present=%d", Hooked(vtable[17]) ? 1 : 0);
            Record("hooked-reset=%d", Hooked(vtable[16]) ? 1 : 0);
            Record("hooked-state=%d", mouseTable && Hooked(mouseTable[9]) ? 1 : 0);
            Record("hooked-dispatch=%d", Hooked(reinterpret_cast<void*>(&DispatchMessageW)) ? 1 : 0);
            Record("hooked-load=%d", Hooked(reinterpret_cast<void*>(&LoadLibraryW)) ? 1 : 0);
            Record("window=%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(g_window)));
        }
        PaceFrame(frame);
    }
    if (extra)
        extra->Release();
    if (chain)
        chain->Release();
    if (mouse)
        mouse->Release();
    device->Release();
    Record("end");
    return 0;
}
