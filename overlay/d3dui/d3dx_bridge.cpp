#include "overlay/d3dui/d3dx_bridge.h"

D3DXBridge::~D3DXBridge()
{
    if (module_)
        FreeLibrary(module_);
}

void D3DXBridge::SetModule(HMODULE module)
{
    if (module_ && module_ != module)
        FreeLibrary(module_);
    else if (module_ == module && module)
        FreeLibrary(module);  // the second load only raised the count
    module_ = module;
}

bool LoadD3DX(const std::wstring& path, D3DXBridge* bridge)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return false;
    bridge->SetModule(module);
    bridge->loadSurfaceFromMemory_ = bridge->Entry("D3DXLoadSurfaceFromMemory");
    bridge->matrixScaling_ = reinterpret_cast<D3DXBridge::MatrixScalingFn>(bridge->Entry("D3DXMatrixScaling"));
    if (!bridge->loadSurfaceFromMemory_ || !bridge->matrixScaling_)
        return false;
    return bridge->BindFunctions();
}

int FontHeightFromPoints(int size)
{
    HDC dc = CreateCompatibleDC(nullptr);
    int height = MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    DeleteDC(dc);
    return height;
}
