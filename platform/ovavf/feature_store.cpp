/*
 * Keeps numbers and texts by feature id in two maps behind one critical section, with a table of
 * ranges beside them. Set checks a number against the table before storing it, and Get falls back
 * to the table's default when the map has no entry. Set, SetText and Clear raise the version after
 * the change is stored, so a reader that sees the new version also finds the change.
 */
#include "platform/ovavf/feature_store.h"

#include <cstring>

namespace ovavf {
namespace {

struct Lock {
    explicit Lock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(cs); }
    ~Lock() { LeaveCriticalSection(m_cs); }
    CRITICAL_SECTION* m_cs;
};

}  // namespace

// The table is kept by pointer, not copied, so it must outlive the store.
FeatureStore::FeatureStore(const FeatureRange* ranges, size_t count) : m_ranges(ranges), m_count(count)
{
    InitializeCriticalSection(&m_lock);
}

FeatureStore::~FeatureStore()
{
    DeleteCriticalSection(&m_lock);
}

const FeatureRange* FeatureStore::Find(int id) const
{
    for (size_t i = 0; i < m_count; ++i)
        if (m_ranges[i].id == id)
            return &m_ranges[i];
    return nullptr;
}

bool FeatureStore::Implements(int id) const
{
    return Find(id) != nullptr;
}

int FeatureStore::Get(int id) const
{
    Lock lock(&m_lock);
    auto it = m_values.find(id);
    if (it != m_values.end())
        return it->second;
    const FeatureRange* r = Find(id);
    return r ? r->defaultValue : 0;
}

HRESULT FeatureStore::Set(int id, int value)
{
    const FeatureRange* r = Find(id);
    // An id without a row has no range to break, so its value is kept and answered with S_FALSE.
    if (r && (value < r->minimum || value > r->maximum))
        return E_INVALIDARG;
    {
        Lock lock(&m_lock);
        m_values[id] = value;
    }
    InterlockedIncrement(&m_version);
    return r ? S_OK : S_FALSE;
}

HRESULT FeatureStore::Clear(int id)
{
    {
        Lock lock(&m_lock);
        m_values.erase(id);
        m_texts.erase(id);
    }
    InterlockedIncrement(&m_version);
    return S_OK;
}

HRESULT FeatureStore::Info(int id, FeatureInfo* info) const
{
    if (!info)
        return E_POINTER;
    const FeatureRange* r = Find(id);
    if (!r)
        return E_INVALIDARG;
    memset(info, 0, sizeof(*info));
    info->id = id;
    // A 0..1 range is a switch (1); 0..200 gives a level (2).
    info->flags = (r->minimum == 0 && r->maximum == 1) ? 1 : 2;
    info->defaultValue = r->defaultValue;
    info->current = Get(id);
    info->minimum = r->minimum;
    info->maximum = r->maximum;
    return S_OK;
}

void FeatureStore::SetText(int id, const std::wstring& text)
{
    {
        Lock lock(&m_lock);
        m_texts[id] = text;
    }
    InterlockedIncrement(&m_version);
}

std::wstring FeatureStore::Text(int id) const
{
    Lock lock(&m_lock);
    auto it = m_texts.find(id);
    return it == m_texts.end() ? std::wstring() : it->second;
}

}  // namespace ovavf
