// The program's property sheet over test pages made by a test object's
// private factory: the page area fitted to the visible controls, the sheet
// following page switches, and Apply only for dirty pages.
#include <gtest/gtest.h>

#include "framework/dshow/com_property_sheet.h"
#include "player/dialogs/settings/testing/dialog_rig.h"

#include <olectl.h>
#include <uuids.h>

#include <vector>

namespace {

constexpr CLSID kPageA = {0x5A0C1E11, 0x2B3D, 0x4C4E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x01}};
constexpr CLSID kPageB = {0x5A0C1E11, 0x2B3D, 0x4C4E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x02}};
// No source can make this one.
constexpr CLSID kPageMissing = {0x5A0C1E11, 0x2B3D, 0x4C4E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x03}};

// A page whose window holds visible static controls at the given rectangles.
class TestPage : public IPropertyPage {
public:
    TestPage(const wchar_t* title, std::vector<RECT> controls) : title_(title), controls_(std::move(controls)) {}
    virtual ~TestPage() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IPropertyPage) {
            *ppv = static_cast<IPropertyPage*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override
    {
        site_ = site;
        return S_OK;
    }
    STDMETHODIMP Activate(HWND parent, LPCRECT, BOOL) override
    {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 400, 300, parent,
                                  nullptr, nullptr, nullptr);
        for (const RECT& r : controls_)
            CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, window_, nullptr, nullptr, nullptr);
        // A hidden control counts for nothing.
        CreateWindowExW(0, L"STATIC", L"h", WS_CHILD, 300, 250, 50, 20, window_, nullptr, nullptr, nullptr);
        return S_OK;
    }
    STDMETHODIMP Deactivate() override
    {
        if (window_)
            DestroyWindow(window_);
        window_ = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override
    {
        info->cb = sizeof(*info);
        const size_t bytes = (wcslen(title_) + 1) * sizeof(wchar_t);
        info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        memcpy(info->pszTitle, title_, bytes);
        info->size = {200, 150};
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        info->dwHelpContext = 0;
        return S_OK;
    }
    STDMETHODIMP SetObjects(ULONG count, IUnknown**) override
    {
        objects_ = count;
        return S_OK;
    }
    STDMETHODIMP Show(UINT) override { return S_OK; }
    STDMETHODIMP Move(LPCRECT) override { return S_OK; }
    STDMETHODIMP IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    STDMETHODIMP Apply() override
    {
        ++applied_;
        dirty_ = false;
        return S_OK;
    }
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    void MakeDirty()
    {
        dirty_ = true;
        site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
    }
    HWND window_ = nullptr;
    int applied_ = 0;
    ULONG objects_ = 0;

private:
    ULONG refs_ = 1;
    const wchar_t* title_;
    std::vector<RECT> controls_;
    CComPtr<IPropertyPageSite> site_;
    bool dirty_ = false;
};

class TestObject : public IPropertyPageFactory {
public:
    std::vector<CLSID> ids = {kPageA, kPageMissing, kPageB};
    std::vector<RECT> controlsA = {{2, 2, 102, 52}};
    std::vector<RECT> controlsB = {{10, 12, 210, 172}};
    TestPage* pageA = nullptr;
    TestPage* pageB = nullptr;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_ISpecifyPropertyPages || riid == __uuidof(IPropertyPageFactory)) {
            *ppv = static_cast<IPropertyPageFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetPages(CAUUID* pages) override
    {
        pages->cElems = static_cast<ULONG>(ids.size());
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            pages->pElems[i] = ids[i];
        return S_OK;
    }
    STDMETHODIMP CreatePage(REFCLSID clsid, IPropertyPage** page) override
    {
        // The object keeps the first reference, so the test reads the page after the sheet.
        TestPage* made = nullptr;
        if (clsid == kPageA)
            made = pageA = new TestPage(L"Alpha", controlsA);
        else if (clsid == kPageB)
            made = pageB = new TestPage(L"Beta", controlsB);
        else
            return E_FAIL;
        made->AddRef();
        *page = made;
        return S_OK;
    }
    ~TestObject()
    {
        if (pageA)
            pageA->Release();
        if (pageB)
            pageB->Release();
    }
};

