/*
 * Computes by how much the window must change, then applies that change to its rectangle. The
 * delta is zeroed first and stays zero unless the answer is kResize.
 */
#include "player/app/window_fit.h"

#include <cstdlib>

namespace {

constexpr int kFitToWidth = 6;
constexpr int kFullScreen = 5;
constexpr LONG kMinWidth = 200;
constexpr LONG kMinHeight = 160;

int ScalePercent(int screenSize)
{
    switch (screenSize) {
    case 1: return 50;
    case 3: return 150;
    case 4: return 200;
    default: return 100;
    }
}

}  // namespace

FitAction ComputeWindowFit(const FitRequest& request, SIZE* delta)
{
    *delta = SIZE{0, 0};
    LONG w = request.display.cx, h = request.display.cy;
    // Keeping the width wins over options 0 and 5, which are tested only in the branch below.
    const bool keepWidth = request.keepWidth || request.screenSize == kFitToWidth;
    if (!keepWidth) {
        if (request.screenSize == 0)
            return FitAction::kNothing;
        if (request.screenSize == kFullScreen)
            return FitAction::kFullScreen;
        const int percent = ScalePercent(request.screenSize);
        w = w * percent / 100;
        h = h * percent / 100;
    }
    if (keepWidth) {
        const LONG cw = request.view.cx - request.margins.cx;
        const LONG ch = request.view.cy - request.margins.cy;
        // A picture without width gives 0 instead of a division by zero. For 640 x 360 in a 1300
        // wide video area, 360 * 1300 / 640 is 731.
        const LONG fitted = w ? h * cw / w : 0;
        if (!request.subtitles && std::labs(fitted - ch) <= 1)
            return FitAction::kNothing;
        delta->cy = fitted - request.view.cy + request.margins.cy;
    } else {
        delta->cx = w - request.view.cx + request.margins.cx;
        delta->cy = h - request.view.cy + request.margins.cy;
    }
    return FitAction::kResize;
}

RECT GrowWindowRect(const RECT& main, SIZE delta)
{
    LONG width = main.right - main.left + delta.cx;
    LONG height = main.bottom - main.top + delta.cy;
    // The floor moves the right and bottom edges only; the top left corner stays.
    if (width <= kMinWidth)
        width = kMinWidth;
    if (height <= kMinHeight)
        height = kMinHeight;
    return RECT{main.left, main.top, main.left + width, main.top + height};
}
