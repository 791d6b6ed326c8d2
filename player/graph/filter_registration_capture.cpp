#include "player/graph/filter_registration_capture.h"

#include "platform/intercept/import_patch.h"

#include <shlwapi.h>
#include <uuids.h>
#include <winerror.h>

namespace {

// The mapper whose capture is running; the hooks are only reachable from the
// captured library's import table while it is set.
IFilterMapper2* g_activeMapper = nullptr;

bool Active()
{
    return g_activeMapper != nullptr;
}

bool IsFake(HKEY key)
{
    return key == CaptureKeyHandle();
}

// Predefined root keys have the top bit of the handle set.
bool IsRoot(HKEY key)
{
    return static_cast<LONG_PTR>(reinterpret_cast<ULONG_PTR>(key)) < 0;
}

bool WantsWrite(REGSAM access)
{
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
}

LONG GiveFake(PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = CaptureKeyHandle();
    return ERROR_SUCCESS;
}

HRESULT WINAPI HookCoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!Active())
        return CoCreateInstance(clsid, outer, context, iid, object);
    if (!object)
        return E_POINTER;
    if (IsEqualCLSID(clsid, CLSID_FilterMapper)) {
        *object = nullptr;
        return REGDB_E_CLASSNOTREG;
    }
    if (IsEqualCLSID(clsid, CLSID_FilterMapper2)) {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IFilterMapper2))
            return E_NOINTERFACE;
        g_activeMapper->AddRef();
        *object = g_activeMapper;
        return S_OK;
    }
    return CoCreateInstance(clsid, outer, context, iid, object);
}

LONG WINAPI HookRegCloseKey(HKEY key)
{
    return Active() && IsFake(key) ? ERROR_SUCCESS : RegCloseKey(key);
}

LONG WINAPI HookRegFlushKey(HKEY key)
{
    return Active() && IsFake(key) ? ERROR_SUCCESS : RegFlushKey(key);
}

LONG WINAPI HookRegCreateKeyA(HKEY key, LPCSTR sub, PHKEY result)
{
    return Active() ? GiveFake(result) : RegCreateKeyA(key, sub, result);
}

LONG WINAPI HookRegCreateKeyW(HKEY key, LPCWSTR sub, PHKEY result)
{
    return Active() ? GiveFake(result) : RegCreateKeyW(key, sub, result);
}

LONG WINAPI HookRegCreateKeyExA(HKEY key, LPCSTR sub, DWORD reserved, LPSTR cls, DWORD options, REGSAM access,
                                LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    if (Active())
        return GiveFake(result);
    return RegCreateKeyExA(key, sub, reserved, cls, options, access, security, result, disposition);
}

LONG WINAPI HookRegCreateKeyExW(HKEY key, LPCWSTR sub, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                                LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    if (Active())
        return GiveFake(result);
    return RegCreateKeyExW(key, sub, reserved, cls, options, access, security, result, disposition);
}

LONG WINAPI HookRegOpenKeyA(HKEY key, LPCSTR sub, PHKEY result)
{
    return Active() ? GiveFake(result) : RegOpenKeyA(key, sub, result);
}

LONG WINAPI HookRegOpenKeyW(HKEY key, LPCWSTR sub, PHKEY result)
{
    return Active() ? GiveFake(result) : RegOpenKeyW(key, sub, result);
}

LONG WINAPI HookRegOpenKeyExA(HKEY key, LPCSTR sub, DWORD options, REGSAM access, PHKEY result)
{
    return Active() && WantsWrite(access) ? GiveFake(result) : RegOpenKeyExA(key, sub, options, access, result);
}

LONG WINAPI HookRegOpenKeyExW(HKEY key, LPCWSTR sub, DWORD options, REGSAM access, PHKEY result)
{
    return Active() && WantsWrite(access) ? GiveFake(result) : RegOpenKeyExW(key, sub, options, access, result);
}

bool Dropped(HKEY key)
{
    return Active() && (IsFake(key) || IsRoot(key));
}

LONG WINAPI HookRegDeleteKeyA(HKEY key, LPCSTR sub)
{
    return Dropped(key) ? ERROR_SUCCESS : RegDeleteKeyA(key, sub);
}

LONG WINAPI HookRegDeleteKeyW(HKEY key, LPCWSTR sub)
{
    return Dropped(key) ? ERROR_SUCCESS : RegDeleteKeyW(key, sub);
}

LONG WINAPI HookRegDeleteValueA(HKEY key, LPCSTR name)
{
    return Dropped(key) ? ERROR_SUCCESS : RegDeleteValueA(key, name);
}

LONG WINAPI HookRegDeleteValueW(HKEY key, LPCWSTR name)
{
    return Dropped(key) ? ERROR_SUCCESS : RegDeleteValueW(key, name);
}

LONG WINAPI HookRegSetValueA(HKEY key, LPCSTR sub, DWORD type, LPCSTR data, DWORD size)
{
    return Dropped(key) ? ERROR_SUCCESS : RegSetValueA(key, sub, type, data, size);
}

LONG WINAPI HookRegSetValueW(HKEY key, LPCWSTR sub, DWORD type, LPCWSTR data, DWORD size)
{
    return Dropped(key) ? ERROR_SUCCESS : RegSetValueW(key, sub, type, data, size);
}

LONG WINAPI HookRegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return Dropped(key) ? ERROR_SUCCESS : RegSetValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return Dropped(key) ? ERROR_SUCCESS : RegSetValueExW(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR cls,
                              LPDWORD classSize, PFILETIME written)
{
    if (Active() && IsFake(key))
        return ERROR_NO_MORE_ITEMS;
    return RegEnumKeyExA(key, index, name, nameSize, reserved, cls, classSize, written);
}

