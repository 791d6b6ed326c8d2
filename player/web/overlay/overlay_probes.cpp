#include "player/web/overlay/overlay_probes.h"

#include <d3d9.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

namespace OvMMPlayer::Web {

namespace {

constexpr UINT kD3D9SdkVersion = 32;
constexpr UINT kD3D9OlderSdkVersion = 31;

void** VirtualTable(void* object)
{
    return *static_cast<void***>(object);
}

template <class T>
void Release(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

bool OffsetFromBase(HMODULE module, const void* function, uint32_t* offset)
{
    const auto base = reinterpret_cast<uintptr_t>(module);
    const auto at = reinterpret_cast<uintptr_t>(function);
    if (!module || !function || at < base || at - base > UINT32_MAX)
        return false;
    *offset = static_cast<uint32_t>(at - base);
    return true;
}

bool ProbeD3D9Offsets(HWND window, Direct3DCreate9Entry create, uint32_t* createDevice, uint32_t device[5],
                      uint32_t* swapChainPresent)
{
    if (!create)
        return false;
    IDirect3D9* d3d = create(kD3D9SdkVersion);
    if (!d3d)
        d3d = create(kD3D9OlderSdkVersion);
    if (!d3d)
        return false;
    bool ok = false;
    D3DDISPLAYMODE mode = {};
    IDirect3DDevice9* created = nullptr;
    IDirect3DSwapChain9* chain = nullptr;
    HMODULE base = nullptr;
    if (SUCCEEDED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        D3DPRESENT_PARAMETERS pp = {};
        pp.BackBufferFormat = mode.Format;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.Windowed = TRUE;
        if (SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &created)) &&
            (base = ::LoadLibraryW(L"d3d9.dll")) != nullptr && SUCCEEDED(created->GetSwapChain(0, &chain))) {
            static const int kSlots[5] = {16, 17, 41, 42, 43};  // Reset, Present, BeginScene, EndScene, Clear
            void** table = VirtualTable(created);
            ok = OffsetFromBase(base, VirtualTable(d3d)[16], createDevice);
            for (int i = 0; i < 5; ++i)
                ok = OffsetFromBase(base, table[kSlots[i]], &device[i]) && ok;
            ok = OffsetFromBase(base, VirtualTable(chain)[3], swapChainPresent) && ok;
        }
    }
    Release(chain);
    Release(created);
    Release(d3d);
    if (base)
        ::FreeLibrary(base);
    return ok;
}

bool ProbeDInput8Offsets(HWND, uint32_t wide[2], uint32_t narrow[2])
{
    HMODULE base = ::LoadLibraryW(L"dinput8.dll");
    if (!base)
        return false;
    using Create = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, void**, IUnknown*);
    auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(::GetProcAddress(base, "DirectInput8Create")));
    IDirectInput8A* inputA = nullptr;
    IDirectInput8W* inputW = nullptr;
    IDirectInputDevice8A* mouseA = nullptr;
    IDirectInputDevice8W* mouseW = nullptr;
    HINSTANCE self = ::GetModuleHandleW(nullptr);
    bool ok = create && SUCCEEDED(create(self, 0x0800, IID_IDirectInput8A, reinterpret_cast<void**>(&inputA), nullptr)) &&
              SUCCEEDED(create(self, 0x0800, IID_IDirectInput8W, reinterpret_cast<void**>(&inputW), nullptr)) &&
              SUCCEEDED(inputA->CreateDevice(GUID_SysMouse, &mouseA, nullptr)) &&
              SUCCEEDED(inputW->CreateDevice(GUID_SysMouse, &mouseW, nullptr));
    if (ok) {
        // GetDeviceState and GetDeviceData, slots 9 and 10 of both devices.
        ok = OffsetFromBase(base, VirtualTable(mouseW)[9], &wide[0]) &&
             OffsetFromBase(base, VirtualTable(mouseW)[10], &wide[1]) &&
             OffsetFromBase(base, VirtualTable(mouseA)[9], &narrow[0]) &&
             OffsetFromBase(base, VirtualTable(mouseA)[10], &narrow[1]);
    }
    Release(mouseW);
    Release(mouseA);
    Release(inputW);
    Release(inputA);
    ::FreeLibrary(base);
    return ok;
}

}  // namespace OvMMPlayer::Web
