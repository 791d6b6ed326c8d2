/*
 * Looks up the current video transform through the FilterDirector singleton on every call and
 * keeps nothing, so callers must check for null each time.
 */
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

CComPtr<ovavf::ISubtitleControl> SubtitleControl()
{
    CComPtr<ovavf::ISubtitleControl> control;
    // The control comes from the transform itself, not from the feature set, so IsBound is not
    // asked here.
    if (CComPtr<IUnknown> transform = Singleton<FilterDirector>::Instance()->GetTransformControl())
        transform->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&control));
    return control;
}

}  // namespace OvMMPlayer
