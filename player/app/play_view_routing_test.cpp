// The view's command routing and the procedure it sets on the main window,
// as the program makes the frame and the view.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/commands/command_handler.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;

namespace {

// hwnd is the main window.
using PlayViewRoutingTest = AppTest::ViewFrameTest;

}  // namespace

TEST_F(PlayViewRoutingTest, CommandsSentToTheViewReachTheCommandHandler)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));  // and with it the options
    OvMMPlayer::CommandHandler* commands = view->GetPlayerHandler()->GetCommandHandler();
    std::vector<int> ran;
    // Ids no command of the table uses: a plain one and one with a key's notification code.
    commands->RegisterHandler(0x0F0F, [&] { ran.push_back(0x0F0F); });
    commands->RegisterHandler(0x012A0F10, [&] { ran.push_back(0x012A0F10); });
    view->SendMessage(WM_COMMAND, 0x0F0F, 0);
    view->SendMessage(WM_COMMAND, 0x012A0F10, 0);
    view->PostMessage(WM_COMMAND, 0x0F0F, 0);
    PumpUntil([&] { return ran.size() == 3; }, 2000);
    EXPECT_EQ(ran, (std::vector<int>{0x0F0F, 0x012A0F10, 0x0F0F}));
    // A DVD id without a DVD player does nothing.
    view->SendMessage(WM_COMMAND, 0x7105, 0);
    EXPECT_EQ(ran.size(), 3u);

    // The minimise command of the table minimises the main window.
    view->SendMessage(WM_COMMAND, 0x1003, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);

    // Messages of the table whose work is not in the program yet answer 0.
    for (UINT message : {0x3B49u, 0x3404u, 0x3500u, 0x3600u, 0x047Bu, 0x3900u, 0x3902u, 0x03D1u})
        EXPECT_EQ(view->SendMessage(message, 0, 0), 0) << std::hex << message;
    EXPECT_TRUE(IsWindow(view->m_hWnd));
}

TEST_F(PlayViewRoutingTest, TheScreenSaverIsHeldOffWhilePlayingOnlyWhenTheOptionSaysSo)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* prohibit = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(4, OvMMPlayer::Option::PagePlay::kProhibitScreenSaver));
    ASSERT_NE(prohibit, nullptr);
    prohibit->Set(true);
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));

    for (WPARAM request : {WPARAM(SC_SCREENSAVE), WPARAM(SC_MONITORPOWER)})
        EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, request, 2), 1) << request;
    prohibit->Set(false);
    EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    prohibit->Set(true);
    ASSERT_TRUE(view->Pause());
    EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // Every other message still reaches the frame.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"held"));
    EXPECT_EQ(AppTest::TextOf(hwnd), L"held");
    view->Stop();
}

TEST_F(PlayViewRoutingTest, TheViewsWindowClassAndItsMainWindowProcedure)
{
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), kPlayViewClass, &wc));
    EXPECT_EQ(wc.style, UINT(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const LONG clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(GetWindowLongW(view->m_hWnd, GWL_STYLE) & clip, clip);
    EXPECT_EQ(GetWindowLongW(view->GetRenderWindow()->m_hWnd, GWL_STYLE) & clip, clip);
    // The view's procedure stands before the frame's until the view goes.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CPlayView::ParentWindowProc));
    view->DestroyWindow();
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
}

namespace {

int g_menuItems = -1;
std::wstring g_firstCaption;
CPlayView* g_menuView = nullptr;
bool g_cursorKeptOpen = false;

// Reads the popup menu that is open and ends it.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND window = FindWindowW(L"#32768", nullptr)) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        g_menuItems = menu ? GetMenuItemCount(menu) : 0;
        wchar_t text[128] = {};
        if (menu)
            GetMenuStringW(menu, 0, text, 128, MF_BYPOSITION);
        g_firstCaption = text;
        // The cursor timer leaves the pointer alone while a menu is open.
        g_cursorKeptOpen = g_menuView && g_menuView->IsMenuOpen();
    }
    EndMenu();
}

}  // namespace

// A command asking for the main menu (as the menu key and a right click do)
// pops it up over the view, built by the menu generator with its captions.
TEST_F(PlayViewRoutingTest, TheMenuACommandAsksForPopsUpWithItsItems)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    g_menuItems = -1;
    g_firstCaption.clear();
    g_menuView = view;
    g_cursorKeptOpen = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, ReadOpenMenu);
    ASSERT_TRUE(PostMessageW(hwnd, OvMMPlayer::CommandHandler::kMenuMessage, 256, 0));
    EXPECT_TRUE(PumpUntil([] { return g_menuItems >= 0; }, 5000));
    KillTimer(nullptr, timer);
    EXPECT_GT(g_menuItems, 5);
    EXPECT_FALSE(g_firstCaption.empty());
    EXPECT_TRUE(g_cursorKeptOpen);
    EXPECT_FALSE(view->IsMenuOpen());
    g_menuView = nullptr;
}
