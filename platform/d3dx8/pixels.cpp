#include "platform/d3dx8/pixels.h"

#include <algorithm>

namespace {

constexpr D3DFORMAT kYuy2 = static_cast<D3DFORMAT>(MAKEFOURCC('Y', 'U', 'Y', '2'));

DWORD Expand(DWORD value, int bits)
{
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

BYTE Clamp(int v)
{
    return static_cast<BYTE>(std::clamp(v, 0, 255));
}

}  // namespace

UINT PixelBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: return 2;
    case D3DFMT_P8: return 1;
    default: return format == kYuy2 ? 2 : 0;
    }
}

DWORD ReadArgb(D3DFORMAT format, const BYTE* row, UINT x, const PALETTEENTRY* palette)
{
    switch (format) {
    case D3DFMT_R8G8B8: {
        const BYTE* p = row + x * 3;
        return 0xff000000 | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    case D3DFMT_A8R8G8B8: return reinterpret_cast<const DWORD*>(row)[x];
    case D3DFMT_X8R8G8B8: return reinterpret_cast<const DWORD*>(row)[x] | 0xff000000;
    case D3DFMT_R5G6B5: {
        DWORD v = reinterpret_cast<const WORD*>(row)[x];
        return 0xff000000 | (Expand(v >> 11, 5) << 16) | (Expand((v >> 5) & 63, 6) << 8) | Expand(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        DWORD v = reinterpret_cast<const WORD*>(row)[x];
        DWORD alpha = format == D3DFMT_X1R5G5B5 || (v & 0x8000) ? 0xff000000 : 0;
        return alpha | (Expand((v >> 10) & 31, 5) << 16) | (Expand((v >> 5) & 31, 5) << 8) | Expand(v & 31, 5);
    }
    case D3DFMT_P8: {
        BYTE index = row[x];
        if (!palette)
            return 0xff000000 | (index << 16) | (index << 8) | index;
        const PALETTEENTRY& e = palette[index];
        return (static_cast<DWORD>(e.peFlags) << 24) | (e.peRed << 16) | (e.peGreen << 8) | e.peBlue;
    }
    default:
        if (format == kYuy2) {
            const BYTE* pair = row + (x & ~1u) * 2;
            int y = pair[(x & 1) * 2] - 16, u = pair[1] - 128, v = pair[3] - 128;
            int r = (298 * y + 409 * v + 128) >> 8;
            int g = (298 * y - 100 * u - 208 * v + 128) >> 8;
            int b = (298 * y + 516 * u + 128) >> 8;
            return 0xff000000 | (Clamp(r) << 16) | (Clamp(g) << 8) | Clamp(b);
        }
        return 0;
    }
}

void WriteArgb(D3DFORMAT format, BYTE* row, UINT x, DWORD argb)
{
    DWORD a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case D3DFMT_R8G8B8: row[x * 3] = static_cast<BYTE>(b); row[x * 3 + 1] = static_cast<BYTE>(g);
        row[x * 3 + 2] = static_cast<BYTE>(r); break;
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: reinterpret_cast<DWORD*>(row)[x] = argb; break;
    case D3DFMT_R5G6B5: reinterpret_cast<WORD*>(row)[x] = static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        reinterpret_cast<WORD*>(row)[x] =
            static_cast<WORD>((a >= 128 ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    default: break;
    }
}
