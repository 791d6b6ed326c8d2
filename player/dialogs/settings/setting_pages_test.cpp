// The real page dialogs in the options window: their controls change, save
// and apply the bound values with the OSD texts, the Play and Video enabling
// rules, the device lists over fake enumerators, and the output-level dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "platform/mfcwin/multimon.h"
#include "player/dialogs/settings/device_page.h"
#include "player/dialogs/settings/general_page.h"
#include "player/dialogs/settings/play_page.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/dialogs/settings/video_page.h"
#include "player/playback/handler_view.h"
#include "player/settings/pages/page_device.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/values.h"

using namespace DialogTest;
using namespace OvMMPlayer::Option;

namespace {

// The option tree over an options window whose player shows OSD texts.
class PagesTest : public ::testing::Test {
protected:
    PagesTest()
    {
        // The stored options are cleared before the pages are built, and values can be reached
        // only after BuildPages, so the message option is set last.
        OptionTest::ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        EXPECT_TRUE(director.BuildPages());
        Bool(0, PageGeneral::kShowMessage)->Set(true);
    }
    ~PagesTest() override
    {
        // Runs while the director and the handler still exist, as members are destroyed only after
        // this body.
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
    }
    template <class V>
    V* Value(int page, int index)
    {
        // Gives null when the value is of another class. The tests use the result unchecked, so
        // page, index and V have to match.
        return dynamic_cast<V*>(director.GetValue(page, index));
    }
    ValueBool* Bool(int page, int index) { return Value<ValueBool>(page, index); }
    ValueInt* Int(int page, int index) { return Value<ValueInt>(page, index); }

    // The page window of an options-window item.
    CDialog* Open(int item)
    {
        // The window is created by the first Open and reused by later ones. Items and option pages
        // are numbered differently: item 1 shows page 4, item 3 page 14 and item 5 page 19, while
        // item 0 shows page 0.
        if (!frame.GetSafeHwnd())
            EXPECT_TRUE(frame.Create(nullptr));
        EXPECT_NE(frame.SelectPage(item), 0);
        return frame.GetPageDialog(item);
    }
    // The order of the members matters: the handler points to the view and the director to the
    // frame, so each is declared after what it uses and destroyed before it.
    OsdView view;
    OptionTest::RecordingHandler handler{&view};
    CDlgSettingFrame frame;
    Director director{&frame};
};

}  // namespace

