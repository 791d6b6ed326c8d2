// The codec and filter window: its tabs and pane placement, selecting a tab
// (twice), one pool dialog behind every pool button, the audio settings
// button, Close, and the Play page and the view's filter settings command
// that open it.
#include <gtest/gtest.h>

#include "player/app/play_view.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_audio_pane.h"
#include "player/dialogs/codecs/filter_frame.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/dialogs/codecs/filter_splitter_pane.h"
#include "player/dialogs/codecs/testing/filter_pane_rig.h"
#include "player/dialogs/settings/play_page.h"
#include "player/dialogs/settings/testing/dialog_rig.h"

using namespace FilterPaneTest;
using DialogTest::Pump;

namespace {

// Gives each test a shown frame of its own and resets the pool before and after, so choices made
// in one test don't reach the next.
class FilterFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPool();
        ASSERT_TRUE(frame.Create(IDD_FILTER_FRAME, nullptr));
        frame.ShowWindow(SW_SHOW);
    }
    void TearDown() override { ResetPool(); }

    // The tab as the user picks it.
    void PickTab(int index)
    {
        // SetCurSel doesn't send TCN_SELCHANGE itself, so the notice is sent by hand. SendMessage
        // returns only when the frame has handled it, so the new pane can be checked at once.
        frame.Tabs().SetCurSel(index);
        NMHDR header = {frame.Tabs().m_hWnd, IDC_FF_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        frame.SendMessage(WM_NOTIFY, IDC_FF_TABS, reinterpret_cast<LPARAM>(&header));
    }
    // The focus notice posted to a pane, removed from the queue; -1 when none.
    static LONG_PTR TakeFocusNotice(CWnd* pane)
    {
        MSG msg;
        // The filter admits only WM_SETFOCUS for this one window. Ordinary focus changes are sent
        // rather than posted, so what is found here was posted, and removing it lets the next call
        // see only a newer one.
        if (!PeekMessageW(&msg, pane->m_hWnd, WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE))
            return -1;
        return static_cast<LONG_PTR>(msg.wParam);
    }

    CDlgFilterFrame frame;
};

}  // namespace

