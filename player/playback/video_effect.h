// Picture colour adjustments (brightness, contrast, hue, saturation) set on
// the outside video transform: as its numbered features, or through the
// video mixer's colour control when the hardware overlay option asks for it.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/atl/atlbase.h"

namespace OvMMPlayer {

namespace Option {
class Value;
}

class VideoEffect {
public:
    VideoEffect();
    VideoEffect(const VideoEffect&) = delete;
    VideoEffect& operator=(const VideoEffect&) = delete;
    virtual ~VideoEffect();
    virtual void SetUseOverlay(bool use);
    // Each takes an option value holding a percent 0..100.
    virtual bool SetBrightness(Option::Value* value);
    virtual bool SetContrast(Option::Value* value);
    virtual bool SetHue(Option::Value* value);
    virtual bool SetSaturation(Option::Value* value);
    virtual bool SetExtra1(Option::Value*) { return false; }
    virtual bool SetExtra2(Option::Value*) { return false; }

    // Transform features of the four adjustments and the processing switch.
    static constexpr int kBrightnessFeature = 202;
    static constexpr int kContrastFeature = 201;
    static constexpr int kHueFeature = 203;
    static constexpr int kSaturationFeature = 204;
    static constexpr int kColourSwitchFeature = 205;
    static constexpr int kClientFeature = 25;
    static constexpr int kClientValue = 0x56415A31;  // what the transform takes as this client's mark

protected:
    // The percent mapped onto the feature's range; false without the
    // transform or when it refuses.
    static bool SetTransformFeature(int feature, int percent);
};

class VideoEffectOverlay : public VideoEffect {
public:
    explicit VideoEffectOverlay(ovavf::IMixerColorControl* control);
    void SetUseOverlay(bool use) override;
    bool SetBrightness(Option::Value* value) override;
    bool SetContrast(Option::Value* value) override;
    bool SetHue(Option::Value* value) override;
    bool SetSaturation(Option::Value* value) override;
    bool UsesOverlay() const { return useOverlay_; }

    // Mixer properties of the four adjustments.
    static constexpr int kBrightnessProperty = 1;
    static constexpr int kContrastProperty = 2;
    static constexpr int kHueProperty = 3;
    static constexpr int kSaturationProperty = 4;

private:
    bool SetColour(int property, int feature, int percent);
    bool SetMixer(int property, int percent);

    CComPtr<ovavf::IMixerColorControl> mixer_;
    bool useOverlay_ = false;
};

// The percent an option value holds (0 when it holds none).
int PercentOf(Option::Value* value);

}  // namespace OvMMPlayer
