// The options window over the real option tree: page handlers before any
// window, page switching by buttons and Ctrl+Tab through the message loop,
// the restore commands, texts, and the settings file export and import.
#include "player/dialogs/settings/settings_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/skip_dialog.h"
#include "player/dialogs/settings/small_dialogs.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/settings_file.h"

using namespace DialogTest;
using OvMMPlayer::Option::PagePlay;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {

// A separate copy of the expected order, so a change to the frame's own table shows up as a
// failure here.
const int kButtons[7] = {IDC_FRAME_GENERAL, IDC_FRAME_PLAY,   IDC_FRAME_SUBTITLE, IDC_FRAME_VIDEO,
                         IDC_FRAME_AUDIO,   IDC_FRAME_DEVICE, IDC_FRAME_ASSOCIATE};

class SettingsFrameTest : public ::testing::Test, protected FrameFixture {
protected:
    // A failed assertion returns from this helper only; the test that called it carries on.
    void Create() { ASSERT_TRUE(frame.Create(nullptr)); }
    // Sends what a real button would send to its parent. The call is synchronous, so results can
    // be checked on the next line.
    void Click(int id) { frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)frame.GetDlgItem(id)->m_hWnd); }
    bool Checked(int item) { return frame.IsDlgButtonChecked(kButtons[item]) == BST_CHECKED; }
    HWND PageWindow(int item)
    {
        // Goes through the handler because GetPageDialog would create the window, and the tests
        // need to see that it does not exist yet.
        return frame.GetPageHandler(CDlgSettingFrame::PageTypeOfTreeItem(item))->AsWnd()->GetSafeHwnd();
    }
    int HistoryNum() { return Value<ValueInt>(4, PagePlay::kHistoryNum)->Get(); }
    std::wstring File(const wchar_t* name) { return OptionTest::TempFolder() + L"\\" + name; }
};

}  // namespace

TEST_F(SettingsFrameTest, PagesAreBoundToTheirDialogsBeforeAnyWindowExists)
{
    // Create is deliberately not called, so the handlers found here come from the frame's
    // constructor alone.
    for (int item = 0; item < 7; ++item) {
        const int page = CDlgSettingFrame::PageTypeOfTreeItem(item);
        ASSERT_NE(frame.GetPageHandler(page), nullptr) << page;
        // The tree and the frame must share the same handler object, or refreshes would reach a
        // different dialog from the one shown.
        EXPECT_EQ(director.GetPage(page)->GetHandler(), frame.GetPageHandler(page));
    }
    // Page 5 is not one of the top-level pages, and 7 is the first item past the end.
    EXPECT_EQ(frame.GetPageHandler(5), nullptr);
    EXPECT_EQ(CDlgSettingFrame::PageTypeOfTreeItem(7), 21);
    // The sub-page dialogs that exist are bound below the stand-in pages.
    EXPECT_NE(dynamic_cast<CDlgSettingSkip*>(director.GetPage(11)->GetHandler()), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSetSeekTime*>(director.GetPage(10)->GetHandler()), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSetOSD*>(director.GetPage(3)->GetHandler()), nullptr);
    EXPECT_NE(dynamic_cast<CDlgSetScreenSize*>(director.GetPage(15)->GetHandler()), nullptr);
    EXPECT_EQ(frame.GetPageDialog(1), nullptr);  // no window to put it in
    EXPECT_EQ(PageWindow(1), nullptr);
}