TEST_F(PagesTest, TheFiveItemsHaveTheirRealPages)
{
    EXPECT_NE(dynamic_cast<CDlgSettingGeneral*>(frame.GetPageHandler(0)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSettingPlay*>(frame.GetPageHandler(4)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSettingVideo*>(frame.GetPageHandler(14)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSettingDevice*>(frame.GetPageHandler(19)), nullptr);
    // Pages 3, 15 and 11 have no window item of their own here; their handlers are sub-handlers of
    // pages 0, 14 and 4.
    EXPECT_EQ(director.GetPage(3)->GetHandler(), frame.GetPageHandler(0)->GetSubHandler(3));
    EXPECT_EQ(director.GetPage(15)->GetHandler(), frame.GetPageHandler(14)->GetSubHandler(15));
    EXPECT_EQ(director.GetPage(11)->GetHandler(), frame.GetPageHandler(4)->GetSubHandler(11));
    // Every item's window opens at the placeholder.
    for (int item = 0; item < 7; ++item)
        EXPECT_NE(Open(item), nullptr) << item;
}

TEST_F(PagesTest, GeneralChecksAndListsSaveTheirValues)
{
    CDialog* page = Open(0);
    ASSERT_NE(page, nullptr);
    // The starting value is read and not assumed, so the test holds whichever default the option
    // has.
    const bool repeat = Bool(0, PageGeneral::kPlayRepeat)->Get();
    EXPECT_EQ(Checked(page, 1075), repeat);
    Click(page, 1075);
    EXPECT_NE(Bool(0, PageGeneral::kPlayRepeat)->Get(), repeat);
    Choose(page, 1071, 2);
    EXPECT_EQ(Int(0, PageGeneral::kTopMost)->Get(), 2);
    // Several instances are written to the settings file at once.
    const std::wstring file = GetDataFilePath(L"config\\VazPlayer.xfg");
    // Deleted first, so that finding the file after the click proves that the click wrote it.
    DeleteFileW(file.c_str());
    Click(page, 1014);
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    // Two rounds check the switch in both directions and leave the clock option as it was.
    for (int i = 0; i < 2; ++i) {
        const bool clock = Bool(0, PageGeneral::kShowClock)->Get();
        Click(page, 1713);
        EXPECT_NE(Bool(0, PageGeneral::kShowClock)->Get(), clock);
    }
    EXPECT_TRUE(Shown(page, 1700));
}

TEST_F(PagesTest, SimilarFileButtonStoresTheDialogsChoice)
{
    CDialog* page = Open(0);
    ASSERT_NE(page, nullptr);
    // Both values start different from what the dialog will return, 70 against 40 and false
    // against true, so that the checks at the end prove a change.
    Value<ValuePercent>(0, PageGeneral::kOpenFileAccuracy)->Set(70);
    Bool(0, PageGeneral::kUseSpaceForAccuracy)->Set(false);
    // The driver has to exist before the button is pressed: SendMessage returns only after the
    // modal dialog has closed, so its steps run inside that call.
    ModalDriver driver({[](HWND dialog) {
        EXPECT_EQ(::SendDlgItemMessageW(dialog, 1602, UDM_GETPOS32, 0, 0), 70);
        ::SendDlgItemMessageW(dialog, 1602, UDM_SETPOS32, 0, 40);
        ::CheckDlgButton(dialog, 1607, BST_CHECKED);
        ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1513, BN_CLICKED), 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Value<ValuePercent>(0, PageGeneral::kOpenFileAccuracy)->Get(), 40);
    EXPECT_TRUE(Bool(0, PageGeneral::kUseSpaceForAccuracy)->Get());
}

TEST_F(PagesTest, PlayPageSpinPriorityAndMonitor)
{
    CDialog* page = Open(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(page, 1702));
    // The range is widened to 40 so that the control itself accepts 30. The stored count still
    // comes out as 16, which shows that the limit does not depend on the spin's range.
    page->SendDlgItemMessage(1702, UDM_SETRANGE32, 0, 40);
    page->SendDlgItemMessage(1702, UDM_SETPOS32, 0, 30);
    page->SendMessage(WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, 1702)));
    EXPECT_EQ(Int(4, PagePlay::kHistoryNum)->Get(), 16);

    // The priority OSD shows even when the level stays.
    const int level = Int(4, PagePlay::kPriority)->Get();
    // Cleared so that the single text expected below can come only from this choice.
    view.texts.clear();
    SetPlayView(reinterpret_cast<CPlayView*>(&view), &director);  // the player's options
    Choose(page, 1005, level);
    // Reset before the assertion, because a failing ASSERT leaves the test at once and the view
    // dies with the fixture.
    SetPlayView(nullptr);
    ASSERT_EQ(view.texts.size(), 1u);

    // One monitor here: the current-monitor item and it; an unknown name selects item 0.
    Value<ValueString>(4, PagePlay::kFullScreenMonitor)->FromString(L"\\\\.\\NOSUCH");
    page->SendMessage(CDlgSettingPlay::kMsgRefreshMonitors, 1);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCOUNT), 1 + static_cast<LRESULT>(CDlgSettingPlay::MonitorNames().size()));
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCURSEL), 0);
    Choose(page, 1780, 1);
    // Row 0 is the current-monitor item, so row 1 stands for the first name in the list, index 0.
    EXPECT_EQ(std::wstring(Value<ValueString>(4, PagePlay::kFullScreenMonitor)->Get()), CDlgSettingPlay::MonitorNames()[0]);

    // DVD languages: the system default, then the system's locales.
    EXPECT_GT(page->SendDlgItemMessage(1276, CB_GETCOUNT), 1);
    EXPECT_EQ(page->SendDlgItemMessage(1276, CB_GETITEMDATA, 0), 0);
    Choose(page, 1277, 1);
    // The language is stored as the row's item data, not as its row number.
    EXPECT_EQ(Int(4, PagePlay::kLangAudio)->Get(), static_cast<int>(page->SendDlgItemMessage(1277, CB_GETITEMDATA, 1)));
}

