#include "overlay/d3dui/d3d_framework9.h"

#include "overlay/d3dui/d3d9_elements.h"
#include "overlay/d3dui/d3d_window_renderer9.h"

D3DFramework9::~D3DFramework9() = default;

HWND D3DFramework9::QueryFocusWindow()
{
    D3DDEVICE_CREATION_PARAMETERS parameters = {};
    if (!device_ || FAILED(device_->GetCreationParameters(&parameters)))
        return nullptr;
    return parameters.hFocusWindow;
}

bool D3DFramework9::GetScreenSize(SIZE* size)
{
    D3DDISPLAYMODE mode = {};
    if (!device_ || FAILED(device_->GetDisplayMode(0, &mode)))
        return false;
    size->cx = static_cast<LONG>(mode.Width);
    size->cy = static_cast<LONG>(mode.Height);
    return true;
}

bool D3DFramework9::Initialize(IDirect3DDevice9* device)
{
    return InitializeBackEnd<D3DXBridge9, D3DWindowRenderer9>(device, L"d3dx9.dll");
}
