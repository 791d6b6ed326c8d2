#include "player/playback/audio_transform_sink.h"

#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/graph/transform_feature_set.h"
#include "player/playback/player_neighbours.h"

namespace OvMMPlayer {

namespace {

constexpr int kDspDelayFeature = 2462;
constexpr int kDspDelayBaseFeature = 2484;

CComPtr<ovavf::ITransformControl> AudioControl()
{
    TransformFeatureSet* features = Player::Director()->GetAudioTransformFeatures();
    return features && features->IsBound() ? features->GetControl() : nullptr;
}

}  // namespace

void SetAudioTransformDspDelay()
{
    if (CComPtr<ovavf::ITransformControl> control = AudioControl())
        control->SetFeature(kDspDelayFeature, control->IsFeatureOn(kDspDelayBaseFeature) + 10);
}

void GraphAudioTransformSink::SetDspBridge(IWinamp2dspBridge* bridge)
{
    CComPtr<ovavf::ITransformControl> control = AudioControl();
    CComPtr<IBaseFilter> transform = Player::Director()->GetAudioTransform();
    CComPtr<ovavf::IAudioTransformControl> audio;
    if (!control || !transform ||
        FAILED(transform->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&audio))) ||
        !audio || FAILED(audio->SetDspModule(bridge)))
        return;
    SetAudioTransformDspDelay();
    control->SetFeature(ovavf::audio_feature::kDsp, bridge ? 1 : 0);
}

}  // namespace OvMMPlayer
