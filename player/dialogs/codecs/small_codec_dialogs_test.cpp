// The snapshot template editor's line ends and the system filter picker's
// rows against an enumeration of our own.
#include <gtest/gtest.h>

#include "player/dialogs/codecs/add_sys_filter_dialog.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "player/dialogs/codecs/format_setting_dialog.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/fg_filter.h"

#include <uuids.h>

#include <set>

TEST(FormatSettingDialog, LineEndsAndResults)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // The third text mixes both kinds of line end; its "\r\n\n" must become exactly two line ends,
    // neither merged nor doubled.
    const Case cases[] = {
        {L"a\nb\n", L"a\r\nb\r\n"},
        {L"a\r\nb", L"a\r\nb"},
        {L"a\r\n\nb\r\n", L"a\r\n\r\nb\r\n"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLineEnds(c.in), CString(c.out)) << c.in;

    CFormatSettingDialog ok(nullptr);
    ok.m_explanation = L"tokens\n%DATE%";
    ok.m_template = L"%SRCNAME%\n%VIDEO_CODEC%";
    CString shown;
    // The driver has to be set up before DoModal, which does not return until the dialog is
    // closed.
    DialogTest::ModalDriver driver({[&](HWND dialog) {
        wchar_t text[200] = {};
        GetDlgItemTextW(dialog, IDC_FS_TEMPLATE, text, 200);
        shown = text;
        SetDlgItemTextW(dialog, IDC_FS_TEMPLATE, L"%SRCNAME%\r\n%VIDEO_CODEC%\r\n%APP_NAME%");
        // Posted and not sent, so the dialog handles OK only after this function has returned.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_EQ(ok.DoModal(), IDOK);
    // The member was set with a bare "\n", so this shows that the text was converted before it
    // reached the control.
    EXPECT_EQ(shown, CString(L"%SRCNAME%\r\n%VIDEO_CODEC%"));
    EXPECT_EQ(std::wstring(ok.m_template.GetString()), L"%SRCNAME%\r\n%VIDEO_CODEC%\r\n%APP_NAME%");

    CFormatSettingDialog cancel(nullptr);
    cancel.m_template = L"keep\nme";
    DialogTest::ModalDriver again({[&](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_FS_TEMPLATE, L"changed");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    // Cancel drops the edit, yet the member is not quite what was put in: its line ends were
    // already converted when the dialog opened.
    EXPECT_EQ(cancel.m_template, CString(L"keep\r\nme"));
}

namespace {

// The names of the installed filters above MERIT_DO_NOT_USE, read here from
// the registration data (the merit property, else usable).
std::multiset<std::wstring> ListedFilterNames()
{
    // A multiset, since two installed filters may share a name and both must be counted.
    std::multiset<std::wstring> names;
    CComPtr<ICreateDevEnum> devices;
    CComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator, which counts as success, so the result is
    // compared with S_OK itself.
    if (FAILED(devices.CoCreateInstance(CLSID_SystemDeviceEnum)) ||
        devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0) != S_OK)
        return names;
    // The release belongs in the loop header so that the continue statements run it too; CComPtr
    // expects to be empty when its address is taken for the next moniker.
    for (CComPtr<IMoniker> m; monikers->Next(1, &m, nullptr) == S_OK; m.Release()) {
        CComPtr<IPropertyBag> bag;
        if (FAILED(m->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
            continue;
        CComVariant name;
        if (FAILED(bag->Read(L"FriendlyName", &name, nullptr)) || name.vt != VT_BSTR)
            continue;
        CFGFilterRegistry filter(m);
        if (filter.merit_ > MeritFromDirectShow(MERIT_DO_NOT_USE))
            names.insert(name.bstrVal);
    }
    return names;
}

}  // namespace

TEST(AddSysFilterDialog, ListsUsableFiltersAndReturnsTheChosenInOrder)
{
    const std::multiset<std::wstring> expected = ListedFilterNames();
    // The test selects rows 0 to 2, so it needs at least three filters on the machine.
    ASSERT_GE(expected.size(), 3u);
    std::multiset<std::wstring> rows;
    std::vector<std::wstring> chosen;
    CDlgAddSysFilter dialog(nullptr);
    // Before DoModal there is no control to return; while the dialog is open the same id gives the
    // dialog itself, as checked below.
    EXPECT_EQ(dialog.GetControl(0x2D00), nullptr);
    CWnd* self = nullptr;
    DialogTest::ModalDriver driver({[&](HWND) {
        CListCtrl& list = dialog.FilterList();
        self = dialog.GetControl(0x2D00);
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.insert(list.GetItemText(i, 0).GetString());
        // Rows 2, 0 and 1 selected: the result comes top to bottom.
        for (int i : {2, 0, 1})
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        // The names are read while the list still has its window, for comparison after the dialog
        // has closed.
        chosen = {list.GetItemText(0, 0).GetString(), list.GetItemText(1, 0).GetString(),
                  list.GetItemText(2, 0).GetString()};
        dialog.PostMessage(WM_COMMAND, IDOK, 0);
    }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(self, &dialog);
    // Compares names and their counts but not the order of the rows.
    EXPECT_EQ(rows, expected);
    // Must hold before the loop, which uses its counter as an index into the three chosen names.
    ASSERT_EQ(dialog.GetMonikers().size(), 3u);
    size_t i = 0;
    for (const CComPtr<IMoniker>& m : dialog.GetMonikers()) {
        CComPtr<IPropertyBag> bag;
        ASSERT_HRESULT_SUCCEEDED(m->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)));
        CComVariant name;
        ASSERT_HRESULT_SUCCEEDED(bag->Read(L"FriendlyName", &name, nullptr));
        EXPECT_EQ(std::wstring(name.bstrVal), chosen[i++]);
    }
}

// OK is accepted with nothing selected: the dialog still returns IDOK and the result is just
// empty.
TEST(AddSysFilterDialog, OkWithoutSelectionChoosesNothing)
{
    CDlgAddSysFilter dialog(nullptr);
    DialogTest::ModalDriver driver({[&](HWND) { dialog.PostMessage(WM_COMMAND, IDOK, 0); }});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.GetMonikers().empty());
}
