#pragma once
// A clipboard picture (CF_DIB) as the packed bitmap the capture callers
// take: a 40-byte BITMAPINFOHEADER and the pixel rows, nothing else.
#include <windows.h>

#include <vector>

// False for a block whose header or rows do not fit in it, a header of
// another size than 12, 40, 108 or 124 bytes, or anything but uncompressed
// 24- and 32-bit rows.
bool PackClipboardDib(const BYTE* block, size_t size, std::vector<BYTE>& packed);
