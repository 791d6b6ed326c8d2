#include "player/graph/capture_hooks.h"

#include "platform/intercept/transaction.h"
#include "player/graph/capture_scope.h"
#include "player/graph/filter_registration_capture.h"

#include <uuids.h>
#include <winerror.h>

namespace {

// The system functions; each becomes the way past its hook once installed.
decltype(&::CoCreateInstance) Real_CoCreateInstance = &::CoCreateInstance;
decltype(&::CoCreateInstanceEx) Real_CoCreateInstanceEx = &::CoCreateInstanceEx;
decltype(&::CoGetClassObject) Real_CoGetClassObject = &::CoGetClassObject;
decltype(&::RegCloseKey) Real_RegCloseKey = &::RegCloseKey;
decltype(&::RegFlushKey) Real_RegFlushKey = &::RegFlushKey;
decltype(&::RegCreateKeyA) Real_RegCreateKeyA = &::RegCreateKeyA;
decltype(&::RegCreateKeyW) Real_RegCreateKeyW = &::RegCreateKeyW;
decltype(&::RegCreateKeyExA) Real_RegCreateKeyExA = &::RegCreateKeyExA;
decltype(&::RegCreateKeyExW) Real_RegCreateKeyExW = &::RegCreateKeyExW;
decltype(&::RegDeleteKeyA) Real_RegDeleteKeyA = &::RegDeleteKeyA;
decltype(&::RegDeleteKeyW) Real_RegDeleteKeyW = &::RegDeleteKeyW;
decltype(&::RegDeleteValueA) Real_RegDeleteValueA = &::RegDeleteValueA;
decltype(&::RegDeleteValueW) Real_RegDeleteValueW = &::RegDeleteValueW;
decltype(&::RegEnumKeyExA) Real_RegEnumKeyExA = &::RegEnumKeyExA;
decltype(&::RegEnumKeyExW) Real_RegEnumKeyExW = &::RegEnumKeyExW;
decltype(&::RegEnumValueA) Real_RegEnumValueA = &::RegEnumValueA;
decltype(&::RegEnumValueW) Real_RegEnumValueW = &::RegEnumValueW;
decltype(&::RegOpenKeyA) Real_RegOpenKeyA = &::RegOpenKeyA;
decltype(&::RegOpenKeyW) Real_RegOpenKeyW = &::RegOpenKeyW;
decltype(&::RegOpenKeyExA) Real_RegOpenKeyExA = &::RegOpenKeyExA;
decltype(&::RegOpenKeyExW) Real_RegOpenKeyExW = &::RegOpenKeyExW;
decltype(&::RegQueryInfoKeyA) Real_RegQueryInfoKeyA = &::RegQueryInfoKeyA;
decltype(&::RegQueryInfoKeyW) Real_RegQueryInfoKeyW = &::RegQueryInfoKeyW;
decltype(&::RegQueryValueA) Real_RegQueryValueA = &::RegQueryValueA;
decltype(&::RegQueryValueW) Real_RegQueryValueW = &::RegQueryValueW;
decltype(&::RegQueryValueExA) Real_RegQueryValueExA = &::RegQueryValueExA;
decltype(&::RegQueryValueExW) Real_RegQueryValueExW = &::RegQueryValueExW;
decltype(&::RegSetValueA) Real_RegSetValueA = &::RegSetValueA;
decltype(&::RegSetValueW) Real_RegSetValueW = &::RegSetValueW;
decltype(&::RegSetValueExA) Real_RegSetValueExA = &::RegSetValueExA;
decltype(&::RegSetValueExW) Real_RegSetValueExW = &::RegSetValueExW;

// The capture running: read by hooks on any thread, changed under the lock.
SRWLOCK g_lock = SRWLOCK_INIT;
IFilterMapper2* volatile g_mapper = nullptr;
const CaptureScope* g_scope = nullptr;
bool g_installed = false;
thread_local bool t_deciding = false;

// The running capture's mapper, with a reference, when the call comes from
// the captured library; null otherwise.
IFilterMapper2* MapperFor(void* caller)
{
    if (!g_mapper || t_deciding)
        return nullptr;
    t_deciding = true;  // what deciding calls is never redirected
    IFilterMapper2* mapper = nullptr;
    AcquireSRWLockShared(&g_lock);
    if (g_mapper && g_scope && g_scope->Contains(caller)) {
        mapper = g_mapper;
        mapper->AddRef();
    }
    ReleaseSRWLockShared(&g_lock);
    t_deciding = false;
    return mapper;
}

bool Redirected(void* caller)
{
    IFilterMapper2* mapper = MapperFor(caller);
    if (!mapper)
        return false;
    mapper->Release();
    return true;
}

#define VAZ_CALLER __builtin_return_address(0)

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

bool DropsWrite(HKEY key, void* caller)
{
    return (IsFake(key) || IsRoot(key)) && Redirected(caller);
}

bool IsFakeOfCapture(HKEY key, void* caller)
{
    return IsFake(key) && Redirected(caller);
}

// What a capture answers for the filter mappers; S_FALSE for other classes.
HRESULT MapperAnswer(IFilterMapper2* mapper, REFCLSID clsid, IUnknown* outer, REFIID iid, void** object)
{
    if (IsEqualCLSID(clsid, CLSID_FilterMapper))
        return REGDB_E_CLASSNOTREG;
    if (!IsEqualCLSID(clsid, CLSID_FilterMapper2))
        return S_FALSE;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IFilterMapper2))
        return E_NOINTERFACE;
    mapper->AddRef();
    *object = mapper;
    return S_OK;
}

