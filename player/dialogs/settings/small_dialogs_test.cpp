// The OSD, seek-step, similar-file and clock dialogs against their options;
// the system font and colour dialogs run for real and are answered by timers.
#include "player/dialogs/settings/small_dialogs.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include "framework/text/similar_name.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_seek_time.h"
#include "player/settings/pages/page_set_osd.h"

using namespace DialogTest;
using OvMMPlayer::Option::PageSeekTime;
using OvMMPlayer::Option::PageSetOSD;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueColor;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {

// Opens an option page's own dialog modelessly and sends it the messages its controls would send,
// so a test needs no input loop.
class SmallDialogsTest : public ::testing::Test, protected FrameFixture {
protected:
    template <class D>
    D* Open(int page, UINT templateId)
    {
        // The dialog under test is the handler already attached to the page, so its changes reach
        // the same values that the tests read through Value.
        auto* dialog = dynamic_cast<D*>(director.GetPage(page)->GetHandler());
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Create(templateId, nullptr));
        opened = dialog;
        return dialog;
    }
    // Destroys only the window. The dialog object was not created by the test and stays with its
    // page.
    void TearDown() override
    {
        if (opened)
            opened->DestroyWindow();
    }
    void Click(CWnd* dialog, int id)
    {
        // The control's handle goes along in lParam, as in a real click notification.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog->m_hWnd, id));
    }
    void Spin(CWnd* dialog, int spin, int pos)
    {
        // Setting the position first lets the spin clamp it to its range. The message that follows
        // still carries the raw number: for 5000 the spin holds 3600, so a handler has to ask the
        // control and not trust the message.
        HWND control = GetDlgItem(dialog->m_hWnd, spin);
        SendMessageW(control, UDM_SETPOS32, 0, pos);
        dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), (LPARAM)control);
    }
    CDialog* opened = nullptr;
};

}  // namespace

