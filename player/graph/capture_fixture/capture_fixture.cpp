// Test filter library for the registration capture and the property-page
// path: two pin-less filters, one with a property page.
#include "player/graph/capture_fixture/capture_fixture.h"

#include "platform/dshow/testkit/module_fixture/fixture_com.h"

#include <ocidl.h>
#include <olectl.h>
#include <uuids.h>

#include <string>

// Lives in another library that is loaded on the first call, which happens only in
// RegisterThroughOtherRoutes.
extern "C" HRESULT STDAPICALLTYPE CaptureHelperRegister();

namespace {

// Results of the last registration together with the running counters. GetCaptureProbe hands out
// its address, so it has to stay a static object.
CaptureProbe g_probe = {};
// Called in the middle of DllRegisterServer when set; null means no call.
void (*g_callback)() = nullptr;
HMODULE g_module = nullptr;
// Off by default, so a plain registration does not touch the helper library or the extra mapper
// routes.
bool g_routes = false;
// Looked up while the library loads, before any capture can run.
decltype(&RegSetValueExW) g_cachedSetValue = nullptr;

// The text form of a GUID takes 38 characters and a terminator, so 40 is enough and the result of
// StringFromGUID2 needs no check.
std::wstring GuidText(const GUID& g)
{
    wchar_t text[40] = {};
    StringFromGUID2(g, text, 40);
    return text;
}

// Serves both the decoder and the source class id; the id given at creation decides whether the
// property page interface is offered.
class FixtureFilter : public PinlessFixtureFilter, public ISpecifyPropertyPages {
public:
    explicit FixtureFilter(REFCLSID clsid) : PinlessFixtureFilter(L"Capture Fixture Filter", clsid) {}
    // Supplies the one set of IUnknown methods that both base classes need.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The source falls through to the base class here, which leaves the decoder as the one
        // filter with a property page.
        if (riid == IID_ISpecifyPropertyPages && m_clsid == CLSID_CaptureFixtureDecoder)
            return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
        return PinlessFixtureFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP GetPages(CAUUID* pages) override
    {
        if (!pages)
            return E_POINTER;
        pages->cElems = 1;
        // The array passes to the caller, who frees it with CoTaskMemFree, so it must come from
        // the COM allocator.
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
        if (!pages->pElems)
            return E_OUTOFMEMORY;
        pages->pElems[0] = CLSID_CaptureFixturePage;
        return S_OK;
    }
};

// A minimal property page that counts what its host does with it. Activate creates the window and
// Deactivate destroys it; Show and Move do nothing while there is none.
class FixturePage final : public FixtureObject<IPropertyPage, IID_IPropertyPage> {
public:
    STDMETHODIMP SetPageSite(IPropertyPageSite*) override { return S_OK; }
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL) override
    {
        // Counted before the window is created, so a failed activation is included.
        ++g_probe.pageActivations;
        window_ =
            CreateWindowExW(0, L"STATIC", L"Capture fixture settings", WS_CHILD | WS_VISIBLE, rect->left, rect->top,
                            rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, nullptr, nullptr);
        return window_ ? S_OK : E_FAIL;
    }
    STDMETHODIMP Deactivate() override
    {
        if (window_)
            DestroyWindow(window_);
        // Clearing the handle makes a second Deactivate harmless and keeps Show and Move away from
        // a destroyed window.
        window_ = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override
    {
        if (!info)
            return E_POINTER;
        static const wchar_t kTitle[] = L"Fixture";
        info->cb = sizeof(*info);
        // sizeof includes the terminator, 16 bytes for seven characters plus the null. The caller
        // frees the copy, so the static string itself cannot be handed out.
        info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(kTitle)));
        if (info->pszTitle)
            memcpy(info->pszTitle, kTitle, sizeof(kTitle));
        info->size = SIZE{200, 100};
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        info->dwHelpContext = 0;
        return S_OK;
    }
    // Counts the objects that really are filters, which shows that the host passed the filter
    // itself to the page. The interface is released at once because the page keeps no object. A
    // null array or a count of 0 is accepted and adds nothing.
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override
    {
        for (ULONG i = 0; objects && i < count; ++i) {
            IBaseFilter* f = nullptr;
            if (objects[i] && SUCCEEDED(objects[i]->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&f)))) {
                ++g_probe.pageObjects;
                f->Release();
            }
        }
        return S_OK;
    }
    STDMETHODIMP Show(UINT show) override
    {
        if (window_)
            ShowWindow(window_, show);
        return S_OK;
    }
    STDMETHODIMP Move(LPCRECT rect) override
    {
        if (window_)
            MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
        return S_OK;
    }
    // S_FALSE says that nothing has changed, so a host has no reason to enable its Apply button.
    STDMETHODIMP IsPageDirty() override { return S_FALSE; }
    STDMETHODIMP Apply() override { return S_OK; }
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

