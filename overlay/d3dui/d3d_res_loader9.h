// The resource loader on a Direct3D 9 device.
#pragma once

#include "overlay/d3dui/d3d_res_loader.h"

#include <d3d9.h>

class D3DFramework9;
template <class Device> class D3DXBridgeT;

class D3DResLoader9 : public D3DResLoaderT<IDirect3DDevice9> {
public:
    D3DResLoader9(D3DFramework9* framework, D3DXBridgeT<IDirect3DDevice9>* bridge);

protected:
    bool HasDevice() override;
    D3DTexture* TextureFromFile(const std::wstring& path) override;

private:
    D3DFramework9* framework9_;
    D3DXBridgeT<IDirect3DDevice9>* bridge9_;
};
