// Users counted per feature of a transform, so a feature several options want
// is switched on by its first user and off by its last.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/atl/atlbase.h"

#include <strmif.h>

#include <map>

class TransformFeatureSet {
public:
    void SetFilter(IBaseFilter* filter);
    bool IsBound() const { return control_ != nullptr; }
    bool Enable(int id);
    bool Disable(int id, bool force);
    bool IsEnabled(int id);
    void Clear() { users_.clear(); }
    int UserCount(int id) const;

private:
    CComPtr<ovavf::ITransformControl> control_;
    std::map<int, int> users_;
};
