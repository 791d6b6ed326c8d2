#pragma once

// The process-wide filter utility object (codec id maps, filter enumeration,
// creation and checks); read-only once made.
class FilterCodecUtil {
public:
    FilterCodecUtil() = default;
    virtual ~FilterCodecUtil() = default;
};

// The process-wide object, made on first use; callers treat null as not available.
FilterCodecUtil* GetFilterCodecUtil();
