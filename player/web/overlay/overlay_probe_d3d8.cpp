// Direct3D 8 apart from the other probes: its header does not mix with 9's.
#include "player/web/overlay/overlay_probes.h"

#include <d3d8.h>

namespace OvMMPlayer::Web {

namespace {

using Direct3DCreate8Entry = IDirect3D8*(WINAPI*)(UINT sdkVersion);

// Loaded when the program starts, freed when it ends.
struct Direct3D8Binding {
    Direct3D8Binding()
    {
        module = ::LoadLibraryW(L"d3d8.dll");
        if (module)
            create = reinterpret_cast<Direct3DCreate8Entry>(
                reinterpret_cast<void*>(::GetProcAddress(module, "Direct3DCreate8")));
    }
    ~Direct3D8Binding()
    {
        if (module)
            ::FreeLibrary(module);
    }
    HMODULE module = nullptr;
    Direct3DCreate8Entry create = nullptr;
};

Direct3D8Binding g_d3d8;

constexpr UINT kD3D8SdkVersion = 220;

}  // namespace

bool IsDirect3D8Bound()
{
    return g_d3d8.create != nullptr;
}

bool ProbeD3D8Offsets(HWND window, uint32_t device[5])
{
    if (!g_d3d8.create)
        return false;
    IDirect3D8* d3d = g_d3d8.create(kD3D8SdkVersion);
    if (!d3d)
        return false;
    bool ok = false;
    D3DDISPLAYMODE mode = {};
    IDirect3DDevice8* created = nullptr;
    if (SUCCEEDED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        D3DPRESENT_PARAMETERS pp = {};
        pp.BackBufferFormat = mode.Format;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.Windowed = TRUE;
        if (SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &created))) {
            if (HMODULE base = ::LoadLibraryW(L"d3d8.dll")) {
                void** table = *reinterpret_cast<void***>(created);
                static const int kSlots[5] = {14, 15, 34, 35, 36};  // Reset, Present, BeginScene, EndScene, Clear
                ok = true;
                for (int i = 0; i < 5; ++i)
                    ok = OffsetFromBase(base, table[kSlots[i]], &device[i]) && ok;
                ::FreeLibrary(base);
            }
            created->Release();
        }
    }
    d3d->Release();
    return ok;
}

}  // namespace OvMMPlayer::Web