TEST_F(PagesTest, PlayPageListsTheMonitorsOfTheSystemList)
{
    CDialog* page = Open(1);
    ASSERT_NE(page, nullptr);
    const RECT a{0, 0, 800, 600}, b{800, 0, 1600, 600};
    // With two monitors the list has three rows: 0 for the current monitor, 1 for DISPLAY1 and 2
    // for DISPLAY2, which is why the stored DISPLAY2 selects row 2.
    CMonitors::SetFakeList({{L"\\\\.\\DISPLAY1", a, a, true}, {L"\\\\.\\DISPLAY2", b, b, false}});
    auto* monitor = Value<ValueString>(4, PagePlay::kFullScreenMonitor);
    monitor->FromString(L"\\\\.\\DISPLAY2");
    page->SendMessage(CDlgSettingPlay::kMsgRefreshMonitors, 1);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCOUNT), 3);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCURSEL), 2);
    wchar_t name[64] = {};
    page->SendDlgItemMessage(1780, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, L"\\\\.\\DISPLAY1");
    Choose(page, 1780, 1);
    EXPECT_STREQ(monitor->Get().GetString(), L"\\\\.\\DISPLAY1");
    Choose(page, 1780, 0);
    // Row 0 stores a fixed marker in place of a monitor name.
    EXPECT_STREQ(monitor->Get().GetString(), L"##CURRENT_MONITOR##");

    // A monitor gone: the list is filled again; the name must match exactly.
    CMonitors::SetFakeList({{L"\\\\.\\DISPLAY2", b, b, true}});
    // Differs from the listed name only in case, so it must not match and the selection falls back
    // to row 0.
    monitor->FromString(L"\\\\.\\display2");
    page->SendMessage(CDlgSettingPlay::kMsgRefreshMonitors, 1);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCOUNT), 2);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCURSEL), 0);
    // The fake list is shared by the whole process and would otherwise reach later tests.
    CMonitors::SetFakeList({});
}

// The count box is the spin's buddy: it shows the stored count and follows the arrows.
TEST_F(PagesTest, PlayPageRecentFileCountShowsInItsBox)
{
    // Set before the page opens, so that the 7 in the box has to come from the stored value.
    Int(4, PagePlay::kHistoryNum)->Set(7);
    CDialog* page = Open(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(page, 1573));
    EXPECT_EQ(::GetDlgItem(page->m_hWnd, 1573), reinterpret_cast<HWND>(page->SendDlgItemMessage(1702, UDM_GETBUDDY)));
    wchar_t text[16] = {};
    page->GetDlgItemText(1573, text, 16);
    EXPECT_STREQ(text, L"7");
    page->SendDlgItemMessage(1702, UDM_SETPOS32, 0, 12);
    page->GetDlgItemText(1573, text, 16);
    EXPECT_STREQ(text, L"12");
}