HRESULT WINAPI HookCoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    IFilterMapper2* mapper = MapperFor(VAZ_CALLER);
    if (!mapper)
        return Real_CoCreateInstance(clsid, outer, context, iid, object);
    HRESULT hr = E_POINTER;
    if (object) {
        *object = nullptr;
        hr = MapperAnswer(mapper, clsid, outer, iid, object);
        if (hr == S_FALSE)
            hr = Real_CoCreateInstance(clsid, outer, context, iid, object);
    }
    mapper->Release();
    return hr;
}

HRESULT WINAPI HookCoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD context, COSERVERINFO* server,
                                      DWORD count, MULTI_QI* results)
{
    IFilterMapper2* mapper = MapperFor(VAZ_CALLER);
    const bool mappers = IsEqualCLSID(clsid, CLSID_FilterMapper) || IsEqualCLSID(clsid, CLSID_FilterMapper2);
    if (!mapper || !mappers) {
        if (mapper)
            mapper->Release();
        return Real_CoCreateInstanceEx(clsid, outer, context, server, count, results);
    }
    HRESULT hr = S_OK;
    if (!count || !results)
        hr = E_INVALIDARG;
    DWORD given = 0;
    for (DWORD i = 0; SUCCEEDED(hr) && i < count; ++i) {
        results[i].pItf = nullptr;
        results[i].hr = results[i].pIID ? MapperAnswer(mapper, clsid, outer, *results[i].pIID,
                                                       reinterpret_cast<void**>(&results[i].pItf))
                                        : E_POINTER;
        if (results[i].hr == S_OK)
            ++given;
        else if (results[i].hr != E_NOINTERFACE)
            hr = results[i].hr;  // the class itself is refused
    }
    mapper->Release();
    if (FAILED(hr)) {
        for (DWORD i = 0; results && i < count; ++i)
            if (results[i].pItf) {
                results[i].pItf->Release();
                results[i].pItf = nullptr;
            }
        return hr;
    }
    return given == count ? S_OK : given ? CO_S_NOTALLINTERFACES : E_NOINTERFACE;
}

// The class object a captured library gets for CLSID_FilterMapper2: it
// makes what CoCreateInstance would give it at that moment.
class MapperClassObject final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        IFilterMapper2* mapper = MapperFor(VAZ_CALLER);
        if (!mapper)
            return Real_CoCreateInstance(CLSID_FilterMapper2, outer, CLSCTX_INPROC_SERVER, iid, object);
        const HRESULT hr = MapperAnswer(mapper, CLSID_FilterMapper2, outer, iid, object);
        mapper->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

