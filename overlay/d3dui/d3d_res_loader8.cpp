#include "overlay/d3dui/d3d_res_loader8.h"

#include "overlay/d3dui/d3d_framework8.h"

D3DResLoader8::D3DResLoader8(D3DFramework8* framework, D3DXBridgeT<IDirect3DDevice8>* bridge)
    : D3DResLoaderT(framework, bridge), framework8_(framework), bridge8_(bridge)
{
}

bool D3DResLoader8::HasDevice()
{
    return framework8_ && framework8_->GetDevice();
}

D3DTexture* D3DResLoader8::TextureFromFile(const std::wstring& path)
{
    return bridge8_->CreateTextureFromFile(framework8_->GetDevice(), path.c_str(), kSkinColourKey);
}
