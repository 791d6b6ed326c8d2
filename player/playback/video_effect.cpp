/*
 * Turns colour percents into settings of the video transform in the current graph. VideoEffect
 * scales a percent onto the range the transform reports for a feature; VideoEffectOverlay tries
 * the mixer first while the overlay is in use and falls back to the feature. The transform is
 * looked up anew for each setting, so no pointer to it is kept. The feature path switches colour
 * processing on when first needed, and the destructor switches it off again.
 */
#include "player/playback/video_effect.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

using OvMMPlayer::Option::kVideoPage;
// Numbers of the values on the video option page. Luminosity drives brightness, chroma drives
// saturation and colour tone drives hue.
constexpr int kLuminosity = 3;
constexpr int kContrast = 4;
constexpr int kChroma = 5;
constexpr int kColorTone = 6;
constexpr int kUseHwOverlay = 7;

using Player::Director;

// Null when the graph has no video transform or the filter lacks this interface; callers must
// check.
CComPtr<ovavf::ITransformControl> VideoTransformControl()
{
    CComPtr<ovavf::ITransformControl> control;
    if (CComPtr<IBaseFilter> transform = Director()->GetVideoTransform())
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control;
}

int OptionPercent(int value)
{
    // Starts at 0, which is the answer when the read leaves it alone.
    int n = 0;
    Player::ReadOptionNumber(kVideoPage, value, &n);
    return n;
}

}  // namespace

int PercentOf(Option::Value* value)
{
    int n = 0;
    Player::ReadValueNumber(value, &n);
    return n;
}

VideoEffect::VideoEffect()
{
    TransformFeatureSet* features = Director()->GetVideoTransformFeatures();
    if (features && features->IsBound())
        if (CComPtr<ovavf::ITransformControl> control = VideoTransformControl())
            control->SetFeature(kClientFeature, kClientValue);
}

// Gives the switch back only if it is on in the feature set, so an effect that never adjusted
// anything releases nothing.
VideoEffect::~VideoEffect()
{
    TransformFeatureSet* features = Director()->GetVideoTransformFeatures();
    if (features && features->IsBound() && features->IsEnabled(kColourSwitchFeature))
        features->Disable(kColourSwitchFeature, false);
}

// The plain effect has only the feature path, so there is nothing to switch.
void VideoEffect::SetUseOverlay(bool) {}

// A linear mapping in whole numbers: for a range of -128 to 128, 25 percent gives -128 + 256 * 25
// / 100 = -64.
bool VideoEffect::SetTransformFeature(int feature, int percent)
{
    TransformFeatureSet* features = Director()->GetVideoTransformFeatures();
    if (!features || !features->IsBound())
        return false;
    // Asked first so that repeated adjustments enable the switch once and the single Disable in
    // the destructor balances it.
    if (!features->IsEnabled(kColourSwitchFeature))
        features->Enable(kColourSwitchFeature);
    CComPtr<ovavf::ITransformControl> control = VideoTransformControl();
    if (!control)
        return false;
    ovavf::FeatureInfo info = {};
    if (FAILED(control->GetFeatureInfo(feature, &info)))
        return false;
    // A reported minimum of -1 is taken as 0, so -1 to 200 at 25 percent gives 50.
    const int minimum = info.minimum == -1 ? 0 : info.minimum;
    const int maximum = info.maximum;
    int value = minimum + (maximum - minimum) * percent / 100;
    if (percent == 0)
        value = minimum;
    else if (percent == 100)
        value = maximum;
    return SUCCEEDED(control->SetFeature(feature, value));
}

bool VideoEffect::SetBrightness(Option::Value* value)
{
    return SetTransformFeature(kBrightnessFeature, PercentOf(value));
}

bool VideoEffect::SetContrast(Option::Value* value)
{
    return SetTransformFeature(kContrastFeature, PercentOf(value));
}

bool VideoEffect::SetHue(Option::Value* value)
{
    return SetTransformFeature(kHueFeature, PercentOf(value));
}

bool VideoEffect::SetSaturation(Option::Value* value)
{
    return SetTransformFeature(kSaturationFeature, PercentOf(value));
}

// The option is read once, here; a later change has to come through SetUseOverlay. An unreadable
// option means no overlay.
VideoEffectOverlay::VideoEffectOverlay(ovavf::IMixerColorControl* control) : mixer_(control)
{
    int use = 0;
    useOverlay_ = Player::ReadOptionNumber(kVideoPage, kUseHwOverlay, &use) && use != 0;
}

