// The resource loader over one device version (D3DResLoader8, D3DResLoader9).
#pragma once

#include "overlay/d3dui/d3d_framework_t.h"
#include "overlay/d3dui/d3d_res_loader.h"

template <class Device>
class D3DResLoaderT : public D3DResLoader {
public:
    D3DResLoaderT(D3DFrameworkT<Device>* framework, D3DXBridgeT<Device>* bridge)
        : D3DResLoader(framework, bridge), frameworkT_(framework), bridgeT_(bridge)
    {
    }

protected:
    bool HasDevice() override { return frameworkT_ && frameworkT_->GetDevice(); }
    D3DTexture* TextureFromFile(const std::wstring& path) override
    {
        return bridgeT_->CreateTextureFromFile(frameworkT_->GetDevice(), path.c_str(), kSkinColourKey);
    }

private:
    D3DFrameworkT<Device>* frameworkT_;
    D3DXBridgeT<Device>* bridgeT_;
};