private:
    HWND window_ = nullptr;
};

// Called by the class factory with the id it was made for. DllGetClassObject lets three ids
// through, so whatever is not the page here is the decoder or the source.
HRESULT CreateCaptureObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (clsid == CLSID_CaptureFixturePage) {
        auto* page = new FixturePage;
        const HRESULT hr = page->QueryInterface(riid, ppv);
        // Drops the reference held here. After a successful query the caller's reference keeps the
        // page alive.
        page->Release();
        return hr;
    }
    return HandOutFixture(new FixtureFilter(clsid), riid, ppv);
}

// The COM and filter keys a library that skips the filter mapper would write.
void WriteKeys(const GUID& clsid, const wchar_t* name, const std::wstring& path)
{
    const std::wstring clsidKey = L"CLSID\\" + GuidText(clsid);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, clsidKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        // A null value name writes the key's default value. The size is in bytes and includes the
        // terminator.
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                       static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t)));
        HKEY server = nullptr;
        if (RegCreateKeyW(key, L"InprocServer32", &server) == ERROR_SUCCESS) {
            RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            // The ANSI call counts one byte for each character: four letters and the terminator
            // make 5.
            RegSetValueExA(server, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Both"), 5);
            RegCloseKey(server);
        }
        RegCloseKey(key);
    }
    // The instance entry under the legacy filter category, where filter enumeration finds the
    // filter. The key variable is free for reuse because the block above has closed it.
    const std::wstring instance = L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + GuidText(clsid);
    if (RegCreateKeyW(HKEY_CLASSES_ROOT, instance.c_str(), &key) == ERROR_SUCCESS) {
        const BYTE data[] = {2, 0, 0, 0, 1, 0, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        RegSetValueExW(key, L"FilterData", 0, REG_BINARY, data, sizeof(data));
        RegSetValueExW(key, L"FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                       static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
}

// Makes one registry or COM call after another and records each result instead of acting on it, so
// a test can see how every call was answered while the library was registering. DllRegisterServer
// clears g_probe first, so a step that is skipped keeps its cleared value.
void Probe()
{
    HKEY key = nullptr;
    g_probe.openReadResult = RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &key);
    // Kept only as a value to look at; the handle itself is closed just below.
    g_probe.openReadKey = key;
    if (g_probe.openReadResult == ERROR_SUCCESS)
        RegCloseKey(key);
    key = nullptr;
    // KEY_WRITE does not include the right to query values or list subkeys. The reads that follow
    // on this handle therefore show whether those access rights are applied to it.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        g_probe.openWriteKey = key;
        const DWORD one = 1;
        g_probe.setOnWriteKey =
            RegSetValueExW(key, L"CaptureFixtureProbe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
        DWORD value = 0, size = sizeof(value);
        g_probe.queryOnWriteKey =
            RegQueryValueExW(key, L"CaptureFixtureProbe", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        g_probe.queryOnWriteKeySize = size;
        wchar_t name[64];
        // Counted in characters, not bytes, and it includes room for the terminator.
        DWORD nameSize = 64;
        g_probe.enumOnWriteKey = RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        g_probe.infoOnWriteKey = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    IUnknown* old = nullptr;
    g_probe.createOldMapper = CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                               reinterpret_cast<void**>(&old));
    if (old)
        old->Release();
    IUnknown* other = nullptr;
    // The non-null outer pointer turns this into a request for aggregation, which has to ask for
    // IUnknown. g_probe merely provides an address.
    g_probe.createMapper2Aggregated =
        CoCreateInstance(CLSID_FilterMapper2, reinterpret_cast<IUnknown*>(&g_probe), CLSCTX_INPROC_SERVER, IID_IUnknown,
                         reinterpret_cast<void**>(&other));
    if (SUCCEEDED(g_probe.createMapper2Aggregated) && other)
        other->Release();
    other = nullptr;
    g_probe.createMapper2OtherInterface = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                                           IID_IFilterMapper3, reinterpret_cast<void**>(&other));
    if (SUCCEEDED(g_probe.createMapper2OtherInterface) && other)
        other->Release();
    // The null output pointer is intended: the recorded result shows how the call answers it.
    g_probe.createMapper2NoOutput =
        CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2, nullptr);
    g_probe.deleteUnderRoot = RegDeleteKeyW(HKEY_CURRENT_USER, kVictimKey);
    using SetValueFn = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, LPCWSTR, DWORD);
    // Found by name at run time, so this call does not pass through the module's import table as
    // the direct registry calls do. The cast through void* avoids a warning about unrelated
    // function types.
    auto setValue = reinterpret_cast<SetValueFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegSetValueW")));
    g_probe.setThroughLookup =
        setValue ? setValue(HKEY_CLASSES_ROOT, L"VazCaptureFixture.Lookup", REG_SZ, L"x", 4) : -1;
}

