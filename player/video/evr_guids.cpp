// The interface identifiers of the EVR and DXVA2 headers, which no import
// library of the toolchain defines.
#include <windows.h>

#include <initguid.h>

#include <d3d9.h>
#include <dxva2api.h>
#include <evr.h>
#include <mfidl.h>
