/*
 * Volume goes through hooks held by the player neighbours; the derived class turns to a feature of
 * the audio transform when the hook is absent or returns false. That feature is switched on by the
 * constructor and off by the destructor, each time only if a bound feature set exists at that
 * moment.
 */
#include "player/playback/volume_control.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"

namespace OvMMPlayer {

namespace {

// Null covers both a missing and an unbound feature set, so callers need one test.
TransformFeatureSet* AudioFeatures()
{
    TransformFeatureSet* features = Player::Director()->GetAudioTransformFeatures();
    return features && features->IsBound() ? features : nullptr;
}

}  // namespace

bool VolumeBasic::SetVolume(int percent)
{
    auto& hook = Player::GetPlayerNeighbours().setViewVolume;
    return hook && hook(percent);
}

int VolumeBasic::GetVolume()
{
    auto& hook = Player::GetPlayerNeighbours().getViewVolume;
    // 0 can mean a missing hook as well as silence.
    return hook ? hook() : 0;
}

VolumeAMP::VolumeAMP()
{
    if (TransformFeatureSet* features = AudioFeatures())
        features->Enable(kAmplifyFeature);
}

VolumeAMP::~VolumeAMP()
{
    if (TransformFeatureSet* features = AudioFeatures())
        features->Disable(kAmplifyFeature, false);
}

bool VolumeAMP::SetVolume(int percent)
{
    // A volume the view took is a success too, not only the amplifier's.
    if (VolumeBasic::SetVolume(percent))
        return true;
    if (!AudioFeatures())
        return false;
    CComPtr<ovavf::ITransformControl> control;
    if (CComPtr<IBaseFilter> transform = Player::Director()->GetAudioTransform())
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control && SUCCEEDED(control->SetFeature(kAmplifyLevelFeature, percent));
}

}  // namespace OvMMPlayer