TEST_F(PagesTest, VideoEnablingRules)
{
    CDialog* page = Open(3);
    ASSERT_NE(page, nullptr);
    struct Case {
        int renderer;
        bool dxva;
        bool outputRange;  // 1180
        bool tearing;      // 1700
        bool surface;      // 1152
    };
    // Read by column: 1180 is disabled only for renderer 7 with DXVA on, 1700 is enabled for
    // renderers 6 and 8, and 1152 for 6 and 4. Renderers 7 and 8 appear with DXVA both off and on,
    // to show that it changes 1180 for 7 but not for 8.
    const Case cases[] = {
        {6, false, true, true, true}, {7, false, true, false, false}, {8, false, true, true, false},
        {7, true, false, false, false}, {8, true, true, true, false}, {4, false, true, false, true},
    };
    for (const Case& c : cases) {
        Choose(page, 1151, c.renderer);
        // A click toggles the box, so it is sent only when the state differs from the wanted one.
        if (Checked(page, 1701) != c.dxva)
            Click(page, 1701);
        EXPECT_EQ(Enabled(page, 1180), c.outputRange) << c.renderer << c.dxva;
        EXPECT_EQ(Enabled(page, 1700), c.tearing) << c.renderer << c.dxva;
        EXPECT_EQ(Enabled(page, 1152), c.surface) << c.renderer << c.dxva;
    }
    // DXVA off again: sharpen stays off with its slider.
    if (Bool(14, PageVideo::kSharpen)->Get())
        Click(page, 1163);
    // The last case left DXVA off, so the first click turns it on and the second off again. The
    // sharpen box 1163 must then be usable, while its slider 1463 stays disabled because sharpen
    // itself is off.
    Click(page, 1701);
    Click(page, 1701);
    EXPECT_FALSE(Checked(page, 1701));
    EXPECT_FALSE(Enabled(page, 1463));
    EXPECT_TRUE(Enabled(page, 1163));
}

TEST_F(PagesTest, VideoControlsChangeOnlyTheirValues)
{
    CDialog* page = Open(3);
    ASSERT_NE(page, nullptr);
    // Values 12 and 13 are tied to the same control; the click may change only 12.
    const bool input = Bool(14, 13)->Get();  // FlipInput shares the control
    Click(page, 1153);
    EXPECT_TRUE(Bool(14, 12)->Get());
    EXPECT_EQ(Bool(14, 13)->Get(), input);

    Slide(page, 1478, 256);
    CString label;
    page->GetDlgItemText(1479, label);
    // Slider position 256 reads as 1.00 in the label, and the same 256 is what the value stores.
    EXPECT_STREQ(label, L"1.00:1.00");
    EXPECT_EQ(Value<ValueRange>(14, PageVideo::kCustomRatio)->GetPos(), 256);

    // Noise's "R" also puts colour noise back, silently.
    if (!Bool(14, PageVideo::kNoise)->Get())
        Click(page, 1166);
    Slide(page, 1472, 90);
    EXPECT_EQ(Value<ValuePercent>(14, 26)->Get(), 90);
    Click(page, 1174);
    ASSERT_TRUE(Bool(14, 27)->Get());
    // Cleared after the slide and the click on 1174, so that the check for silence covers only the
    // reset button 1473.
    view.texts.clear();
    Click(page, 1473);
    // The reset takes the level from 90 back to 50 and switches value 27 off in the same click.
    EXPECT_EQ(Value<ValuePercent>(14, 26)->Get(), 50);
    EXPECT_FALSE(Bool(14, 27)->Get());
    EXPECT_TRUE(view.texts.empty());

    // The ratio already stored still shows its text.
    Choose(page, 1277, Int(14, PageVideo::kScreenRatio)->Get());
    EXPECT_EQ(page->SendDlgItemMessage(1277, CB_GETCURSEL), Int(14, PageVideo::kScreenRatio)->Get());
}

