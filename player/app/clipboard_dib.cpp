#include "player/app/clipboard_dib.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kCoreHeader = sizeof(BITMAPCOREHEADER);
constexpr DWORD kInfoHeader = sizeof(BITMAPINFOHEADER);
constexpr LONG kMaxSide = 0x8000;

// Rows are padded to four bytes.
size_t RowStride(LONG width, WORD bits)
{
    return (static_cast<size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace

bool PackClipboardDib(const BYTE* block, size_t size, std::vector<BYTE>& packed)
{
    if (!block || size < sizeof(DWORD))
        return false;
    DWORD headerSize = 0;
    std::memcpy(&headerSize, block, sizeof(headerSize));
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeader;
    if (headerSize == kCoreHeader) {
        if (size < kCoreHeader)
            return false;
        BITMAPCOREHEADER core{};
        std::memcpy(&core, block, kCoreHeader);
        header.biWidth = core.bcWidth;
        header.biHeight = core.bcHeight;
        header.biPlanes = core.bcPlanes;
        header.biBitCount = core.bcBitCount;
    } else if (headerSize == kInfoHeader || headerSize == sizeof(BITMAPV4HEADER) ||
               headerSize == sizeof(BITMAPV5HEADER)) {
        if (size < headerSize)
            return false;
        std::memcpy(&header, block, kInfoHeader);
        if (header.biCompression != BI_RGB || header.biClrUsed != 0)
            return false;
        header.biSize = kInfoHeader;
    } else {
        return false;
    }
    if ((header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 || header.biWidth > kMaxSide ||
        header.biHeight == 0 || std::labs(header.biHeight) > kMaxSide)
        return false;
    const size_t rows = RowStride(header.biWidth, header.biBitCount) * std::labs(header.biHeight);
    if (size - headerSize < rows)
        return false;
    header.biSizeImage = static_cast<DWORD>(rows);
    header.biCompression = BI_RGB;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    packed.resize(kInfoHeader + rows);
    std::memcpy(packed.data(), &header, kInfoHeader);
    std::memcpy(packed.data() + kInfoHeader, block + headerSize, rows);
    return true;
}
