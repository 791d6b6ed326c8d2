// Pixel formats the surface loader reads and writes, as 32-bit ARGB.
#pragma once

#include <windows.h>
#include <d3d8.h>

// Bytes per pixel of a format we convert; 0 for any other.
UINT PixelBytes(D3DFORMAT format);
// One pixel at x of a row. YUY2 pairs share their chroma.
DWORD ReadArgb(D3DFORMAT format, const BYTE* row, UINT x, const PALETTEENTRY* palette);
void WriteArgb(D3DFORMAT format, BYTE* row, UINT x, DWORD argb);
