#include "overlay/entry/xelo_neighbours.h"

#include "overlay/client/hook_client.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/hooks/hook_slots.h"
#include "overlay/input/input_devices.h"
#include "overlay/paths/overlay_paths.h"
#include "overlay/redirect/redirector_d3d.h"
#include "overlay/view/xelo_view.h"

namespace {

// The input switcher of the redirector whose framework is the widget root.
InputSwitcher* RootInput()
{
    D3DFramework* root = GetD3DFramework();
    for (int slot : {HookClient::kD3D9Device, HookClient::kD3D8Device})
        if (Redirector* r = SlotRedirector(slot); r && root && r->Framework() == root)
            return r->Input();
    return nullptr;
}

void OnDeviceState(void* device, DWORD size, void* data)
{
    if (InputSwitcher* input = RootInput())
        input->OnDeviceState(device, size, data);
}

void OnDeviceData(void* device, DWORD recordSize, void* records, DWORD count, DWORD flags)
{
    if (InputSwitcher* input = RootInput())
        input->OnDeviceData(device, recordSize, records, &count, flags);
}

std::wstring HostPath()
{
    HookClient* client = TheHookClient();
    return client ? client->GetHostPath() : std::wstring();
}

}  // namespace

OverlayNeighbours XeloOverlayNeighbours()
{
    OverlayNeighbours neighbours;
    neighbours.createRedirectorD3D8 = CreateRedirectorD3D8;
    neighbours.createRedirectorD3D9 = CreateRedirectorD3D9;
    neighbours.createPlayerWindow = CreateXeloView;
    neighbours.onDeviceState = OnDeviceState;
    neighbours.onDeviceData = OnDeviceData;
    neighbours.libraryFilePath = GetOverlayFilePath;
    neighbours.hostPath = HostPath;
    neighbours.defaultLanguageFileName = GetDefaultLanguageFileName;
    return neighbours;
}