MapperClassObject g_mapperClassObject;

HRESULT WINAPI HookCoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* server, REFIID iid, LPVOID* object)
{
    IFilterMapper2* mapper = MapperFor(VAZ_CALLER);
    if (!mapper)
        return Real_CoGetClassObject(clsid, context, server, iid, object);
    mapper->Release();
    if (IsEqualCLSID(clsid, CLSID_FilterMapper))
        return object ? (*object = nullptr, REGDB_E_CLASSNOTREG) : E_POINTER;
    if (!IsEqualCLSID(clsid, CLSID_FilterMapper2))
        return Real_CoGetClassObject(clsid, context, server, iid, object);
    return g_mapperClassObject.QueryInterface(iid, object);
}

LONG WINAPI HookRegCloseKey(HKEY key)
{
    return IsFakeOfCapture(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegCloseKey(key);
}

LONG WINAPI HookRegFlushKey(HKEY key)
{
    return IsFakeOfCapture(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegFlushKey(key);
}

LONG WINAPI HookRegCreateKeyA(HKEY key, LPCSTR sub, PHKEY result)
{
    return Redirected(VAZ_CALLER) ? GiveFake(result) : Real_RegCreateKeyA(key, sub, result);
}

LONG WINAPI HookRegCreateKeyW(HKEY key, LPCWSTR sub, PHKEY result)
{
    return Redirected(VAZ_CALLER) ? GiveFake(result) : Real_RegCreateKeyW(key, sub, result);
}

LONG WINAPI HookRegCreateKeyExA(HKEY key, LPCSTR sub, DWORD reserved, LPSTR cls, DWORD options, REGSAM access,
                                LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    if (Redirected(VAZ_CALLER))
        return GiveFake(result);
    return Real_RegCreateKeyExA(key, sub, reserved, cls, options, access, security, result, disposition);
}

LONG WINAPI HookRegCreateKeyExW(HKEY key, LPCWSTR sub, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                                LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    if (Redirected(VAZ_CALLER))
        return GiveFake(result);
    return Real_RegCreateKeyExW(key, sub, reserved, cls, options, access, security, result, disposition);
}

LONG WINAPI HookRegOpenKeyA(HKEY key, LPCSTR sub, PHKEY result)
{
    return Redirected(VAZ_CALLER) ? GiveFake(result) : Real_RegOpenKeyA(key, sub, result);
}

LONG WINAPI HookRegOpenKeyW(HKEY key, LPCWSTR sub, PHKEY result)
{
    return Redirected(VAZ_CALLER) ? GiveFake(result) : Real_RegOpenKeyW(key, sub, result);
}

LONG WINAPI HookRegOpenKeyExA(HKEY key, LPCSTR sub, DWORD options, REGSAM access, PHKEY result)
{
    if (WantsWrite(access) && Redirected(VAZ_CALLER))
        return GiveFake(result);
    return Real_RegOpenKeyExA(key, sub, options, access, result);
}

LONG WINAPI HookRegOpenKeyExW(HKEY key, LPCWSTR sub, DWORD options, REGSAM access, PHKEY result)
{
    if (WantsWrite(access) && Redirected(VAZ_CALLER))
        return GiveFake(result);
    return Real_RegOpenKeyExW(key, sub, options, access, result);
}

LONG WINAPI HookRegDeleteKeyA(HKEY key, LPCSTR sub)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegDeleteKeyA(key, sub);
}

LONG WINAPI HookRegDeleteKeyW(HKEY key, LPCWSTR sub)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegDeleteKeyW(key, sub);
}

LONG WINAPI HookRegDeleteValueA(HKEY key, LPCSTR name)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegDeleteValueA(key, name);
}

LONG WINAPI HookRegDeleteValueW(HKEY key, LPCWSTR name)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegDeleteValueW(key, name);
}

