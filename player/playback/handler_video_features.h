// The outside video transform as the screen and picture options reach it:
// switches through its counted feature set, values through its control
// interface, percent levels mapped onto the ranges it reports.
#pragma once

#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"

class TransformFeatureSet;

namespace OvMMPlayer {

namespace Option {
class Value;
}

// Null while no video transform is bound.
TransformFeatureSet* BoundVideoFeatures();
CComPtr<ovavf::ITransformControl> BoundVideoControl();

// Minimum at 0 %, maximum at 100 %, else the straight line between them
// (integer arithmetic, truncated toward zero).
int LinearLevel(const ovavf::FeatureInfo& info, int percent);
// The percent on the range of infoFeature; false when the transform gives
// no range.
bool LevelFromInfo(ovavf::ITransformControl* control, int infoFeature, int percent, int* level);

// The number an option value holds (0 for none).
int OptionNumberOf(Option::Value* value);

}  // namespace OvMMPlayer
