#include "overlay/d3dui/d3d_res_loader9.h"

#include "overlay/d3dui/d3d_framework9.h"

D3DResLoader9::D3DResLoader9(D3DFramework9* framework, D3DXBridgeT<IDirect3DDevice9>* bridge)
    : D3DResLoaderT(framework, bridge), framework9_(framework), bridge9_(bridge)
{
}

bool D3DResLoader9::HasDevice()
{
    return framework9_ && framework9_->GetDevice();
}

D3DTexture* D3DResLoader9::TextureFromFile(const std::wstring& path)
{
    return bridge9_->CreateTextureFromFile(framework9_->GetDevice(), path.c_str(), kSkinColourKey);
}
