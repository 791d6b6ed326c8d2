#include "player/graph/transform_feature_set.h"

#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

void TransformFeatureSet::SetFilter(IBaseFilter* filter)
{
    ScopedLock guard(GraphStateLock());
    control_.Release();
    if (filter)
        filter->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control_));
}

CComPtr<ovavf::ITransformControl> TransformFeatureSet::GetControl() const
{
    ScopedLock guard(GraphStateLock());
    return control_;
}

bool TransformFeatureSet::Enable(int id)
{
    ScopedLock guard(GraphStateLock());
    auto it = users_.find(id);
    if (it != users_.end()) {
        ++it->second;
        return true;
    }
    users_[id] = 1;
    return control_ && SUCCEEDED(control_->SetFeature(id, 1));
}

bool TransformFeatureSet::Disable(int id, bool force)
{
    ScopedLock guard(GraphStateLock());
    auto it = users_.find(id);
    if (it == users_.end()) {
        if (control_)
            control_->SetFeature(id, 0);
        return true;
    }
    if (!force && --it->second > 0)
        return true;
    users_.erase(it);
    return control_ && SUCCEEDED(control_->SetFeature(id, 0));
}

bool TransformFeatureSet::Enable(int id, const void* holder)
{
    ScopedLock guard(GraphStateLock());
    if (!holders_.insert({id, holder}).second)
        return true;
    return Enable(id);
}

bool TransformFeatureSet::Disable(int id, const void* holder)
{
    ScopedLock guard(GraphStateLock());
    if (holders_.erase({id, holder}))
        return Disable(id, false);
    if (users_.count(id) == 0 && control_)
        control_->SetFeature(id, 0);
    return true;
}

bool TransformFeatureSet::IsEnabled(int id)
{
    ScopedLock guard(GraphStateLock());
    return control_ && control_->IsFeatureOn(id) != 0;
}

int TransformFeatureSet::UserCount(int id) const
{
    ScopedLock guard(GraphStateLock());
    auto it = users_.find(id);
    return it == users_.end() ? 0 : it->second;
}
