// The Subtitle page and its folder dialog in the options window of a real
// play view: edits, spins, sliders and pickers against the option values,
// the login button and its error box, the folder list, and the character-set
// list and menu.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "framework/text/media_files.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/message_box.h"
#include "player/dialogs/settings/subtitle_page.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/web/member/login_dialog.h"
#include "player/web/testing/web_host_setting.h"
#include "player/web/web_config.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"

using namespace OvMMPlayer::Option;

namespace {

// The folder that BrowseStub answers with; empty stands for a cancelled browse. It is a global
// because the stub is a plain function and cannot capture the fixture.
std::wstring g_browsed;
PIDLIST_ABSOLUTE BrowseStub(BROWSEINFOW*)
{
    // The path has to exist, since ILCreateFromPathW gives null for one that does not. As with the
    // real folder picker, the returned list is allocated for the caller.
    return g_browsed.empty() ? nullptr : ::ILCreateFromPathW(g_browsed.c_str());
}

// Shows the options window of a real view for every test and records message boxes instead of
// showing them. Two numberings meet here: the Subtitle dialog is number 2 in the frame, while its
// option values are on page 12 and those of its folder dialog on page 13.
class SubtitlePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the pages are built, so that settings left by an earlier test do not
        // reach this one.
        OptionTest::ClearOptionKeys();
        ASSERT_TRUE(view.GetDirector()->BuildPages());
        SetMessageBoxHandler([this](int, const wchar_t*, const wchar_t* message) {
            boxes.push_back(message ? message : L"");
            // Read at the time of each box, so a test can change its answer between two clicks.
            return boxAnswer;
        });
        view.ShowSettingFrame(2);
        page = dynamic_cast<CDlgSettingSubtitle*>(view.GetSettingFrame()->GetPageDialog(2));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to be removed before the fixture goes away.
        SetMessageBoxHandler(nullptr);
        SetBrowseForFolderFunction(nullptr);
        // The frame may have no window at this point, and then there is nothing to destroy.
        if (view.GetSettingFrame()->GetSafeHwnd())
            view.GetSettingFrame()->DestroyWindow();
    }
    template <class V>
    V* Value(int index, int pageIndex = 12)
    {
        // Gives null when the value at this index has another type than the caller asked for.
        return dynamic_cast<V*>(view.GetDirector()->GetValue(pageIndex, index));
    }
    // Setting the text makes the edit send EN_CHANGE, so the page reacts as it does to typing.
    void Type(CWnd* dialog, int id, const wchar_t* text) { dialog->SetDlgItemText(id, text); }
    void Click(CWnd* dialog, int id)
    {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
    }
    std::wstring Text(int id)
    {
        CString text;
        page->GetDlgItemText(id, text);
        return text.GetString();
    }
    void Spin(int id, int position)
    {
        // UDM_SETPOS32 moves the spin and the scroll message then tells the page about it; the
        // page does its work on the second.
        page->SendDlgItemMessage(id, UDM_SETPOS32, 0, position);
        page->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                          reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, id)));
    }

    CPlayView view;
    CDlgSettingSubtitle* page = nullptr;
    std::vector<std::wstring> boxes;
    int boxAnswer = IDOK;
};

