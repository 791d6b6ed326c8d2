// The playlist panel beside the main frame: shown beside it once, kept in
// "VazPlayer.ini" between runs, hidden and shown with the frame; the
// playlist operations other parts call through the view; the about, error
// and browser windows.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/language/language_document.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "player/app/about_dialog.h"
#include "player/app/error_dialog.h"
#include "player/app/explorer_wnd.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"

using AppTest::PumpUntil;

namespace {

std::wstring Ini()
{
    return GetDataFilePath(L"VazPlayer.ini");
}

int IniInt(const wchar_t* section, const wchar_t* key, int fallback = -99)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, Ini().c_str()));
}

void IniPut(const wchar_t* section, const wchar_t* key, int value)
{
    WritePrivateProfileStringW(section, key, std::to_wstring(value).c_str(), Ini().c_str());
}

class PlayViewPanels : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        WritePrivateProfileStringW(L"position_playlist", nullptr, nullptr, Ini().c_str());
        WritePrivateProfileStringW(L"position_controlbox", nullptr, nullptr, Ini().c_str());
        ViewFrameTest::SetUp();
        frame->ShowWindow(SW_SHOW);
        list = view->GetPlayListWindow();
        ASSERT_NE(list, nullptr);
    }
    CRect ListRect() const
    {
        CRect rc;
        list->GetWindowRect(&rc);
        return rc;
    }
    OvMMPlayer::CPlayListDialog* list = nullptr;
};

}  // namespace

TEST_F(PlayViewPanels, PlaylistIsPlacedBesideTheFrameOnceThenWhereTheUserPutIt)
{
    EXPECT_FALSE(view->IsPlayListVisible());
    view->ShowPlayList(true);
    ASSERT_TRUE(view->IsPlayListVisible());
    CRect main;
    frame->GetWindowRect(&main);
    const CRect first = ListRect();
    EXPECT_EQ(first.top, main.top);
    EXPECT_TRUE(first.left == main.right || first.right == main.left) << first.left << " " << main.right;

    list->SetWindowPos(nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const CRect moved = ListRect();
    view->ShowPlayList(false);
    EXPECT_FALSE(view->IsPlayListVisible());
    view->ShowPlayList(true);
    EXPECT_EQ(ListRect(), moved);
}

TEST_F(PlayViewPanels, PositionsAreSavedOnlyWhileOpenAndRestoredWhenLargeEnough)
{
    // The frame away from where the list goes, so that nothing snaps.
    frame->MoveWindow(800, 560, 400, 300);
    // Closed: only visible 0, the older position stays.
    IniPut(L"position_playlist", L"x", 123);
    view->SavePanelPositions();
    EXPECT_EQ(IniInt(L"position_playlist", L"visible"), 0);
    EXPECT_EQ(IniInt(L"position_playlist", L"x"), 123);
    EXPECT_EQ(IniInt(L"position_controlbox", L"visible"), 0);

    view->ShowPlayList(true);
    list->MoveWindow(40, 50, 330, 410);
    view->SavePanelPositions();
    const CRect saved = ListRect();
    EXPECT_EQ(IniInt(L"position_playlist", L"visible"), 1);
    EXPECT_EQ(IniInt(L"position_playlist", L"x"), saved.left);
    EXPECT_EQ(IniInt(L"position_playlist", L"y"), saved.top);
    EXPECT_EQ(IniInt(L"position_playlist", L"w"), saved.Width());
    EXPECT_EQ(IniInt(L"position_playlist", L"h"), saved.Height());

    // A stored width of 10 keeps it closed at start-up; 11 opens it.
    for (const int w : {10, 11}) {
        view->ShowPlayList(false);
        IniPut(L"position_playlist", L"w", w);
        view->SendMessage(kMsgRestorePanels);
        EXPECT_EQ(view->IsPlayListVisible(), w > 10) << w;
    }
    // Opened where it was stored, pulled onto a monitor when it lies off every one.
    IniPut(L"position_playlist", L"x", 60);
    IniPut(L"position_playlist", L"y", 70);
    IniPut(L"position_playlist", L"w", 340);
    IniPut(L"position_playlist", L"h", 420);
    view->ShowPlayList(false);
    view->SendMessage(kMsgRestorePanels);
    EXPECT_EQ(ListRect(), CRect(60, 70, 400, 490))
        << ListRect().left << "," << ListRect().top << "," << ListRect().right << "," << ListRect().bottom;
    IniPut(L"position_playlist", L"x", 30000);
    IniPut(L"position_playlist", L"y", 30000);
    view->SendMessage(kMsgRestorePanels);
    CRect work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(ListRect(), work)) << ListRect().left << "," << ListRect().top;
}

TEST_F(PlayViewPanels, PanelsHideWithTheFrameAndOnlyThoseOpenComeBack)
{
    view->ShowPlayList(true);
    view->HidePanelsWithFrame(false);
    EXPECT_FALSE(view->IsPlayListVisible());
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    SetForegroundWindow(other);
    view->HidePanelsWithFrame(true);
    EXPECT_TRUE(view->IsPlayListVisible());
    EXPECT_NE(GetForegroundWindow(), list->GetSafeHwnd());
    DestroyWindow(other);

    // Closed before the minimise: stays closed.
    view->ShowPlayList(false);
    view->HidePanelsWithFrame(false);
    view->HidePanelsWithFrame(true);
    EXPECT_FALSE(view->IsPlayListVisible());

}

