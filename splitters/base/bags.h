// Property, resource and chapter stores mixed into the splitter filters and
// pins. They take no lock: containers fill them while opening, before anyone
// reads. The owner supplies IUnknown.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"
#include "splitters/base/interfaces.h"

class IDSMPropertyBagImpl : public IDSMPropertyBag, public IPropertyBag {
public:
    virtual ~IDSMPropertyBagImpl();

    // IPropertyBag
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* var, IErrorLog* log) override;
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* var) override;

    // IPropertyBag2
    STDMETHODIMP Read(ULONG count, PROPBAG2* bags, IErrorLog* log, VARIANT* values, HRESULT* results) override;
    STDMETHODIMP Write(ULONG count, PROPBAG2* bags, VARIANT* values) override;
    STDMETHODIMP CountProperties(ULONG* count) override;
    STDMETHODIMP GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* bags, ULONG* filled) override;
    STDMETHODIMP LoadObject(LPCOLESTR name, DWORD hint, IUnknown* object, IErrorLog* log) override;

    // IDSMPropertyBag
    STDMETHODIMP StoreVariant(LPCWSTR key, const VARIANT* var) override;
    STDMETHODIMP StoreText(LPCWSTR key, LPCWSTR value) override;
    STDMETHODIMP FetchText(LPCWSTR key, BSTR* value) override;
    STDMETHODIMP RemoveAllValues() override;
    STDMETHODIMP RemoveValue(LPCWSTR key) override;

    // Index of the first pair with exactly this key, or -1.
    int FindKey(LPCWSTR key) const;
    const CStringW& GetKeyAt(int i) const { return m_keys[i]; }
    const CStringW& GetValueAt(int i) const { return m_values[i]; }
    int GetSize() const { return static_cast<int>(m_keys.size()); }

private:
    std::vector<CStringW> m_keys;  // insertion order
    std::vector<CStringW> m_values;
};

// One attachment. Every live entry is listed in the process-wide resource registry.
class ResourceEntry {
public:
    ResourceEntry();
    ResourceEntry(const ResourceEntry& other);
    ResourceEntry& operator=(const ResourceEntry& other) = default;
    virtual ~ResourceEntry();

    DWORD_PTR tag = 0;
    CStringW name, desc, mime = L"application/octet-stream";
    std::vector<BYTE> data;
};

namespace ResourceRegistry {
size_t Count();
bool Contains(const ResourceEntry* entry);
}  // namespace ResourceRegistry

class IDSMResourceBagImpl : public IDSMResourceBag {
public:
    virtual ~IDSMResourceBagImpl() = default;

    STDMETHODIMP_(DWORD) GetResourceCount() override;
    STDMETHODIMP GetResource(DWORD index, BSTR* name, BSTR* desc, BSTR* mime, BYTE** data, DWORD* length,
                             DWORD_PTR* tag) override;
    STDMETHODIMP SetResource(DWORD index, LPCWSTR name, LPCWSTR desc, LPCWSTR mime, const BYTE* data, DWORD length,
                             DWORD_PTR tag) override;
    STDMETHODIMP AppendResource(LPCWSTR name, LPCWSTR desc, LPCWSTR mime, const BYTE* data, DWORD length,
                                DWORD_PTR tag) override;
    STDMETHODIMP RemoveResourceAt(DWORD index) override;
    STDMETHODIMP RemoveResources(DWORD_PTR tag) override;

protected:
    std::vector<ResourceEntry> m_resources;
};

// ChapterEntry and IDSMChapterBagImpl come with the interface.