TEST_F(SubtitlePageTest, SpinRangesAndEditsFollowTheirLimits)
{
    struct Range {
        int spin, low, high;
    };
    for (const Range& r :
         {Range{1066, 0, 300}, Range{1067, 0, 300}, Range{1059, 0, 300}, Range{1060, 0, 300}, Range{1105, -30, 100},
          Range{1033, -30, 100}, Range{1104, 0, 100}, Range{1064, 0, 100}, Range{1050, 0, 100}}) {
        // Both start at 1, which is neither end of a range in the table, so a spin that fails to
        // answer does not pass by chance.
        int low = 1, high = 1;
        page->SendDlgItemMessage(r.spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                                 reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(r.low, low) << r.spin;
        EXPECT_EQ(r.high, high) << r.spin;
    }
    // The edits show the values they set.
    EXPECT_EQ(std::to_wstring(Value<ValueInt>(10)->Get()), Text(1103));
    // The width is kept in tenths, so a stored 15 reads as 1.5.
    EXPECT_EQ(L"1.5", Text(1057));

    // Font size: 150 is outside 0..100 and changes nothing; 0 is taken.
    const int size = Value<ValueInt>(10)->Get();
    Type(page, 1103, L"150");
    // An edit is not clamped as a spin is: text out of range leaves the stored value as it was.
    EXPECT_EQ(size, Value<ValueInt>(10)->Get());
    Type(page, 1103, L"0");
    EXPECT_EQ(0, Value<ValueInt>(10)->Get());
    // Letter spacing takes negatives down to -30; the position in percent.
    Type(page, 1106, L"-30");
    // The lower limit itself is accepted.
    EXPECT_EQ(-30, Value<ValueInt>(12)->Get());
    Type(page, 1055, L"40");
    EXPECT_EQ(40, Value<ValuePercent>(26)->Get());
    // Outline width in tenths: 2.55 stores 25, 31 is ignored.
    Type(page, 1057, L"2.55");
    // Further decimals are cut and not rounded: 2.55 is 25.5 tenths and becomes 25. An entry of 31
    // would be 310 tenths, above the limit of 300, so the 25 stays.
    EXPECT_EQ(25, Value<ValueInt>(22)->Get());
    Type(page, 1057, L"31");
    EXPECT_EQ(25, Value<ValueInt>(22)->Get());
    // The outline spin stores its position and shows it in tenths.
    Spin(1059, 42);
    EXPECT_EQ(42, Value<ValueInt>(22)->Get());
    // The spin also rewrites the edit, with 42 tenths shown as 4.2.
    EXPECT_EQ(L"4.2", Text(1057));
    // Margins by their spins.
    Spin(1053, 17);
    EXPECT_EQ(17, Value<ValueInt>(30)->Get());
    Spin(1052, 9);
    EXPECT_EQ(9, Value<ValueInt>(29)->Get());
}

TEST_F(SubtitlePageTest, SwitchesListsSlidersAndPickers)
{
    const bool shown = Value<ValueBool>(1)->Get();
    // The box is put in its new state first, because the sent click does not toggle it.
    page->CheckDlgButton(1097, shown ? BST_UNCHECKED : BST_CHECKED);
    Click(page, 1097);
    EXPECT_NE(shown, Value<ValueBool>(1)->Get());
    // The group stores the index of the chosen radio: 1030 is its second button and 1029 its
    // first.
    Click(page, 1030);
    EXPECT_EQ(1, Value<ValueGroupBase>(0)->GetSelected());
    Click(page, 1029);
    EXPECT_EQ(0, Value<ValueGroupBase>(0)->GetSelected());

    // The texture list holds its five kinds; a choice stores its index.
    EXPECT_EQ(5, page->SendDlgItemMessage(1709, CB_GETCOUNT));
    // Selecting by message sends no notification, so CBN_SELCHANGE has to follow by hand; without
    // it the page would not store the choice.
    page->SendDlgItemMessage(1709, CB_SETCURSEL, 4);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1709, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, 1709)));
    EXPECT_EQ(4, Value<ValueInt>(PageSubtitle::kDxTextureType)->Get());
    // The character sets in index order.
    ASSERT_EQ(19, page->SendDlgItemMessage(1108, CB_GETCOUNT));
    page->SendDlgItemMessage(1108, CB_SETCURSEL, 5);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1108, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, 1108)));
    EXPECT_EQ(5, Value<ValueInt>(PageSubtitle::kCharSet)->Get());

    page->SendDlgItemMessage(1117, TBM_SETPOS, TRUE, 70);
    // The slider passes its own handle, from which the page can tell which percentage to change.
    page->SendMessage(WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, 1117)));
    EXPECT_EQ(70, Value<ValuePercent>(20)->Get());

    // A cancelled colour picker changes nothing; OK stores its colour.
    const COLORREF outline = Value<ValueColor>(17)->Get();
    // False from the runner means the user cancelled.
    page->runColorDialog = [](CColorDialog&) { return false; };
    Click(page, 1114);
    EXPECT_EQ(outline, Value<ValueColor>(17)->Get());
    page->runColorDialog = [](CColorDialog& d) {
        d.m_cc.rgbResult = RGB(1, 2, 3);
        return true;
    };
    Click(page, 1114);
    EXPECT_EQ(RGB(1, 2, 3), Value<ValueColor>(17)->Get());

    // A font of weight 600 is not bold.
    Value<ValueBool>(11)->Set(true);
    // Bold was set to true just before, so the false expected below has to come from the chosen
    // weight. The font dialog also carries a colour, which goes to the text colour value.
    page->runFontDialog = [](CFontDialog& d) {
        wcscpy(d.m_lf.lfFaceName, L"Tahoma");
        d.m_lf.lfWeight = 600;
        d.m_lf.lfItalic = TRUE;
        d.m_cf.iPointSize = 180;
        d.m_cf.rgbColors = RGB(9, 8, 7);
        return true;
    };
    Click(page, 1099);
    EXPECT_STREQ(L"Tahoma", Value<ValueString>(PageSubtitle::kFontName)->Get());
    // The dialog counts in tenths of a point: 180 / 10 = 18.
    EXPECT_EQ(18, Value<ValueInt>(10)->Get());
    EXPECT_FALSE(Value<ValueBool>(11)->Get());
    EXPECT_TRUE(Value<ValueBool>(34)->Get());
    EXPECT_EQ(RGB(9, 8, 7), Value<ValueColor>(16)->Get());
}

