// Values shown in and read back from real controls of a hidden dialog.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/mfcwin/wnd.h"
#include "player/ui/controls/color_button.h"
#include "player/app/play_view.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

// The identifiers run on without gaps in the order of the control table in SetUp. The page
// receives only the first one, kCheck, so a control added in one place has to be added at the same
// position in the other.
enum : int {
    kCheck = 1001,
    kRadio0,
    kRadio1,
    kRadio2,
    kCombo,
    kEdit,
    kSlider,
    kVSlider,
    kSpin,
    kList,
    kButton,
    kColor,
    kRangeSlider,
    kGroupBox,
    kEnd,
};

// A window wearing one skin section with the mirrored widgets.
class SkinHost {
public:
    // The host window has to exist before a section is made on it. The names combo_text, check and
    // volume are those used in the control table, which ties each widget to its control.
    SkinHost()
    {
        host.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr);
        CSkinWnd* section = CreateSkinSection(L"0", L"0", L"#", L"#", &host, L"control");
        using KW::Window::UI::kSkinKeyColour;
        comboText = section->AddStatic(L"0", L"0", L"10", L"10", L"", L"combo_text", L"", kSkinKeyColour, nullptr);
        check = section->AddCheckButton(L"0", L"0", L"10", L"10", L"", L"check", L"", 0x0C89, 0, kSkinKeyColour,
                                        nullptr);
        volume = section->AddVSlider(L"0", L"0", L"10", L"10", L"", L"", L"", L"", L"volume", L"", 0x0C89, 0,
                                     kSkinKeyColour, nullptr);
    }
    // The sections go while their host window still exists.
    ~SkinHost()
    {
        DestroySkinSections(&host);
        host.DestroyWindow();
    }
    CWnd host;
    KW::Window::UI::XStatic* comboText = nullptr;
    KW::Window::UI::XCheckButton* check = nullptr;
    KW::Window::UI::XVProgress* volume = nullptr;
};

// Gives the test a play view with chosen skin and control box windows, set directly in the base's
// members.
class View : public CPlayView {
public:
    View(CWnd* skin, CWnd* box)
    {
        m_skinWindow = skin;
        m_controlBox = box;
    }
};

// Names the mirrored widget in the skin window and in the control box; null means that there is
// none.
ControlTableRow Ctl(int kind, const wchar_t* skin = nullptr, const wchar_t* box = nullptr)
{
    return ControlTableRow{kind, skin, box, nullptr};
}

