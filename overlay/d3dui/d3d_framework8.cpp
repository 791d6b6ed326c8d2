#include "overlay/d3dui/d3d_framework8.h"

#include "overlay/d3dui/d3d8_elements.h"
#include "overlay/d3dui/d3d_window_renderer8.h"

D3DFramework8::~D3DFramework8() = default;

HWND D3DFramework8::QueryFocusWindow()
{
    D3DDEVICE_CREATION_PARAMETERS parameters = {};
    if (!device_ || FAILED(device_->GetCreationParameters(&parameters)))
        return nullptr;
    return parameters.hFocusWindow;
}

bool D3DFramework8::GetScreenSize(SIZE* size)
{
    D3DDISPLAYMODE mode = {};
    if (!device_ || FAILED(device_->GetDisplayMode(&mode)))
        return false;
    size->cx = static_cast<LONG>(mode.Width);
    size->cy = static_cast<LONG>(mode.Height);
    return true;
}

bool D3DFramework8::Initialize(IDirect3DDevice8* device)
{
    return InitializeBackEnd<D3DXBridge8, D3DWindowRenderer8>(device, L"d3dx81.dll");
}
