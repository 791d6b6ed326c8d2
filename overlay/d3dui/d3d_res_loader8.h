// The resource loader on a Direct3D 8 device.
#pragma once

#include "overlay/d3dui/d3d_res_loader.h"

#include <d3d8.h>

class D3DFramework8;
template <class Device> class D3DXBridgeT;

class D3DResLoader8 : public D3DResLoaderT<IDirect3DDevice8> {
public:
    D3DResLoader8(D3DFramework8* framework, D3DXBridgeT<IDirect3DDevice8>* bridge);

protected:
    bool HasDevice() override;
    D3DTexture* TextureFromFile(const std::wstring& path) override;

private:
    D3DFramework8* framework8_;
    D3DXBridgeT<IDirect3DDevice8>* bridge8_;
};
