#pragma once

#include "framework/dshow/filter_identity.h"

// The process-wide filter utility object (codec id maps, filter enumeration,
// creation and checks); read-only once made.
class FilterCodecUtil {
public:
    FilterCodecUtil() = default;
    virtual ~FilterCodecUtil() = default;
};