TEST_F(SettingsFrameTest, ButtonsSwitchPagesMadeOnFirstUseAtThePlaceholder)
{
    Create();
    // IsWindowVisible also looks at the parents, so the page checks below would fail while the
    // frame is hidden.
    frame.ShowWindow(SW_SHOW);
    EXPECT_TRUE(Checked(0));
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(PageWindow(item), nullptr) << item;  // none before first use

    // Audio is tree item 4 and option page 16, so the checks below cover both numberings.
    Click(IDC_FRAME_AUDIO);
    EXPECT_EQ(frame.GetCurrentTreeItem(), 4);
    ASSERT_NE(PageWindow(4), nullptr);
    EXPECT_TRUE(IsWindowVisible(PageWindow(4)));
    // SelectPage does not tell the director itself, so this checks that making or showing the page
    // does.
    EXPECT_EQ(director.GetSelectedPageIndex(), 16);
    EXPECT_TRUE(Checked(4));
    EXPECT_FALSE(Checked(0));
    RECT placeholder, page;
    GetWindowRect(GetDlgItem(frame.m_hWnd, IDC_FRAME_PLACEHOLDER), &placeholder);
    GetWindowRect(PageWindow(4), &page);
    // Only the corner is compared, since the page keeps its template's size and not the
    // placeholder's.
    EXPECT_EQ(page.left, placeholder.left);
    EXPECT_EQ(page.top, placeholder.top);

    Click(IDC_FRAME_DEVICE);
    EXPECT_EQ(frame.GetCurrentTreeItem(), 5);
    EXPECT_FALSE(IsWindowVisible(PageWindow(4)));
    EXPECT_TRUE(IsWindowVisible(PageWindow(5)));

    // The current page's button clicked again stays pressed.
    frame.CheckDlgButton(kButtons[5], BST_UNCHECKED);
    // The button was unchecked by hand just before, as a second click would leave it. SelectPage
    // has to check it again even though the item does not change.
    Click(IDC_FRAME_DEVICE);
    EXPECT_EQ(frame.GetCurrentTreeItem(), 5);
    EXPECT_TRUE(Checked(5));
    EXPECT_FALSE(Checked(4));

    // Items just outside the range at both ends are refused and leave the current page alone.
    EXPECT_EQ(frame.SelectPage(7), 0);
    EXPECT_EQ(frame.SelectPage(-1), 0);
    EXPECT_EQ(frame.GetCurrentTreeItem(), 5);
    // Asking for a page's dialog makes its window without selecting it, which is why item 5 was
    // still current above.
    HWND made = frame.GetPageDialog(2)->GetSafeHwnd();
    EXPECT_EQ(made, PageWindow(2));
}

TEST_F(SettingsFrameTest, CtrlTabThroughTheMessageLoopWrapsBothWays)
{
    Create();
    frame.ShowWindow(SW_SHOW);
    // Starts on the last page so that the first step has to wrap. It also creates the window that
    // PageWindow(6) needs when the table below is filled.
    ASSERT_EQ(frame.SelectPage(6), 1);
    // The steps build on each other: 6 forward wraps to 0, 0 backward wraps to 6, and 6 forward
    // gives 0 again.
    const struct {
        HWND target;
        bool shift;
        int expected;
    } steps[] = {
        {frame.GetDlgItem(IDC_FRAME_CLOSE)->m_hWnd, false, 0},  // a button of the frame
        {frame.GetDlgItem(IDC_FRAME_CLOSE)->m_hWnd, true, 6},
        {PageWindow(6), false, 0},  // the page itself
    };
    for (const auto& step : steps) {
        SetModifiers(true, step.shift);
        // Confirms that the simulated keys are visible to GetKeyState. Without that the frame
        // would see a plain Tab and the page check would fail for the wrong reason.
        ASSERT_LT(GetKeyState(VK_CONTROL), 0);
        ASSERT_EQ(GetKeyState(VK_SHIFT) < 0, step.shift);
        // Posted because PreTranslateMessage is called by the message loop; a sent message would
        // go straight to the window procedure and miss it.
        PostMessageW(step.target, WM_KEYDOWN, VK_TAB, 0);
        // The number of rounds is limited, so a step that never happens ends in a failed check and
        // not in an endless wait.
        for (int i = 0; i < 40 && frame.GetCurrentTreeItem() != step.expected; ++i)
            Pump(25);
        EXPECT_EQ(frame.GetCurrentTreeItem(), step.expected);
    }
    // Ctrl has to be released first, or the next Tab would switch pages as well.
    SetModifiers(false, false);
    // A plain Tab moves nothing between pages.
    PostMessageW(frame.GetDlgItem(IDC_FRAME_CLOSE)->m_hWnd, WM_KEYDOWN, VK_TAB, 0);
    Pump();
    // The last step ended on page 0, so that is what a plain Tab must leave.
    EXPECT_EQ(frame.GetCurrentTreeItem(), 0);
}

