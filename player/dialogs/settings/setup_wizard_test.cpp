// The set-up wizard in Wine's property sheet, driven with PSM_PRESSBUTTON:
// navigation by mode, the wizard buttons, and what Finish writes.
#include "player/dialogs/settings/setup_wizard.h"

#include <gtest/gtest.h>

#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/page_video.h"

using namespace DialogTest;
using namespace OvMMPlayer::Option;

namespace {

// A test hands Run a list of steps that act on the open sheet. What the steps see goes into shown,
// backEnabled or locals, and is compared after the modal loop has ended.
class SetupWizardTest : public ::testing::Test, protected FrameFixture {
protected:
    // The page shown now, by its template.
    static int ActiveTemplate(HWND sheet)
    {
        // Pages are told apart by window: each template id is turned into an index, the index into
        // a page window, and that is compared with the current one. An id that is not in the sheet
        // gives a negative index and is passed over; 0 means no page matched.
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        for (int id : {IDD_WIZ_ENTRY, IDD_WIZ_VIDEO, IDD_WIZ_SUBTITLE, IDD_WIZ_SPEAKER})
            if (PropSheet_IdToIndex(sheet, id) >= 0 && PropSheet_IndexToHwnd(sheet, PropSheet_IdToIndex(sheet, id)) == page)
                return id;
        return 0;
    }
    static bool Enabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(sheet, id)) != FALSE; }
    static bool Visible(HWND sheet, int id) { return IsWindowVisible(GetDlgItem(sheet, id)) != FALSE; }
    // Posted rather than sent, so the step returns before the sheet acts on it. The page change
    // can be seen from the next step on, which is why a press ends its step.
    static void Press(HWND sheet, int button) { PostMessageW(sheet, PSM_PRESSBUTTON, button, 0); }
    static void Choose(HWND sheet, int radio)
    {
        // The radio is looked up on the page shown now, so a choice has to come before the press
        // that leaves the page. The click is sent and has taken effect on return.
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        SendMessageW(GetDlgItem(page, radio), BM_CLICK, 0, 0);
    }
    int Run(std::vector<std::function<void(HWND)>> steps, HBITMAP header = nullptr)
    {
        CWizPropSheet sheet(header, &director);
        // The driver has to exist before DoModal, which returns only when the sheet has closed.
        ModalDriver driver(std::move(steps), 80);
        const int result = static_cast<int>(sheet.DoModal());
        EXPECT_TRUE(driver.Finished());
        // Choices reach the director through ApplyAll, which is called here for Finish alone;
        // after Cancel the options stay untouched.
        if (result == ID_WIZFINISH)
            sheet.ApplyAll();
        return result;
    }
    template <class V>
    V* At(int page, int index)
    {
        return Value<V>(page, index);
    }
    std::vector<int> shown;
    std::vector<bool> backEnabled;
};

}  // namespace

