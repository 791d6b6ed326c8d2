#include <comdef.h>

#include <gtest/gtest.h>

#include <msxml2.h>

namespace {

// A COM object that reports rich errors for IPersist only.
class ErrorSource : public ISupportErrorInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_ISupportErrorInfo) {
            *ppv = static_cast<ISupportErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override
    {
        return riid == IID_IPersist ? S_OK : S_FALSE;
    }
    ULONG refs = 1;
};

void LeaveErrorInfo(const wchar_t* description)
{
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(S_OK, CreateErrorInfo(&create));
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(L"test"));
    IErrorInfo* info = nullptr;
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    SetErrorInfo(0, info);
    info->Release();
    create->Release();
}

class ComTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

}  // namespace

TEST(BstrT, NarrowConversions)
{
    _bstr_t b("narrow text");
    EXPECT_EQ(11u, b.length());
    EXPECT_STREQ(L"narrow text", static_cast<const wchar_t*>(b));
    EXPECT_STREQ("narrow text", static_cast<const char*>(b));

    _bstr_t w(L"wide");
    EXPECT_STREQ("wide", static_cast<const char*>(w));
    _bstr_t joined = w + _bstr_t("+") + "tail";
    EXPECT_STREQ("wide+tail", static_cast<const char*>(joined));

    _bstr_t none(static_cast<const char*>(nullptr));
    EXPECT_EQ(0u, none.length());
    EXPECT_EQ(nullptr, _com_util::ConvertBSTRToString(nullptr));
    EXPECT_EQ(nullptr, _com_util::ConvertStringToBSTR(nullptr));
}

TEST(VariantT, NarrowStringsAndMissing)
{
    _variant_t v("abc");
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_STREQ(L"abc", v.bstrVal);
    EXPECT_EQ(VT_ERROR, vtMissing.vt);
    EXPECT_EQ(DISP_E_PARAMNOTFOUND, vtMissing.scode);
    _variant_t n(42L);
    EXPECT_STREQ("42", static_cast<const char*>(static_cast<_bstr_t>(n)));
}

TEST_F(ComTest, IssueErrorExPicksUpErrorInfo)
{
    ErrorSource source;
    LeaveErrorInfo(L"rich description");
    try {
        _com_issue_errorex(E_ACCESSDENIED, &source, IID_IPersist);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_ACCESSDENIED, e.Error());
        EXPECT_STREQ(L"rich description", static_cast<const wchar_t*>(e.Description()));
        EXPECT_STREQ(L"test", static_cast<const wchar_t*>(e.Source()));
    }

    // An interface without rich errors: only the result travels.
    LeaveErrorInfo(L"not for this interface");
    try {
        _com_issue_errorex(E_FAIL, &source, IID_IStream);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_FAIL, e.Error());
        IErrorInfo* info = e.ErrorInfo();
        EXPECT_EQ(nullptr, info);
        if (info)
            info->Release();
        EXPECT_NE(nullptr, e.ErrorMessage());
    }
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(1u, source.refs);

    try {
        _com_issue_error(E_OUTOFMEMORY);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_OUTOFMEMORY, e.Error());
    }
}

TEST_F(ComTest, DispatchHelpersOnARealObject)
{
    // The DOM document's automation interface serves as the callee.
    IDispatch* doc = nullptr;
    const CLSID domDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
    ASSERT_EQ(S_OK, CoCreateInstance(domDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&doc)));
    auto id = [&](const wchar_t* name) {
        DISPID d = DISPID_UNKNOWN;
        LPOLESTR n = const_cast<LPOLESTR>(name);
        EXPECT_EQ(S_OK, doc->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &d)) << name;
        return d;
    };

    EXPECT_EQ(S_OK, _com_dispatch_propput(doc, id(L"async"), VT_BOOL, VARIANT_FALSE));
    VARIANT_BOOL async = VARIANT_TRUE;
    EXPECT_EQ(S_OK, _com_dispatch_propget(doc, id(L"async"), VT_BOOL, &async));
    EXPECT_EQ(VARIANT_FALSE, async);

    VARIANT_BOOL ok = VARIANT_FALSE;
    _bstr_t xml(L"<root a=\"1\"><child/></root>");
    EXPECT_EQ(S_OK, _com_dispatch_method(doc, id(L"loadXML"), DISPATCH_METHOD, VT_BOOL, &ok, L"\x0008",
                                         static_cast<BSTR>(xml)));
    EXPECT_EQ(VARIANT_TRUE, ok);

    // A narrow C string argument and an interface result.
    IDispatch* node = nullptr;
    EXPECT_EQ(S_OK, _com_dispatch_method(doc, id(L"selectSingleNode"), DISPATCH_METHOD, VT_DISPATCH, &node, L"\x001E",
                                         "//child"));
    ASSERT_NE(nullptr, node);
    node->Release();

    BSTR text = nullptr;
    EXPECT_EQ(S_OK, _com_dispatch_propget(doc, id(L"xml"), VT_BSTR, &text));
    EXPECT_NE(nullptr, wcsstr(text, L"<child/>"));
    SysFreeString(text);

    // The result coerced to another type.
    long len = -1;
    IDispatch* list = nullptr;
    EXPECT_EQ(S_OK,
              _com_dispatch_method(doc, id(L"selectNodes"), DISPATCH_METHOD, VT_DISPATCH, &list, L"\x001F", L"//*"));
    ASSERT_NE(nullptr, list);
    DISPID lengthId = DISPID_UNKNOWN;
    LPOLESTR lengthName = const_cast<LPOLESTR>(L"length");
    list->GetIDsOfNames(IID_NULL, &lengthName, 1, LOCALE_USER_DEFAULT, &lengthId);
    BSTR lenText = nullptr;
    EXPECT_EQ(S_OK, _com_dispatch_propget(list, lengthId, VT_BSTR, &lenText));
    EXPECT_STREQ(L"2", lenText);
    SysFreeString(lenText);
    EXPECT_EQ(S_OK, _com_dispatch_raw_propget(list, lengthId, VT_I4, &len));
    EXPECT_EQ(2, len);
    list->Release();

    // Failures: raw forms report, the others raise.
    HRESULT unknown = _com_dispatch_raw_method(doc, 0x7777, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    EXPECT_TRUE(FAILED(unknown));
    EXPECT_EQ(E_INVALIDARG,
              _com_dispatch_raw_method(doc, id(L"loadXML"), DISPATCH_METHOD, VT_EMPTY, nullptr, L"\x0040", 0));
    HRESULT raised = S_OK;
    try {
        _com_dispatch_propget(doc, 0x7777, VT_I4, &len);
    } catch (const _com_error& e) {
        raised = e.Error();
    }
    EXPECT_EQ(unknown, raised);
    doc->Release();
}
