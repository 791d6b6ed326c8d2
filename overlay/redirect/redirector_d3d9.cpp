#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/redirect/redirector_d3d.h"

#include <new>

class RedirectorD3D9 : public RedirectorD3DT<D3DFramework9, IDirect3DDevice9> {};

Redirector* CreateRedirectorD3D9()
{
    return new (std::nothrow) RedirectorD3D9;
}
