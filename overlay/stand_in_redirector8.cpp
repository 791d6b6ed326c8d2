#include "overlay/d3dui/d3d_framework8.h"
#include "overlay/stand_in_redirector.h"

#include <new>

Redirector* NewStandInRedirectorD3D8()
{
    return new (std::nothrow) StandInRedirector<D3DFramework8, IDirect3DDevice8>;
}
