// The numbered features of a transform: values set through ITransformControl,
// with the ranges GetFeatureInfo reports. Shared by the video and audio transforms.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "platform/ovavf/ovavf_interfaces.h"

namespace ovavf {

struct FeatureRange {
    int id;
    int minimum;
    int maximum;
    int defaultValue;
};

class FeatureStore {
public:
    // ranges: the features this transform implements (switches are 0..1).
    FeatureStore(const FeatureRange* ranges, size_t count);
    ~FeatureStore();

    bool Implements(int id) const;
    int Get(int id) const;  // default (0 for unknown ids) when never set
    // S_OK for a feature we implement, S_FALSE for one kept but without effect,
    // E_INVALIDARG for a value outside the feature's range.
    HRESULT Set(int id, int value);
    HRESULT Clear(int id);
    HRESULT Info(int id, FeatureInfo* info) const;
    void SetText(int id, const std::wstring& text);
    std::wstring Text(int id) const;
    // Bumped on every change, so readers can cache what they derive.
    LONG Version() const { return m_version; }

private:
    const FeatureRange* Find(int id) const;

    const FeatureRange* m_ranges;
    size_t m_count;
    mutable CRITICAL_SECTION m_lock;
    std::map<int, int> m_values;
    std::map<int, std::wstring> m_texts;
    volatile LONG m_version = 0;
};

}  // namespace ovavf
