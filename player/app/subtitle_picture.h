#pragma once
// How the subtitle picture reaches the screen: burned into the video by the
// transform, drawn by the allocator-presenter, or laid over the video
// through the renderer's mixer as a bitmap.
#include <windows.h>

enum class SubtitlePictureWay {
    kNothing,      // the view leaves it alone
    kPresenter,    // the presenter draws it; the transform learns the timing
    kClearBitmap,  // burned in: the overlay bitmap is cleared
    kBitmap,       // the view lays the transform's bitmap over the video
};

// outputDevice: the Subtitle option OutputDevice (1 is the overlay bitmap).
SubtitlePictureWay ChooseSubtitlePictureWay(bool burning, bool hasPresenter, int rendererKind, int outputDevice);

// 10 ms before the position, in 100-ns units, from whole milliseconds.
LONGLONG SubtitlePictureTime(double positionSeconds);
// Frames a second from the average frame duration; 25 when unknown.
double SubtitleFrameRate(LONGLONG frameDuration);

inline constexpr COLORREF kSubtitleColorKey = 0x100010;