LONG WINAPI HookRegSetValueA(HKEY key, LPCSTR sub, DWORD type, LPCSTR data, DWORD size)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegSetValueA(key, sub, type, data, size);
}

LONG WINAPI HookRegSetValueW(HKEY key, LPCWSTR sub, DWORD type, LPCWSTR data, DWORD size)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegSetValueW(key, sub, type, data, size);
}

LONG WINAPI HookRegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegSetValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return DropsWrite(key, VAZ_CALLER) ? ERROR_SUCCESS : Real_RegSetValueExW(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR cls,
                              LPDWORD classSize, PFILETIME written)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_NO_MORE_ITEMS;
    return Real_RegEnumKeyExA(key, index, name, nameSize, reserved, cls, classSize, written);
}

LONG WINAPI HookRegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR cls,
                              LPDWORD classSize, PFILETIME written)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_NO_MORE_ITEMS;
    return Real_RegEnumKeyExW(key, index, name, nameSize, reserved, cls, classSize, written);
}

LONG WINAPI HookRegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                              LPBYTE data, LPDWORD dataSize)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_NO_MORE_ITEMS;
    return Real_RegEnumValueA(key, index, name, nameSize, reserved, type, data, dataSize);
}

LONG WINAPI HookRegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                              LPBYTE data, LPDWORD dataSize)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_NO_MORE_ITEMS;
    return Real_RegEnumValueW(key, index, name, nameSize, reserved, type, data, dataSize);
}

LONG WINAPI HookRegQueryInfoKeyA(HKEY key, LPSTR cls, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                 LPDWORD maxSubKey, LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName,
                                 LPDWORD maxValue, LPDWORD security, PFILETIME written)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_INVALID_HANDLE;
    return Real_RegQueryInfoKeyA(key, cls, classSize, reserved, subKeys, maxSubKey, maxClass, values, maxValueName,
                                 maxValue, security, written);
}

LONG WINAPI HookRegQueryInfoKeyW(HKEY key, LPWSTR cls, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                                 LPDWORD maxSubKey, LPDWORD maxClass, LPDWORD values, LPDWORD maxValueName,
                                 LPDWORD maxValue, LPDWORD security, PFILETIME written)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return ERROR_INVALID_HANDLE;
    return Real_RegQueryInfoKeyW(key, cls, classSize, reserved, subKeys, maxSubKey, maxClass, values, maxValueName,
                                 maxValue, security, written);
}

template <typename Size>
LONG EmptyValue(Size* size)
{
    if (size)
        *size = 0;
    return ERROR_SUCCESS;
}

LONG WINAPI HookRegQueryValueA(HKEY key, LPCSTR sub, LPSTR data, PLONG size)
{
    return IsFakeOfCapture(key, VAZ_CALLER) ? EmptyValue(size) : Real_RegQueryValueA(key, sub, data, size);
}

LONG WINAPI HookRegQueryValueW(HKEY key, LPCWSTR sub, LPWSTR data, PLONG size)
{
    return IsFakeOfCapture(key, VAZ_CALLER) ? EmptyValue(size) : Real_RegQueryValueW(key, sub, data, size);
}

LONG WINAPI HookRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return EmptyValue(size);
    return Real_RegQueryValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (IsFakeOfCapture(key, VAZ_CALLER))
        return EmptyValue(size);
    return Real_RegQueryValueExW(key, name, reserved, type, data, size);
}

#undef VAZ_CALLER

struct Hook {
    const wchar_t* module;
    const char* name;
    void** real;
    void* hook;
};

// clang-format off
#define VAZ_HOOK(module, name) Hook{module, #name, reinterpret_cast<void**>(&Real_##name), reinterpret_cast<void*>(&Hook##name)}
// clang-format on

