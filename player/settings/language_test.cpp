// Defaults and control texts taken from the language document.
#include <msxml2.h>

#include <gtest/gtest.h>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

const wchar_t kDocument[] = L"<configuration>"
                            L"<common><title title='Absolute title'/></common>"
                            L"<option><lang type='page' title='Language page'>"
                            L"<volume type='slider' title='Volume' default='75'/>"
                            L"<enabled type='check' title='Enable it' default='true'/>"
                            L"<capital type='check' title='Capital' default='True'/>"
                            L"<negative type='edit' default='-5'/>"
                            L"<percent type='slider' default='50%'/>"
                            L"<mode type='text' title='Mode label' default='9'/>"
                            L"<mode type='combo' default='2'><item>A</item><item></item><item>C</item></mode>"
                            L"<own type='check' default='false'/>"
                            L"<ctrlpath type='check' title='Own path control' default='true'/>"
                            L"<name type='edit' default='7'/>"
                            L"<empty type='combo'/>"
                            L"</lang></option></configuration>";

enum : int {
    kVolume = 2001,
    kEnabled,
    kCapital,
    kNegative,
    kPercent,
    kModeLabel,
    kMode,
    kOwn,
    kAbsolute,
    kName,
    kEmpty,
    kEnd
};

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const CLSID kDom = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(kDom, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                                  reinterpret_cast<void**>(&document)));
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_HRESULT_SUCCEEDED(document->loadXML(CComBSTR(kDocument), &ok));
        ASSERT_EQ(VARIANT_TRUE, ok);
        Singleton<LanguageText>::Instance()->SetDocument(document);
        Singleton<LanguageDocument>::Instance()->SetDocument(document);
    }
    void TearDown() override
    {
        Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
        Singleton<LanguageDocument>::Instance()->ReleaseLanguageDocument();
    }
    std::unique_ptr<TablePage> MakePage(PageHandler* handler)
    {
        std::vector<ControlTableRow> controls = {
            {kCtrlSlider, nullptr, nullptr, L"volume"},       {kCtrlCheck, nullptr, nullptr, L"enabled"},
            {kCtrlCheck, nullptr, nullptr, L"capital"},       {kCtrlEdit, nullptr, nullptr, L"negative"},
            {kCtrlSlider, nullptr, nullptr, L"percent"},      {kCtrlText, nullptr, nullptr, L"mode"},
            {kCtrlCombo, nullptr, nullptr, L"mode"},          {kCtrlCheck, nullptr, nullptr, L"ctrlpath"},
            {kCtrlText, nullptr, nullptr, L"//common/title"}, {kCtrlEdit, nullptr, nullptr, L"name"},
            {kCtrlCombo, nullptr, nullptr, L"empty"}};
        std::vector<ValueTableRow> rows = {Row(kTypeInt, L"Volume", 10, kVolume),
                                           Row(kTypeBool, L"Enabled", 0, kEnabled),
                                           Row(kTypeBool, L"Capital", 0, kCapital),
                                           Row(kTypeInt, L"Negative", 4, kNegative),
                                           Row(kTypePercent, L"Percent", 0, kPercent),
                                           Row(kTypeInt, L"Mode", 0, kMode),
                                           Row(kTypeBool, L"Own", 1, kOwn, nullptr, 0, 0, L"own"),
                                           Row(kTypeString, L"Name", reinterpret_cast<INT_PTR>(L"x"), kName),
                                           Row(kTypeInt, L"NoControl", 33, 0, nullptr, 0, 0, L"volume"),
                                           Row(kTypeInt, L"Absolute", 3, kAbsolute)};
        return std::make_unique<TablePage>(L"Lang", &director, handler, rows, kVolume, controls);
    }
    CComPtr<IXMLDOMDocument> document;
    Director director{nullptr};
};

}  // namespace

TEST_F(LanguageTest, DefaultsComeFromTheDefaultAttributes)
{
    TablePage* page = AddTestPage(director, MakePage(nullptr));
    EXPECT_EQ(75, static_cast<ValueInt*>(page->GetValue(0))->Get());
    EXPECT_TRUE(static_cast<ValueBool*>(page->GetValue(1))->Get());
    EXPECT_FALSE(static_cast<ValueBool*>(page->GetValue(2))->Get());  // "True" is not "true"
    EXPECT_EQ(4, static_cast<ValueInt*>(page->GetValue(3))->Get());   // no negative defaults
    EXPECT_EQ(50, static_cast<ValuePercent*>(page->GetValue(4))->Get());
    EXPECT_EQ(2, static_cast<ValueInt*>(page->GetValue(5))->Get());   // the combo's, not the label's
    EXPECT_FALSE(static_cast<ValueBool*>(page->GetValue(6))->Get());  // own path, control's kind
    EXPECT_STREQ(L"x", static_cast<ValueString*>(page->GetValue(7))->Get());
    EXPECT_EQ(33, static_cast<ValueInt*>(page->GetValue(8))->Get());  // no control row
    EXPECT_EQ(3, static_cast<ValueInt*>(page->GetValue(9))->Get());   // absolute control path
    EXPECT_EQ(75, page->GetValueRow(0)->defaultValue);                // reset goes back to it
}

TEST_F(LanguageTest, TextsGoIntoTheControls)
{
    HiddenDialog dlg;
    dlg.Add(L"BUTTON", BS_AUTOCHECKBOX, kEnabled);
    dlg.Add(L"STATIC", 0, kModeLabel);
    HWND mode = dlg.Add(L"COMBOBOX", CBS_DROPDOWNLIST, kMode);
    SendMessageW(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"old"));
    dlg.Add(L"STATIC", 0, kAbsolute);
    HWND empty = dlg.Add(L"COMBOBOX", CBS_DROPDOWNLIST, kEmpty);
    SendMessageW(empty, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"kept"));
    struct Handler : DialogHandler {
        using DialogHandler::DialogHandler;
        void OnTextsApplied() override { ++applied; }
        int applied = 0;
    } handler(dlg.Get());
    TablePage* page = AddTestPage(director, MakePage(&handler));
    page->ApplyTexts();
    EXPECT_EQ(L"Enable it", dlg.Text(kEnabled));
    EXPECT_EQ(L"Mode label", dlg.Text(kModeLabel));
    ASSERT_EQ(3, dlg.Send(kMode, CB_GETCOUNT));
    wchar_t item[16] = {};
    dlg.Send(kMode, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"C", item);
    EXPECT_EQ(0, dlg.Send(kMode, CB_GETLBTEXTLEN, 1));
    EXPECT_EQ(L"Absolute title", dlg.Text(kAbsolute));
    EXPECT_EQ(1, dlg.Send(kEmpty, CB_GETCOUNT));
    EXPECT_EQ(1, handler.applied);
    director.DeletePages();
}