TEST_F(PagesTest, OutputLevelOnlyForTheShaderRenderers)
{
    Page* video = director.GetPage(14);
    int runs = 0;
    // Stands in for the modal dialog: it counts its runs and answers with the right-hand choice,
    // so the rule can be tested without a window.
    auto answerRight = [&](CImageSelectDialog& dialog) {
        ++runs;
        dialog.leftChosen = false;
        dialog.rightChosen = true;
        return static_cast<INT_PTR>(IDOK);
    };
    Int(14, PageVideo::kOutput)->Set(7);
    EXPECT_FALSE(RunOutputLevelSelection(video, answerRight));
    // With output 7 the function must return before it runs the dialog, so the counter stays at 0.
    EXPECT_EQ(runs, 0);
    Int(14, PageVideo::kOutput)->Set(8);
    Int(14, 33)->Set(0);
    EXPECT_TRUE(RunOutputLevelSelection(video, answerRight));
    // The value was 0 before the call, so 1 comes from the right-hand choice.
    EXPECT_EQ(Int(14, 33)->Get(), 1);
    // The dialog itself: a click right of the middle picks the PC range.
    Int(14, 33)->Set(1);
    // The stored 1 must open the dialog with button 1535 checked; OK without another choice keeps
    // the 1.
    ModalDriver driver({[](HWND dialog) {
        EXPECT_EQ(::IsDlgButtonChecked(dialog, 1535), BST_CHECKED);
        ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_TRUE(RunOutputLevelSelection(video, [](CImageSelectDialog& dialog) { return dialog.DoModal(); }));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Int(14, 33)->Get(), 1);
}

TEST_F(PagesTest, DeviceListsStoreTheProposalOnlyWhileNothingIsConfigured)
{
    // Here page is the handler, which exists before its window does. The fake enumerators are
    // therefore in place when Open creates the window and fills the lists.
    auto* page = dynamic_cast<CDlgSettingDevice*>(frame.GetPageHandler(19));
    ASSERT_NE(page, nullptr);
    page->listTuners = [](CStringArray& names, CStringArray& ids) {
        names.Add(L"Tuner A");
        ids.Add(L"@device:tuner:a");
        names.Add(L"Tuner B");
        ids.Add(L"@device:tuner:b");
        return true;
    };
    page->listCaptureDevices = [](CStringArray& names, CStringArray& ids) {
        names.Add(L"No pins");
        ids.Add(L"@device:cap:none");
        names.Add(L"Camera");
        ids.Add(L"@device:cap:cam");
        return true;
    };
    // Only the camera has an input pin, so the proposal skips row 0 and selects row 1 of the
    // capture list.
    page->hasInputPin = [](const wchar_t* id) { return wcscmp(id, L"@device:cap:cam") == 0; };
    Value<ValueString>(19, PageDevice::kTvBdaDevice)->FromString(L"@device:tuner:gone");
    CDialog* window = Open(5);
    ASSERT_NE(window, nullptr);
    // The stored tuner is not among the two listed, so the list shows row 0 without storing it.
    EXPECT_EQ(window->SendDlgItemMessage(1276, CB_GETCURSEL), 0);
    EXPECT_EQ(window->SendDlgItemMessage(1277, CB_GETCURSEL), 1);
    // A configured tuner that is gone stays; the capture device shown is stored.
    EXPECT_STREQ(Value<ValueString>(19, PageDevice::kTvBdaDevice)->Get(), L"@device:tuner:gone");
    EXPECT_STREQ(Value<ValueString>(19, PageDevice::kTvWdmDevice)->Get(), L"@device:cap:cam");
    Choose(window, 1276, 1);
    // A choice made by the user does replace the missing tuner, unlike the proposal above.
    EXPECT_STREQ(Value<ValueString>(19, PageDevice::kTvBdaDevice)->Get(), L"@device:tuner:b");
    // Reopened, the stored one is selected.
    page->OnRefresh();
    EXPECT_EQ(window->SendDlgItemMessage(1276, CB_GETCURSEL), 1);
    // The mode radios switch the value.
    Click(window, 1535);
    EXPECT_EQ(Value<ValueGroupBase>(19, PageDevice::kTvMode)->GetSelected(), 1);
}
