// What the start-up binds for the skin widgets and the script host.
#include "player/app/ui_bindings.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/system/current_objects.h"
#include "player/app/logo_window.h"
#include "player/app/main_frame.h"
#include "player/app/play_view.h"
#include "player/app/testing/app_test_support.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/widgets/widget_neighbours.h"

TEST(UiBindings, TooltipsFollowTheOptionAndScriptsRunOnTheUiThread)
{
    BindSkinWidgetsAndScripts();
    EXPECT_TRUE(KW::Window::UI::TooltipsShown());  // no option tree yet

    auto* frame = new CMainFrame;
    ASSERT_TRUE(frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 700, 500), nullptr, nullptr, 0, nullptr));
    HWND window = frame->m_hWnd;
    ASSERT_TRUE(frame->GetPlayView()->LoadLanguageDocument(L"korean.xml"));
    auto* show = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kShowTooltip));
    ASSERT_NE(nullptr, show);
    EXPECT_TRUE(KW::Window::UI::TooltipsShown());
    show->Set(false);
    EXPECT_FALSE(KW::Window::UI::TooltipsShown());
    show->Set(true);
    // Tooltips name a command's keys from the main key map.
    EXPECT_NE(std::wstring::npos, KW::Window::UI::KeysTextOfCommand(L"phi_play_play").find(L"Space"));

    // The view's start-up (its screen mode among it) calls "ResetButtons" too;
    // it runs before the script below counts.
    AppTest::PumpUntil([] { return false; }, 300);
    ScriptManager* scripts = Singleton<ScriptManager>::Instance();
    ASSERT_TRUE(scripts->RunScriptText(L"resets <- 0; function ResetButtons() { resets++; }", false));
    std::thread loader([scripts] { scripts->CallFunction(L"ResetButtons"); });
    loader.join();
    EXPECT_TRUE(AppTest::PumpUntil([] { return EvaluateScriptExpression(L"resets") == 1; }, 5000));

    EXPECT_TRUE(AppTest::CloseFrame(window));
}

// The start-up's binding makes the logo window's introduction page: in mode 1
// it covers the logo window with the page text, and hides in the other modes.
TEST(UiBindings, LogoModeOneShowsTheOverlayIntroductionPage)
{
    BindSkinWidgetsAndScripts();
    auto* frame = new CMainFrame;
    ASSERT_TRUE(frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 700, 500), nullptr, nullptr, 0, nullptr));
    HWND window = frame->m_hWnd;
    ASSERT_TRUE(frame->GetPlayView()->LoadLanguageDocument(L"korean.xml"));
    {
        CLogoWindow logo(L"", nullptr);
        ASSERT_TRUE(logo.Create(nullptr, kLogoWindowText, WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 200),
                                frame->GetPlayView(), kLogoWindowId));
        logo.SetMode(kLogoOverlayIntro);
        HWND page = ::GetWindow(logo.m_hWnd, GW_CHILD);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(::IsWindowVisible(page));
        RECT area{};
        ::GetClientRect(page, &area);
        EXPECT_EQ(320, area.right);
        EXPECT_EQ(200, area.bottom);
        wchar_t text[512] = {};
        ::GetWindowTextW(page, text, 512);
        const std::wstring shown = text;
        // The language text with its markers turned into the key and the links' words.
        EXPECT_NE(std::wstring::npos, shown.find(L"\r\n"));
        EXPECT_EQ(std::wstring::npos, shown.find(L"##_")) << shown;
        EXPECT_EQ(std::wstring::npos, shown.find(L'<')) << shown;
        EXPECT_NE(std::wstring::npos, shown.find(L"F10")) << shown;
        logo.SetMode(kLogoBlack);
        EXPECT_FALSE(::IsWindowVisible(page));
    }
    EXPECT_TRUE(AppTest::CloseFrame(window));
}
