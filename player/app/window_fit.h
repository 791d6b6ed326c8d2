#pragma once
// How much the main window grows or shrinks so that the video area takes
// the picture's display size, scaled by the ScreenSize option.
#include <windows.h>

enum class FitAction { kNothing, kFullScreen, kResize };

struct FitRequest {
    SIZE display;      // the picture's display size
    int screenSize;    // ScreenSize option; -1 when missing
    bool keepWidth;    // keep the video width, fit the height
    bool subtitles;    // a subtitle band: refit even within a pixel
    SIZE view;         // the view's window size
    SIZE margins;      // what the skin keeps around the video
};

// kResize with the change of the window size (before the subtitle band).
FitAction ComputeWindowFit(const FitRequest& request, SIZE* delta);
// The main window rectangle after the change; never below 200 x 160.
RECT GrowWindowRect(const RECT& main, SIZE delta);
