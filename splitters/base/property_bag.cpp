/*
 * Keeps text pairs in two parallel arrays, where a key and its value share an index, and serves
 * them through single, batch and plain-text methods. Writes of all three kinds end in StoreText,
 * which keeps keys unique, and lookups go through FindKey. Texts handed out are fresh allocations
 * that the caller frees. The methods take no lock themselves.
 */
#include "splitters/base/bags.h"

IDSMPropertyBagImpl::~IDSMPropertyBagImpl()
{
    RemoveAllValues();
}

int IDSMPropertyBagImpl::FindKey(LPCWSTR key) const
{
    // Linear search with exact, case-sensitive comparison; the index found is good only until the
    // next removal.
    for (size_t i = 0; i < m_keys.size(); i++)
        if (m_keys[i] == key)
            return static_cast<int>(i);
    return -1;
}

STDMETHODIMP IDSMPropertyBagImpl::Read(LPCOLESTR name, VARIANT* var, IErrorLog*)
{
    if (!var)
        return E_POINTER;
    // The caller must pass an initialised, empty VARIANT; its type is not taken as a wish for a
    // conversion.
    if (var->vt != VT_EMPTY)
        return E_INVALIDARG;
    int i = name ? FindKey(name) : -1;
    // A key stored with an empty text counts as missing here, while FetchText returns S_OK and an
    // empty string for it.
    if (i < 0 || m_values[i].IsEmpty())
        return E_FAIL;
    var->vt = VT_BSTR;
    var->bstrVal = m_values[i].AllocSysString();
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::Write(LPCOLESTR name, VARIANT* var)
{
    return StoreVariant(name, var);
}

STDMETHODIMP IDSMPropertyBagImpl::Read(ULONG count, PROPBAG2* bags, IErrorLog*, VARIANT* values, HRESULT* results)
{
    if (!bags || !values || !results)
        return E_POINTER;
    for (ULONG n = 0; n < count; n++) {
        int i = bags[n].pstrName ? FindKey(bags[n].pstrName) : -1;
        // An unknown key yields an empty string and S_OK, so the batch form does not tell a
        // missing key from an empty value.
        CStringW value = i >= 0 ? m_values[i] : CStringW();
        values[n].vt = VT_BSTR;
        values[n].bstrVal = value.AllocSysString();
        results[n] = S_OK;
    }
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::Write(ULONG count, PROPBAG2* bags, VARIANT* values)
{
    if (!bags || !values)
        return E_POINTER;
    for (ULONG n = 0; n < count; n++)
        StoreVariant(bags[n].pstrName, &values[n]);
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::CountProperties(ULONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<ULONG>(m_keys.size());
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* bags, ULONG* filled)
{
    if (!bags || !filled)
        return E_POINTER;
    // Entries past the last pair are left alone.
    for (ULONG i = first, n = 0; n < count && i < m_keys.size(); i++, n++) {
        // Length plus terminator, in bytes: a key of 3 characters takes (3 + 1) * 2 = 8. The
        // caller releases the copy with CoTaskMemFree.
        size_t bytes = (m_keys[i].GetLength() + 1) * sizeof(WCHAR);
        auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!name)
            return E_FAIL;
        memcpy(name, m_keys[i].GetString(), bytes);
        bags[n].pstrName = name;
        ++*filled;
    }
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::LoadObject(LPCOLESTR, DWORD, IUnknown*, IErrorLog*)
{
    return E_NOTIMPL;
}

STDMETHODIMP IDSMPropertyBagImpl::StoreVariant(LPCWSTR key, const VARIANT* var)
{
    if (!key || !var)
        return E_POINTER;
    if ((var->vt & (VT_BYREF | VT_BSTR)) != VT_BSTR)
        return E_INVALIDARG;
    // By COM convention a null BSTR is an empty string, so it is stored as one and not refused.
    return StoreText(key, var->bstrVal ? var->bstrVal : L"");
}

STDMETHODIMP IDSMPropertyBagImpl::StoreText(LPCWSTR key, LPCWSTR value)
{
    if (!key || !value)
        return E_POINTER;
    // An existing key always takes the new value, also when its old value was empty.
    int i = FindKey(key);
    if (i >= 0) {
        m_values[i] = value;
    } else {
        m_keys.emplace_back(key);
        m_values.emplace_back(value);
    }
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::FetchText(LPCWSTR key, BSTR* value)
{
    if (!key || !value)
        return E_POINTER;
    int i = FindKey(key);
    if (i < 0)
        return E_FAIL;
    *value = m_values[i].AllocSysString();
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::RemoveAllValues()
{
    m_keys.clear();
    m_values.clear();
    return S_OK;
}

STDMETHODIMP IDSMPropertyBagImpl::RemoveValue(LPCWSTR key)
{
    int i = key ? FindKey(key) : -1;
    if (i < 0)
        return S_FALSE;
    // Both arrays lose the same index; dropping it from just one would pair later keys with a
    // neighbour's value.
    m_keys.erase(m_keys.begin() + i);
    m_values.erase(m_values.begin() + i);
    return S_OK;
}