// Registers both filters through the filter mapper, the decoder with a version 2 description and
// the source with version 1, so both pin layouts are exercised. Without a mapper it returns early,
// and createMapper2 holds the reason.
void RegisterFilters()
{
    IFilterMapper2* mapper = nullptr;
    g_probe.createMapper2 = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                             reinterpret_cast<void**>(&mapper));
    if (!mapper)
        return;
    const GUID xvid = FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D'));
    const GUID divx = FOURCCMap(MAKEFOURCC('D', 'I', 'V', 'X'));
    // The middle entry has no subtype and sits between two that do, so a reader has to handle a
    // null in the middle of the list. The entries hold pointers, so xvid and divx must outlive the
    // RegisterFilter call.
    const REGPINTYPES inputs[] = {{&MEDIATYPE_Video, &xvid}, {&MEDIATYPE_Video, nullptr}, {&MEDIATYPE_Video, &divx}};
    const REGPINTYPES outputs[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2}};
    // Zeroed, so the first pin has no flags and counts as an input.
    REGFILTERPINS2 pins2[2] = {};
    pins2[0].nMediaTypes = 3;
    pins2[0].lpMediaType = inputs;
    pins2[1].dwFlags = REG_PINFLAG_B_OUTPUT;
    pins2[1].nMediaTypes = 1;
    pins2[1].lpMediaType = outputs;
    REGFILTER2 decoder = {};
    decoder.dwVersion = 2;
    decoder.dwMerit = 0x600001;
    decoder.cPins2 = 2;
    decoder.rgPins2 = pins2;
    g_probe.registerDecoder = mapper->RegisterFilter(CLSID_CaptureFixtureDecoder, kCaptureFixtureDecoderName, nullptr,
                                                     &CLSID_LegacyAmFilterCategory, nullptr, &decoder);

    REGFILTERPINS pins[1] = {};
    pins[0].bOutput = TRUE;
    pins[0].nMediaTypes = 1;
    pins[0].lpMediaType = outputs;
    REGFILTER2 source = {};
    // Version 1 selects the cPins and rgPins members, whose pins mark their direction with bOutput
    // instead of a flag.
    source.dwVersion = 1;
    source.dwMerit = MERIT_UNLIKELY;
    source.cPins = 1;
    source.rgPins = pins;
    g_probe.registerSource = mapper->RegisterFilter(CLSID_CaptureFixtureSource, kCaptureFixtureSourceName, nullptr,
                                                    &CLSID_LegacyAmFilterCategory, nullptr, &source);
    mapper->Release();
}

// Registers a filter without pins and gives up the caller's mapper reference whether or not that
// succeeds. The caller must not use the mapper afterwards.
HRESULT RegisterThrough(IFilterMapper2* mapper, REFCLSID clsid, const wchar_t* name)
{
    REGFILTER2 filter = {};
    filter.dwVersion = 2;
    filter.dwMerit = MERIT_NORMAL;
    const HRESULT hr = mapper->RegisterFilter(clsid, name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &filter);
    mapper->Release();
    return hr;
}

