// Direct pixel blits against what GDI draws for the same call.
#include <gtest/gtest.h>

#include "player/ui/widgets/widget_pixels.h"

using namespace KW::Window::UI;

namespace {

// The key colour is both painted into the pattern and passed as the key, so a keyed copy has
// pixels to leave out.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A bitmap selected in a context of its own, patterned
// so that any flip, shift or stray pixel shows.
class Picture {
public:
    // Takes ownership of the bitmap. Width and height must be the bitmap's own, since they bound
    // the loops here and in SameAs.
    Picture(HBITMAP bitmap, int width, int height, int seed) : bitmap_(bitmap), width_(width), height_(height)
    {
        dc_ = ::CreateCompatibleDC(nullptr);
        old_ = ::SelectObject(dc_, bitmap_);
        // With seed 1 the pixel (3, 1) gives 3 + 1 + 1 = 5 and gets the key colour, so key pixels
        // run in diagonals.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ::SetPixelV(dc_, x, y, (x + y + seed) % 5 == 0 ? kKey : RGB(x * 9, y * 20, seed * 40));
    }
    // The bitmap has to leave the context before it can be deleted, hence the old object is
    // selected back first.
    ~Picture()
    {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        ::DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // GetPixel yields no alpha, so two pictures differing only in alpha bytes count as the same.
    bool SameAs(const Picture& other) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (::GetPixel(dc_, x, y) != ::GetPixel(other.dc_, x, y))
                    return false;
        return true;
    }

private:
    HBITMAP bitmap_;
    int width_, height_;
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

TEST(WidgetPixelsTest, CopiesAndKeyedCopiesDrawWhatGdiDrawsCutToTheTarget)
{
    Picture source(CreatePixelBitmap(20, 10), 20, 10, 1);
    for (const COLORREF* key : {static_cast<const COLORREF*>(nullptr), &kKey}) {
        // Both targets start from seed 2, so pixels the blit must leave alone are compared too. 15
        // + 18 passes the width of 30 by 3, and 5 + 9 passes the height of 12 by 2.
        Picture direct(CreatePixelBitmap(30, 12), 30, 12, 2), drawn(CreatePixelBitmap(30, 12), 30, 12, 2);
        // Past the right and bottom edges of the target.
        if (key)
            ::TransparentBlt(drawn.Dc(), 15, 5, 18, 9, source.Dc(), 2, 1, 18, 9, *key);
        else
            ::BitBlt(drawn.Dc(), 15, 5, 18, 9, source.Dc(), 2, 1, SRCCOPY);
        EXPECT_TRUE(CopyPixelsToContext(direct.Dc(), 15, 5, source.Bitmap(), RECT{2, 1, 20, 10}, key));
        EXPECT_TRUE(direct.SameAs(drawn)) << (key ? "keyed" : "copy");
    }
}

TEST(WidgetPixelsTest, OtherBitmapsAndSourcesOutsideTheirBitmapAreLeftToGdi)
{
    BITMAPINFO info{};
    // The negative height makes this section top-down.
    info.bmiHeader = {sizeof(info.bmiHeader), 8, -8, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP topDown = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP ours = CreatePixelBitmap(8, 8), target = CreatePixelBitmap(8, 8);
    EXPECT_FALSE(CopyPixels(target, 0, 0, topDown, RECT{0, 0, 8, 8}, nullptr));
    EXPECT_FALSE(CopyPixels(topDown, 0, 0, ours, RECT{0, 0, 8, 8}, nullptr));
    // The right edge 12 lies outside the 8 pixel wide source.
    EXPECT_FALSE(CopyPixels(target, 0, 0, ours, RECT{4, 0, 12, 8}, &kKey));
    EXPECT_TRUE(CopyPixels(target, 0, 0, ours, RECT{0, 0, 8, 8}, &kKey));
    for (HBITMAP b : {topDown, ours, target})
        ::DeleteObject(b);
}
