#include "overlay/d3dui/d3d_framework8.h"
#include "overlay/redirect/redirector_d3d.h"

#include <new>

class RedirectorD3D8 : public RedirectorD3DT<D3DFramework8, IDirect3DDevice8> {};

Redirector* CreateRedirectorD3D8()
{
    return new (std::nothrow) RedirectorD3D8;
}
