#include "player/app/subtitle_picture.h"

SubtitlePictureWay ChooseSubtitlePictureWay(bool burning, bool hasPresenter, int rendererKind, int outputDevice)
{
    const bool bitmapWanted = outputDevice == 1;
    if (!burning)
        return hasPresenter ? SubtitlePictureWay::kPresenter : SubtitlePictureWay::kBitmap;
    switch (rendererKind) {
    case 3:  // VMR-7
    case 5:  // VMR-9
    case 7:  // EVR
        return bitmapWanted ? SubtitlePictureWay::kBitmap : SubtitlePictureWay::kClearBitmap;
    case 9:  // an outside renderer
        return SubtitlePictureWay::kBitmap;
    default: return SubtitlePictureWay::kNothing;
    }
}

LONGLONG SubtitlePictureTime(double positionSeconds)
{
    const auto milliseconds = static_cast<LONGLONG>(positionSeconds * 1000);
    return milliseconds * 10000 - 100000;
}

double SubtitleFrameRate(LONGLONG frameDuration)
{
    return frameDuration > 0 ? 10000000.0 / static_cast<double>(frameDuration) : 25.0;
}
