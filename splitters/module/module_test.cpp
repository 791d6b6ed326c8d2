// The COM server: class table, factories, registration under Wine's registry
// and filter mapper, and the DLL's own exports.
#include "splitters/module/bindings.h"
#include "splitters/module/class_table.h"
#include "splitters/testing/test_container.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/graph_runner.h"

using namespace testcontainer;

namespace {
// The flags after the name are bRendered, bOutput, bZero and bMany in that order, so TRUE in
// second place marks an output pin. It lists no media types, hence the zero count with a null
// list.
const AMOVIESETUP_PIN kTestPins[] = {{L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 0, nullptr}};
// The pin count of 1 has to match the length of kTestPins. MERIT_DO_NOT_USE keeps automatic graph
// building from choosing this filter while it is registered.
const AMOVIESETUP_FILTER kTestSetup = {&CLSID_TestContainer, L"Test Container", MERIT_DO_NOT_USE, 1, kTestPins};

// Rows hold pointers to the constants above, which have static lifetime, so the table can be
// returned and copied freely.
std::vector<CFactoryTemplate> TestTable()
{
    return {{L"Test Container", &CLSID_TestContainer, CreateFilterObject<CTestContainer>, nullptr, &kTestSetup}};
}

// The text form has braces and is used directly as a registry key name. It takes 38 characters and
// a terminator, well within the 64 given.
std::wstring ClsidText(REFCLSID clsid)
{
    WCHAR text[64] = {};
    StringFromGUID2(clsid, text, 64);
    return text;
}

// A null name reads the key's default value. Only string values pass, and the size is in bytes, as
// RegGetValueW expects. On failure, which includes a string longer than the buffer, value is left
// untouched.
bool ReadDefault(const std::wstring& key, const wchar_t* name, std::wstring& value)
{
    WCHAR buf[MAX_PATH] = {};
    DWORD size = sizeof(buf);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return false;
    value = buf;
    return true;
}

// Opens and never creates, so asking leaves nothing behind in the registry. Any failure to open
// counts as absent, not just a missing key.
bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}
}  // namespace

