// COM object rules: aggregation, QueryInterface identity, class factory, unload and registration.
#include <gtest/gtest.h>

#include <string>

#include "platform/dshow/streams.h"
#include "platform/dshow/testkit/graph_runner.h"

using vaz::dshow::testkit::ComPtr;
using vaz::dshow::testkit::ComScope;

namespace {

// {7E1D2C3B-0A4F-4E5D-8C6B-1F2E3D4C5B01}
const GUID IID_ITestValue = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x01}};

struct ITestValue : IUnknown {
    virtual int STDMETHODCALLTYPE Value() = 0;
};

// Runs on across tests, so each one compares it with a value taken beforehand rather than with a
// fixed number.
LONG g_destroyed = 0;

// Smallest object that can stand alone or be aggregated. The public IUnknown methods go to the
// owner, while NonDelegatingQueryInterface answers for ITestValue and leaves the rest to the base
// class.
class TestObject : public CUnknown, public ITestValue {
public:
    TestObject(LPUNKNOWN outer, HRESULT* phr) : CUnknown(NAME("Test object"), outer, phr) {}
    ~TestObject() { InterlockedIncrement(&g_destroyed); }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // GetInterface calls AddRef on the ITestValue side, so the reference lands on the owner:
        // the outer object if there is one, otherwise this object's own count.
        if (riid == IID_ITestValue)
            return GetInterface(static_cast<ITestValue*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }
    int STDMETHODCALLTYPE Value() override { return 42; }
    static CUnknown* CALLBACK Create(LPUNKNOWN outer, HRESULT* phr) { return new TestObject(outer, phr); }
    // Reports an error yet still returns an object, which is the case where the factory has to
    // destroy what it was given.
    static CUnknown* CALLBACK CreateFailing(LPUNKNOWN outer, HRESULT* phr)
    {
        *phr = E_ACCESSDENIED;
        return new TestObject(outer, phr);
    }
};

// An outer object that aggregates a TestObject and keeps its non-delegating unknown.
class Outer final : public IUnknown {
public:
    Outer()
    {
        HRESULT hr = S_OK;
        m_inner = TestObject::Create(this, &hr);
        // The inner object starts at count 0. This single reference keeps it alive until the
        // destructor gives it back, which deletes it.
        m_inner->NonDelegatingAddRef();
    }
    ~Outer() { m_inner->NonDelegatingRelease(); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // The outer object must answer IUnknown itself. Forwarding it would return the inner
        // object's unknown, and the pair would no longer have one identity.
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        // Has to be the non-delegating query: the inner object's public QueryInterface forwards to
        // its owner, so calling that would come straight back here without end.
        return m_inner->NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_ref; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG r = --m_ref;
        if (r == 0)
            delete this;
        return r;
    }
    // Starts at 1 for the creator, unlike CUnknown, whose count starts at 0.
    ULONG m_ref = 1;
    CUnknown* m_inner;
};

const GUID CLSID_TestA = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x10}};
const GUID CLSID_TestFail = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x11}};
const GUID CLSID_Unknown = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x12}};

int g_initLoads = 0, g_initUnloads = 0;
void CALLBACK CountInit(BOOL loading, const CLSID*)
{
    (loading ? g_initLoads : g_initUnloads)++;
}

// The second entry leaves the subtype as GUID_NULL, DirectShow's wildcard, so the input pin covers
// any stream subtype.
const AMOVIESETUP_MEDIATYPE kPinTypes[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Avi}, {&MEDIATYPE_Stream, &GUID_NULL}};
const AMOVIESETUP_PIN kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, nullptr, 2, kPinTypes},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, nullptr, 0, nullptr},
};
const AMOVIESETUP_FILTER kSetupA = {&CLSID_TestA, L"Vaz Test Filter A", MERIT_DO_NOT_USE, 2, kPins};

// The rows differ on purpose: the first has an init routine and filter setup data, the second has
// neither and its creation function fails.
const CFactoryTemplate kTemplates[] = {
    {L"Vaz Test Filter A", &CLSID_TestA, TestObject::Create, CountInit, &kSetupA},
    {L"Vaz Test Failing", &CLSID_TestFail, TestObject::CreateFailing, nullptr, nullptr},
};
const int kTemplateCount = 2;

std::wstring ClsidText(const GUID& g)
{
    // The braced text form takes 38 characters plus the terminator, so 64 is ample.
    wchar_t text[64];
    StringFromGUID2(g, text, 64);
    return text;
}