TEST_F(FilterFrameTest, TabsSpanTheWindowAndThePaneFillsTheSpaceBelowThem)
{
    // A second frame is needed because texts are read in OnInitDialog, and the fixture's frame
    // went through that in SetUp, before these texts were set.
    CDlgFilterFrame titled;
    DialogTest::LanguageScope texts(
        L"<lang><common><close title='Shut'/></common><option><play><codecfilter title='Codecs'>"
        L"<stream title='S'/><video title='V'/><audio title='A'/><priority title='P'/><block title='B'/>"
        L"</codecfilter></play></option></lang>");
    ASSERT_TRUE(titled.Create(IDD_FILTER_FRAME, nullptr));
    titled.ShowWindow(SW_SHOW);
    CString text;
    titled.GetWindowText(text);
    EXPECT_EQ(text, CString(L"Codecs"));
    titled.GetDlgItem(IDCANCEL)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Shut"));
    ASSERT_EQ(titled.Tabs().GetItemCount(), 5);
    const wchar_t* names[] = {L"S", L"V", L"A", L"P", L"B"};
    for (int i = 0; i < 5; ++i) {
        // Cleared for each tab, so a GetItem that wrote nothing can't pass on the previous tab's
        // text.
        wchar_t buffer[32] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 32;
        titled.Tabs().GetItem(i, &item);
        EXPECT_STREQ(buffer, names[i]);
    }

    CRect client;
    titled.GetClientRect(&client);
    const CRect tabs = RectOf(&titled, IDC_FF_TABS);
    const CRect close = RectOf(&titled, IDCANCEL);
    EXPECT_EQ(tabs.left, client.left + 3);
    EXPECT_EQ(tabs.top, client.top + 3);
    EXPECT_EQ(tabs.right, client.right - 3);
    EXPECT_EQ(titled.GetCurrentPane(), 0);
    CDlgFilterPane* pane = titled.GetPane(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(dynamic_cast<CDlgFilterSplitterPane*>(pane), nullptr);
    const CRect at = RectOf(&titled, pane);
    // Left and right margins of 2, a gap of 2 under the strip and 10 above Close, as
    // CreatePaneWindow computes them.
    EXPECT_EQ(at, CRect(client.left + 2, tabs.bottom + 2, client.right - 2, close.top - 10));
    EXPECT_TRUE(pane->IsWindowVisible());
    // Its group box was laid out for that size.
    EXPECT_EQ(RectOf(pane, IDC_FF_GROUP).right, at.Width() - 5);
}

TEST_F(FilterFrameTest, ATabChosenTwiceShowsItsPaneAndHandsItItsOwnHandle)
{
    CDlgFilterPane* first = frame.GetPane(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TakeFocusNotice(first), 0);  // the first selection: nothing was hidden

    PickTab(1);
    CDlgFilterPane* video = frame.GetPane(1);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(frame.GetCurrentPane(), 1);
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_TRUE(video->IsWindowVisible());
    EXPECT_EQ(TakeFocusNotice(video), reinterpret_cast<LONG_PTR>(first->m_hWnd));

    PickTab(1);
    EXPECT_TRUE(video->IsWindowVisible());
    // Choosing the shown tab again still hides, shows and posts, with the pane's own handle as the
    // one that was hidden.
    EXPECT_EQ(TakeFocusNotice(video), reinterpret_cast<LONG_PTR>(video->m_hWnd));

    // Outside the tabs nothing changes.
    frame.SelectPane(7);
    frame.SelectPane(-1);
    EXPECT_EQ(frame.GetCurrentPane(), 1);
    EXPECT_TRUE(video->IsWindowVisible());
    // No notice at all, as opposed to 0: SelectPane returned before it hid or posted anything.
    EXPECT_EQ(TakeFocusNotice(video), -1);
    // 5 is the first index past the panes and also the value of kNoPane.
    EXPECT_EQ(frame.GetPane(5), nullptr);
}

TEST_F(FilterFrameTest, EveryPoolButtonOpensTheFramesOnePoolDialog)
{
    std::vector<CDialog*> shown;
    // Stands in for the modal loop: it notes which dialog would be shown and returns at once, so
    // the test doesn't wait for a user.
    auto record = [&](CDialog& dialog) {
        shown.push_back(&dialog);
        return static_cast<INT_PTR>(IDOK);
    };
    // Pane 2 is made by GetPane but not selected, so its button is clicked while the pane is
    // hidden.
    for (int index : {0, 2}) {
        CDlgFilterPane* pane = frame.GetPane(index);
        ASSERT_NE(pane, nullptr);
        pane->runModal = record;
        DialogTest::Click(pane, CDlgFilterPane::kPoolButtonId);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    // Asked for after the clicks, so this also shows that GetPoolDialog returns the existing
    // dialog rather than a new one.
    EXPECT_EQ(shown[0], frame.GetPoolDialog());
    EXPECT_NE(dynamic_cast<CDlgFCPool*>(shown[0]), nullptr);

    // A pane that is not in a frame has no pool dialog to show.
    Host host;
    // The same recorder is attached, so a count that stays at 2 shows that the click led to no
    // dialog.
    CDlgFilterSplitterPane loose(host.Get());
    ASSERT_TRUE(loose.Create(IDD_FILTER_SPLITTER_PANE, host.Get()));
    loose.runModal = record;
    DialogTest::Click(&loose, CDlgFilterPane::kPoolButtonId);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(FilterFrameTest, TheAudioSettingsButtonShowsPage17sDialogModally)
{
    CDlgFilterPane* audio = frame.GetPane(2);
    ASSERT_NE(audio, nullptr);
    std::vector<CDialog*> shown;
    audio->runModal = [&](CDialog& dialog) {
        shown.push_back(&dialog);
        return static_cast<INT_PTR>(IDOK);
    };
    // Without an option Director there is nothing to show.
    DialogTest::Click(audio, CDlgFilterAudioCodecPane::kSettingsButton);
    // With no Director, the lookup in OnAudioSettings ends in null and runModal isn't called.
    EXPECT_TRUE(shown.empty());

    DialogTest::FrameFixture options;
    SetPlayView(reinterpret_cast<CPlayView*>(&options), &options.director);
    DialogTest::Click(audio, CDlgFilterAudioCodecPane::kSettingsButton);
    // Withdrawn right after the click, before the fixture that owns the Director goes out of
    // scope.
    SetPlayView(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    // Compared by address: the button must show the page's own dialog and not another of the same
    // kind.
    EXPECT_EQ(shown[0], options.director.GetPage(17)->GetHandler()->AsWnd());
}

TEST_F(FilterFrameTest, CloseOnlyHidesTheWindow)
{
    CDlgFilterPane* pane = frame.GetPane(0);
    frame.SendMessage(WM_COMMAND, IDCANCEL);
    // Lets posted messages run, so a destruction that was merely delayed would show up in the
    // checks below.
    Pump(50);
    ASSERT_NE(frame.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(frame.IsWindowVisible());
    EXPECT_EQ(frame.GetPane(0), pane);
    frame.ShowWindow(SW_SHOW);
    // A child counts as visible only while its parents are, so this holds once the frame is back,
    // provided Close left the pane's own visible state alone.
    EXPECT_TRUE(pane->IsWindowVisible());
}

// The program's two ways in: the view's filter settings command makes the
// options window's Play page and opens its codec and filter window; the Play
// page's codec button shows the same window again.
TEST(FilterFrameHookUp, TheCommandAndThePlayPagesButtonOpenTheOneWindow)
{
    ResetPool();
    OptionTest::ClearOptionKeys();
    CPlayView view;
    // The pages are built first, since the command is expected to reach the Play page through the
    // options window.
    ASSERT_TRUE(view.GetDirector()->BuildPages());
    EXPECT_TRUE(view.ExecuteCommand(0x1901));
    CDlgSettingFrame* options = view.GetSettingFrame();
    auto* play = dynamic_cast<CDlgSettingPlay*>(options->GetPageHandler(4));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->GetSafeHwnd(), nullptr);
    CDlgFilterFrame& codecs = play->GetCodecFilterFrame();
    ASSERT_NE(codecs.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(codecs.IsWindowVisible());
    // The window is owned by the options window and isn't its child: it is a separate top-level
    // window that stays above its owner.
    EXPECT_EQ(::GetWindow(codecs.m_hWnd, GW_OWNER), options->m_hWnd);
    EXPECT_EQ(codecs.GetCurrentPane(), 0);
    // Kept to prove reuse: an equal handle later means the same window was shown again, not a new
    // one made.
    const HWND made = codecs.m_hWnd;

    codecs.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(codecs.IsWindowVisible());
    DialogTest::Click(play, 1574);
    EXPECT_EQ(codecs.m_hWnd, made);
    EXPECT_TRUE(codecs.IsWindowVisible());
    // Runs the command while the window is already open, which must neither fail nor make a second
    // one.
    EXPECT_TRUE(view.ExecuteCommand(0x1901));
    EXPECT_EQ(codecs.m_hWnd, made);
    // This test has no fixture to tidy up after it, so it resets the pool itself.
    ResetPool();
}
