#pragma once

// The filter configuration store as the option Director drives it: loaded and
// saved in its file form after every whole load and save of the options.
class FilterCodecPool {
public:
    FilterCodecPool() = default;
    virtual ~FilterCodecPool() = default;
    // True reads / writes the registry, false the file in the configuration folder.
    virtual bool Load(bool fromRegistry);
    virtual bool Save(bool toRegistry);
};

// The process-wide object, made on first use; callers treat null as not available.
FilterCodecPool* GetFilterCodecPool();
