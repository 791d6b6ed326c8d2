#include "player/playback/feature_level.h"

namespace OvMMPlayer {

int LinearLevel(const ovavf::FeatureInfo& info, int percent)
{
    if (percent == 0)
        return info.minimum;
    if (percent == 100)
        return info.maximum;
    return info.minimum + percent * (info.maximum - info.minimum) / 100;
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
