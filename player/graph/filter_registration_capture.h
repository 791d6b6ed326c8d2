// Learns which filters a DirectShow filter library registers without
// registering anything: the library's DllRegisterServer runs against a
// filter mapper that records each RegisterFilter call, and the library's
// own registry writes are dropped. Only calls of the library and its own
// helpers are redirected (capture_scope.h); the rest of the process keeps the
// real registry and COM.
#pragma once

#include "platform/dshow/combase.h"
#include "player/graph/filter_config_model.h"

#include <strmif.h>

#include <memory>
#include <string>
#include <vector>

class CFilterMapper2 : public CUnknown, public IFilterMapper2 {
public:
    // With refCounted clear the object lives on its creator's stack and
    // COM references never delete it.
    CFilterMapper2(bool refCounted, bool allowUnregister, IUnknown* outer);
    ~CFilterMapper2() override;
    CFilterMapper2(const CFilterMapper2&) = delete;
    CFilterMapper2& operator=(const CFilterMapper2&) = delete;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Loads the library, runs its registration against this mapper and
    // unloads it. A file that does not load or has no DllRegisterServer
    // records nothing.
    void CaptureRegistration(const std::wstring& path);
    // In the order of the RegisterFilter calls; owned by the mapper.
    const std::vector<std::unique_ptr<FilterOverride>>& Records() const { return m_records; }

    STDMETHODIMP CreateCategory(REFCLSID clsidCategory, DWORD dwCategoryMerit, LPCWSTR Description) override;
    STDMETHODIMP UnregisterFilter(const CLSID* pclsidCategory, LPCOLESTR szInstance, REFCLSID Filter) override;
    STDMETHODIMP RegisterFilter(REFCLSID clsidFilter, LPCWSTR Name, IMoniker** ppMoniker, const CLSID* pclsidCategory,
                                LPCOLESTR szInstance, const REGFILTER2* prf2) override;
    STDMETHODIMP EnumMatchingFilters(IEnumMoniker** ppEnum, DWORD dwFlags, BOOL bExactMatch, DWORD dwMerit,
                                     BOOL bInputNeeded, DWORD cInputTypes, const GUID* pInputTypes,
                                     const REGPINMEDIUM* pMedIn, const CLSID* pPinCategoryIn, BOOL bRender,
                                     BOOL bOutputNeeded, DWORD cOutputTypes, const GUID* pOutputTypes,
                                     const REGPINMEDIUM* pMedOut, const CLSID* pPinCategoryOut) override;

private:
    IFilterMapper2* Inner() const;  // with a reference, or null
    bool Capturing() const { return !m_path.empty(); }

    IUnknown* m_inner = nullptr;
    std::wstring m_path;
    bool m_allowUnregister;
    std::vector<std::unique_ptr<FilterOverride>> m_records;
};

// The fake key handle a captured library gets for keys it creates or opens
// for writing.
inline HKEY CaptureKeyHandle()
{
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
}
