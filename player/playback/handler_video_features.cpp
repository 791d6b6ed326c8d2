#include "player/playback/handler_video_features.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"

namespace OvMMPlayer {

TransformFeatureSet* BoundVideoFeatures()
{
    TransformFeatureSet* features = Singleton<FilterDirector>::Instance()->GetVideoTransformFeatures();
    return features && features->IsBound() ? features : nullptr;
}

CComPtr<ovavf::ITransformControl> BoundVideoControl()
{
    TransformFeatureSet* features = BoundVideoFeatures();
    return features ? features->GetControl() : nullptr;
}

int LinearLevel(const ovavf::FeatureInfo& info, int percent)
{
    if (percent == 0)
        return info.minimum;
    if (percent == 100)
        return info.maximum;
    const long long span = static_cast<long long>(info.maximum) - info.minimum;
    return static_cast<int>(info.minimum + static_cast<long long>(percent) * span / 100);
}

bool LevelFromInfo(ovavf::ITransformControl* control, int infoFeature, int percent, int* level)
{
    ovavf::FeatureInfo info = {};
    if (!control || FAILED(control->GetFeatureInfo(infoFeature, &info)))
        return false;
    *level = LinearLevel(info, percent);
    return true;
}

int OptionNumberOf(Option::Value* value)
{
    int n = 0;
    Player::ReadValueNumber(value, &n);
    return n;
}

}  // namespace OvMMPlayer