TEST_F(SubtitlePageTest, LoginButtonKeepsOrForgetsTheStoredLogin)
{
    // The stored login belongs to the General page, number 0, while the logged-in state is asked
    // of the Subtitle page, so the test watches both.
    auto* general = dynamic_cast<PageGeneral*>(view.GetDirector()->GetPage(0));
    ASSERT_NE(general, nullptr);
    general->SetSavedLogin(L"member", L"pw", true);
    auto* subtitle = dynamic_cast<PageSubtitle*>(view.GetDirector()->GetPage(12));
    // The page reads the login at its start.
    view.GetSettingFrame()->DestroyWindow();
    // Opening the frame again creates new page dialogs, so the page pointer has to be fetched
    // anew; the old one must not be used after the window is destroyed.
    view.ShowSettingFrame(2);
    page = dynamic_cast<CDlgSettingSubtitle*>(view.GetSettingFrame()->GetPageDialog(2));
    ASSERT_TRUE(subtitle->IsUserAuthenticated());

    // Declining the removal keeps it.
    boxAnswer = IDCANCEL;
    // While somebody is logged in, the button asks whether to remove the login. Cancel has to
    // leave both the session and the stored name and password.
    Click(page, 1513);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_TRUE(subtitle->IsUserAuthenticated());
    std::wstring id, password;
    EXPECT_TRUE(general->GetSavedLogin(id, password));
    // Agreeing forgets it.
    boxAnswer = IDOK;
    Click(page, 1513);
    // Removal clears the session and the stored login together; clearing just one would let the
    // next start disagree with what the page shows.
    EXPECT_FALSE(subtitle->IsUserAuthenticated());
    EXPECT_FALSE(general->GetSavedLogin(id, password));
    EXPECT_STREQ(L"", Value<ValueString>(PageGeneral::kSxp, 0)->Get());
    // A login that fails leaves nobody logged in.
    page->runLogin = [](CWnd*) { return false; };
    // Nobody is logged in now, so the same button runs the login instead of asking about removal.
    Click(page, 1513);
    EXPECT_FALSE(subtitle->IsUserAuthenticated());
    page->runLogin = [](CWnd*) { return true; };
    Click(page, 1513);
    EXPECT_TRUE(subtitle->IsUserAuthenticated());
}

TEST_F(SubtitlePageTest, ALoginThatFailsShowsWhyAndStaysOpen)
{
    // No web host: the request cannot be made and the dialog says so.
    WebTest::SetWebHost(L"");
    // Set by the second driver step and checked after the click returns.
    bool stillOpen = false;
    // The click below blocks in the modal login dialog, so the driver has to be ready before it.
    // Its first step fills in both fields and presses OK; the second looks at the window left
    // after the failure and cancels it.
    DialogTest::ModalDriver driver({[](HWND login) {
                                        SetDlgItemTextW(login, OvMMPlayer::Web::kLoginIdEdit, L"member");
                                        SetDlgItemTextW(login, OvMMPlayer::Web::kLoginPasswordEdit, L"secret");
                                        SendMessageW(login, WM_COMMAND, IDOK, 0);
                                    },
                                    [&](HWND login) {
                                        // Finding the name field shows that the window is still
                                        // the login dialog.
                                        stillOpen = GetDlgItem(login, OvMMPlayer::Web::kLoginIdEdit) != nullptr;
                                        SendMessageW(login, WM_COMMAND, IDCANCEL, 0);
                                    }});
    Click(page, 1513);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(stillOpen);
    // Exactly one box: the failure is reported once, and cancelling afterwards adds no other
    // message.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"No web host is set.", boxes[0]);
    EXPECT_FALSE(dynamic_cast<PageSubtitle*>(view.GetDirector()->GetPage(12))->IsUserAuthenticated());
}