const Hook kHooks[] = {
    VAZ_HOOK(L"ole32.dll", CoCreateInstance),      VAZ_HOOK(L"ole32.dll", CoCreateInstanceEx),
    VAZ_HOOK(L"ole32.dll", CoGetClassObject),      VAZ_HOOK(L"advapi32.dll", RegCloseKey),
    VAZ_HOOK(L"advapi32.dll", RegFlushKey),        VAZ_HOOK(L"advapi32.dll", RegCreateKeyA),
    VAZ_HOOK(L"advapi32.dll", RegCreateKeyW),      VAZ_HOOK(L"advapi32.dll", RegCreateKeyExA),
    VAZ_HOOK(L"advapi32.dll", RegCreateKeyExW),    VAZ_HOOK(L"advapi32.dll", RegDeleteKeyA),
    VAZ_HOOK(L"advapi32.dll", RegDeleteKeyW),      VAZ_HOOK(L"advapi32.dll", RegDeleteValueA),
    VAZ_HOOK(L"advapi32.dll", RegDeleteValueW),    VAZ_HOOK(L"advapi32.dll", RegEnumKeyExA),
    VAZ_HOOK(L"advapi32.dll", RegEnumKeyExW),      VAZ_HOOK(L"advapi32.dll", RegEnumValueA),
    VAZ_HOOK(L"advapi32.dll", RegEnumValueW),      VAZ_HOOK(L"advapi32.dll", RegOpenKeyA),
    VAZ_HOOK(L"advapi32.dll", RegOpenKeyW),        VAZ_HOOK(L"advapi32.dll", RegOpenKeyExA),
    VAZ_HOOK(L"advapi32.dll", RegOpenKeyExW),      VAZ_HOOK(L"advapi32.dll", RegQueryInfoKeyA),
    VAZ_HOOK(L"advapi32.dll", RegQueryInfoKeyW),   VAZ_HOOK(L"advapi32.dll", RegQueryValueA),
    VAZ_HOOK(L"advapi32.dll", RegQueryValueW),     VAZ_HOOK(L"advapi32.dll", RegQueryValueExA),
    VAZ_HOOK(L"advapi32.dll", RegQueryValueExW),   VAZ_HOOK(L"advapi32.dll", RegSetValueA),
    VAZ_HOOK(L"advapi32.dll", RegSetValueW),       VAZ_HOOK(L"advapi32.dll", RegSetValueExA),
    VAZ_HOOK(L"advapi32.dll", RegSetValueExW),
};

#undef VAZ_HOOK

}  // namespace

namespace capture_hooks {

void Install()
{
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    InitOnceExecuteOnce(
        &once,
        [](PINIT_ONCE, void*, void**) -> BOOL {
            // The exported entry itself, so callers that looked the function up
            // by name or bound it before any hook existed reach the hook too.
            for (const Hook& hook : kHooks)
                if (HMODULE module = GetModuleHandleW(hook.module))
                    if (FARPROC entry = GetProcAddress(module, hook.name))
                        *hook.real = reinterpret_cast<void*>(entry);
            bool ok = intercept::TransactionBegin() == NO_ERROR &&
                      intercept::UpdateThread(GetCurrentThread()) == NO_ERROR;
            for (const Hook& hook : kHooks)
                ok = ok && intercept::Attach(hook.real, hook.hook) == NO_ERROR;
            ok = ok ? intercept::TransactionCommit() == NO_ERROR : (intercept::TransactionAbort(), false);
            g_installed = ok;
            return TRUE;
        },
        nullptr, nullptr);
}

bool Installed()
{
    return g_installed;
}

HRESULT RealCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    return Real_CoCreateInstance(clsid, outer, context, iid, object);
}

bool Begin(IFilterMapper2* mapper, const CaptureScope* scope)
{
    AcquireSRWLockExclusive(&g_lock);
    const bool free = !g_mapper;
    if (free) {
        g_scope = scope;
        g_mapper = mapper;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return free;
}

void End()
{
    AcquireSRWLockExclusive(&g_lock);
    g_mapper = nullptr;
    g_scope = nullptr;
    ReleaseSRWLockExclusive(&g_lock);
}

}  // namespace capture_hooks
