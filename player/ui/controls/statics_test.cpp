// The colour button's swatch over its face, the fitted image of the image
// static and the caption static's shadowed text, read back from the windows.
#include <gtest/gtest.h>

#include <vector>

#include "player/ui/controls/caption_static.h"
#include "player/ui/controls/color_button.h"
#include "player/ui/controls/image_static.h"
#include "player/ui/testing/control_rig.h"

using UiTest::ClientPixel;
using UiTest::ControlParent;

namespace {

void Repaint(CWnd& wnd)
{
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UiTest::PumpFor(20);
}

TEST(ImageFit, LargestRectangleOfTheImagesRatioCentred)
{
    struct Case {
        CSize client, image;
        CRect at;
    };
    const Case cases[] = {
        {{100, 100}, {160, 90}, {0, 22, 100, 78}},
        {{100, 100}, {90, 160}, {22, 0, 78, 100}},
        {{100, 50}, {200, 150}, {0, 12, 100, 87}},  // the lower part clipped
        {{100, 100}, {50, 50}, {0, 0, 100, 100}},
        {{100, 100}, {0, 0}, {50, 50, 50, 50}},  // nothing to draw
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.at, CImageStatic::FitImage(c.client, c.image)) << c.image.cx << "x" << c.image.cy;
}

TEST(ImageStatic, DrawsThePackedBitmapFitted)
{
    ControlParent parent;
    CImageStatic image;
    ASSERT_TRUE(image.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 110, 110), &parent));
    // 160 x 90, red over its upper half, blue below.
    std::vector<BYTE> packed(sizeof(BITMAPINFOHEADER) + 160 * 90 * 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 160, -90, 1, 32, BI_RGB};
    auto* pixels = reinterpret_cast<DWORD*>(header + 1);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            pixels[y * 160 + x] = y < 45 ? 0xFF0000 : 0x0000FF;
    Repaint(image);  // no bitmap: nothing drawn, no fault
    image.SetImage(header);
    Repaint(image);
    EXPECT_EQ(RGB(255, 0, 0), ClientPixel(image.m_hWnd, 50, 30));
    EXPECT_EQ(RGB(0, 0, 255), ClientPixel(image.m_hWnd, 50, 70));
    EXPECT_NE(RGB(255, 0, 0), ClientPixel(image.m_hWnd, 50, 10));  // above the fitted image
}

TEST(ColorButton, SwatchInsideTheNormalFace)
{
    ControlParent parent;
    CColorButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 40), &parent, 20));
    EXPECT_EQ(RGB(255, 255, 255), button.GetColor());
    button.SetColor(RGB(200, 20, 40));
    Repaint(button);
    EXPECT_EQ(RGB(200, 20, 40), ClientPixel(button.m_hWnd, 30, 15));
    const int inset = ::GetSystemMetrics(SM_CXEDGE) + 2;
    EXPECT_EQ(RGB(200, 20, 40), ClientPixel(button.m_hWnd, inset, 15));
    EXPECT_NE(RGB(200, 20, 40), ClientPixel(button.m_hWnd, inset - 1, 15));  // the face shows around it
    EXPECT_NE(RGB(200, 20, 40), ClientPixel(button.m_hWnd, 1, 1));
}

TEST(CaptionStatic, ShadowedCaptionOverItsOwnPicture)
{
    ControlParent parent;
    CMyStatic caption;
    ASSERT_TRUE(caption.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(0, 0, 200, 24), &parent));
    Repaint(caption);
    auto countWhite = [&] {
        int white = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 24; ++y)
                white += ClientPixel(caption.m_hWnd, x, y) == RGB(255, 255, 255);
        return white;
    };
    EXPECT_EQ(0, countWhite());  // an empty caption: only the static's own picture
    caption.m_strCaption = L"Confirm";
    Repaint(caption);
    EXPECT_GT(countWhite(), 10);
    // Nothing is written in the close button's room on the right.
    for (int x = 200 - 23; x < 200; ++x)
        EXPECT_NE(RGB(255, 255, 255), ClientPixel(caption.m_hWnd, x, 12));
}

}  // namespace