// Two straight halves that meet at the mixer's default, so 50 percent is neutral even when the
// default is off centre. With minimum 0, default 100 and maximum 300, 25 percent gives 50 and 75
// percent gives 100 + 200 * 25 / 50 = 200. False tells SetColour to try the feature instead.
bool VideoEffectOverlay::SetMixer(int property, int percent)
{
    if (!mixer_ || !mixer_->IsSupported(property))
        return false;
    int minimum = 0, maximum = 0;
    if (FAILED(mixer_->GetRange(property, &minimum, &maximum)))
        return false;
    mixer_->Refresh();
    int standard = 0;
    mixer_->GetDefault(property, &standard);
    int value;
    if (percent == 0)
        value = minimum;
    else if (percent == 100)
        value = maximum;
    else if (percent == 50)
        value = standard;
    else if (percent < 50)
        value = minimum + (standard - minimum) * percent / 50;
    else
        value = standard + (maximum - standard) * (percent - 50) / 50;
    return mixer_->SetValue(property, value) >= 0;
}

// Property and feature are the mixer's and the transform's numbers for the same adjustment, so
// callers must pass a matching pair.
bool VideoEffectOverlay::SetColour(int property, int feature, int percent)
{
    if (useOverlay_ && SetMixer(property, percent))
        return true;
    return SetTransformFeature(feature, percent);
}

bool VideoEffectOverlay::SetBrightness(Option::Value* value)
{
    return SetColour(kBrightnessProperty, kBrightnessFeature, PercentOf(value));
}

bool VideoEffectOverlay::SetContrast(Option::Value* value)
{
    return SetColour(kContrastProperty, kContrastFeature, PercentOf(value));
}

bool VideoEffectOverlay::SetHue(Option::Value* value)
{
    return SetColour(kHueProperty, kHueFeature, PercentOf(value));
}

bool VideoEffectOverlay::SetSaturation(Option::Value* value)
{
    return SetColour(kSaturationProperty, kSaturationFeature, PercentOf(value));
}

// Asking for the path already in use returns at once and does not apply the stored options again.
void VideoEffectOverlay::SetUseOverlay(bool use)
{
    if (use == useOverlay_)
        return;
    // Both paths go back to neutral before the stored values are applied on the new one.
    Option::ValuePercent neutral(0, L"", 50);
    // Each pair resets the transform's feature directly and then goes through the setter, which
    // still follows the old path because the flag has not changed yet.
    SetTransformFeature(kBrightnessFeature, 50);
    SetBrightness(&neutral);
    SetTransformFeature(kContrastFeature, 50);
    SetContrast(&neutral);
    SetTransformFeature(kSaturationFeature, 50);
    SetSaturation(&neutral);
    SetTransformFeature(kHueFeature, 50);
    SetHue(&neutral);
    // Changed only after the resets; any earlier and the setters above would miss the path being
    // left.
    useOverlay_ = use;
    // An adjustment whose option value is missing is skipped below and stays neutral.
    Option::Value* luminosity = Option::GetOptionValue(kVideoPage, kLuminosity);
    Option::Value* contrast = Option::GetOptionValue(kVideoPage, kContrast);
    Option::Value* chroma = Option::GetOptionValue(kVideoPage, kChroma);
    Option::Value* tone = Option::GetOptionValue(kVideoPage, kColorTone);
    // On the overlay path the setters go to the mixer, with the feature as fallback; otherwise the
    // stored percents are written straight to the features.
    if (useOverlay_) {
        if (luminosity)
            SetBrightness(luminosity);
        if (contrast)
            SetContrast(contrast);
        if (chroma)
            SetSaturation(chroma);
        if (tone)
            SetHue(tone);
    } else {
        if (luminosity)
            SetTransformFeature(kBrightnessFeature, OptionPercent(kLuminosity));
        if (contrast)
            SetTransformFeature(kContrastFeature, OptionPercent(kContrast));
        if (chroma)
            SetTransformFeature(kSaturationFeature, OptionPercent(kChroma));
        if (tone)
            SetTransformFeature(kHueFeature, OptionPercent(kColorTone));
    }
}

}  // namespace OvMMPlayer
