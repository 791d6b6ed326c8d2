#pragma once
// Screen ratio, picture properties, renderer and its options, image filters,
// colour space and conversion, DXVA, video offset, frame capture and snapshots.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageVideo : public PageTables<Page, 69, 16640, 16709> {
public:
    PageVideo(Director* director, PageHandler* handler) : PageTables(L"Video", director, handler) {}

    enum : int {
        kScreenRatio = 0,
        kCustomRatio = 1,
        kUseAspectRatio = 2,
        kLuminosity = 3,
        kContrast = 4,
        kChroma = 5,
        kColorTone = 6,
        kUseHwOverlay = 7,
        kOutput = 8,
        kVMR79Surface = 9,
        kFlipInput = 13,
        kFlipHorz = 14,
        kSmooth = 15,
        kSharpen = 17,
        kDeblock = 19,
        kDeinterace = 21,
        kDenoise = 23,
        kNoise = 25,
        kAdjustLevel = 28,
        kColorSpaceOutputLevel = 33,
        kUseDXVA = 35,
        kCaptureSaveFolder = 38,
        kCaptureFormat = 39,
        kSnapShotSaveFolder = 43,
        kSnapShotNumberOfHorz = 44,
        kSnapShotFileInfo = 52,
        kSnapShotFontName = 53,
        kUseVideoOffset = 62,
        kUseVideoOffsetForce = 63,
        kVideoOffsetSubtitleLine = 64,
        kVideoOffsetOption = 65,
        kScreenNaked = 66,
        kVideoSizeTracking = 68,
    };

    void FillValueTable() override;
    void FillControlTable() override;
    bool CreateValues() override;
    void RefreshValue(Value* value) override;

private:
    int IntAt(int index) const;
    bool BoolAt(int index) const;
    void RefreshFilterSwitch(Value* value);
};

}  // namespace OvMMPlayer::Option
