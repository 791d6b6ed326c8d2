/*
 * Runs the fit over a table of options and view sizes, then checks the rectangle's growth and
 * floor. Both functions take plain numbers, so no window is needed.
 */
#include "player/app/window_fit.h"

#include <gtest/gtest.h>

TEST(WindowFit, ScreenSizeScalesTheVideoAreaAndKeepWidthFitsTheHeight)
{
    struct Case {
        int screenSize;
        bool keepWidth, subtitles;
        SIZE view;
        FitAction action;
        SIZE delta;
    };
    // 640 x 360 picture; the skin keeps 20 x 76 around the video.
    const SIZE display{640, 360}, margins{20, 76};
    // View sizes include the margins: 660 x 436 holds a 640 x 360 video. Option 3 then gives 960 -
    // 660 + 20 = 320 and 540 - 436 + 76 = 180. A view 808 high leaves 732 for the video, one more
    // than the fitted 731, so only the subtitle row resizes, by -1.
    const Case cases[] = {
        {0, false, false, {660, 436}, FitAction::kNothing, {0, 0}},
        {5, false, false, {660, 436}, FitAction::kFullScreen, {0, 0}},
        {2, false, false, {660, 436}, FitAction::kResize, {0, 0}},      // already actual size
        {3, false, false, {660, 436}, FitAction::kResize, {320, 180}},  // 960 x 540
        {1, false, false, {660, 436}, FitAction::kResize, {-320, -180}},
        {4, false, false, {660, 436}, FitAction::kResize, {640, 360}},
        {-1, false, false, {500, 300}, FitAction::kResize, {160, 136}},  // missing option: 100 %
        {9, false, false, {500, 300}, FitAction::kResize, {160, 136}},
        // Keep width: 1300 wide video, 1300 x 360 / 640 = 731 high.
        {2, true, false, {1320, 500}, FitAction::kResize, {0, 307}},
        {6, false, false, {1320, 500}, FitAction::kResize, {0, 307}},
        {2, true, false, {1320, 808}, FitAction::kNothing, {0, 0}},     // within a pixel
        {2, true, true, {1320, 808}, FitAction::kResize, {0, -1}},      // subtitles refit
    };
    for (const Case& c : cases) {
        // Starts at 99 so that the rows expecting zero prove the function clears it, even when
        // nothing is resized.
        SIZE delta{99, 99};
        const FitAction action =
            ComputeWindowFit(FitRequest{display, c.screenSize, c.keepWidth, c.subtitles, c.view, margins}, &delta);
        SCOPED_TRACE(testing::Message() << "screen size " << c.screenSize << " view " << c.view.cx << "x"
                                        << c.view.cy);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(delta.cx, c.delta.cx);
        EXPECT_EQ(delta.cy, c.delta.cy);
    }
}

TEST(WindowFit, TheWindowKeepsItsCornerAndNeverShrinksBelowItsFloor)
{
    const RECT main{100, 50, 700, 450};
    const RECT grown = GrowWindowRect(main, SIZE{320, 180});
    EXPECT_EQ(grown.left, 100);
    EXPECT_EQ(grown.top, 50);
    EXPECT_EQ(grown.right, 1020);
    EXPECT_EQ(grown.bottom, 630);
    // 600 - 590 = 10 and 400 - 395 = 5 both fall under the floor.
    const RECT tiny = GrowWindowRect(main, SIZE{-590, -395});
    EXPECT_EQ(tiny.right - tiny.left, 200);
    EXPECT_EQ(tiny.bottom - tiny.top, 160);
}