class ControlsTest : public ::testing::Test {
protected:
    // Builds real controls first, then the handler over the dialog, then the page that uses both.
    // The dialog comes from HiddenDialog, and the page gets one row per value and one per control.
    void SetUp() override
    {
        dialog = dlg.Get();
        ASSERT_NE(nullptr, dialog);
        dlg.Add(L"BUTTON", BS_AUTOCHECKBOX, kCheck);
        dlg.Add(L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, kRadio0);
        dlg.Add(L"BUTTON", BS_AUTORADIOBUTTON, kRadio1);
        dlg.Add(L"BUTTON", BS_AUTORADIOBUTTON, kRadio2);
        HWND combo = dlg.Add(L"COMBOBOX", CBS_DROPDOWNLIST, kCombo);
        for (const wchar_t* item : {L"zero", L"one", L"two"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        dlg.Add(L"EDIT", 0, kEdit);
        HWND slider = dlg.Add(TRACKBAR_CLASSW, TBS_HORZ, kSlider);
        // Differs from 0 to 100, so the test can see that a percent value sets the range itself.
        SendMessageW(slider, TBM_SETRANGEMAX, FALSE, 200);
        dlg.Add(TRACKBAR_CLASSW, TBS_VERT, kVSlider);
        HWND spin = dlg.Add(UPDOWN_CLASSW, 0, kSpin);
        // An up-down control clips positions to its range; without this, 250 and 321 would not
        // fit.
        SendMessageW(spin, UDM_SETRANGE32, 0, 1000);
        dlg.Add(L"LISTBOX", 0, kList);
        dlg.Add(L"BUTTON", BS_PUSHBUTTON, kButton);
        // Lets the tests read the colour through the object; TearDown undoes it while the window
        // still exists.
        ASSERT_TRUE(color.SubclassWindow(dlg.Add(L"BUTTON", BS_PUSHBUTTON, kColor)));
        dlg.Add(TRACKBAR_CLASSW, TBS_HORZ, kRangeSlider);
        dlg.Add(L"BUTTON", BS_GROUPBOX, kGroupBox);

        handler = std::make_unique<DialogHandler>(dialog);
        std::vector<ControlTableRow> controls = {Ctl(kCtrlCheck, L"check", L"check"),
                                                 Ctl(kCtrlRadio),
                                                 Ctl(kCtrlRadio),
                                                 Ctl(kCtrlRadio),
                                                 Ctl(kCtrlCombo, L"combo_text"),
                                                 Ctl(kCtrlEdit),
                                                 Ctl(kCtrlSlider),
                                                 Ctl(kCtrlSlider, L"volume"),
                                                 Ctl(kCtrlSpin),
                                                 Ctl(kCtrlListBox),
                                                 Ctl(kCtrlButton),
                                                 Ctl(kCtrlColor),
                                                 Ctl(kCtrlSlider),
                                                 Ctl(kCtrlGroupBox)};
        // The tests address values by their position here: 0 is the check, 1 the group, 5 the
        // vertical slider, 10 the range. Inserting a row shifts all later indices.
        std::vector<ValueTableRow> rows = {Row(kTypeBool, L"Check", 1, kCheck),
                                           Row(kTypeGroup, L"Group", 1, kGroupBox),
                                           Row(kTypeInt, L"Combo", 2, kCombo),
                                           Row(kTypeInt, L"Edit", -12, kEdit),
                                           Row(kTypePercent, L"H", 40, kSlider),
                                           Row(kTypePercent, L"V", 30, kVSlider),
                                           Row(kTypeInt, L"Spin", 250, kSpin),
                                           Row(kTypeString, L"List", reinterpret_cast<INT_PTR>(L"a||b|c|"), kList),
                                           Row(kTypeString, L"Button", reinterpret_cast<INT_PTR>(L"Press"), kButton),
                                           Row(kTypeColor, L"Color", RGB(10, 20, 30), kColor),
                                           Row(kTypeRange, L"Range", 60, kRangeSlider)};
        // The director keeps the page and deletes it in DeletePages, so the fixture holds only a
        // plain pointer.
        page = AddTestPage(director,
                           std::make_unique<TablePage>(L"Dlg", &director, handler.get(), rows, kCheck, controls));
        // The radios are added in index order, so the group's value 1 selects kRadio1.
        auto* group = static_cast<ValueGroup<Value>*>(page->GetValue(1));
        for (int id : {kRadio0, kRadio1, kRadio2})
            group->AddItem(new ValueBool(id, L"", false));
        // Lower bound 20, upper bound 80, and 10 as the page size of the slider.
        static_cast<ValueRange*>(page->GetValue(10))->SetBounds(20, 80, 10);
    }
    void TearDown() override
    {
        // Cleared first, as DeletePages leaves the pointer dangling otherwise.
        page = nullptr;
        director.DeletePages();
        color.UnsubclassWindow();
    }
    LRESULT Send(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) { return dlg.Send(id, msg, w, l); }
    std::wstring Text(int id) { return dlg.Text(id); }
    // Takes the value's own control and table row, so one helper serves every kind of value.
    void ReadBack(int index)
    {
        Value* v = page->GetValue(index);
        v->FromControl(handler->GetControl(v->GetControlId()), page->GetControlRow(v->GetControlId()));
    }
    template <class T>
    T* Get(int index)
    {
        // The cast is unchecked, so T has to match the type of that row.
        return static_cast<T*>(page->GetValue(index));
    }

    HiddenDialog dlg;
    HWND dialog = nullptr;
    CColorButton color;
    std::unique_ptr<DialogHandler> handler;
    Director director{nullptr};
    TablePage* page = nullptr;
};

}  // namespace

TEST_F(ControlsTest, ValuesShowInTheirControls)
{
    // The counter is static and would otherwise keep notices from an earlier test.
    HiddenDialog::spinNotices = 0;
    // A known starting position: going from 100 to 250 makes the iDelta of 150 expected below.
    Send(kSpin, UDM_SETPOS32, 0, 100);
    page->RefreshControls();
    EXPECT_EQ(BST_CHECKED, Send(kCheck, BM_GETCHECK));
    EXPECT_EQ(BST_UNCHECKED, Send(kRadio0, BM_GETCHECK));
    EXPECT_EQ(BST_CHECKED, Send(kRadio1, BM_GETCHECK));
    EXPECT_EQ(BST_UNCHECKED, Send(kRadio2, BM_GETCHECK));
    EXPECT_EQ(2, Send(kCombo, CB_GETCURSEL));
    EXPECT_EQ(L"-12", Text(kEdit));
    EXPECT_EQ(0, Send(kSlider, TBM_GETRANGEMIN));
    EXPECT_EQ(100, Send(kSlider, TBM_GETRANGEMAX));
    EXPECT_EQ(40, Send(kSlider, TBM_GETPOS));
    // 30 percent is shown as 100 - 30 = 70, because a vertical trackbar has its minimum at the
    // top.
    EXPECT_EQ(70, Send(kVSlider, TBM_GETPOS));  // vertical: 100 at the top
    EXPECT_EQ(250, Send(kSpin, UDM_GETPOS32));
    // One notice in all, so setting the position to 100 by hand raised none. The assertion stops
    // the test before lastSpin is read without a notice.
    ASSERT_EQ(1, HiddenDialog::spinNotices);
    EXPECT_EQ(250, HiddenDialog::lastSpin.iPos);
    EXPECT_EQ(150, HiddenDialog::lastSpin.iDelta);
    EXPECT_EQ(kSpin, static_cast<int>(HiddenDialog::lastSpin.hdr.idFrom));
    // The text a||b|c| has empty pieces between the bars and at its end; they are dropped, which
    // leaves a, b and c, with b at index 1.
    EXPECT_EQ(3, Send(kList, LB_GETCOUNT));
    wchar_t item[8] = {};
    Send(kList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"b", item);
    EXPECT_EQ(L"Press", Text(kButton));
    EXPECT_EQ(RGB(10, 20, 30), color.GetColor());
    EXPECT_EQ(20, Send(kRangeSlider, TBM_GETRANGEMIN));
    EXPECT_EQ(80, Send(kRangeSlider, TBM_GETRANGEMAX));
    EXPECT_EQ(10, Send(kRangeSlider, TBM_GETPAGESIZE));
    EXPECT_EQ(60, Send(kRangeSlider, TBM_GETPOS));
}

TEST_F(ControlsTest, EditsComeBackFromTheControls)
{
    page->RefreshControls();
    // Unchanged controls give the values back unchanged.
    for (int i = 0; i < page->GetValueCount(); ++i)
        ReadBack(i);
    for (int i = 0; i < page->GetValueCount(); ++i)
        EXPECT_FALSE(page->GetValue(i)->IsDirty()) << i;
    // The inversion is undone on the way back: position 70 gives 30 again.
    EXPECT_EQ(30, Get<ValuePercent>(5)->Get());

    Send(kCheck, BM_SETCHECK, BST_UNCHECKED);
    // BM_SETCHECK does not clear the other radios of a group as a click does, so the old one is
    // unchecked by hand.
    Send(kRadio1, BM_SETCHECK, BST_UNCHECKED);
    Send(kRadio2, BM_SETCHECK, BST_CHECKED);
    Send(kCombo, CB_SETCURSEL, 0);
    // Reading stops at the first character that is no digit, so this gives 17.
    SetDlgItemTextW(dialog, kEdit, L"17px");
    Send(kSlider, TBM_SETPOS, TRUE, 64);
    // Position 20 from the top stands for 100 - 20 = 80 percent.
    Send(kVSlider, TBM_SETPOS, TRUE, 20);
    Send(kSpin, UDM_SETPOS32, 0, 321);
    SetDlgItemTextW(dialog, kButton, L"Pressed");
    for (int i = 0; i < page->GetValueCount(); ++i)
        ReadBack(i);
    EXPECT_FALSE(Get<ValueBool>(0)->Get());
    EXPECT_EQ(2, Get<ValueGroup<Value>>(1)->GetSelected());
    EXPECT_EQ(0, Get<ValueInt>(2)->Get());
    EXPECT_EQ(17, Get<ValueInt>(3)->Get());
    EXPECT_EQ(64, Get<ValuePercent>(4)->Get());
    EXPECT_EQ(80, Get<ValuePercent>(5)->Get());
    EXPECT_EQ(321, Get<ValueInt>(6)->Get());
    EXPECT_STREQ(L"Pressed", Get<ValueString>(8)->Get());
    // The value moved from 30 to 80 through its control, which marks it as changed.
    EXPECT_TRUE(Get<ValuePercent>(5)->IsDirty());

    // No radio checked: the group selects none.
    Send(kRadio2, BM_SETCHECK, BST_UNCHECKED);
    ReadBack(1);
    // With three items at 0 to 2, the index one past the last stands for no selection.
    EXPECT_EQ(3, Get<ValueGroup<Value>>(1)->GetSelected());
}

TEST_F(ControlsTest, DependentControlsFollowTheValue)
{
    Value* check = page->GetValue(0);
    check->AddDependentControl(kEdit);
    check->AddDependentControl(kCombo);
    // The argument alone decides; the value of the check stays 1 throughout.
    check->EnableDependentControls(false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kEdit)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kCombo)));
    check->EnableDependentControls(true);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kEdit)));
}

