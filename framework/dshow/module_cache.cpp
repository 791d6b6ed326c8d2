/*
 * Creates COM objects directly from library files given by path and keeps a process-wide list of
 * the libraries that delivered one. LoadComObjectFromModule adds the entries,
 * LoadPropertyPageFromModule finds a library through the class id of a filter, and the two unload
 * functions remove entries and free their libraries. All access to the list is under CacheLock,
 * which one thread must be able to take twice, since the property page loader calls the object
 * loader while holding it. UnloadFilterModules asks no library whether it is in use, so objects
 * from them must be gone by then.
 */
#include "framework/dshow/module_cache.h"

#include "framework/threading/sync.h"

#include <ocidl.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

namespace {

using KW::System::Threading::Sync::CriticalSection;
using KW::System::Threading::Sync::ScopedLock;

// An entry owns one load of its library, given back by CoFreeLibrary when the entry goes. The
// class id is that of the object whose creation added the entry.
struct ModuleEntry {
    std::wstring path;
    HINSTANCE module;
    CLSID clsid;
};

CriticalSection& CacheLock()
{
    static CriticalSection lock;
    return lock;
}

std::vector<ModuleEntry>& Cache()
{
    static std::vector<ModuleEntry> cache;
    return cache;
}

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

}  // namespace

std::wstring GetModuleRelativePath(const wchar_t* path)
{
    // With the program in C:\App, a.ax becomes C:\App\a.ax, \x\a.ax becomes C:\x\a.ax, and
    // D:/x/a.ax only has its slashes turned. A null path counts as empty.
    std::wstring p = path ? path : L"";
    std::replace(p.begin(), p.end(), L'/', L'\\');

    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);

    std::wstring result;
    if (p.size() >= 2 && p[0] == L'\\' && p[1] != L'\\') {
        wchar_t root[MAX_PATH];
        lstrcpynW(root, module, MAX_PATH);
        PathStripToRootW(root);
        result = std::wstring(root);
        if (!result.empty() && result.back() != L'\\')
            result += L'\\';
        result += p.substr(1);
    } else if (p.find(L":\\") != std::wstring::npos) {
        result = p;
    } else {
        wchar_t folder[MAX_PATH];
        lstrcpynW(folder, module, MAX_PATH);
        PathRemoveFileSpecW(folder);
        PathAddBackslashW(folder);
        result = std::wstring(folder) + p;
    }
    wchar_t canonical[MAX_PATH] = {};
    // A result too long for the buffer is returned as it is, with any dot segments left in.
    if (result.size() < MAX_PATH && PathCanonicalizeW(canonical, result.c_str()))
        return canonical;
    return result;
}

HRESULT LoadComObjectFromModule(const wchar_t* path, REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const std::wstring full = GetModuleRelativePath(path);

    // The lock is held through loading and creation, so two threads cannot add the same library
    // twice or unload it halfway.
    ScopedLock guard(CacheLock());
    HINSTANCE module = nullptr;
    bool cached = false;
    for (const ModuleEntry& e : Cache()) {
        // Full paths are compared without regard to case, so different spellings of one file share
        // an entry.
        if (_wcsicmp(e.path.c_str(), full.c_str()) == 0) {
            module = e.module;
            cached = true;
            break;
        }
    }
    if (!module)
        module = CoLoadLibrary(const_cast<LPOLESTR>(full.c_str()), TRUE);

    HRESULT hr = E_FAIL;
    if (module) {
        auto getClassObject =
            reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        if (getClassObject) {
            // The wanted interface is first asked for directly; only when that fails does the call
            // go through a class factory.
            hr = getClassObject(clsid, iid, object);
            if (FAILED(hr)) {
                *object = nullptr;
                IClassFactory* factory = nullptr;
                hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
                if (SUCCEEDED(hr) && factory) {
                    hr = factory->CreateInstance(nullptr, iid, object);
                    factory->Release();
                } else if (SUCCEEDED(hr)) {
                    hr = E_FAIL;
                }
            }
        }
    }

    const bool created = SUCCEEDED(hr) && *object;
    if (!created) {
        if (SUCCEEDED(hr))
            hr = E_FAIL;  // success without an object is no object
        *object = nullptr;
        // A library loaded by this call has no entry to free it later, so it goes now; a cached
        // one still belongs to its entry.
        if (module && !cached)
            CoFreeLibrary(module);
    } else if (!cached) {
        Cache().push_back(ModuleEntry{full, module, clsid});
    }
    return hr;
}

HRESULT LoadFilterFromModule(const wchar_t* path, REFCLSID clsid, IBaseFilter** filter)
{
    return LoadComObjectFromModule(path, clsid, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

HRESULT LoadPropertyPageFromModule(IPersist* filter, REFCLSID pageClsid, IPropertyPage** page)
{
    if (!page)
        return E_POINTER;
    *page = nullptr;
    CLSID clsid;
    if (!filter || FAILED(filter->GetClassID(&clsid)))
        return E_FAIL;
    // Holding the lock through the nested call also keeps the entry, and the path text passed from
    // it, alive.
    ScopedLock guard(CacheLock());
    for (const ModuleEntry& e : Cache()) {
        if (IsEqualCLSID(e.clsid, clsid))
            return LoadComObjectFromModule(e.path.c_str(), pageClsid, IID_IPropertyPage,
                                           reinterpret_cast<void**>(page));
    }
    return E_FAIL;
}

void UnloadFilterModules()
{
    ScopedLock guard(CacheLock());
    for (const ModuleEntry& e : Cache())
        CoFreeLibrary(e.module);
    Cache().clear();
}

namespace {

// The library whose code a COM object runs: the one holding its table of methods.
HMODULE CodeModuleOf(IUnknown* object)
{
    // A COM object starts with the pointer to its method table, which lies inside the library. The
    // reference count is left alone, so the handle needs no release and does not keep the library
    // loaded.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCWSTR>(*reinterpret_cast<void**>(object)), &module);
    return module;
}

std::vector<HMODULE> ModulesInGraph(IFilterGraph* graph)
{
    std::vector<HMODULE> modules;
    IEnumFilters* filters = nullptr;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return modules;
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        if (HMODULE module = CodeModuleOf(filter))
            modules.push_back(module);
        filter->Release();
    }
    filters->Release();
    return modules;
}

bool MayUnload(HINSTANCE module)
{
    using CanUnloadFn = HRESULT(STDAPICALLTYPE*)();
    auto canUnload =
        reinterpret_cast<CanUnloadFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    // A library that lacks the export, or answers with anything but S_OK, stays loaded.
    return canUnload && canUnload() == S_OK;
}

}  // namespace

size_t UnloadIdleFilterModules(IFilterGraph* graph)
{
    // Looked at before the cache lock: the graph's own lock comes first.
    const std::vector<HMODULE> playing = ModulesInGraph(graph);
    ScopedLock guard(CacheLock());
    size_t freed = 0;
    std::erase_if(Cache(), [&](const ModuleEntry& e) {
        // A library with a filter in the graph stays whatever it reports about itself. The entry
        // is dropped together with the load it owned, so no handle to a freed library remains in
        // the list.
        if (std::find(playing.begin(), playing.end(), e.module) != playing.end() || !MayUnload(e.module))
            return false;
        CoFreeLibrary(e.module);
        ++freed;
        return true;
    });
    return freed;
}

size_t GetFilterModuleCount()
{
    ScopedLock guard(CacheLock());
    return Cache().size();
}