TEST_F(SettingsFrameTest, EscapeInAPageAndTheCloseButtonOnlyHideTheWindow)
{
    Create();
    frame.ShowWindow(SW_SHOW);
    frame.SelectPage(2);
    ::SendMessageW(PageWindow(2), WM_COMMAND, IDCANCEL, 0);  // Escape in the page
    Pump();
    EXPECT_FALSE(frame.IsWindowVisible());
    // The page window still exists, which shows that the frame was hidden and not destroyed.
    EXPECT_TRUE(IsWindow(PageWindow(2)));
    frame.ShowWindow(SW_SHOW);
    Click(IDC_FRAME_CLOSE);
    EXPECT_FALSE(frame.IsWindowVisible());
    // It reopens on the last page.
    frame.ShowCurrentPage();
    EXPECT_EQ(frame.GetCurrentTreeItem(), 2);
    // Reads the page's own style bit, because the frame is still hidden here and IsWindowVisible
    // would therefore be false.
    EXPECT_TRUE(GetWindowLongPtrW(PageWindow(2), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(SettingsFrameTest, RestoreCommandsResetTheCurrentPageOrEveryPage)
{
    Create();
    // Despite its name, this variable holds the screen saver flag of page 4.
    auto* history = Value<OvMMPlayer::Option::ValueBool>(4, PagePlay::kProhibitScreenSaver);
    const bool historyDefault = history->Get();
    auto* seek = Value<ValueInt>(10, 0);
    auto* osdSize = Value<ValueInt>(3, 7);
    const int seekDefault = seek->Get();
    const int osdDefault = osdSize->Get();
    // Moves the three values, on pages 4, 10 and 3, away from their defaults, so that a reset can
    // be told from no change.
    auto change = [&] {
        history->Set(!historyDefault);
        seek->Set(seekDefault + 7);
        osdSize->Set(osdDefault + 3);
    };
    change();
    ASSERT_EQ(frame.SelectPage(1), 1);  // Play, whose sub pages reset with it
    // The frame finds its director through the root page. If it were not the root's handler, the
    // restore commands would return without doing anything.
    ASSERT_EQ(director.GetRoot()->GetHandler(), static_cast<OvMMPlayer::Option::PageHandler*>(&frame));
    frame.RunRestoreCommand(CDlgSettingFrame::kRestorePage);
    EXPECT_EQ(history->Get(), historyDefault);
    EXPECT_EQ(seek->Get(), seekDefault);
    EXPECT_EQ(osdSize->Get(), osdDefault + 3);  // General was not current

    // The first reset put two of the values back, so they are changed again before everything is
    // restored.
    change();
    frame.RunRestoreCommand(CDlgSettingFrame::kRestoreAll);
    EXPECT_EQ(history->Get(), historyDefault);
    EXPECT_EQ(seek->Get(), seekDefault);
    EXPECT_EQ(osdSize->Get(), osdDefault);
}

TEST_F(SettingsFrameTest, TextsComeFromTheLanguageDocumentOrKeepTheTemplate)
{
    // The video text is left out and the init text is empty, to cover both ways in which a label
    // can be missing.
    LanguageScope texts(L"<xml><option title='Options'><general title='Basics'/><play title='Playback'/></option>"
                        L"<common><close title='Shut'/><init title=''/></common></xml>");
    Create();
    // The window title is set in OnTextsApplied and not in the frame's ApplyTexts, so the call has
    // to come through the tree.
    director.ApplyTexts();  // the root page's texts re-label the window
    auto text = [&](int id) {
        CString s;
        frame.GetDlgItemText(id, s);
        return std::wstring(s.GetString());
    };
    CString title;
    frame.GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"Options");
    EXPECT_EQ(text(IDC_FRAME_GENERAL), L"Basics");
    EXPECT_EQ(text(IDC_FRAME_PLAY), L"Playback");
    EXPECT_EQ(text(IDC_FRAME_VIDEO), L"Video");  // no text: the template's
    EXPECT_EQ(text(IDC_FRAME_CLOSE), L"Shut");
    // An empty text counts as missing, so the button is not blanked.
    EXPECT_EQ(text(IDC_FRAME_DEFAULT), L"To default");
}

TEST_F(SettingsFrameTest, ExportAndImportRoundTripThroughTheSettingsFile)
{
    const std::wstring path = File(L"frame_round.xfg");
    auto* history = Value<ValueInt>(4, PagePlay::kHistoryNum);
    history->Set(7);
    ASSERT_TRUE(frame.ExportSettings(path.c_str()));
    const std::wstring text = OptionTest::ReadFileText(path);
    EXPECT_NE(text.find(L"<xelo>"), std::wstring::npos);
    // If there were no line break at all, find would return npos, the largest value, and the check
    // would fail as it should.
    EXPECT_LT(text.find(L"\n"), text.find(L"<page")) << "indented";
    // The name must not occur anywhere in an exported file.
    EXPECT_EQ(text.find(L"Password"), std::wstring::npos);

    // Set to another value first, so the 7 can only have come from the file.
    history->Set(3);
    ASSERT_TRUE(frame.ImportSettings(path.c_str()));
    EXPECT_EQ(history->Get(), 7);

    // Another root name still carries its pages.
    std::wstring renamed = text;
    // The lengths 6 and 7 are those of the opening and closing tags. The search for the closing
    // tag runs from the end to find the one of the root.
    renamed.replace(renamed.find(L"<xelo>"), 6, L"<other>");
    renamed.replace(renamed.rfind(L"</xelo>"), 7, L"</other>");
    // Narrows the text character by character, which keeps it intact only while it is plain ASCII.
    OptionTest::WriteFileText(File(L"frame_other.xfg"), std::string(renamed.begin(), renamed.end()));
    history->Set(3);
    ASSERT_TRUE(frame.ImportSettings(File(L"frame_other.xfg").c_str()));
    EXPECT_EQ(history->Get(), 7);

    // A missing file and a document with unclosed elements must both be reported as failures.
    EXPECT_FALSE(frame.ImportSettings(File(L"missing.xfg").c_str()));
    OptionTest::WriteFileText(File(L"frame_broken.xfg"), "<xelo><page name=\"Play\">");
    EXPECT_FALSE(frame.ImportSettings(File(L"frame_broken.xfg").c_str()));
}

TEST_F(SettingsFrameTest, ImportRefusesDocumentTypesAndEntitiesAndDropsForeignPluginFolders)
{
    const std::wstring path = File(L"frame_dtd.xfg");
    auto* history = Value<ValueInt>(4, PagePlay::kHistoryNum);
    ASSERT_TRUE(frame.ExportSettings(path.c_str()));
    std::wstring text = OptionTest::ReadFileText(path);
    // A DTD with an entity that would pull in a local file.
    std::wstring hostile = text;
    // Inserted just before the root element, where XML allows a document type. The rest is a
    // normal export, so the refusal is down to the declaration alone.
    hostile.insert(hostile.find(L"<xelo>"), L"<!DOCTYPE xelo [<!ENTITY e SYSTEM \"file:///c:/windows/win.ini\">]>");
    OptionTest::WriteFileText(path, std::string(hostile.begin(), hostile.end()));
    history->Set(5);
    EXPECT_FALSE(frame.ImportSettings(path.c_str()));
    // A refused file must not leave part of its values behind.
    EXPECT_EQ(history->Get(), 5);

    auto* folder = Value<ValueString>(18, OvMMPlayer::Option::PageDspPlugin::kFolderName);
    const std::wstring local = OptionTest::TempFolder();
    // The flag tells whether the folder should survive. A network share, a web address and a
    // missing local folder are dropped; the existing temporary folder is kept.
    for (const auto& [stored, kept] : std::vector<std::pair<std::wstring, bool>>{
             {L"\\\\server\\share\\dsp", false}, {L"http://example.invalid/dsp", false},
             {local + L"\\no_such_folder", false}, {local, true}}) {
        folder->FromString(stored.c_str());
        ASSERT_TRUE(frame.ExportSettings(path.c_str()));
        // Cleared before the import, so a folder found afterwards must have been read from the
        // file.
        folder->FromString(L"");
        // Dropping the folder does not make the import fail.
        ASSERT_TRUE(frame.ImportSettings(path.c_str()));
        EXPECT_EQ(std::wstring(folder->Get().GetString()), kept ? stored : L"") << stored;
    }
}
