/*
 * Keeps a route as a stack of steps that the builder extends and shortens at its end, holding
 * names rather than references to filters or pins, and compares two such routes.
 */
#include "player/graph/fg_stream_path.h"

#include "framework/dshow/graph_utils.h"

#include <algorithm>

void StreamPath::Append(IBaseFilter* filter, IPin* pin)
{
    steps_.push_back(StreamPathStep{GetFilterClsid(filter), QueryFilterName(filter), QueryPinName(pin)});
}

void StreamPath::RemoveLast()
{
    if (!steps_.empty())
        steps_.pop_back();
}

bool StreamPath::DivergesFrom(const StreamPath& other) const
{
    const size_t common = std::min(steps_.size(), other.steps_.size());
    for (size_t i = 0; i < common; ++i) {
        // Filters are compared before pins, so the pin decides only where both routes reached the
        // same filter name. Identical or empty routes fall through to true.
        if (steps_[i].filter != other.steps_[i].filter)
            return true;
        if (steps_[i].pin != other.steps_[i].pin)
            return false;
    }
    return true;
}