LONG WINAPI HookRegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR cls,
                              LPDWORD classSize, PFILETIME written)
{
    if (Active() && IsFake(key))
        return ERROR_NO_MORE_ITEMS;
    return RegEnumKeyExW(key, index, name, nameSize, reserved, cls, classSize, written);
}

LONG WINAPI HookRegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                              LPBYTE data, LPDWORD dataSize)
{
    if (Active() && IsFake(key))
        return ERROR_NO_MORE_ITEMS;
    return RegEnumValueA(key, index, name, nameSize, reserved, type, data, dataSize);
}

LONG WINAPI HookRegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                              LPBYTE data, LPDWORD dataSize)
{
    if (Active() && IsFake(key))
        return ERROR_NO_MORE_ITEMS;
    return RegEnumValueW(key, index, name, nameSize, reserved, type, data, dataSize);
}

LONG WINAPI HookRegQueryInfoKeyA(HKEY key, LPSTR cls, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                 LPDWORD maxSubKey, LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName,
                                 LPDWORD maxValue, LPDWORD security, PFILETIME written)
{
    if (Active() && IsFake(key))
        return ERROR_INVALID_HANDLE;
    return RegQueryInfoKeyA(key, cls, classSize, reserved, subKeys, maxSubKey, maxClass, values, maxValueName, maxValue,
                            security, written);
}

LONG WINAPI HookRegQueryInfoKeyW(HKEY key, LPWSTR cls, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                 LPDWORD maxSubKey, LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName,
                                 LPDWORD maxValue, LPDWORD security, PFILETIME written)
{
    if (Active() && IsFake(key))
        return ERROR_INVALID_HANDLE;
    return RegQueryInfoKeyW(key, cls, classSize, reserved, subKeys, maxSubKey, maxClass, values, maxValueName, maxValue,
                            security, written);
}

LONG WINAPI HookRegQueryValueA(HKEY key, LPCSTR sub, LPSTR data, PLONG size)
{
    if (Active() && IsFake(key)) {
        if (size)
            *size = 0;
        return ERROR_SUCCESS;
    }
    return RegQueryValueA(key, sub, data, size);
}

LONG WINAPI HookRegQueryValueW(HKEY key, LPCWSTR sub, LPWSTR data, PLONG size)
{
    if (Active() && IsFake(key)) {
        if (size)
            *size = 0;
        return ERROR_SUCCESS;
    }
    return RegQueryValueW(key, sub, data, size);
}

LONG WINAPI HookRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (Active() && IsFake(key)) {
        if (size)
            *size = 0;
        return ERROR_SUCCESS;
    }
    return RegQueryValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (Active() && IsFake(key)) {
        if (size)
            *size = 0;
        return ERROR_SUCCESS;
    }
    return RegQueryValueExW(key, name, reserved, type, data, size);
}

FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name);

// clang-format off
#define VAZ_HOOK(name) intercept::ImportHook{#name, reinterpret_cast<void*>(&Hook##name)}
// clang-format on

const intercept::ImportHook kHooks[] = {
    VAZ_HOOK(CoCreateInstance), VAZ_HOOK(RegCloseKey),     VAZ_HOOK(RegFlushKey),     VAZ_HOOK(RegCreateKeyA),
    VAZ_HOOK(RegCreateKeyW),    VAZ_HOOK(RegCreateKeyExA), VAZ_HOOK(RegCreateKeyExW), VAZ_HOOK(RegDeleteKeyA),
    VAZ_HOOK(RegDeleteKeyW),    VAZ_HOOK(RegDeleteValueA), VAZ_HOOK(RegDeleteValueW), VAZ_HOOK(RegEnumKeyExA),
    VAZ_HOOK(RegEnumKeyExW),    VAZ_HOOK(RegEnumValueA),   VAZ_HOOK(RegEnumValueW),   VAZ_HOOK(RegOpenKeyA),
    VAZ_HOOK(RegOpenKeyW),      VAZ_HOOK(RegOpenKeyExA),   VAZ_HOOK(RegOpenKeyExW),   VAZ_HOOK(RegQueryInfoKeyA),
    VAZ_HOOK(RegQueryInfoKeyW), VAZ_HOOK(RegQueryValueA),  VAZ_HOOK(RegQueryValueW),  VAZ_HOOK(RegQueryValueExA),
    VAZ_HOOK(RegQueryValueExW), VAZ_HOOK(RegSetValueA),    VAZ_HOOK(RegSetValueW),    VAZ_HOOK(RegSetValueExA),
    VAZ_HOOK(RegSetValueExW),   VAZ_HOOK(GetProcAddress),
};

#undef VAZ_HOOK

// A library that looks the registry functions up by name gets the hooks too.
FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name)
{
    FARPROC real = GetProcAddress(module, name);
    if (!Active() || !real || !name || IS_INTRESOURCE(name))
        return real;
    for (const intercept::ImportHook& hook : kHooks)
        if (lstrcmpA(hook.function, name) == 0 && hook.replacement != reinterpret_cast<void*>(&HookGetProcAddress))
            return reinterpret_cast<FARPROC>(hook.replacement);
    return real;
}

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
    InterlockedIncrement(&m_cRef);
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, GetOwner(), CLSCTX_ALL, IID_IUnknown,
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
    // A relative name would be found through the DLL search path.
    if (path.empty() || PathIsRelativeW(path.c_str()))
        return;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return;
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto reg = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    if (reg && !Active()) {
        intercept::ImportPatch patch;
        patch.Apply(module, kHooks, sizeof(kHooks) / sizeof(kHooks[0]));
        g_activeMapper = static_cast<IFilterMapper2*>(this);
        m_path = path;
        reg();
        m_path.clear();
        g_activeMapper = nullptr;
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
