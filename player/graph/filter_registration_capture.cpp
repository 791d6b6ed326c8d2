#include "player/graph/filter_registration_capture.h"

#include "player/graph/capture_hooks.h"
#include "player/graph/capture_scope.h"

#include <shlwapi.h>
#include <uuids.h>
#include <winerror.h>

namespace {

void AppendPinTypes(const REGPINTYPES* types, UINT count, std::vector<GUID>& out)
{
    for (UINT i = 0; types && i < count; ++i) {
        if (!types[i].clsMajorType || !types[i].clsMinorType)
            break;
        out.push_back(*types[i].clsMajorType);
        out.push_back(*types[i].clsMinorType);
    }
}

}  // namespace

CFilterMapper2::CFilterMapper2(bool refCounted, bool allowUnregister, IUnknown* outer)
    : CUnknown(L"Filter Mapper Capture", outer), m_allowUnregister(allowUnregister)
{
    // The system mapper answers everything this object does not record. The
    // count is held up while it is made, since it may reference its outer
    // object and let go again.
    capture_hooks::Install();
    InterlockedIncrement(&m_cRef);
    if (FAILED(capture_hooks::RealCoCreateInstance(CLSID_FilterMapper2, GetOwner(), CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&m_inner))))
        m_inner = nullptr;
    if (refCounted)
        InterlockedDecrement(&m_cRef);
}

CFilterMapper2::~CFilterMapper2()
{
    m_records.clear();
    m_path.clear();
    if (m_inner)
        m_inner->Release();
}

STDMETHODIMP CFilterMapper2::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualIID(riid, IID_IFilterMapper2)) {
        if (!ppv)
            return E_POINTER;
        return GetInterface(static_cast<IFilterMapper2*>(this), ppv);
    }
    if (m_inner && ppv && SUCCEEDED(m_inner->QueryInterface(riid, ppv)))
        return S_OK;
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

IFilterMapper2* CFilterMapper2::Inner() const
{
    IFilterMapper2* mapper = nullptr;
    if (m_inner && FAILED(m_inner->QueryInterface(IID_IFilterMapper2, reinterpret_cast<void**>(&mapper))))
        mapper = nullptr;
    return mapper;
}

void CFilterMapper2::CaptureRegistration(const std::wstring& path)
{
    // A relative name would be found through the DLL search path. Without
    // the hooks the library's registration would reach the real registry.
    if (path.empty() || PathIsRelativeW(path.c_str()) || !capture_hooks::Installed())
        return;
    CaptureScope scope;  // before the library and its helpers load
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return;
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto reg = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    if (reg) {
        scope.SetLibrary(module);
        m_path = path;
        if (capture_hooks::Begin(static_cast<IFilterMapper2*>(this), &scope)) {
            CaptureScope::CallRegistration(reg);
            capture_hooks::End();
        }
        m_path.clear();
    }
    FreeLibrary(module);
}

STDMETHODIMP CFilterMapper2::CreateCategory(REFCLSID clsidCategory, DWORD dwCategoryMerit, LPCWSTR Description)
{
    if (Capturing())
        return S_OK;
    IFilterMapper2* inner = Inner();
    if (!inner)
        return E_NOTIMPL;
    HRESULT hr = inner->CreateCategory(clsidCategory, dwCategoryMerit, Description);
    inner->Release();
    return hr;
}

STDMETHODIMP CFilterMapper2::UnregisterFilter(const CLSID* pclsidCategory, LPCOLESTR szInstance, REFCLSID Filter)
{
    if (Capturing())
        return S_OK;
    IFilterMapper2* inner = Inner();
    if (!inner)
        return E_NOTIMPL;
    HRESULT hr = m_allowUnregister ? inner->UnregisterFilter(pclsidCategory, szInstance, Filter) : S_OK;
    inner->Release();
    return hr;
}

STDMETHODIMP CFilterMapper2::RegisterFilter(REFCLSID clsidFilter, LPCWSTR Name, IMoniker** ppMoniker,
                                            const CLSID* pclsidCategory, LPCOLESTR szInstance, const REGFILTER2* prf2)
{
    if (!Capturing()) {
        IFilterMapper2* inner = Inner();
        if (!inner)
            return E_NOTIMPL;
        HRESULT hr = inner->RegisterFilter(clsidFilter, Name, ppMoniker, pclsidCategory, szInstance, prf2);
        inner->Release();
        return hr;
    }
    if (!prf2)
        return E_POINTER;
    auto entry = std::make_unique<FilterOverride>();
    entry->Disabled = false;
    entry->Type = 1;
    entry->Path = m_path;
    entry->Name = Name ? Name : L"";
    entry->CLSID = clsidFilter;
    entry->Loading = 2;
    entry->Merit = prf2->dwMerit;
    if (prf2->dwVersion == 1) {
        for (ULONG p = 0; prf2->rgPins && p < prf2->cPins; ++p)
            if (!prf2->rgPins[p].bOutput)
                AppendPinTypes(prf2->rgPins[p].lpMediaType, prf2->rgPins[p].nMediaTypes, entry->Types);
    } else if (prf2->dwVersion == 2) {
        for (ULONG p = 0; prf2->rgPins2 && p < prf2->cPins2; ++p)
            if (!(prf2->rgPins2[p].dwFlags & REG_PINFLAG_B_OUTPUT))
                AppendPinTypes(prf2->rgPins2[p].lpMediaType, prf2->rgPins2[p].nMediaTypes, entry->Types);
    }
    entry->Backup = entry->Types;
    m_records.push_back(std::move(entry));
    return S_OK;
}

STDMETHODIMP CFilterMapper2::EnumMatchingFilters(IEnumMoniker** ppEnum, DWORD dwFlags, BOOL bExactMatch, DWORD dwMerit,
                                                 BOOL bInputNeeded, DWORD cInputTypes, const GUID* pInputTypes,
                                                 const REGPINMEDIUM* pMedIn, const CLSID* pPinCategoryIn, BOOL bRender,
                                                 BOOL bOutputNeeded, DWORD cOutputTypes, const GUID* pOutputTypes,
                                                 const REGPINMEDIUM* pMedOut, const CLSID* pPinCategoryOut)
{
    IFilterMapper2* inner = Inner();
    if (!inner)
        return E_NOTIMPL;
    HRESULT hr = inner->EnumMatchingFilters(ppEnum, dwFlags, bExactMatch, dwMerit, bInputNeeded, cInputTypes,
                                            pInputTypes, pMedIn, pPinCategoryIn, bRender, bOutputNeeded, cOutputTypes,
                                            pOutputTypes, pMedOut, pPinCategoryOut);
    inner->Release();
    return hr;
}
