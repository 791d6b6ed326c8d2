// A percent option as a level of a transform feature: the feature's minimum
// at 0 %, its maximum at 100 %, linear between (truncated toward zero).
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

namespace OvMMPlayer {

int LinearLevel(const ovavf::FeatureInfo& info, int percent);
// False (level untouched) when the transform gives no range for the feature.
bool FeatureLevel(ovavf::ITransformControl* control, int feature, int percent, int* level);

}  // namespace OvMMPlayer