TEST_F(ControlsTest, SkinWidgetsMirrorTheValues)
{
    // Two hosts with the same widget names. Only the check row names a control box widget, so that
    // one is mirrored in both windows and the others just in the skin.
    SkinHost skin, controlBox;
    View view(&skin.host, &controlBox.host);
    RecordingHandler player(&view);
    director.SetPlayerHandler(&player);
    // The combo has the items 0 to 2, so the refresh falls back to 0 and shows its text, zero.
    Get<ValueInt>(2)->Set(5);  // beyond the three combo items
    // Set may have marked the value, so the mark is cleared; the check after the refresh then
    // shows that the correction itself leaves none.
    Get<ValueInt>(2)->SetDirty(false);
    Get<ValuePercent>(5)->Set(45);
    page->RefreshControls();
    EXPECT_EQ(0, Get<ValueInt>(2)->Get());
    EXPECT_FALSE(Get<ValueInt>(2)->IsDirty());
    EXPECT_STREQ(L"zero", skin.comboText->GetText());
    EXPECT_TRUE(skin.check->GetCheck());
    EXPECT_TRUE(controlBox.check->GetCheck());
    // The skin widget takes the percentage itself, 45, not the inverted trackbar position 55.
    EXPECT_EQ(45, skin.volume->GetPos());
    // The handler is a local that dies before TearDown runs, so the director must not keep its
    // address.
    director.SetPlayerHandler(nullptr);
}

