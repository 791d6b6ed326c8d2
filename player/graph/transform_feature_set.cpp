/*
 * Counts users per feature id and switches the bound transform when a count starts or ends. The
 * methods update the maps under lock_, copy the control pointer there and call SetFeature after
 * the lock is released. The holder overloads drop repeats through holders_, then hand over to the
 * counted overloads. SetFilter leaves the counts alone, and Clear empties them without calling the
 * transform.
 */
#include "player/graph/transform_feature_set.h"

namespace {

bool Switch(const CComPtr<ovavf::ITransformControl>& control, int id, bool on)
{
    return control && SUCCEEDED(control->SetFeature(id, on ? 1 : 0));
}

}  // namespace

void TransformFeatureSet::SetFilter(IBaseFilter* filter)
{
    CComPtr<ovavf::ITransformControl> control;
    if (filter)
        filter->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    // Declared outside the locked block, so the old control is released only after lock_ is free.
    CComPtr<ovavf::ITransformControl> previous;
    {
        std::lock_guard<std::mutex> guard(lock_);
        previous.Attach(control_.Detach());
        control_ = control;
    }
}

CComPtr<ovavf::ITransformControl> TransformFeatureSet::GetControl() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return control_;
}

void TransformFeatureSet::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    users_.clear();
    holders_.clear();
}

bool TransformFeatureSet::Enable(int id)
{
    CComPtr<ovavf::ITransformControl> control;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = users_.find(id);
        if (it != users_.end()) {
            ++it->second;
            return true;
        }
        users_[id] = 1;
        control = control_;
    }
    return Switch(control, id, true);
}

bool TransformFeatureSet::Disable(int id, bool force)
{
    CComPtr<ovavf::ITransformControl> control;
    bool unused = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        control = control_;
        auto it = users_.find(id);
        if (it == users_.end()) {
            unused = true;
        } else {
            // With a count of 3, an unforced call leaves 2 and the feature on. A forced call skips
            // the decrement and drops all 3 uses at once.
            if (!force && --it->second > 0)
                return true;
            users_.erase(it);
        }
    }
    if (unused) {
        Switch(control, id, false);
        return true;
    }
    return Switch(control, id, false);
}

bool TransformFeatureSet::Enable(int id, const void* holder)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!holders_.insert({id, holder}).second)
            return true;
    }
    return Enable(id);
}

bool TransformFeatureSet::Disable(int id, const void* holder)
{
    CComPtr<ovavf::ITransformControl> control;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // From here a null holder means that no use was given back. The control stays null while
        // others still use the feature, which makes the Switch below do nothing.
        if (!holders_.erase({id, holder})) {
            if (users_.count(id) == 0)
                control = control_;
            holder = nullptr;
        }
    }
    if (holder)
        return Disable(id, false);
    Switch(control, id, false);
    return true;
}

bool TransformFeatureSet::IsEnabled(int id)
{
    CComPtr<ovavf::ITransformControl> control = GetControl();
    return control && control->IsFeatureOn(id) != 0;
}

int TransformFeatureSet::UserCount(int id) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = users_.find(id);
    return it == users_.end() ? 0 : it->second;
}