TEST(ClassTable, ElevenRowsOnlyBuiltClassesServed)
{
    EXPECT_STREQ(FilterFactoryTable[0].m_Name, L"MORVA Bass Source");
    EXPECT_STREQ(FilterFactoryTable[10].m_Name, L"MORVA WM Parser");
    for (const CFactoryTemplate& row : FilterFactoryTable) {
        ASSERT_NE(row.m_pAMovieSetup_Filter, nullptr);
        EXPECT_EQ(row.m_pAMovieSetup_Filter->dwMerit, 0x200000u) << row.m_Name;
        // The setup record carries its own pointer to the class identifier, so the two are
        // compared by value and not by address.
        EXPECT_TRUE(IsEqualCLSID(*row.m_pAMovieSetup_Filter->clsID, *row.m_ClsID));
    }
    for (const CFactoryTemplate& row : AvailableFilterFactories())
        EXPECT_NE(row.m_lpfnNew, nullptr);

    // What the DLL's export serves: a filter of the row's class for each built row, nothing for the others.
    vaz::dshow::testkit::ComScope com;
    HMODULE dll = LoadLibraryW(L"ovs.dll");
    ASSERT_NE(dll, nullptr);
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    // The step through void* avoids warnings about casting between unlike function types.
    auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    size_t served = 0;
    for (const CFactoryTemplate& row : FilterFactoryTable) {
        // Adds the row's name to any failure in this round, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(testing::Message() << row.m_Name);
        IClassFactory* factory = nullptr;
        HRESULT hr = get(*row.m_ClsID, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        // A null constructor marks a class this build lacks. The export must then answer just as
        // it does for an unknown class.
        if (!row.m_lpfnNew) {
            EXPECT_EQ(hr, CLASS_E_CLASSNOTAVAILABLE);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        IBaseFilter* filter = nullptr;
        // EXPECT and not ASSERT, so that after a failure the factory is still released below.
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
        if (filter) {
            // Starting from GUID_NULL means a GetClassID that writes nothing cannot pass the
            // comparison.
            CLSID clsid = GUID_NULL;
            filter->GetClassID(&clsid);
            EXPECT_TRUE(IsEqualCLSID(clsid, *row.m_ClsID));
            filter->Release();
        }
        factory->Release();
        served++;
    }
    EXPECT_GT(served, 0u);
    // The filtered list must hold as many rows as the DLL served, so a built row dropped from the
    // list would show here. The check before it stops the test from passing with no class served
    // at all.
    EXPECT_EQ(served, AvailableFilterFactories().size());
    FreeLibrary(dll);
}

// The unload answers depend on what is still alive, so the order of the releases and of the lock
// calls is part of what is tested.
TEST(ClassFactory, ServesTheTableRowsByClassIdentifier)
{
    vaz::dshow::testkit::ComScope com;
    auto table = TestTable();
    IClassFactory* factory = nullptr;
    const CLSID other = {0x1234, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(ModuleGetClassObject(table, other, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    // The class is known here but a factory is no IBaseFilter, so the error must differ from the
    // one for an unknown class.
    EXPECT_EQ(ModuleGetClassObject(table, CLSID_TestContainer, IID_IBaseFilter, reinterpret_cast<void**>(&factory)),
              E_NOINTERFACE);
    ASSERT_EQ(ModuleGetClassObject(table, CLSID_TestContainer, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(DShowDllCanUnloadNow(), S_FALSE);  // the factory lives

    IBaseFilter* filter = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
    CLSID clsid = GUID_NULL;
    filter->GetClassID(&clsid);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestContainer));
    filter->Release();

    IUnknown* outer = reinterpret_cast<IUnknown*>(factory);  // any unknown will do as an owner here
    void* p = nullptr;
    // An aggregated object may be asked only for IUnknown at creation, because the owner needs the
    // inner object's own unknown. Any other interface is refused.
    EXPECT_EQ(factory->CreateInstance(outer, IID_IBaseFilter, &p), E_NOINTERFACE);
    IUnknown* inner = nullptr;
    ASSERT_EQ(factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    // This is the inner object's own reference count, so the release destroys the filter and does
    // not go through to the owner.
    inner->Release();
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, nullptr), E_POINTER);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // Taken while the first factory lives, so that one can be released and there is still an
    // object through which to undo the server lock.
    IClassFactory* second = nullptr;
    ModuleGetClassObject(table, CLSID_TestContainer, IID_IClassFactory, reinterpret_cast<void**>(&second));
    factory->Release();
    EXPECT_EQ(DShowDllCanUnloadNow(), S_FALSE);  // the server lock holds the module
    second->LockServer(FALSE);
    EXPECT_EQ(DShowDllCanUnloadNow(), S_FALSE);  // and so does the second factory
    second->Release();
    // S_OK is due only now, with both filters, both factories and the lock gone.
    EXPECT_EQ(DShowDllCanUnloadNow(), S_OK);
}

TEST(Registration, WritesAndRemovesComKeysAndFilterMapperEntries)
{
    vaz::dshow::testkit::ComScope com(COINIT_APARTMENTTHREADED);
    auto table = TestTable();
    const std::wstring key = L"CLSID\\" + ClsidText(CLSID_TestContainer);
    // The filter mapper keeps its entries under the category's Instance key, one subkey for each
    // filter's class identifier. This is separate from the COM key above, so both are checked.
    const std::wstring legacy =
        L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + ClsidText(CLSID_TestContainer);

    ASSERT_EQ(ModuleRegister(table, true), S_OK);
    ASSERT_EQ(ModuleRegister(table, true), S_OK);  // twice is fine
    std::wstring value;
    ASSERT_TRUE(ReadDefault(key, nullptr, value));
    EXPECT_EQ(value, L"Test Container");
    ASSERT_TRUE(ReadDefault(key + L"\\InprocServer32", nullptr, value));
    WCHAR self[MAX_PATH] = {};
    GetModuleFileNameW(g_hInst, self, MAX_PATH);
    // The server path must name the module this code runs in. Case is ignored because Windows file
    // names ignore it.
    EXPECT_EQ(_wcsicmp(value.c_str(), self), 0);
    ASSERT_TRUE(ReadDefault(key + L"\\InprocServer32", L"ThreadingModel", value));
    EXPECT_EQ(value, L"Both");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, legacy));

    ASSERT_EQ(ModuleRegister(table, false), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, legacy));
    EXPECT_EQ(ModuleRegister(table, false), S_OK);  // never registered: still fine
}

TEST(OvsDll, ExportsWorkWhenLoadedByFileName)
{
    vaz::dshow::testkit::ComScope com(COINIT_APARTMENTTHREADED);
    HMODULE ovs = LoadLibraryW(L"ovs.dll");
    ASSERT_NE(ovs, nullptr);
    using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using PlainFn = HRESULT(STDAPICALLTYPE*)();
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(GetProcAddress(ovs, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<PlainFn>(GetProcAddress(ovs, "DllCanUnloadNow"));
    auto reg = reinterpret_cast<PlainFn>(GetProcAddress(ovs, "DllRegisterServer"));
    auto unreg = reinterpret_cast<PlainFn>(GetProcAddress(ovs, "DllUnregisterServer"));
    // The pointers are called without further checks below, so a missing export has to end the
    // test here.
    ASSERT_TRUE(getClassObject && canUnload && reg && unreg);

    // A splitter form without a row, and the wrong interface.
    const CLSID mkvSplitter = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x3E, 0x6A}};
    void* p = nullptr;
    EXPECT_EQ(getClassObject(mkvSplitter, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    // This relies on row 2 being a built class, since an unbuilt one would answer
    // CLASS_E_CLASSNOTAVAILABLE.
    EXPECT_EQ(getClassObject(*FilterFactoryTable[2].m_ClsID, IID_IBaseFilter, &p), E_NOINTERFACE);
    // Refused requests must not leave a count behind that would keep the DLL loaded.
    EXPECT_EQ(canUnload(), S_OK);

    // Every row this build has gives a working factory.
    for (const CFactoryTemplate& row : FilterFactoryTable) {
        if (!row.m_lpfnNew)
            continue;
        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(*row.m_ClsID, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        EXPECT_EQ(canUnload(), S_FALSE);
        IBaseFilter* filter = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
        if (filter)
            filter->Release();
        factory->Release();
    }
    // A factory or filter leaked by one of the rows shows up here as S_FALSE.
    EXPECT_EQ(canUnload(), S_OK);

    // Registration round trip of the DLL itself.
    EXPECT_EQ(reg(), S_OK);
    for (const CFactoryTemplate& row : FilterFactoryTable) {
        // Registration must skip rows without a constructor, so for those the key is expected to
        // be absent.
        bool built = row.m_lpfnNew != nullptr;
        EXPECT_EQ(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText(*row.m_ClsID)), built) << row.m_Name;
    }
    EXPECT_EQ(unreg(), S_OK);
    for (const CFactoryTemplate& row : FilterFactoryTable)
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + ClsidText(*row.m_ClsID))) << row.m_Name;
    FreeLibrary(ovs);
}

// The expected value is worked out by loading the library here as well, so the test holds whether
// or not the library is present.
TEST(Bindings, MissingLibrariesGiveNullEntries)
{
    // Bound on first use when the library is beside the program, else null.
    HMODULE codec = LoadLibraryW(L"ovcodec.dll");
    // The && stops at a null module handle, so GetProcAddress is not asked about a library that
    // failed to load.
    EXPECT_EQ(g_fftInit.Get() != nullptr, codec && GetProcAddress(codec, "av_fft_init"));
    EXPECT_EQ(g_fftEnd.Get() != nullptr, codec && GetProcAddress(codec, "av_fft_end"));
    EXPECT_EQ(static_cast<bool>(g_fftCalc), codec && GetProcAddress(codec, "av_fft_calc"));
    if (codec)
        FreeLibrary(codec);
    HMODULE wm = LoadLibraryW(L"wmvcore.dll");
    EXPECT_EQ(g_wmCreateReader.Get() != nullptr, wm && GetProcAddress(wm, "WMCreateReader"));
    if (wm)
        FreeLibrary(wm);
}
