// Direct3D 8 and 9 device hooks and the Direct3D 9 device-creation hook.
#include "overlay/client/overlay_content.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/entry/active_hook_calls.h"
#include "overlay/entry/shared_block.h"
#include "overlay/hooks/detour_group.h"
#include "overlay/hooks/hook_slots.h"

#include <d3d9.h>

namespace {

using PresentFn = HRESULT(STDMETHODCALLTYPE*)(void*, const RECT*, const RECT*, HWND, const RGNDATA*);
using ResetFn = HRESULT(STDMETHODCALLTYPE*)(void*, void*);
using SceneFn = HRESULT(STDMETHODCALLTYPE*)(void*);
using ClearFn = HRESULT(STDMETHODCALLTYPE*)(void*, DWORD, const void*, DWORD, DWORD, float, DWORD);
using SwapPresentFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DSwapChain9*, const RECT*, const RECT*, HWND,
                                                  const RGNDATA*, DWORD);
using CreateDeviceFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3D9*, UINT, D3DDEVTYPE, HWND, DWORD,
                                                   D3DPRESENT_PARAMETERS*, IDirect3DDevice9**);

// Set once the overlay was drawn from a swap chain's Present: the device's
// own Present then passes through, so each frame is drawn once.
volatile bool g_drawnBySwapChain = false;

// One set of real functions and detours per Direct3D version.
template <int Slot>
struct DeviceFunctions {
    static inline void* real[5] = {};

    static void BeforeReset(Redirector* r)
    {
        if (D3DFramework* f = r ? r->Framework() : nullptr; f && f->IsInitialised())
            f->OnLostDevice();
    }
    static void AfterReset(Redirector* r, void* parameters)
    {
        if (D3DFramework* f = r ? r->Framework() : nullptr; f && f->IsInitialised())
            f->OnResetDevice(parameters);
    }

    static HRESULT STDMETHODCALLTYPE Reset(void* device, void* parameters)
    {
        HookCallScope scope;
        Redirector* r = SlotRedirector(Slot);
        BeforeReset(r);
        HRESULT hr = reinterpret_cast<ResetFn>(real[KW::kDeviceReset])(device, parameters);
        AfterReset(r, parameters);
        return hr;
    }
    static HRESULT STDMETHODCALLTYPE Present(void* device, const RECT* source, const RECT* dest, HWND window,
                                             const RGNDATA* dirty)
    {
        HookCallScope scope;
        Redirector* r = SlotRedirector(Slot);
        bool draw = r && !(Slot == HookClient::kD3D9Device && g_drawnBySwapChain);
        if (draw)
            r->OnPresent(device);
        HRESULT hr = reinterpret_cast<PresentFn>(real[KW::kDevicePresent])(device, source, dest, window, dirty);
        if (draw)
            r->AfterPresent(device);
        return hr;
    }
    static HRESULT STDMETHODCALLTYPE BeginScene(void* device)
    {
        HookCallScope scope;
        Redirector* r = SlotRedirector(Slot);
        if (r) r->BeforeBeginScene(device);
        HRESULT hr = reinterpret_cast<SceneFn>(real[KW::kDeviceBeginScene])(device);
        if (r) r->AfterBeginScene(device);
        return hr;
    }
    static HRESULT STDMETHODCALLTYPE EndScene(void* device)
    {
        HookCallScope scope;
        Redirector* r = SlotRedirector(Slot);
        if (r) r->BeforeEndScene(device);
        HRESULT hr = reinterpret_cast<SceneFn>(real[KW::kDeviceEndScene])(device);
        if (r) r->AfterEndScene(device);
        return hr;
    }
    static HRESULT STDMETHODCALLTYPE Clear(void* device, DWORD count, const void* rects, DWORD flags, DWORD color,
                                           float z, DWORD stencil)
    {
        HookCallScope scope;
        Redirector* r = SlotRedirector(Slot);
        if (r) r->BeforeClear(device);
        HRESULT hr = reinterpret_cast<ClearFn>(real[KW::kDeviceClear])(device, count, rects, flags, color, z, stencil);
        if (r) r->AfterClear(device);
        return hr;
    }

    // The entries whose offsets are set, in attach order.
    static int Entries(HMODULE base, const uint32_t* offsets, DetourEntry* out)
    {
        void* detours[5] = {reinterpret_cast<void*>(&Reset), reinterpret_cast<void*>(&Present),
                            reinterpret_cast<void*>(&BeginScene), reinterpret_cast<void*>(&EndScene),
                            reinterpret_cast<void*>(&Clear)};
        int count = 0;
        for (int i = 0; i < 5; ++i) {
            if (!offsets[i])
                continue;
            real[i] = BlockFunction(base, offsets[i]);
            out[count++] = DetourEntry{&real[i], detours[i]};
        }
        return count;
    }
};

