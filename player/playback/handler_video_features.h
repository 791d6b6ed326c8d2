// The outside video transform as the screen, picture and subtitle options reach it:
// switches through its counted feature set, values through its control
// interface, percent levels mapped onto the ranges it reports.
#pragma once

#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/playback/feature_level.h"
#include "player/playback/player_neighbours.h"

class TransformFeatureSet;

namespace OvMMPlayer {

namespace Option {
class Value;
}

// Null while no video transform is bound.
TransformFeatureSet* BoundVideoFeatures();
CComPtr<ovavf::ITransformControl> BoundVideoControl();
// The subtitle side of the current video transform; null without one.
CComPtr<ovavf::ISubtitleControl> SubtitleControl();

}  // namespace OvMMPlayer