TEST_F(ControlsTest, APageWithoutItsDialogShowsNothing)
{
    // The page outlives its handler here and has to notice that it is gone, since its calls below
    // would otherwise reach a destroyed object.
    handler.reset();  // the dialog object goes first
    EXPECT_EQ(nullptr, page->GetHandler());
    page->RefreshControls();
    page->ApplyTexts();
    // The value is 1, so a refresh that still reached the dialog would have checked the box.
    EXPECT_EQ(BST_UNCHECKED, Send(kCheck, BM_GETCHECK));
}

TEST(PageHandlerTest, SeenAsAWindowOnlyWhenItIsOne)
{
    // PageHandler is the second base, so its address differs from that of the CWnd part. AsWnd has
    // to return the adjusted pointer, not its own address.
    struct WindowHandler : CWnd, PageHandler {
    } windowHandler;
    PageHandler plain;
    EXPECT_EQ(static_cast<CWnd*>(&windowHandler), static_cast<PageHandler&>(windowHandler).AsWnd());
    // A handler that is no window answers each lookup with null, so callers have to test the
    // result.
    EXPECT_EQ(nullptr, plain.AsWnd());
    EXPECT_EQ(nullptr, plain.GetControl(1));
    EXPECT_EQ(nullptr, plain.GetSubHandler(1));
}
