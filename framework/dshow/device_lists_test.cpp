/*
 * Checks the device lists against the real system enumerator. The fixture registers made-up
 * devices through the filter mapper or straight in the registry, the tests look for them among
 * whatever else the system lists, and TearDown removes them. Because other devices may be present,
 * the checks rest on relative order and on sizes compared with each other, not on fixed positions
 * or totals.
 */
#include "framework/dshow/device_lists.h"

#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"

#include <gtest/gtest.h>

#include <strmif.h>
#include <uuids.h>

#include <string>

namespace {

constexpr GUID kBdaTunerCategory = {0x71985F48, 0x1CA1, 0x11D3, {0x9C, 0xC8, 0x00, 0xC0, 0x4F, 0x79, 0x71, 0xE0}};

// Class ids differ only in the last byte, so n must be distinct within 0 to 255 for the devices of
// one test.
GUID DeviceClsid(int n)
{
    return GUID{0x5a8f3e14, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, static_cast<BYTE>(n)}};
}

// Holds borrowed pointers that TearDown reads again, so category and name must outlive the test
// body; the tests pass global GUIDs and string literals.
struct TestDevice {
    const GUID* category;
    const wchar_t* name;
    DWORD merit;
    int id;
};

// Devices registered in the prefix for one test, removed afterwards.
class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IFilterMapper2, reinterpret_cast<void**>(&mapper_)));
    }
    void TearDown() override
    {
        // The name doubles as the instance name in Register, so the same string finds the entry
        // again here.
        for (const auto& d : registered_)
            mapper_->UnregisterFilter(d.category, d.name, DeviceClsid(d.id));
        // Set only by RegisterNameless; with an empty path the delete would be aimed at the
        // classes root itself.
        if (!rawKey_.empty())
            RegDeleteTreeW(HKEY_CLASSES_ROOT, rawKey_.c_str());
        // The mapper has to go before CoUninitialize, while its COM apartment still exists.
        mapper_.Release();
        CoUninitialize();
    }
    void Register(const TestDevice& d)
    {
        REGFILTER2 rf = {};
        rf.dwVersion = 2;
        rf.dwMerit = d.merit;
        IMoniker* m = nullptr;
        ASSERT_HRESULT_SUCCEEDED(mapper_->RegisterFilter(DeviceClsid(d.id), d.name, &m, d.category, d.name, &rf));
        if (m)
            m->Release();
        // Reached only when the registration succeeded, since a failed ASSERT returns from this
        // helper; TearDown then undoes just what was done.
        registered_.push_back(d);
    }
    // A tuner entry with a class id but no friendly name.
    void RegisterNameless()
    {
        // Written by hand because the mapper stores the friendly name it is given, and this entry
        // must lack one.
        wchar_t cat[64];
        StringFromGUID2(kBdaTunerCategory, cat, 64);
        rawKey_ = std::wstring(L"CLSID\\") + cat + L"\\Instance\\VazNamelessTuner";
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, rawKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        wchar_t clsid[64];
        StringFromGUID2(DeviceClsid(9), clsid, 64);
        // The size is in bytes and counts the final null: 38 characters of class id make 39 * 2 =
        // 78.
        RegSetValueExW(key, L"CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid),
                       static_cast<DWORD>((wcslen(clsid) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    static int Position(const AudioRendererList& list, const wchar_t* friendly)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetFriendlyName(i) == friendly)
                return i;
        return -1;
    }
    CComPtr<IFilterMapper2> mapper_;
    std::vector<TestDevice> registered_;
    std::wstring rawKey_;
};

TEST_F(Devices, AudioRenderersByMeritLaterFirstAmongEquals)
{
    // The lowest merit is registered first and the highest last, and A before B, so the expected
    // order High, B, A, Low is the reverse of registration.
    Register({&CLSID_AudioRendererCategory, L"Vaz Test Low", 0x00100000, 1});
    Register({&CLSID_AudioRendererCategory, L"Vaz Test Equal A", 0x00700000, 2});
    Register({&CLSID_AudioRendererCategory, L"Vaz Test Equal B", 0x00700000, 3});
    Register({&CLSID_AudioRendererCategory, L"Vaz Test High", 0x7F000000, 4});

    AudioRendererList list;
    EXPECT_TRUE(list.Load());
    const int high = Position(list, L"Vaz Test High");
    const int a = Position(list, L"Vaz Test Equal A");
    const int b = Position(list, L"Vaz Test Equal B");
    const int low = Position(list, L"Vaz Test Low");
    ASSERT_GE(high, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(low, 0);
    EXPECT_LT(high, b);
    EXPECT_LT(b, a);  // equal merit: the later enumerated first
    EXPECT_LT(a, low);

    const CString display = list.GetDisplayName(high);
    EXPECT_EQ(list.IndexOf(display), high);
    CString upper(display);
    upper.MakeUpper();
    // IndexOf is case sensitive; a display name without lower-case letters could not show that, so
    // the check is skipped for it.
    if (upper != display) {
        EXPECT_NE(list.IndexOf(upper), high);
    }
    EXPECT_EQ(list.IndexOf(L"no such device"), -1);
    // -1 and GetCount() are the nearest indexes outside the list on either side.
    EXPECT_STREQ(list.GetDisplayName(-1), L"");
    EXPECT_STREQ(list.GetFriendlyName(list.GetCount()), L"");

    // Wine's own sound devices can come and go between two enumerations while
    // its audio driver starts in a new prefix, so the names are compared with
    // a list taken right after them.
    CStringArray names;
    AudioRendererList again;
    for (int attempt = 0; attempt < 5; ++attempt) {
        names.RemoveAll();
        // A leftover entry that must be gone after the fill, which replaces the contents; if it
        // stayed, the sizes would differ by one.
        names.Add(L"stale");
        EXPECT_TRUE(FillAudioRendererNames(names));
        EXPECT_TRUE(again.Load());
        if (names.GetSize() == again.GetCount())
            break;
        Sleep(200);
    }
    ASSERT_EQ(names.GetSize(), again.GetCount());
    for (int i = 0; i < again.GetCount(); ++i)
        EXPECT_STREQ(names[i], again.GetDisplayName(i));
    EXPECT_GE(Position(again, L"Vaz Test High"), 0);
    EXPECT_EQ(Singleton<AudioRendererList>::Instance(), Singleton<AudioRendererList>::Instance());
}

TEST_F(Devices, TunerListsAppendAndSkipNamelessDevices)
{
    Register({&kBdaTunerCategory, L"Vaz Test Tuner", 0x00200000, 5});
    RegisterNameless();
    CStringArray friendly, display;
    ASSERT_TRUE(FillBdaTunerList(friendly, display));
    // The system may have tuners of its own, so the first size is only remembered, and the second
    // call must double it.
    const INT_PTR once = display.GetSize();
    EXPECT_EQ(friendly.GetSize(), once);
    bool found = false;
    for (INT_PTR i = 0; i < friendly.GetSize(); ++i) {
        found = found || friendly[i] == L"Vaz Test Tuner";
        // The display name of a registry-based device contains its instance key, so the nameless
        // entry would show up here if it were listed.
        EXPECT_EQ(display[i].Find(L"VazNamelessTuner"), -1);
    }
    EXPECT_TRUE(found);
    FillBdaTunerList(friendly, display);
    EXPECT_EQ(display.GetSize(), 2 * once);
    EXPECT_EQ(friendly.GetSize(), 2 * once);

    // There may be no video input at all, so the result is ignored and only the pairing of the
    // arrays is checked.
    CStringArray vf, vd;
    FillVideoInputDeviceList(vf, vd);
    EXPECT_EQ(vf.GetSize(), vd.GetSize());
}

}  // namespace