TEST_F(SmallDialogsTest, OsdFontDialogRunsWithItsHookAndCancelChangesNothing)
{
    auto* osd = Open<CDlgSetOSD>(3, IDD_SET_OSD);
    const int size = Value<ValueInt>(3, PageSetOSD::kSize)->Get();
    bool hooked = false;
    {
        // Wine's own font dialog: its strike-out and underline boxes and
        // colour list are off.
        ModalDriver driver({[&](HWND box) {
            // The driver has to exist before the click, because Click does not return until the
            // modal font dialog closes. The hook's work is read while the box is still up.
            hooked = !IsWindowEnabled(GetDlgItem(box, chx1)) && !IsWindowEnabled(GetDlgItem(box, chx2)) &&
                     !IsWindowEnabled(GetDlgItem(box, cmb4));
            // Posted rather than sent, so this step returns before the box starts to close.
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        }});
        Click(osd, IDC_OSD_FONT);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(hooked);
    EXPECT_EQ(Value<ValueInt>(3, PageSetOSD::kSize)->Get(), size);

    // The same font chosen again commits and applies nothing.
    Value<ValueInt>(3, PageSetOSD::kSize)->Set(0);
    Value<ValueBool>(3, PageSetOSD::kBold)->Set(false);
    osd->runFontDialog = [](CFontDialog&) { return true; };  // returns the font it was opened on
    // Cleared after the two Set calls, so that whatever is recorded from here on comes from the
    // click.
    handler.calls.clear();
    Click(osd, IDC_OSD_FONT);
    EXPECT_EQ(Value<ValueInt>(3, PageSetOSD::kSize)->Get(), 0);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(SmallDialogsTest, OsdFontChoiceSetsEachValueFromTheChosenFont)
{
    auto* osd = Open<CDlgSetOSD>(3, IDD_SET_OSD);
    LOGFONTW asked{};
    osd->runFontDialog = [&](CFontDialog& d) {
        // Copied before the lines below run: lpLogFont points at the dialog's own m_lf, which they
        // overwrite.
        asked = *d.m_cf.lpLogFont;
        // Point sizes come in tenths, so 180 is stored as 18.
        d.m_cf.iPointSize = 180;
        d.m_lf.lfWeight = 700;
        d.m_lf.lfItalic = TRUE;
        wcscpy(d.m_lf.lfFaceName, L"Tahoma");
        return true;
    };
    Value<ValueInt>(3, PageSetOSD::kSize)->Set(12);
    Click(osd, IDC_OSD_FONT);
    HDC screen = GetDC(nullptr);
    // A negative height asks for character height without internal leading. At 96 dots per inch,
    // 12 points give -(12 * 96 / 72) = -16.
    EXPECT_EQ(asked.lfHeight, -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Value<ValueInt>(3, PageSetOSD::kSize)->Get(), 18);
    EXPECT_TRUE(Value<ValueBool>(3, PageSetOSD::kBold)->Get());
    EXPECT_TRUE(Value<ValueBool>(3, PageSetOSD::kItalic)->Get());
    EXPECT_FALSE(Value<ValueBool>(3, PageSetOSD::kUnderline)->Get());
    EXPECT_EQ(std::wstring(Value<ValueString>(3, PageSetOSD::kFont)->Get().GetString()), L"Tahoma");
    // The button shows the new face.
    CString caption;
    osd->GetDlgItemText(IDC_OSD_FONT, caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"Tahoma");
}

TEST_F(SmallDialogsTest, OsdColourSpinAndCheckChangeTheirValues)
{
    auto* osd = Open<CDlgSetOSD>(3, IDD_SET_OSD);
    {
        ModalDriver driver({[](HWND box) { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); }});
        Click(osd, IDC_OSD_OUTLINE);  // Wine's colour dialog, cancelled
        EXPECT_TRUE(driver.Finished());
    }
    // Read after the cancelled dialog, this is the baseline showing that the text colour button
    // leaves the outline colour alone.
    const COLORREF outline = Value<ValueColor>(3, PageSetOSD::kOutlineColor)->Get();
    osd->runColorDialog = [](CColorDialog& d) {
        EXPECT_TRUE(d.m_cc.Flags & CC_FULLOPEN);
        d.m_cc.rgbResult = RGB(1, 2, 3);
        return true;
    };
    Click(osd, IDC_OSD_TEXT_COLOR);
    EXPECT_EQ(Value<ValueColor>(3, PageSetOSD::kTextColor)->Get(), RGB(1, 2, 3));
    EXPECT_EQ(Value<ValueColor>(3, PageSetOSD::kOutlineColor)->Get(), outline);

    Spin(osd, IDC_OSD_SIZE_SPIN, 40);
    EXPECT_EQ(Value<ValueInt>(3, PageSetOSD::kSize)->Get(), 40);
    const bool autoSize = Value<ValueBool>(3, PageSetOSD::kAutoSize)->Get();
    // The box is set by hand because a sent BN_CLICKED does not toggle it, as a mouse click would.
    osd->CheckDlgButton(IDC_OSD_AUTOSIZE, autoSize ? BST_UNCHECKED : BST_CHECKED);
    Click(osd, IDC_OSD_AUTOSIZE);
    EXPECT_NE(Value<ValueBool>(3, PageSetOSD::kAutoSize)->Get(), autoSize);
}

TEST_F(SmallDialogsTest, SeekStepsFollowTheSpinsWithinTheirRangeAndDefaultsRestore)
{
    auto* seek = Open<CDlgSetSeekTime>(10, IDD_SET_SEEK_TIME);
    Spin(seek, IDC_SEEK_SPIN2, 25);
    EXPECT_EQ(Value<ValueInt>(10, PageSeekTime::kSeek2)->Get(), 25);
    // The neighbouring step keeps its default of 5, so each spin has to be matched to its own
    // value.
    EXPECT_EQ(Value<ValueInt>(10, PageSeekTime::kSeek1)->Get(), 5);
    for (int pos : {0, 5000}) {
        Spin(seek, IDC_SEEK_SPIN3, pos);  // the spin keeps its range of 1..3600
        // Both ends are clamped: 0 becomes 1 and 5000 becomes 3600.
        EXPECT_EQ(Value<ValueInt>(10, PageSeekTime::kSeek3)->Get(), pos == 0 ? 1 : 3600);
    }
    Click(seek, IDC_SEEK_DEFAULT2);
    // Seek 2 goes from the 25 set above back to its default of 10.
    EXPECT_EQ(Value<ValueInt>(10, PageSeekTime::kSeek2)->Get(), 10);
    Click(seek, IDC_SEEK_DEFAULT1);  // already the default
    EXPECT_EQ(Value<ValueInt>(10, PageSeekTime::kSeek1)->Get(), 5);
    const bool keyFrame = Value<ValueBool>(10, PageSeekTime::kMoveKeyFrameUnit)->Get();
    // Unlike the auto-size test, no check state is set first, so the value has to flip on the
    // click alone.
    Click(seek, IDC_SEEK_KEYFRAME);
    EXPECT_NE(Value<ValueBool>(10, PageSeekTime::kMoveKeyFrameUnit)->Get(), keyFrame);
}

TEST(SimilarFileDialog, PreviewListsTheMatchesOfTheChosenSampleAndOkReturnsTheSettings)
{
    CDlgSetSimilarFile dialog(80, false, false);
    ASSERT_TRUE(dialog.Create(IDD_SET_SIMILAR_FILE, nullptr));
    HWND samples = GetDlgItem(dialog.m_hWnd, IDC_SIMILAR_SAMPLES);
    HWND results = GetDlgItem(dialog.m_hWnd, IDC_SIMILAR_RESULT);
    EXPECT_EQ(ListView_GetItemCount(samples), 13);
    // The list view notifies its parent during this call, so the selected name and the preview are
    // up to date when it returns. Index 3 is the fourth sample.
    ListView_SetItemState(samples, 3, LVIS_SELECTED, LVIS_SELECTED);  // "moviefile1_1.avi"
    EXPECT_EQ(dialog.GetSelectedName(), L"moviefile1_1.avi");
    // The count at accuracy 80 is kept to compare with the stricter setting below.
    const int matches = ListView_GetItemCount(results);
    EXPECT_GT(matches, 0);
    for (int i = 0; i < matches; ++i) {
        wchar_t text[64] = {};
        ListView_GetItemText(results, i, 0, text, 64);
        // Each listed name is matched again with the settings the dialog was opened with, so the
        // preview has to use the same rule as the matcher.
        EXPECT_TRUE(MatchSimilarFileName(CString(L"moviefile1_1.avi"), CString(text), 80, false, false)) << text;
    }
    SendDlgItemMessageW(dialog.m_hWnd, IDC_SIMILAR_SPIN, UDM_SETPOS32, 0, 100);
    // The high word of wParam is 0 here, yet the accuracy ends at 100, so the position has to come
    // from the spin itself.
    dialog.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, (LPARAM)GetDlgItem(dialog.m_hWnd, IDC_SIMILAR_SPIN));
    // Raising the accuracy to 100 may drop matches but must not add any.
    EXPECT_LE(ListView_GetItemCount(results), matches);
    // CheckDlgButton sends no click, so this box reaches useSpace only because OK reads the
    // controls.
    CheckDlgButton(dialog.m_hWnd, IDC_SIMILAR_USE_SPACE, BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dialog.accuracy, 100);
    EXPECT_TRUE(dialog.useSpace);
    EXPECT_FALSE(dialog.exactLetter);
    // The dialog was created modeless, so the test destroys the window itself.
    dialog.DestroyWindow();
}

TEST(TimeFormatDialog, ShowsThePlaceholderHelpWithLineBreaksAndReturnsTheText)
{
    // The texts have to be in place before Create, which is when the dialog fills in its title and
    // help. In XML &#10; is a single line feed; the control needs a carriage return before it,
    // hence the \r\n expected below.
    LanguageScope texts(L"<xml><option><general><show_clock_time_format title='Clock'>"
                        L"<format title='%H hours&#10;%M minutes'/></show_clock_time_format></general></option></xml>");
    CDlgTimeFormat dialog(L"%H:%M");
    ASSERT_TRUE(dialog.Create(IDD_TIME_FORMAT, nullptr));
    CString text;
    dialog.GetDlgItemText(IDC_TIME_FORMAT_HELP, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"%H hours\r\n%M minutes");
    dialog.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Clock");
    dialog.GetDlgItemText(IDC_TIME_FORMAT_EDIT, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"%H:%M");
    dialog.SetDlgItemText(IDC_TIME_FORMAT_EDIT, L"%H");
    // The dialog keeps the base class's OnOK, which runs DoDataExchange in the saving direction
    // and so moves the edit's text into format.
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(std::wstring(dialog.format.GetString()), L"%H");
    dialog.DestroyWindow();
}