// Reaches the registry and the mapper by less direct ways: a function pointer saved at load,
// delay-loaded imports, CoCreateInstanceEx, a class object and a second library. Each registers or
// changes something of its own, so a test can tell which route got through.
void RegisterThroughOtherRoutes()
{
    const DWORD one = 1;
    // The pointer was read in DllMain, so it still leads to the function found at load time. -1
    // means that the lookup failed then.
    g_probe.cachedSet = g_cachedSetValue ? g_cachedSetValue(HKEY_CURRENT_USER, kCachedValue, 0, REG_DWORD,
                                                            reinterpret_cast<const BYTE*>(&one), 4)
                                         : -1;
    g_probe.delayedDelete = RegDeleteValueW(HKEY_CURRENT_USER, kDelayedValue);  // delay-loaded

    MULTI_QI query = {&IID_IFilterMapper2, nullptr, E_FAIL};
    g_probe.registerEx = CoCreateInstanceEx(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &query);
    if (SUCCEEDED(g_probe.registerEx))
        g_probe.registerEx =
            RegisterThrough(static_cast<IFilterMapper2*>(query.pItf), CLSID_CaptureRouteEx, kCaptureRouteExName);

    IClassFactory* factory = nullptr;
    g_probe.registerClassObject = CoGetClassObject(CLSID_FilterMapper2, CLSCTX_INPROC_SERVER, nullptr,
                                                   IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(g_probe.registerClassObject)) {
        IFilterMapper2* mapper = nullptr;
        g_probe.registerClassObject =
            factory->CreateInstance(nullptr, IID_IFilterMapper2, reinterpret_cast<void**>(&mapper));
        // The factory is no longer needed once it has tried to create the mapper, so it is
        // released on success and failure alike.
        factory->Release();
        if (SUCCEEDED(g_probe.registerClassObject))
            g_probe.registerClassObject =
                RegisterThrough(mapper, CLSID_CaptureRouteClassObject, kCaptureRouteClassObjectName);
    }
    g_probe.registerHelper = CaptureHelperRegister();  // delay-loaded library
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Saved because DllRegisterServer needs the library's own path, and a null module would
        // give that of the program.
        g_module = instance;
        g_cachedSetValue = reinterpret_cast<decltype(&RegSetValueExW)>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegSetValueExW")));
    }
    return TRUE;
}

// Runs the probes, writes the keys directly, calls the callback and only then uses the mapper. It
// returns S_OK even when single steps fail; what happened is read from the probe.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    // The call count and the page counters are carried over the reset, since they add up across
    // registrations while the other fields describe only this one.
    const int calls = g_probe.registerCalls + 1;
    const int activations = g_probe.pageActivations, objects = g_probe.pageObjects;
    g_probe = CaptureProbe{};
    g_probe.registerCalls = calls;
    g_probe.pageActivations = activations;
    g_probe.pageObjects = objects;

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_module, path, MAX_PATH);
    Probe();
    WriteKeys(CLSID_CaptureFixtureDecoder, kCaptureFixtureDecoderName, path);
    WriteKeys(CLSID_CaptureFixtureSource, kCaptureFixtureSourceName, path);
    RegSetValueW(HKEY_CLASSES_ROOT, L"VazCaptureFixture.Root", REG_SZ, L"written", 8 * sizeof(wchar_t));
    // Runs after the direct key writes and before the mapper is used, so the caller can look at or
    // change things between the two.
    if (g_callback)
        g_callback();
    RegisterFilters();
    if (g_routes)
        RegisterThroughOtherRoutes();
    return S_OK;
}

// The setting stays in force for later registrations until it is changed again.
extern "C" void STDAPICALLTYPE SetCaptureRoutes(BOOL on)
{
    g_routes = on != FALSE;
}

// Points at the live structure, not a copy: the next DllRegisterServer rewrites it, and it is gone
// once the library is unloaded.
extern "C" const CaptureProbe* STDAPICALLTYPE GetCaptureProbe()
{
    return &g_probe;
}

// Makes the same request as Probe but outside registration, and returns the result without
// recording it, so the two answers can be compared.
extern "C" HRESULT STDAPICALLTYPE CreateOldMapper()
{
    IUnknown* old = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&old));
    if (old)
        old->Release();
    return hr;
}

extern "C" void STDAPICALLTYPE SetCaptureCallback(void (*callback)())
{
    g_callback = callback;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The class is checked before the interface, so an unknown class gives
    // CLASS_E_CLASSNOTAVAILABLE whatever interface was asked for.
    if (clsid != CLSID_CaptureFixtureDecoder && clsid != CLSID_CaptureFixtureSource &&
        clsid != CLSID_CaptureFixturePage)
        return CLASS_E_CLASSNOTAVAILABLE;
    if (riid != IID_IClassFactory && riid != IID_IUnknown)
        return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(new FixtureFactory(clsid, CreateCaptureObject));
    return S_OK;
}

// Always refuses, so COM does not unload the library when it frees unused ones, and the probe and
// its counters survive.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}
