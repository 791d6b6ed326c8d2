#include "framework/ui/monitor.h"
#include "framework/ui/window_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(MonitorFit, RulesOnAKnownArea)
{
    const RECT area{0, 0, 1920, 1040};
    struct Case {
        RECT in;
        unsigned flags;
        SIZE margins;
        bool useMargins;
        RECT out;
    };
    const Case cases[] = {
        {{1800, 100, 2200, 400}, 0, {}, false, {1520, 100, 1920, 400}},
        {{0, 0, 3000, 1000}, 0, {}, false, {0, 180, 1920, 820}},
        {{0, 0, 3000, 1000}, 0, {0, 100}, true, {0, 162, 1920, 838}},
        // Centring keeps the size, offsets go negative.
        {{0, 0, 2000, 1100}, kMonitorCenter, {}, false, {-40, -30, 1960, 1070}},
        {{100, 100, 500, 400}, kMonitorCenter, {}, false, {760, 370, 1160, 670}},
        {{-50, -20, 350, 280}, 0, {}, false, {0, 0, 400, 300}},
        {{10, 10, 10, 300}, 0, {}, false, {10, 10, 10, 300}},
    };
    for (const auto& c : cases) {
        RECT r = c.in;
        FitRectToArea(&r, area, c.flags, c.useMargins ? &c.margins : nullptr);
        ExpectRect(r, c.out.left, c.out.top, c.out.right, c.out.bottom);
    }
}

TEST(MonitorFit, RealMonitorAndWindow)
{
    HWND w = CreateWindowExW(0, L"STATIC", L"fit", WS_POPUP, -500, -400, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    RECT area{};
    ASSERT_TRUE(GetMonitorRect(w, &area, kMonitorWorkArea));
    EXPECT_GT(area.right - area.left, 0);
    ASSERT_TRUE(FitWindowToMonitor(w, kMonitorWorkArea));
    RECT r;
    GetWindowRect(w, &r);
    ExpectRect(r, area.left, area.top, area.left + 300, area.top + 200);

    EXPECT_TRUE(MaximizeWindow(w, true));
    GetWindowRect(w, &r);
    ExpectRect(r, area.left, area.top, area.right, area.bottom);
    RestoreWindow(w);

    const RECT m = GetWindowFrameMargins(w);
    ExpectRect(m, 0, 0, 0, 0);
    DestroyWindow(w);

    HWND framed = CreateWindowExW(0, L"STATIC", L"framed", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(framed);
    const RECT fm = GetWindowFrameMargins(framed);
    EXPECT_GT(fm.top, fm.bottom);  // the caption
    EXPECT_GT(fm.left, 0);
    DestroyWindow(framed);
}

// A DIB section whose left half is colour a and right half colour b.
HBITMAP TwoHalves(int bpp, COLORREF a, COLORREF b, int width = 8, int height = 3)
{
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = width;
    bi->bmiHeader.biHeight = height;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    bi->bmiHeader.biCompression = BI_RGB;
    if (bpp == 8) {
        bi->bmiHeader.biClrUsed = 2;
        bi->bmiColors[0] = RGBQUAD{GetBValue(a), GetGValue(a), GetRValue(a), 0};
        bi->bmiColors[1] = RGBQUAD{GetBValue(b), GetGValue(b), GetRValue(b), 0};
    }
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixelV(dc, x, y, x < width / 2 ? a : b);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

TEST(SkinRegion, OpaqueRunsPerDepth)
{
    const COLORREF magenta = RGB(255, 0, 255);
    for (int bpp : {8, 16, 24, 32}) {
        HBITMAP bmp = TwoHalves(bpp, magenta, RGB(255, 0, 0));
        SCOPED_TRACE(bpp);
        ASSERT_TRUE(bmp);
        HRGN rgn = CreateRegionFromBitmap(bmp, magenta);
        ASSERT_TRUE(rgn);
        RECT box;
        EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION) << bpp;
        ExpectRect(box, 4, 0, 8, 3);
        EXPECT_FALSE(PtInRegion(rgn, 3, 1));
        EXPECT_TRUE(PtInRegion(rgn, 4, 2));
        const DWORD bytes = GetRegionData(rgn, 0, nullptr);
        std::vector<BYTE> data(bytes);
        GetRegionData(rgn, bytes, reinterpret_cast<RGNDATA*>(data.data()));
        DeleteObject(rgn);
        DeleteObject(bmp);
    }
}

TEST(SkinRegion, HolesAndUnreadableBitmaps)
{
    // An all-transparent bitmap gives an empty region, as does no bitmap.
    HBITMAP bmp = TwoHalves(24, RGB(255, 0, 255), RGB(255, 0, 255));
    HRGN rgn = CreateRegionFromBitmap(bmp, RGB(255, 0, 255));
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
    DeleteObject(rgn);
    DeleteObject(bmp);
    rgn = CreateRegionFromBitmap(nullptr, 0);
    EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
    DeleteObject(rgn);

    // A pattern with two runs in one row: both are in, the gap is not.
    bmp = TwoHalves(24, RGB(1, 2, 3), RGB(0, 0, 0), 6, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetPixelV(dc, 1, 0, RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    rgn = CreateRegionFromBitmap(bmp, RGB(0, 0, 0));
    EXPECT_TRUE(PtInRegion(rgn, 0, 0));
    EXPECT_FALSE(PtInRegion(rgn, 1, 0));
    EXPECT_TRUE(PtInRegion(rgn, 2, 0));
    EXPECT_FALSE(PtInRegion(rgn, 3, 0));
    DeleteObject(rgn);
    DeleteObject(bmp);
}

TEST(SkinColor, ParseHtmlColor)
{
    struct Case {
        const wchar_t* text;
        COLORREF value;
    };
    const Case cases[] = {
        {L"#FF8000", 0x80FF},   {L"##FF8000##", 0x80FF}, {L"FF80", 0},    {L"", 0},
        {L"#00ff10", 0x10FF00}, {L"#1G2030", 0x302001},  {L"FF80000", 0}, {L"#ABCDEF", 0xEFCDAB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHtmlColor(c.text), c.value) << c.text;
    EXPECT_EQ(ParseHtmlColor(nullptr), 0u);
}

TEST(AspectRect, FitAndCrop)
{
    struct Case {
        RECT src;
        SIZE ratio;
        bool crop;
        RECT out;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {4, 3}, false, {240, 0, 1680, 1080}},
        {{0, 0, 1920, 1080}, {4, 3}, true, {0, -180, 1920, 1260}},
        {{0, 0, 1920, 1080}, {0, 9}, false, {0, 0, 0, 0}},
        {{0, 0, 1920, 1080}, {16, 0}, true, {0, 0, 0, 0}},
        {{0, 0, 1600, 900}, {16, 9}, false, {0, 0, 1600, 900}},
        {{0, 0, 1600, 900}, {16, 9}, true, {0, 0, 1600, 900}},
        {{0, 0, 1000, 1000}, {16, 9}, false, {0, 219, 1000, 781}},
        {{0, 0, 1000, 1000}, {16, 9}, true, {-388, 0, 1389, 1000}},
    };
    for (const auto& c : cases) {
        const RECT r = CalcAspectRect(c.src, c.ratio, c.crop);
        ExpectRect(r, c.out.left, c.out.top, c.out.right, c.out.bottom);
    }
}

}  // namespace
