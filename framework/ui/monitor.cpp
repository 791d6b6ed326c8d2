#include "framework/ui/monitor.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

bool ReadMonitorArea(HMONITOR monitor, unsigned flags, RECT* area)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return false;
    *area = (flags & kMonitorWorkArea) ? info.rcWork : info.rcMonitor;
    return true;
}

}  // namespace

bool GetMonitorRect(HWND window, RECT* rect, unsigned flags)
{
    RECT area;
    if (!rect || !ReadMonitorArea(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), flags, &area))
        return false;
    *rect = area;
    return true;
}

void FitRectToArea(RECT* rect, const RECT& area, unsigned flags, const SIZE* margins)
{
    const LONG W = rect->right - rect->left;
    const LONG H = rect->bottom - rect->top;
    const LONG aw = area.right - area.left;
    const LONG ah = area.bottom - area.top;

    if (flags & kMonitorCenter) {
        rect->left = area.left + (aw - W) / 2;
        rect->top = area.top + (ah - H) / 2;
        rect->right = rect->left + W;
        rect->bottom = rect->top + H;
    } else {
        rect->left = std::max(area.left, std::min(rect->left, area.right - W));
        rect->top = std::max(area.top, std::min(rect->top, area.bottom - H));
        rect->right = rect->left + std::min(W, aw);
        rect->bottom = rect->top + std::min(H, ah);
    }

    const LONG w = rect->right - rect->left;
    const LONG h = rect->bottom - rect->top;
    if (w == 0 || h == 0 || W == 0 || H == 0)
        return;

    // Keep the aspect of the scalable part; the margins stay fixed.
    const float mx = margins ? static_cast<float>(margins->cx) : 0.0f;
    const float my = margins ? static_cast<float>(margins->cy) : 0.0f;
    const float oldRatio = static_cast<float>(W) / static_cast<float>(H);
    const float newRatio = static_cast<float>(w) / static_cast<float>(h);
    if (newRatio < oldRatio) {
        const float fit = (H - my) * (w - mx) / (W - mx);
        const float d = ((h - my) - fit) / 2;
        rect->top = static_cast<LONG>(rect->top + d);
        rect->bottom = static_cast<LONG>(rect->bottom - d);
    } else if (newRatio > oldRatio) {
        const float fit = (W - mx) * (h - my) / (H - my);
        const float d = ((w - mx) - fit) / 2;
        rect->left = static_cast<LONG>(rect->left + d);
        rect->right = static_cast<LONG>(rect->right - d);
    }
}

bool FitRectToMonitor(RECT* rect, unsigned flags, const SIZE* margins)
{
    RECT area;
    if (!rect || !ReadMonitorArea(MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), flags, &area))
        return false;
    FitRectToArea(rect, area, flags, margins);
    return true;
}

bool FitWindowToMonitor(HWND window, unsigned flags)
{
    RECT rect;
    if (!GetWindowRect(window, &rect) || !FitRectToMonitor(&rect, flags, nullptr))
        return false;
    return SetWindowPos(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0) !=
           FALSE;
}

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF transparent)
{
    BITMAP bm = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return CreateRectRgn(0, 0, 0, 0);

    const int width = bm.bmWidth;
    const int height = bm.bmHeight;
    const int bpp = bm.bmBitsPixel;

    HDC dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    // Header, three colour masks, and room for a 256-entry table at 8 bits.
    std::vector<BYTE> header(bpp == 8 ? 1064 : 52, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(header.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    std::vector<BYTE> pixels;
    bool ok = dc && GetDIBits(dc, bitmap, 0, height, nullptr, bi, DIB_RGB_COLORS) != 0;
    if (ok) {
        bi->bmiHeader.biHeight = height;  // bottom-up
        const int stride = ((width * bpp + 31) / 32) * 4;
        DWORD size = bi->bmiHeader.biSizeImage;
        size = std::max<DWORD>(size, static_cast<DWORD>(stride) * height);
        // Four spare bytes so a 32-bit read at the last pixel stays inside.
        pixels.assign(size + 4, 0);
        ok = GetDIBits(dc, bitmap, 0, height, pixels.data(), bi, DIB_RGB_COLORS) != 0;
    }
    if (dc)
        DeleteDC(dc);
    if (!ok)
        return CreateRectRgn(0, 0, 0, 0);

    // The image's byte order is blue, green, red.
    const DWORD key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    // 16-bit images are 5-6-5 when the driver reports those masks, else 5-5-5.
    const DWORD* masks = reinterpret_cast<const DWORD*>(bi->bmiColors);
    const bool is565 = bi->bmiHeader.biCompression != BI_BITFIELDS || masks[1] == 0x07E0;
    const bool rgb16 = bi->bmiHeader.biCompression == BI_RGB;
    const DWORD key16 = (!rgb16 && is565) ? (GetBValue(transparent) >> 3) | ((GetGValue(transparent) >> 2) << 5) |
                                                ((GetRValue(transparent) >> 3) << 11)
                                          : (GetBValue(transparent) >> 3) | ((GetGValue(transparent) >> 3) << 5) |
                                                ((GetRValue(transparent) >> 3) << 10);
    const int stride = ((width * bpp + 31) / 32) * 4;
    const auto* table = reinterpret_cast<const DWORD*>(bi->bmiColors);

    auto opaque = [&](const BYTE* row, int x) -> bool {
        switch (bpp) {
        case 8: return table[row[x]] != key;
        case 16: return *reinterpret_cast<const WORD*>(row + x * 2) != key16;
        case 24: {
            DWORD v;
            memcpy(&v, row + x * 3, 4);
            return (v & 0xFFFFFF) != key;
        }
        case 32: {
            DWORD v;
            memcpy(&v, row + x * 4, 4);
            return v != key;
        }
        default: return false;
        }
    };

    std::vector<RECT> rects;
    rects.reserve(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const BYTE* row = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        int x = 0;
        while (x < width) {
            while (x < width && !opaque(row, x))
                ++x;
            if (x >= width)
                break;
            const int start = x;
            while (x < width && opaque(row, x))
                ++x;
            if (rects.size() == rects.capacity())
                rects.reserve(rects.capacity() + 40);
            rects.push_back(RECT{start, y, x, y + 1});
        }
    }

    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
    rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
    rgn->rdh.iType = RDH_RECTANGLES;
    rgn->rdh.nCount = static_cast<DWORD>(rects.size());
    rgn->rdh.nRgnSize = 0;
    SetRectEmpty(&rgn->rdh.rcBound);
    if (!rects.empty())
        memcpy(rgn->Buffer, rects.data(), rects.size() * sizeof(RECT));
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn);
    return region ? region : CreateRectRgn(0, 0, 0, 0);
}

COLORREF ParseHtmlColor(const wchar_t* text)
{
    std::wstring s = text ? text : L"";
    while (!s.empty() && s.back() == L'#')
        s.pop_back();
    size_t lead = 0;
    while (lead < s.size() && s[lead] == L'#')
        ++lead;
    s.erase(0, lead);
    if (s.size() != 6)
        return 0;
    auto hex = [&](size_t at) -> unsigned {
        unsigned v = 0;
        for (size_t i = at; i < at + 2 && iswxdigit(s[i]); ++i)
            v = v * 16 + static_cast<unsigned>(iswdigit(s[i]) ? s[i] - L'0' : (towlower(s[i]) - L'a' + 10));
        return v & 0xFF;
    };
    return RGB(hex(0), hex(2), hex(4));
}
