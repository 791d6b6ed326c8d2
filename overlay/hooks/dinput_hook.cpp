// DirectInput 8 device reads: what the game read also reaches the overlay's
// input devices while the player window exists.
#include "overlay/client/overlay_neighbours.h"
#include "overlay/entry/active_hook_calls.h"
#include "overlay/entry/shared_block.h"
#include "overlay/hooks/detour_group.h"
#include "overlay/hooks/hook_slots.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

namespace {

using StateFn = HRESULT(STDMETHODCALLTYPE*)(IDirectInputDevice8W*, DWORD, void*);
using DataFn = HRESULT(STDMETHODCALLTYPE*)(IDirectInputDevice8W*, DWORD, DIDEVICEOBJECTDATA*, DWORD*, DWORD);

void* g_realState = nullptr;
void* g_realData = nullptr;

HRESULT STDMETHODCALLTYPE GetDeviceState(IDirectInputDevice8W* device, DWORD size, void* data)
{
    HookCallScope scope;
    HRESULT hr = reinterpret_cast<StateFn>(g_realState)(device, size, data);
    const OverlayNeighbours& content = GetOverlayNeighbours();
    if (SUCCEEDED(hr) && data && (size == 16 || size == 20 || size == 256) && content.onDeviceState &&
        RootWhilePlayerWindow())
        content.onDeviceState(device, size, data);
    return hr;
}

bool IsMouseOrKeyboard(IDirectInputDevice8W* device)
{
    DIDEVICEINSTANCEW info = {};
    info.dwSize = sizeof info;
    if (FAILED(device->GetDeviceInfo(&info)))
        return false;
    BYTE type = LOBYTE(info.dwDevType);
    return type == DI8DEVTYPE_MOUSE || type == DI8DEVTYPE_KEYBOARD;
}

HRESULT STDMETHODCALLTYPE GetDeviceData(IDirectInputDevice8W* device, DWORD recordSize, DIDEVICEOBJECTDATA* records,
                                        DWORD* count, DWORD flags)
{
    HookCallScope scope;
    HRESULT hr = reinterpret_cast<DataFn>(g_realData)(device, recordSize, records, count, flags);
    const OverlayNeighbours& content = GetOverlayNeighbours();
    // Records are taken at this build's own record size (24 bytes on x86-64).
    if (SUCCEEDED(hr) && records && count && recordSize == sizeof(DIDEVICEOBJECTDATA) && content.onDeviceData &&
        RootWhilePlayerWindow() && IsMouseOrKeyboard(device))
        content.onDeviceData(device, recordSize, records, *count, flags);
    return hr;
}

}  // namespace

bool DXHookDInput8::hook()
{
    const uint32_t* offsets = SharedBlock().dinput8W;
    if (!offsets[0] || !offsets[1])
        return true;
    if (!moduleBase_)
        return false;
    g_realState = BlockFunction(moduleBase_, offsets[0]);
    g_realData = BlockFunction(moduleBase_, offsets[1]);
    DetourEntry entries[] = {{&g_realState, reinterpret_cast<void*>(&GetDeviceState)},
                             {&g_realData, reinterpret_cast<void*>(&GetDeviceData)}};
    return Install(entries, 2);
}

bool DXHookDInput8::unhook()
{
    if (!installed_)
        return false;
    DetourEntry entries[] = {{&g_realState, reinterpret_cast<void*>(&GetDeviceState)},
                             {&g_realData, reinterpret_cast<void*>(&GetDeviceData)}};
    return Uninstall(entries, 2);
}