TEST_F(SubtitlePageTest, FolderDialogAddsAndRemovesWholeEntries)
{
    auto* folders = Value<ValueString>(PageSubtitleFolder::kFolder, 13);
    ASSERT_NE(folders, nullptr);
    // The director's page 13 and the Subtitle dialog have to share one folder dialog object;
    // otherwise its edits would go to a page that nobody reads.
    EXPECT_EQ(page->GetSubHandler(13), view.GetDirector()->GetPage(13)->GetHandler());
    auto* folder = dynamic_cast<CDlgSubtitleFolder*>(page->GetSubHandler(13));
    ASSERT_NE(folder, nullptr);
    const std::wstring base = OptionTest::TempFolder();
    // Real folders are needed because BrowseStub can only return paths that exist.
    for (const wchar_t* name : {L"\\Sub", L"\\Sub2"})
        ::CreateDirectoryW((base + name).c_str(), nullptr);
    SetBrowseForFolderFunction(BrowseStub);
    ASSERT_TRUE(folder->Create(145, nullptr));
    // Nothing is selected yet, so Remove starts disabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(folder->m_hWnd, 1250)));
    EXPECT_EQ(2, folder->SendDlgItemMessage(1675, CB_GETCOUNT));

    g_browsed = base + L"\\Sub2";
    Click(folder, 1249);
    g_browsed = base + L"\\Sub";
    Click(folder, 1249);
    // Entries are joined with | in the order they were added. Sub2 goes in first so that the later
    // removal of Sub has a longer entry ahead of it to mistake for its own.
    EXPECT_EQ(base + L"\\Sub2|" + base + L"\\Sub", std::wstring(folders->Get()));
    // The same folder in other letters is not added again; a cancelled browse adds nothing.
    CString upper = (base + L"\\SUB").c_str();
    g_browsed = upper.GetString();
    Click(folder, 1249);
    g_browsed.clear();
    Click(folder, 1249);
    // Neither click added a row, so the count is still the two from before.
    EXPECT_EQ(2, folder->SendDlgItemMessage(1442, LB_GETCOUNT));

    // Without a selection Remove asks nothing.
    Click(folder, 1250);
    // The message reaches the handler even though the button is disabled, so the handler itself
    // has to check for a selection before it asks.
    EXPECT_TRUE(boxes.empty());
    // Removing "Sub" leaves "Sub2", which it begins.
    const int sub = static_cast<int>(folder->SendDlgItemMessage(1442, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                reinterpret_cast<LPARAM>((base + L"\\Sub").c_str())));
    // The row was looked up by its exact text, since a prefix search could stop at Sub2. Setting
    // the selection sends no notification, so LBN_SELCHANGE follows by hand, and that is what
    // enables Remove.
    folder->SendDlgItemMessage(1442, LB_SETCURSEL, sub);
    folder->SendMessage(WM_COMMAND, MAKEWPARAM(1442, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(::GetDlgItem(folder->m_hWnd, 1442)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(folder->m_hWnd, 1250)));
    Click(folder, 1250);
    // One question was asked, and the fixture's default answer of OK let the removal go ahead.
    EXPECT_EQ(1u, boxes.size());
    // Whole entries are compared: cutting the text of Sub out of the joined string would have
    // damaged Sub2 and left a stray 2.
    EXPECT_EQ(base + L"\\Sub2", std::wstring(folders->Get()));
    // The last one leaves an empty list and Remove disabled.
    folder->SendDlgItemMessage(1442, LB_SETCURSEL, 0);
    // Removing a row drops the selection, so the remaining row has to be selected and announced
    // again.
    folder->SendMessage(WM_COMMAND, MAKEWPARAM(1442, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(::GetDlgItem(folder->m_hWnd, 1442)));
    Click(folder, 1250);
    EXPECT_STREQ(L"", folders->Get());
    EXPECT_EQ(0, folder->SendDlgItemMessage(1442, LB_GETCOUNT));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(folder->m_hWnd, 1250)));

    // Search first is toggled without apply.
    const bool first = Value<ValueBool>(PageSubtitleFolder::kSearchFirst, 13)->Get();
    Click(folder, 1237);
    // The value changes on the click itself, with no OK sent to the dialog.
    EXPECT_NE(first, Value<ValueBool>(PageSubtitleFolder::kSearchFirst, 13)->Get());
    folder->DestroyWindow();
}

TEST_F(SubtitlePageTest, CharsetMenuHasTheNineteenRadios)
{
    // Set before the menu is built, because the check marks are compared with this value.
    Value<ValueInt>(PageSubtitle::kCharSet)->Set(7);
    HMENU menu = ::CreatePopupMenu();
    EXPECT_EQ(19, BuildSubtitleCharsetMenu(menu, &view));
    ASSERT_EQ(19, ::GetMenuItemCount(menu));
    for (int i = 0; i < 19; ++i) {
        // Commands run from 0x8000 to 0x8012 in index order; the item for character set 7 is
        // 0x8007.
        EXPECT_EQ(static_cast<UINT>(0x8000 + i), ::GetMenuItemID(menu, i));
        // The seventh index is the only one checked, so the items act as one radio group.
        EXPECT_EQ(i == 7, (::GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0) << i;
    }
    ::DestroyMenu(menu);
    // With neither menu nor view the function still gives the count, so a caller can learn the
    // number of items before building anything.
    EXPECT_EQ(19, BuildSubtitleCharsetMenu(nullptr, nullptr));
}

}  // namespace
