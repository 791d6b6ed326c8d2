#pragma once
// How the built-in audio filter delivers sound: output method, encoder rate,
// speakers, sample format, resampling, levels and S/PDIF pass-through.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetAudioCodec : public PageTables<Page, 17, 11776, 11804> {
public:
    PageSetAudioCodec(Director* director, PageHandler* handler) : PageTables(L"SetAudio", director, handler) {}

    enum : int {
        kAC3EncodeOnly6Channel,
        kBPS,
        kChannel,
        kBitCount,
        kResampling,
        kQuality,
        kVolumeCenter,
        kVolumeSurround,
        kVolumeLFE,
        kUseAC3SPDIF,
        kUseEAC3SPDIF,
        kUseTrueHDSPDIF,
        kUseDTSSPDIF,
        kUseDTSHDSPDIF,
        kUseDRC,
        kOutput,
        kPassThroughOutputDevice,
    };

    void RefreshControls() override;
    bool CreateValues() override;
    void RefreshValue(Value* value) override;
    void FillValueTable() override;
    void FillControlTable() override;
    void UpdateOutputControls();

private:
    int IntAt(int index) const;
};

}  // namespace OvMMPlayer::Option
