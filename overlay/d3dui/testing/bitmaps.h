// 24-bit picture files made by the tests, one colour per column.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// colourAt(x) gives 0xRRGGBB for every row of column x.
inline std::string ColumnBitmap(int width, int height, const std::function<DWORD(int)>& colourAt)
{
    int stride = (width * 3 + 3) & ~3;
    std::string row;
    for (int x = 0; x < width; ++x) {
        DWORD c = colourAt(x);
        row += static_cast<char>(c & 0xff);
        row += static_cast<char>((c >> 8) & 0xff);
        row += static_cast<char>((c >> 16) & 0xff);
    }
    row += std::string(stride - row.size(), '\0');
    std::string rows;
    for (int y = 0; y < height; ++y)
        rows += row;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4d42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
    return std::string(reinterpret_cast<char*>(&file), sizeof(file)) +
           std::string(reinterpret_cast<char*>(&info), sizeof(info)) + rows;
}
