/*
 * Turns a percentage into a feature level by reading the feature's range from the transform and
 * interpolating in it.
 */
#include "player/playback/feature_level.h"

namespace OvMMPlayer {

int LinearLevel(const ovavf::FeatureInfo& info, int percent)
{
    if (percent == 0)
        return info.minimum;
    if (percent == 100)
        return info.maximum;
    // Widened so that neither the difference nor the product overflows: -10 to 20 at 50 % gives
    // -10 + 50 * 30 / 100 = 5.
    const long long span = static_cast<long long>(info.maximum) - info.minimum;
    return static_cast<int>(info.minimum + static_cast<long long>(percent) * span / 100);
}

bool FeatureLevel(ovavf::ITransformControl* control, int feature, int percent, int* level)
{
    ovavf::FeatureInfo info = {};
    if (!control || FAILED(control->GetFeatureInfo(feature, &info)))
        return false;
    *level = LinearLevel(info, percent);
    return true;
}

}  // namespace OvMMPlayer
