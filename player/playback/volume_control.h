// Volume through the play view, and with the amplifier of the outside audio
// transform as the second way when the view refuses.
#pragma once

namespace OvMMPlayer {

class VolumeBasic {
public:
    VolumeBasic() = default;
    VolumeBasic(const VolumeBasic&) = delete;
    VolumeBasic& operator=(const VolumeBasic&) = delete;
    virtual ~VolumeBasic() = default;
    virtual bool SetVolume(int percent);
    virtual int GetVolume();
};

class VolumeAMP : public VolumeBasic {
public:
    VolumeAMP();
    ~VolumeAMP() override;
    bool SetVolume(int percent) override;

    static constexpr int kAmplifyFeature = 2401;
    static constexpr int kAmplifyLevelFeature = 2403;
};

}  // namespace OvMMPlayer