// A null name reads the key's default value. Any failure, including a value that is not a string,
// comes back as "<missing>", so callers can compare text in both cases.
std::wstring ReadClassesValue(const std::wstring& key, const wchar_t* name)
{
    wchar_t buf[MAX_PATH] = {};
    DWORD size = sizeof(buf);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

// Only the presence of the filter's key is tested, not its contents.
bool MapperKnows(const GUID& clsid)
{
    // Registered filters of the legacy category live under CLSID\{083863F1-...}\Instance\{clsid}.
    std::wstring key = L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + ClsidText(clsid);
    HKEY h;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

}  // namespace

TEST(DShowCom, QueryInterfaceFollowsTheIdentityRules)
{
    HRESULT hr = S_OK;
    CUnknown* obj = TestObject::Create(nullptr, &hr);
    // Takes the count from 0 to 1 before any query. The three successful queries below raise it to
    // 4.
    obj->NonDelegatingAddRef();
    IUnknown* unk = nullptr;
    ASSERT_EQ(obj->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    ITestValue* value = nullptr;
    ASSERT_EQ(unk->QueryInterface(IID_ITestValue, reinterpret_cast<void**>(&value)), S_OK);
    EXPECT_EQ(value->Value(), 42);
    // IUnknown from any interface is the same pointer; unknown interfaces give E_NOINTERFACE and null.
    IUnknown* again = nullptr;
    ASSERT_EQ(value->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, unk);
    // Starts non-null so that the check below proves the failed query cleared it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(value->QueryInterface(IID_IBaseFilter, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(value->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    LONG before = g_destroyed;
    again->Release();
    value->Release();
    unk->Release();
    // Three releases brought the count from 4 back to 1, so the object must still exist; the next
    // release ends it.
    EXPECT_EQ(g_destroyed, before);
    EXPECT_EQ(obj->NonDelegatingRelease(), 0u);
    EXPECT_EQ(g_destroyed, before + 1);
}

TEST(DShowCom, AggregatedObjectDelegatesToItsOwner)
{
    LONG before = g_destroyed;
    auto* outer = new Outer();
    ITestValue* value = nullptr;
    ASSERT_EQ(outer->QueryInterface(IID_ITestValue, reinterpret_cast<void**>(&value)), S_OK);
    // References on the inner interface count on the owner.
    EXPECT_EQ(outer->m_ref, 2u);
    IUnknown* unk = nullptr;
    ASSERT_EQ(value->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    // The query went in through the inner interface but must come out at the outer object, as that
    // is the identity a client sees.
    EXPECT_EQ(unk, static_cast<IUnknown*>(outer));
    unk->Release();
    value->Release();
    EXPECT_EQ(outer->m_ref, 1u);
    // Drops the last outer reference; its destructor releases the inner object, which raises
    // g_destroyed by one.
    outer->Release();
    EXPECT_EQ(g_destroyed, before + 1);
}

TEST(DShowCom, ClassFactoryServesItsTable)
{
    IClassFactory* cf = nullptr;
    void* p = nullptr;
    EXPECT_EQ(DShowDllGetClassObject(kTemplates, kTemplateCount, CLSID_Unknown, IID_IClassFactory, &p),
              CLASS_E_CLASSNOTAVAILABLE);
    // The class is in the table, but a factory offers only IUnknown and IClassFactory, so the
    // interface check rejects the request before the search.
    EXPECT_EQ(DShowDllGetClassObject(kTemplates, kTemplateCount, CLSID_TestA, IID_IBaseFilter, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(DShowDllGetClassObject(kTemplates, kTemplateCount, CLSID_TestA, IID_IClassFactory,
                                     reinterpret_cast<void**>(&cf)),
              S_OK);
    // A live factory keeps the module loaded.
    EXPECT_EQ(DShowDllCanUnloadNow(), S_FALSE);

    ITestValue* value = nullptr;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_ITestValue, reinterpret_cast<void**>(&value)), S_OK);
    EXPECT_EQ(value->Value(), 42);
    // The factory kept no reference of its own, so this release destroys the object.
    value->Release();
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_ITestValue, nullptr), E_POINTER);

    // Aggregation must ask for IUnknown.
    Outer owner;
    EXPECT_EQ(cf->CreateInstance(&owner, IID_ITestValue, reinterpret_cast<void**>(&value)), E_NOINTERFACE);
    IUnknown* inner = nullptr;
    ASSERT_EQ(cf->CreateInstance(&owner, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    // This is the new object's non-delegating unknown, so the release acts on its own count, 1 to
    // 0, and leaves the owner's count alone.
    inner->Release();

    // The lock count is static, so it outlasts the factory released next and can be undone through
    // a different one.
    EXPECT_EQ(cf->LockServer(TRUE), S_OK);
    cf->Release();
    EXPECT_EQ(DShowDllCanUnloadNow(), S_FALSE);
    // LockServer(FALSE) needs a factory; take a fresh one.
    ASSERT_EQ(
        DShowDllGetClassObject(kTemplates, kTemplateCount, CLSID_TestA, IID_IUnknown, reinterpret_cast<void**>(&cf)),
        S_OK);
    cf->LockServer(FALSE);
    cf->Release();
}

TEST(DShowCom, FailingConstructorDestroysTheObject)
{
    IClassFactory* cf = nullptr;
    ASSERT_EQ(DShowDllGetClassObject(kTemplates, kTemplateCount, CLSID_TestFail, IID_IClassFactory,
                                     reinterpret_cast<void**>(&cf)),
              S_OK);
    LONG before = g_destroyed;
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_IUnknown, &p), E_ACCESSDENIED);
    EXPECT_EQ(p, nullptr);
    // Exactly one destruction: the factory deleted the object itself, and the caller got a null
    // pointer with nothing to release.
    EXPECT_EQ(g_destroyed, before + 1);
    cf->Release();
}

TEST(DShowCom, InitRoutinesRunAtAttachAndDetach)
{
    g_initLoads = g_initUnloads = 0;
    // Attach overwrites the module instance, so it is saved here and restored at the end for the
    // other tests.
    HINSTANCE saved = g_hInst;
    DShowDllAttach(GetModuleHandleW(nullptr), kTemplates, kTemplateCount);
    // Two rows but one call, since the second row's init routine is null and is skipped.
    EXPECT_EQ(g_initLoads, 1);
    DShowDllDetach(kTemplates, kTemplateCount);
    EXPECT_EQ(g_initUnloads, 1);
    g_hInst = saved;
}

TEST(DShowCom, RegistersServerKeysAndTheFilterWithTheMapper)
{
    ComScope com(COINIT_APARTMENTTHREADED);
    HINSTANCE saved = g_hInst;
    // Registration writes the path of the module in g_hInst. A null name gives the running test
    // program, whose path is compared below.
    g_hInst = GetModuleHandleW(nullptr);
    const std::wstring key = L"CLSID\\" + ClsidText(CLSID_TestA);

    // Registering twice works: each run unregisters before registering again.
    ASSERT_EQ(AMovieDllRegisterServer2(kTemplates, kTemplateCount, TRUE), S_OK);
    ASSERT_EQ(AMovieDllRegisterServer2(kTemplates, kTemplateCount, TRUE), S_OK);
    EXPECT_EQ(ReadClassesValue(key, nullptr), L"Vaz Test Filter A");
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_EQ(ReadClassesValue(key + L"\\InprocServer32", nullptr), exe);
    EXPECT_EQ(ReadClassesValue(key + L"\\InprocServer32", L"ThreadingModel"), L"Both");
    EXPECT_TRUE(MapperKnows(CLSID_TestA));
    EXPECT_FALSE(MapperKnows(CLSID_TestFail));  // no setup data, no mapper entry

    // The mapper finds it by its input type.
    ComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper)), S_OK);
    // Types are passed as major and subtype pairs, so these two GUIDs count as one input type in
    // the call below.
    GUID types[2] = {MEDIATYPE_Stream, MEDIASUBTYPE_Avi};
    ComPtr<IEnumMoniker> found;
    // The minimum merit of 0 matters: the filter is registered with MERIT_DO_NOT_USE, and a higher
    // limit could hide it.
    ASSERT_EQ(mapper->EnumMatchingFilters(&found, 0, FALSE, 0, TRUE, 1, types, nullptr, nullptr, FALSE, FALSE, 0,
                                          nullptr, nullptr, nullptr),
              S_OK);
    bool seen = false;
    // Other installed filters may match too, so the search goes by name; the bound keeps it from
    // running endlessly.
    for (int guard = 0; guard < 1000 && !seen; guard++) {
        ComPtr<IMoniker> m;
        if (found->Next(1, &m, nullptr) != S_OK)
            break;
        ComPtr<IPropertyBag> bag;
        if (FAILED(m->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))))
            continue;
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(bag->Read(L"FriendlyName", &v, nullptr)) && v.vt == VT_BSTR)
            seen = std::wstring(v.bstrVal) == L"Vaz Test Filter A";
        // Frees the string held by the variant, and must come after the comparison that reads it.
        VariantClear(&v);
    }
    EXPECT_TRUE(seen);

    ASSERT_EQ(AMovieDllRegisterServer2(kTemplates, kTemplateCount, FALSE), S_OK);
    EXPECT_EQ(ReadClassesValue(key, nullptr), L"<missing>");
    EXPECT_FALSE(MapperKnows(CLSID_TestA));
    // Unregistering what is not registered is fine.
    EXPECT_EQ(AMovieDllRegisterServer2(kTemplates, kTemplateCount, FALSE), S_OK);
    g_hInst = saved;
}
