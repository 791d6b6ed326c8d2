#include "framework/dshow/filter_identity.h"
#include "framework/dshow/moniker_helpers.h"
#include "framework/dshow/ovs_class_ids.h"

#include <gtest/gtest.h>

#include "platform/atl/atlbase.h"

#include <uuids.h>

namespace {

constexpr GUID kClsid = {0xA7054EDF, 0x944B, 0x4021, {0x90, 0x0A, 0x92, 0xF6, 0x35, 0x4B, 0x77, 0x84}};

CString ExistingFile()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(ExternalFilterDesc, FormatParsesBack)
{
    const CString path = ExistingFile();
    ExternalFilterDesc out;
    ASSERT_TRUE(out.Format(path, L"MORVA Video/Transform", kClsid, MEDIATYPE_Video, 0x600000, true));
    CString expected;
    expected.Format(L"@ext:\"%s\":MORVA Video/Transform:{A7054EDF-944B-4021-900A-92F6354B7784}\\"
                    L"{73646976-0000-0010-8000-00AA00389B71}:6291456:true",
                    path.GetString());
    EXPECT_STREQ(out.GetText(), expected);

    ExternalFilterDesc in;
    ASSERT_TRUE(in.Parse(out.GetText()));
    EXPECT_STREQ(in.GetText(), out.GetText());
    EXPECT_STREQ(in.GetPath(), path);
    EXPECT_STREQ(in.GetName(), L"MORVA Video/Transform");
    CLSID clsid;
    ASSERT_TRUE(in.GetClsid(&clsid));
    EXPECT_TRUE(IsEqualGUID(clsid, kClsid));
    EXPECT_TRUE(IsEqualGUID(in.GetMediaType(), MEDIATYPE_Video));
    EXPECT_EQ(in.GetMerit(), 0x600000);
    EXPECT_TRUE(in.GetFlag());

    ASSERT_TRUE(out.Format(path, L"n", kClsid, GUID_NULL, -5, false));
    ASSERT_TRUE(in.Parse(out.GetText()));
    EXPECT_EQ(in.GetMerit(), -5);
    EXPECT_FALSE(in.GetFlag());
}

TEST(ExternalFilterDesc, ParseTable)
{
    const CString path = ExistingFile();
    const CString ids = L"{A7054EDF-944B-4021-900A-92F6354B7784}\\{73646976-0000-0010-8000-00AA00389B71}";
    struct Case {
        CString text;
        bool ok;
        int merit;
        bool flag;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"@ext:\"" + path + L"\":Name:" + ids, true, 0, false, L"Name"},
        {L"@ext:\"" + path + L"\":Name:" + ids + L":77", true, 77, false, L"Name"},
        {L"@ext:\"" + path + L"\":Name:" + ids + L":1:TRUE", true, 1, true, L"Name"},
        {L"@ext:\"" + path + L"\":Name:" + ids + L":1:True", true, 1, true, L"Name"},
        {L"@ext:\"" + path + L"\":Name:" + ids + L":1:yes", true, 1, false, L"Name"},
        // Extra colons and backslashes are skipped.
        {L"@ext:\"" + path +
             L"\":::Name:\\\\{A7054EDF-944B-4021-900A-92F6354B7784}\\::"
             L"{73646976-0000-0010-8000-00AA00389B71}::2::true",
         true, 2, true, L"Name"},
        // An empty name swallows the CLSID pair.
        {L"@ext:\"" + path + L"\"::" + ids + L":1:true", false, 0, false, nullptr},
        // A name with a colon is cut and the CLSID test fails.
        {L"@ext:\"" + path + L"\":Na:me:" + ids + L":1:true", false, 0, false, nullptr},
        {L"@ext:\"C:\\no\\such\\file.dll\":Name:" + ids, false, 0, false, nullptr},
        // Only the braced form names a class: a program id or a bare GUID does not.
        {L"@ext:\"" + path + L"\":Name:Msxml2.DOMDocument.3.0\\{73646976-0000-0010-8000-00AA00389B71}", false, 0,
         false, nullptr},
        {L"@ext:\"" + path + L"\":Name:A7054EDF-944B-4021-900A-92F6354B7784\\{73646976-0000-0010-8000-00AA00389B71}",
         false, 0, false, nullptr},
        {L"@ext:\"\":Name:" + ids, false, 0, false, nullptr},
        {L"@EXT:\"" + path + L"\":Name:" + ids, false, 0, false, nullptr},
        {L"@ext\"" + path + L"\":Name:" + ids, false, 0, false, nullptr},
        {L"@ext:\"" + path, false, 0, false, nullptr},
        {L"", false, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        ExternalFilterDesc d;
        d.Format(L"kept", L"kept", kClsid, GUID_NULL, 9, true);
        EXPECT_EQ(d.Parse(c.text), c.ok) << c.text.GetString();
        if (c.ok) {
            EXPECT_EQ(d.GetMerit(), c.merit) << c.text.GetString();
            EXPECT_EQ(d.GetFlag(), c.flag) << c.text.GetString();
            EXPECT_STREQ(d.GetName(), c.name);
        } else {
            EXPECT_STREQ(d.GetName(), L"kept");
            EXPECT_EQ(d.GetMerit(), 9);
        }
    }
}

TEST(ExternalFilterDesc, ClsidAndNames)
{
    ExternalFilterDesc fresh;
    CLSID c;
    EXPECT_FALSE(fresh.GetClsid(&c));
    EXPECT_TRUE(fresh.GetFlag());
    ExternalFilterDesc zero;
    ASSERT_TRUE(zero.Format(L"p", L"n", GUID_NULL, GUID_NULL, 0, true));
    EXPECT_FALSE(zero.GetClsid(&c));

    EXPECT_TRUE(IsExternalFilterName(L"@ext:anything"));
    EXPECT_FALSE(IsExternalFilterName(L"@ext"));
    EXPECT_FALSE(IsExternalFilterName(L"@Ext:x"));
    EXPECT_FALSE(IsExternalFilterName(nullptr));

    ExternalFilterDesc d;
    ASSERT_TRUE(d.Format(ExistingFile(), L"Library Filter", kClsid, GUID_NULL, 0, true));
    CLSID got;
    ASSERT_TRUE(GetFilterClsidFromName(d.GetText(), &got));
    EXPECT_TRUE(IsEqualGUID(got, kClsid));
    CString name;
    ASSERT_TRUE(GetFilterNameFromName(d.GetText(), name));
    EXPECT_STREQ(name, L"Library Filter");
    EXPECT_FALSE(GetFilterNameFromName(L"@ext:\"C:\\gone.dll\":x:{0}\\{0}", name));
}

TEST(FilterIdentity, MonikersOfRegisteredFilters)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The legacy filter category always holds the system's own filters.
    const wchar_t* display =
        L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{E436EBB5-524F-11CE-9F53-0020AF0BA770}";
    CLSID clsid;
    ASSERT_TRUE(GetFilterClsidFromName(display, &clsid));
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_AsyncReader));
    CString name;
    EXPECT_TRUE(GetFilterNameFromName(display, name));
    EXPECT_FALSE(name.IsEmpty());
    CComPtr<IMoniker> m;
    EXPECT_FALSE(SUCCEEDED(ParseMonikerName(L"", &m)) && m);
    EXPECT_FALSE(GetFilterClsidFromName(L"no moniker here", &clsid));
    // Names from settings files: only the device form is parsed, so none of
    // these makes an object of a class or reaches the network.
    CString upper = display;
    upper.Replace(L"@device:", L"@DEVICE:");
    EXPECT_TRUE(GetFilterClsidFromName(upper, &clsid));
    for (const wchar_t* text : {L"clsid:E436EBB5-524F-11CE-9F53-0020AF0BA770", L"http://127.0.0.1:9/filter.ax",
                                L"file:C:\\windows\\system32\\quartz.dll", L"@ext:\"C:\\x.ax\":Name:{0}"}) {
        CComPtr<IMoniker> other;
        EXPECT_EQ(ParseMonikerName(text, &other), MK_E_SYNTAX) << text;
        EXPECT_FALSE(other);
        CComPtr<IBaseFilter> filter;
        std::wstring friendly;
        EXPECT_FALSE(CreateFilterFromDisplayName(text, &filter, friendly)) << text;
    }
    CoUninitialize();
}

TEST(FilterIdentity, OwnFilters)
{
    EXPECT_TRUE(IsOwnSourceFilter(kClsid));
    EXPECT_TRUE(IsOwnSourceFilter(CLSID_MorvaOggSource));
    EXPECT_FALSE(IsOwnSourceFilter(CLSID_MorvaBassSource));
    EXPECT_FALSE(IsOwnSourceFilter(GUID_NULL));
}

}  // namespace