TEST_F(SetupWizardTest, NormalModeSkipsTheVideoPageAndStillWritesItsOutput)
{
    // Starts at 6, so the 0 expected at the end can only come from the wizard, although its video
    // page was not shown.
    At<ValueInt>(14, PageVideo::kOutput)->Set(6);
    bool overlayEnabled = true;
    bool imageChecked = false;
    const int result = Run({
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            backEnabled.push_back(Enabled(s, ID_WIZBACK));
            Choose(s, IDC_WIZ_ENTRY_NORMAL);
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            HWND page = PropSheet_GetCurrentPageHwnd(s);
            // Reached straight from the entry page in normal mode: the overlay radio must be
            // disabled here and the image radio checked.
            overlayEnabled = IsWindowEnabled(GetDlgItem(page, IDC_WIZ_SUB_OVERLAY));
            imageChecked = IsDlgButtonChecked(page, IDC_WIZ_SUB_IMAGE) == BST_CHECKED;
            Press(s, PSBTN_BACK);
        },
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            backEnabled.push_back(Enabled(s, ID_WIZBACK));
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) { Press(s, PSBTN_NEXT); },
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            Press(s, PSBTN_FINISH);
        },
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    // Four entries for five steps, because the fourth step presses Next on the subtitle page
    // without recording it. Back from the subtitle page leads to the entry page again, not to the
    // video page.
    EXPECT_EQ(shown, (std::vector<int>{IDD_WIZ_ENTRY, IDD_WIZ_SUBTITLE, IDD_WIZ_ENTRY, IDD_WIZ_SPEAKER}));
    EXPECT_EQ(backEnabled, (std::vector<bool>{false, false}));
    EXPECT_FALSE(overlayEnabled);
    EXPECT_TRUE(imageChecked);
    EXPECT_EQ(At<ValueInt>(14, PageVideo::kOutput)->Get(), 0);
    // Entry 0 goes with the image radio seen checked above; the high-quality test, with the
    // overlay radio checked, ends at entry 1.
    EXPECT_EQ(dynamic_cast<ValueGroupBase*>(director.GetValue(12, PageSubtitle::kOutputDevice))->GetSelected(), 0);
    EXPECT_EQ(At<ValueInt>(17, PageSetAudioCodec::kChannel)->Get(), 1);
    EXPECT_EQ(At<ValueInt>(17, PageSetAudioCodec::kOutput)->Get(), 0);
}

TEST_F(SetupWizardTest, HighQualityModeShowsEveryPageAndOpticalOutputKeepsTheChannels)
{
    // This 4 has to survive Finish: with optical output the speaker page leaves the channel value
    // alone, while the normal-mode test ends with 1 there.
    At<ValueInt>(17, PageSetAudioCodec::kChannel)->Set(4);
    bool overlayChecked = false;
    const int result = Run({
        [&](HWND s) { Press(s, PSBTN_NEXT); },  // high quality is preselected
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            Choose(s, IDC_WIZ_VIDEO_VMR9);
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            overlayChecked = IsDlgButtonChecked(PropSheet_GetCurrentPageHwnd(s), IDC_WIZ_SUB_OVERLAY) == BST_CHECKED;
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) {
            shown.push_back(ActiveTemplate(s));
            Choose(s, IDC_WIZ_SPK_SPDIF);
            Press(s, PSBTN_FINISH);
        },
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_EQ(shown, (std::vector<int>{IDD_WIZ_VIDEO, IDD_WIZ_SUBTITLE, IDD_WIZ_SPEAKER}));
    EXPECT_TRUE(overlayChecked);
    // The VMR9 radio chosen on the video page ends up as output 6.
    EXPECT_EQ(At<ValueInt>(14, PageVideo::kOutput)->Get(), 6);
    EXPECT_EQ(dynamic_cast<ValueGroupBase*>(director.GetValue(12, PageSubtitle::kOutputDevice))->GetSelected(), 1);
    EXPECT_EQ(At<ValueInt>(17, PageSetAudioCodec::kChannel)->Get(), 4);
    EXPECT_EQ(At<ValueInt>(17, PageSetAudioCodec::kOutput)->Get(), 2);
    // The one optical choice must switch on five flags; the flag is streamed so that a failure
    // tells which of them stayed off.
    for (int flag : {PageSetAudioCodec::kUseAC3SPDIF, PageSetAudioCodec::kUseEAC3SPDIF, PageSetAudioCodec::kUseTrueHDSPDIF,
                     PageSetAudioCodec::kUseDTSSPDIF, PageSetAudioCodec::kUseDTSHDSPDIF})
        EXPECT_TRUE(At<ValueBool>(17, flag)->Get()) << flag;
}

TEST_F(SetupWizardTest, CancelLeavesEveryOptionAsItWas)
{
    At<ValueInt>(14, PageVideo::kOutput)->Set(6);
    // Next comes before Cancel, so a value written on leaving the entry page would show up as
    // well.
    const int result = Run({
        [&](HWND s) { Press(s, PSBTN_NEXT); },
        [&](HWND s) { Press(s, PSBTN_CANCEL); },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(At<ValueInt>(14, PageVideo::kOutput)->Get(), 6);
}