using D3D8 = DeviceFunctions<HookClient::kD3D8Device>;
using D3D9 = DeviceFunctions<HookClient::kD3D9Device>;

void* g_realSwapChainPresent = nullptr;
void* g_realCreateDevice = nullptr;

HRESULT STDMETHODCALLTYPE SwapChainPresent(IDirect3DSwapChain9* chain, const RECT* source, const RECT* dest,
                                           HWND window, const RGNDATA* dirty, DWORD flags)
{
    HookCallScope scope;
    if (Redirector* r = SlotRedirector(HookClient::kD3D9Device)) {
        IDirect3DDevice9* device = nullptr;
        HRESULT hr = chain->GetDevice(&device);
        if (FAILED(hr))
            return hr;
        IDirect3DSwapChain9* first = nullptr;
        // Only the implicit swap chain carries the overlay; a second window's chain does not.
        if (FAILED(device->GetSwapChain(0, &first)) || first == chain) {
            g_drawnBySwapChain = true;
            r->OnPresent(device);
        }
        if (first)
            first->Release();
        device->Release();
    }
    return reinterpret_cast<SwapPresentFn>(g_realSwapChainPresent)(chain, source, dest, window, dirty, flags);
}

HRESULT STDMETHODCALLTYPE CreateDevice(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    HookCallScope scope;
    // The overlay's device objects go before the game's new device exists.
    if (D3DFramework* root = RootWhilePlayerWindow())
        root->OnLostDevice();
    return reinterpret_cast<CreateDeviceFn>(g_realCreateDevice)(d3d, adapter, type, focus, behaviour, parameters,
                                                                device);
}

// What each device hook attached, detached the same way.
DetourEntry g_d3d8Attached[5];
int g_d3d8Count = 0;
DetourEntry g_d3d9Attached[6];
int g_d3d9Count = 0;

bool D3D9OffsetsComplete()
{
    const KW::OverlayDataBlock& block = SharedBlock();
    for (uint32_t offset : block.d3d9Device)
        if (!offset)
            return false;
    return block.d3d9SwapChainPresent != 0;
}

}  // namespace

bool DXHookD3D8Dev::hook()
{
    const uint32_t* offsets = SharedBlock().d3d8Device;
    if (!offsets[KW::kDeviceReset] || !offsets[KW::kDevicePresent])
        return true;
    if (!moduleBase_)
        return false;
    g_d3d8Count = D3D8::Entries(moduleBase_, offsets, g_d3d8Attached);
    return Install(g_d3d8Attached, g_d3d8Count);
}

bool DXHookD3D8Dev::unhook()
{
    return installed_ && Uninstall(g_d3d8Attached, g_d3d8Count);
}

bool DXHookD3D9Dev::hook()
{
    if (!D3D9OffsetsComplete())
        return true;
    if (!moduleBase_)
        return false;
    const KW::OverlayDataBlock& block = SharedBlock();
    g_d3d9Count = D3D9::Entries(moduleBase_, block.d3d9Device, g_d3d9Attached);
    g_realSwapChainPresent = BlockFunction(moduleBase_, block.d3d9SwapChainPresent);
    g_d3d9Attached[g_d3d9Count++] = DetourEntry{&g_realSwapChainPresent, reinterpret_cast<void*>(&SwapChainPresent)};
    return Install(g_d3d9Attached, g_d3d9Count);
}

bool DXHookD3D9Dev::unhook()
{
    return installed_ && Uninstall(g_d3d9Attached, g_d3d9Count);
}

bool DXHookD3D9::hook()
{
    uint32_t offset = SharedBlock().d3d9CreateDevice;
    if (!offset)
        return true;
    if (!moduleBase_)
        return false;
    g_realCreateDevice = BlockFunction(moduleBase_, offset);
    DetourEntry entry{&g_realCreateDevice, reinterpret_cast<void*>(&CreateDevice)};
    return Install(&entry, 1);
}

bool DXHookD3D9::unhook()
{
    if (!installed_)
        return false;
    DetourEntry entry{&g_realCreateDevice, reinterpret_cast<void*>(&CreateDevice)};
    return Uninstall(&entry, 1);
}
