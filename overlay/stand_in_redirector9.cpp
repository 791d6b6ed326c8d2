#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/stand_in_redirector.h"

#include <new>

Redirector* NewStandInRedirectorD3D9()
{
    return new (std::nothrow) StandInRedirector<D3DFramework9, IDirect3DDevice9>;
}