SIZE ClientSizeOf(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

RECT RectIn(HWND window, HWND parent)
{
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST(ComPropertySheet, FitsEachPageAndAppliesDirtyPagesOnly)
{
    TestObject object;
    SIZE contentA = {}, contentB = {}, sheetA = {}, sheetB = {};
    int okGapA = 0, okGapB = 0;
    bool applyAfterDirty = false, applyAfterApply = true;
    int tabs = 0;
    DialogTest::ModalDriver driver({
        [&](HWND sheet) {
            tabs = TabCtrl_GetItemCount(GetDlgItem(sheet, 0x3020));
            contentA = ClientSizeOf(object.pageA->window_);
            RECT s;
            GetWindowRect(sheet, &s);
            sheetA = {s.right - s.left, s.bottom - s.top};
            okGapA = s.bottom - RectIn(GetDlgItem(sheet, IDOK), nullptr).bottom;
            PropSheet_SetCurSel(sheet, nullptr, 1);
        },
        [&](HWND sheet) {
            contentB = ClientSizeOf(object.pageB->window_);
            RECT s;
            GetWindowRect(sheet, &s);
            sheetB = {s.right - s.left, s.bottom - s.top};
            okGapB = s.bottom - RectIn(GetDlgItem(sheet, IDOK), nullptr).bottom;
            object.pageB->MakeDirty();
        },
        [&](HWND sheet) {
            applyAfterDirty = IsWindowEnabled(GetDlgItem(sheet, 0x3021)) != FALSE;
            PropSheet_PressButton(sheet, PSBTN_APPLYNOW);
        },
        [&](HWND sheet) {
            applyAfterApply = IsWindowEnabled(GetDlgItem(sheet, 0x3021)) != FALSE;
            PropSheet_PressButton(sheet, PSBTN_CANCEL);
        },
    });
    ShowFilterPropertyPages(&object, nullptr, L"Test object");
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(tabs, 2);  // the page no source makes is left out
    // Controls from 2, 2: 4 beyond their right and bottom edges.
    EXPECT_EQ(contentA.cx, 106);
    EXPECT_EQ(contentA.cy, 56);
    // Controls from 10, 12: 10 and 12 beyond.
    EXPECT_EQ(contentB.cx, 220);
    EXPECT_EQ(contentB.cy, 184);
    EXPECT_EQ(sheetB.cx - sheetA.cx, 220 - 106);
    EXPECT_EQ(sheetB.cy - sheetA.cy, 184 - 56);
    EXPECT_EQ(okGapA, okGapB);
    EXPECT_TRUE(applyAfterDirty);
    EXPECT_FALSE(applyAfterApply);
    EXPECT_EQ(object.pageA->applied_, 0);
    EXPECT_EQ(object.pageB->applied_, 1);
    EXPECT_EQ(object.pageA->objects_, 1u);
}

TEST(ComPropertySheet, APageWithoutVisibleControlsGetsFourByFour)
{
    TestObject object;
    object.ids = {kPageA};
    object.controlsA.clear();
    SIZE content = {};
    DialogTest::ModalDriver driver({[&](HWND sheet) {
        content = ClientSizeOf(object.pageA->window_);
        PropSheet_PressButton(sheet, PSBTN_OK);
    }});
    ShowFilterPropertyPagesSafe(&object, nullptr, nullptr);
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(content.cx, 4);
    EXPECT_EQ(content.cy, 4);
}

TEST(ComPropertySheet, NothingToShowOpensNothing)
{
    TestObject object;
    object.ids = {kPageMissing};
    bool opened = false;
    DialogTest::ModalDriver driver({[&](HWND sheet) {
        opened = true;
        PropSheet_PressButton(sheet, PSBTN_CANCEL);
    }});
    ShowFilterPropertyPagesSafe(&object, nullptr, nullptr);
    DialogTest::Pump(200);
    EXPECT_FALSE(opened);
    ShowFilterPropertiesByName(nullptr, L"none", nullptr);
    CComPtr<IFilterGraph> graph;
    ASSERT_HRESULT_SUCCEEDED(graph.CoCreateInstance(CLSID_FilterGraph));
    ShowFilterPropertiesByName(graph, L"not in the graph", nullptr);
    DialogTest::Pump(200);
    EXPECT_FALSE(opened);
}
