// The builder's path from the filter being rendered down to the pin being
// connected, and the paths that ended without a renderer.
#pragma once

#include "platform/dshow/mtype.h"

#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

struct StreamPathStep {
    CLSID clsid;
    std::wstring filter;
    std::wstring pin;
};

class StreamPath {
public:
    void Append(IBaseFilter* filter, IPin* pin);
    void RemoveLast();
    void Clear() { steps_.clear(); }
    const std::vector<StreamPathStep>& Steps() const { return steps_; }
    // True when the two part at a filter or one ends; false when they reach
    // the same filter and leave it through different pins.
    bool DivergesFrom(const StreamPath& other) const;

private:
    std::vector<StreamPathStep> steps_;
};

struct DeadEnd {
    StreamPath path;
    std::vector<CMediaType> types;
};
