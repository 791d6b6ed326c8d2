// Users counted per feature of a transform, so a feature several options want
// is switched on by its first user and off by its last.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/atl/atlbase.h"

#include <strmif.h>

#include <map>
#include <mutex>
#include <set>
#include <utility>

class TransformFeatureSet {
public:
    void SetFilter(IBaseFilter* filter);
    bool IsBound() const { return GetControl() != nullptr; }
    // The transform's control interface, for values beside the switches.
    CComPtr<ovavf::ITransformControl> GetControl() const;
    bool Enable(int id);
    bool Disable(int id, bool force);
    bool IsEnabled(int id);
    // The same for one holder (an option): it counts once however often it
    // asks and gives back only a use it took; a holder without a use switches
    // the feature off only when nobody uses it.
    bool Enable(int id, const void* holder);
    bool Disable(int id, const void* holder);
    void Clear();
    int UserCount(int id) const;

private:
    // The transform is called outside every lock: a filter may call back
    // into its graph, whose state lock a graph build holds while it waits
    // for this set. The lock guards the counts and the control alone.
    mutable std::mutex lock_;
    CComPtr<ovavf::ITransformControl> control_;
    std::map<int, int> users_;
    std::set<std::pair<int, const void*>> holders_;
};