TEST_F(PlayViewPanels, AddToPlayListSplitsAtBarsAndFolderOpenTakesOnlyItsOwnFiles)
{
    EXPECT_TRUE(view->AddToPlayList(L"C:\\a\\one.avi|C:\\a\\two.mkv|C:\\b\\three.mp4", false, true));
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemPath(0), L"C:\\a\\one.avi");
    EXPECT_EQ(list->GetItemPath(2), L"C:\\b\\three.mp4");
    EXPECT_TRUE(view->AddToPlayList(L"C:\\c\\four.avi", false, true));
    EXPECT_EQ(list->GetItemCount(), 1);
    view->ClearPlayList();
    EXPECT_EQ(list->GetItemCount(), 0);

    // Plays the first row: a real clip starts.
    const std::wstring clip = AppTest::Clip(L"app_clip.avi");
    ASSERT_FALSE(clip.empty());
    EXPECT_TRUE(view->AddToPlayList(clip + L"|" + clip + L".missing", true, true));
    EXPECT_TRUE(PumpUntil([&] { return view->GetPlayer() != nullptr; }, 10000));
    EXPECT_EQ(view->GetMediaPath(), clip);
}

TEST_F(PlayViewPanels, DiscWithoutDvdVideoPlaysItsFilesAsAPlaylist)
{
    const std::wstring clip = AppTest::Clip(L"app_clip.avi");
    ASSERT_FALSE(clip.empty());
    const std::filesystem::path disc =
        std::filesystem::temp_directory_path() / (L"vaz_disc_" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(disc / L"extras");
    std::filesystem::copy_file(clip, disc / L"a.avi", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(clip, disc / L"b.avi", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(clip, disc / L"extras" / L"c.avi", std::filesystem::copy_options::overwrite_existing);

    // Wine's navigator takes no folder, so the files of the root (not of its
    // sub-folders) become the playlist and the first plays.
    EXPECT_TRUE(view->OpenDisc(disc.c_str()));
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(view->GetOpenType(), 4);
    EXPECT_TRUE(PumpUntil([&] { return view->GetPlayer() != nullptr; }, 10000));
    view->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(disc, ignored);
}

TEST_F(PlayViewPanels, AboutDialogShowsOnePageAtATimeWithTitlesOfTheLanguageDocument)
{
    CAboutDlg about(view);
    ASSERT_TRUE(about.Create(CAboutDlg::IDD, view));
    CTabCtrl& tabs = about.GetTabs();
    ASSERT_EQ(tabs.GetItemCount(), 3);
    const wchar_t* paths[] = {L"//about/tab/xelo", L"//about/tab/copyright", L"//about/tab/history"};
    for (int i = 0; i < 3; ++i) {
        wchar_t title[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title;
        item.cchTextMax = 63;
        tabs.GetItem(i, &item);
        EXPECT_EQ(std::wstring(title), Singleton<LanguageText>::Instance()->GetText(paths[i])) << i;
    }
    auto shown = [&] {
        int count = 0, which = -1;
        for (int i = 0; i < 3; ++i)
            if (about.GetPage(i)->IsWindowVisible())
                ++count, which = i;
        return count == 1 ? which : -count;
    };
    // The program's icon: the dialog's big one, and on the first page.
    EXPECT_NE(about.SendMessage(WM_GETICON, ICON_BIG), 0);
    HWND icon = nullptr;
    for (HWND child = GetWindow(about.GetPage(0)->GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = child;
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0);
    about.ShowWindow(SW_SHOW);
    EXPECT_EQ(shown(), 0);
    for (int target : {2, 1, 0}) {
        tabs.SetCurSel(target);
        NMHDR header{tabs.GetSafeHwnd(), 1501, static_cast<UINT>(TCN_SELCHANGE)};
        about.SendMessage(WM_NOTIFY, 1501, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(shown(), target);
        EXPECT_EQ(about.GetShownPage(), target);
    }
    // The text pages show their files of the program folder, empty without them.
    CString text;
    about.GetPage(1)->GetDlgItemText(1573, text);
    EXPECT_EQ(std::wstring(text.GetString()), ReadTextFileUtf8(GetProgramFilePath(L"copyright.txt").c_str()));
    about.DestroyWindow();
    EXPECT_EQ(about.GetPage(0), nullptr);
}

TEST_F(PlayViewPanels, ErrorDialogShowsItsTextAndTheBrowserHostIsCreated)
{
    CErrorDialog error(view);
    error.m_message = L"line one\r\nline two";
    ASSERT_TRUE(error.Create(CErrorDialog::IDD, view));
    CString shown;
    error.GetDlgItemText(1573, shown);
    EXPECT_EQ(shown, error.m_message);
    EXPECT_TRUE(GetWindowLongW(error.GetDlgItem(1573)->GetSafeHwnd(), GWL_STYLE) & ES_READONLY);
    error.DestroyWindow();

    CObject* object = RUNTIME_CLASS(CExplorer)->CreateObject();
    auto* browser = dynamic_cast<CExplorer*>(object);
    ASSERT_NE(browser, nullptr);
    // Wine's browser control exists without its HTML engine: creation is what can be checked.
    EXPECT_TRUE(browser->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), view, 4321));
    EXPECT_TRUE(IsWindow(browser->GetSafeHwnd()));
    if (browser->GetSafeHwnd())
        browser->DestroyWindow();
    delete browser;
}
