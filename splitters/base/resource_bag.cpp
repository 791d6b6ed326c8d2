/*
 * Stores named binary resources in index order and tracks living entries across the process in one
 * shared table. An entry adds its address on construction, copying included, and takes it out on
 * destruction, so the table stays current without help from the bags. Reading hands out copies
 * that the caller frees; appending creates an empty entry and fills it through SetResource. The
 * table has its own lock, while the bag methods take none.
 */
#include "splitters/base/bags.h"

#include <unordered_map>

#include "framework/threading/sync.h"

using KW::System::Threading::Sync::CriticalSection;
using KW::System::Threading::Sync::ScopedLock;

namespace {
// Every ResourceEntry alive in the process, keyed by its address.
struct Registry {
    CriticalSection lock;
    std::unordered_map<const ResourceEntry*, const ResourceEntry*> map{17};
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

void Enter(const ResourceEntry* e)
{
    Registry& r = TheRegistry();
    ScopedLock lock(r.lock);
    r.map[e] = e;
}

void Leave(const ResourceEntry* e)
{
    Registry& r = TheRegistry();
    ScopedLock lock(r.lock);
    r.map.erase(e);
}

BSTR NewBstr(const CStringW& s)
{
    return s.AllocSysString();
}
}  // namespace

namespace ResourceRegistry {
size_t Count()
{
    Registry& r = TheRegistry();
    ScopedLock lock(r.lock);
    return r.map.size();
}

bool Contains(const ResourceEntry* entry)
{
    Registry& r = TheRegistry();
    ScopedLock lock(r.lock);
    // Compares the address without reading through it, so a pointer to a destroyed entry may be
    // asked about; a newer entry at the same address also answers true.
    return r.map.count(entry) != 0;
}
}  // namespace ResourceRegistry

ResourceEntry::ResourceEntry()
{
    Enter(this);
}

ResourceEntry::ResourceEntry(const ResourceEntry& o)
    : tag(o.tag), name(o.name), desc(o.desc), mime(o.mime), data(o.data)
{
    // A copy lives at a new address and has to enter itself; without this its destructor would
    // remove an address never listed, and Count would be too low.
    Enter(this);
}

ResourceEntry::~ResourceEntry()
{
    Leave(this);
}

STDMETHODIMP_(DWORD) IDSMResourceBagImpl::GetResourceCount()
{
    return static_cast<DWORD>(m_resources.size());
}

STDMETHODIMP IDSMResourceBagImpl::GetResource(DWORD index, BSTR* name, BSTR* desc, BSTR* mime, BYTE** data,
                                              DWORD* length, DWORD_PTR* tag)
{
    if (data && !length)
        return E_POINTER;
    if (index >= m_resources.size())
        return E_INVALIDARG;
    const ResourceEntry& r = m_resources[index];
    if (name)
        *name = NewBstr(r.name);
    if (desc)
        *desc = NewBstr(r.desc);
    if (mime)
        *mime = NewBstr(r.mime);
    // An empty resource still gets a 1-byte block, so a null pointer means only that the
    // allocation failed.
    if (data) {
        *length = static_cast<DWORD>(r.data.size());
        *data = static_cast<BYTE*>(CoTaskMemAlloc(r.data.size() ? r.data.size() : 1));
        if (!*data)
            return E_OUTOFMEMORY;
        if (!r.data.empty())
            memcpy(*data, r.data.data(), r.data.size());
    }
    if (tag)
        *tag = r.tag;
    return S_OK;
}

STDMETHODIMP IDSMResourceBagImpl::SetResource(DWORD index, LPCWSTR name, LPCWSTR desc, LPCWSTR mime, const BYTE* data,
                                              DWORD length, DWORD_PTR tag)
{
    if (index >= m_resources.size())
        return E_INVALIDARG;
    ResourceEntry& r = m_resources[index];
    if (name)
        r.name = name;
    if (desc)
        r.desc = desc;
    if (mime)
        r.mime = mime;
    // Null data with a length above 0 keeps the old bytes; null data with length 0 empties them.
    // Null texts are left alone too, but the tag is always replaced.
    if (data || length == 0) {
        r.data.resize(length);
        if (data && length)
            memcpy(r.data.data(), data, length);
    }
    r.tag = tag;
    return S_OK;
}

STDMETHODIMP IDSMResourceBagImpl::AppendResource(LPCWSTR name, LPCWSTR desc, LPCWSTR mime, const BYTE* data,
                                                 DWORD length, DWORD_PTR tag)
{
    m_resources.emplace_back();
    return SetResource(static_cast<DWORD>(m_resources.size() - 1), name, desc, mime, data, length, tag);
}

STDMETHODIMP IDSMResourceBagImpl::RemoveResourceAt(DWORD index)
{
    if (index >= m_resources.size())
        return E_INVALIDARG;
    m_resources.erase(m_resources.begin() + index);
    return S_OK;
}

STDMETHODIMP IDSMResourceBagImpl::RemoveResources(DWORD_PTR tag)
{
    // Zero is not matched like other tags: it empties the bag, whatever tags the entries carry.
    if (tag == 0) {
        m_resources.clear();
        return S_OK;
    }
    // Runs from the back, so an erase shifts only entries already checked: with tags 5, 7, 5 and a
    // request for 5, indexes 2 and 0 go and 7 remains.
    for (size_t i = m_resources.size(); i-- > 0;)
        if (m_resources[i].tag == tag)
            m_resources.erase(m_resources.begin() + i);
    return S_OK;
}
