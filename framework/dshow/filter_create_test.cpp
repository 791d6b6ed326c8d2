#include "framework/dshow/filter_create.h"

#include "framework/system/folders.h"
#include "framework/testutil/program_copy.h"
#include "framework/testutil/temp_folder_test.h"
#include "platform/atl/atlbase.h"
#include "platform/dshow/testkit/module_fixture/fixture_filters.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path();
}

std::wstring ClassKey()
{
    wchar_t text[64];
    StringFromGUID2(CLSID_FixtureFactoryFilter, text, 64);
    return std::wstring(L"CLSID\\") + text;
}

// Calls make(&filter) and checks that it gave a filter of the class.
template <class Make>
bool Created(REFCLSID clsid, Make make)
{
    CComPtr<IBaseFilter> f;
    const HRESULT hr = make(&f);
    CLSID got = GUID_NULL;
    return SUCCEEDED(hr) && f && SUCCEEDED(f->GetClassID(&got)) && IsEqualCLSID(got, clsid);
}

bool Loaded(const wchar_t* name)
{
    return GetModuleHandleW((ProgramFolder() / name).c_str()) != nullptr;
}

// Runs inside a program copy whose folder holds the libraries of the mode.
TEST(FilterCreateChild, Scenario)
{
    if (!ProgramCopy::IsCopy())
        GTEST_SKIP();
    InitProgramFolder();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring mode = ProgramCopy::Mode();
    using ProgramCopy::Report;
    {
        CComPtr<IBaseFilter> f;
        if (mode == L"com") {
            HKEY key;
            RegCreateKeyExW(HKEY_CLASSES_ROOT, (ClassKey() + L"\\InprocServer32").c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr);
            const std::wstring dll = (ProgramFolder() / L"comcopy.dll").wstring();
            RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                           static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
            RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"Both"), 10);
            RegCloseKey(key);
            Report(L"com", Created(CLSID_FixtureFactoryFilter,
                                   [](IBaseFilter** p) { return CreateFilterByClsid(CLSID_FixtureFactoryFilter, p); }));
            Report(L"com.comcopy", Loaded(L"comcopy.dll"));
            Report(L"com.ovs", Loaded(L"ovs.dll"));
            RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str());
        }
        Report(L"factory", Created(CLSID_FixtureFactoryFilter,
                                   [](IBaseFilter** p) { return CreateFilterByClsid(CLSID_FixtureFactoryFilter, p); }));
        Report(L"direct", Created(CLSID_FixtureDirectFilter,
                                  [](IBaseFilter** p) { return CreateFilterByClsid(CLSID_FixtureDirectFilter, p); }));
        Report(L"ovs", Loaded(L"ovs.dll"));
        Report(L"ovavf", Loaded(L"ovavf.dll"));

        IBaseFilter* raw = reinterpret_cast<IBaseFilter*>(1);
        const HRESULT unknown = CreateFilterByClsid(CLSID_FixtureFailingFilter, &raw);
        Report(L"unknown.failed", FAILED(unknown) && raw == nullptr);
        Report(L"null.out", CreateFilterByClsid(CLSID_FixtureDirectFilter, nullptr) == E_POINTER);

        Report(L"libs.empty", Created(CLSID_FixtureDirectFilter, [](IBaseFilter** p) {
                   return CreateFilterFromLibraries(CLSID_FixtureDirectFilter, p, L"");
               }));
        Report(L"libs.missing", Created(CLSID_FixtureDirectFilter, [](IBaseFilter** p) {
                   return CreateFilterFromLibraries(CLSID_FixtureDirectFilter, p, L"C:\\none.dll");
               }));
        const std::wstring own = (ProgramFolder() / L"comcopy.dll").wstring();
        if (mode == L"com")
            Report(L"libs.given", Created(CLSID_FixtureDirectFilter, [&](IBaseFilter** p) {
                       return CreateFilterFromLibraries(CLSID_FixtureDirectFilter, p, own.c_str());
                   }));
    }
    CoUninitialize();
}

class FilterCreate : public TempFolderTest {
protected:
    FilterCreate() : TempFolderTest(L"vaz_fw_dshow_create_", true) {}
    void Place(const wchar_t* as)
    {
        fs::copy_file(ProgramFolder() / kFixtureFilterLibrary, dir_ / as, fs::copy_options::overwrite_existing);
    }
    std::map<std::wstring, std::wstring> Run(const wchar_t* mode)
    {
        return ProgramCopy::Run(dir_, L"FilterCreateChild.Scenario", mode);
    }
};

TEST_F(FilterCreate, FromTheOwnLibraryWithoutTheOutsideOne)
{
    Place(L"ovs.dll");
    auto r = Run(L"ovs");
    ASSERT_EQ(r[L"exit"], L"0");
    EXPECT_EQ(r[L"direct"], L"1");
    EXPECT_EQ(r[L"factory"], L"1");
    EXPECT_EQ(r[L"ovs"], L"1");
    EXPECT_EQ(r[L"ovavf"], L"0");
    EXPECT_EQ(r[L"unknown.failed"], L"1");
    EXPECT_EQ(r[L"null.out"], L"1");
    EXPECT_EQ(r[L"libs.empty"], L"1");
    EXPECT_EQ(r[L"libs.missing"], L"1");
}

TEST_F(FilterCreate, FromTheOutsideLibraryAlone)
{
    Place(L"ovavf.dll");
    auto r = Run(L"ovavf");
    ASSERT_EQ(r[L"exit"], L"0");
    EXPECT_EQ(r[L"direct"], L"1");
    EXPECT_EQ(r[L"ovs"], L"0");
    EXPECT_EQ(r[L"ovavf"], L"1");
    EXPECT_EQ(r[L"libs.empty"], L"1");
}

TEST_F(FilterCreate, RegisteredClassesComeThroughComFirst)
{
    Place(L"ovs.dll");
    Place(L"comcopy.dll");
    auto r = Run(L"com");
    ASSERT_EQ(r[L"exit"], L"0");
    EXPECT_EQ(r[L"com"], L"1");
    EXPECT_EQ(r[L"com.comcopy"], L"1");
    EXPECT_EQ(r[L"com.ovs"], L"0");
    // With the registration gone the same call is served by ovs.dll.
    EXPECT_EQ(r[L"factory"], L"1");
    EXPECT_EQ(r[L"ovs"], L"1");
    EXPECT_EQ(r[L"libs.given"], L"1");
}

TEST_F(FilterCreate, NothingServesWithoutLibraries)
{
    auto r = Run(L"none");
    ASSERT_EQ(r[L"exit"], L"0");
    EXPECT_EQ(r[L"direct"], L"0");
    EXPECT_EQ(r[L"unknown.failed"], L"1");
    EXPECT_EQ(r[L"libs.empty"], L"0");
}

}  // namespace
