// The playlist window wearing a "play_list" skin written here: colours and
// list place from the section, widget notices, and the skin picture's
// corners kept at any size.
#include "player/library/playlist/testing/playlist_fixture.h"

#include <windows.h>

#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/testing/skin_rig.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xwindow.h"

using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::ValueBool;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kRadius = 20;

// A 320 x 400 picture whose four corners are cut round (magenta).
std::string RoundedBody()
{
    return UiTest::BmpBytes(320, 400, [](int x, int y) {
        const int cx = x < kRadius ? kRadius : x >= 320 - kRadius ? 319 - kRadius : x;
        const int cy = y < kRadius ? kRadius : y >= 400 - kRadius ? 399 - kRadius : y;
        const int dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy > kRadius * kRadius ? kKey : RGB(30, 30, 30);
    });
}

const char* kDocument =
    "<skin name=\"play_list\">"
    "<section name=\"body\" x=\"0\" y=\"0\" w=\"#\" h=\"#\" back=\"body.bmp\">"
    "<button id=\"btn_close\" x=\"#-24\" y=\"4\" img=\"button.bmp\"/>"
    "<check id=\"control_repeat\" x=\"10\" y=\"#-30\" img=\"button.bmp\"/>"
    "</section>"
    "<section name=\"play_list\" x=\"10\" y=\"30\" w=\"#-20\" h=\"#-70\" text=\"102030\" back=\"405060\" "
    "select=\"708090\" active=\"A0B0C0\" active_text=\"D0E0F0\"/></skin>";

bool InRegion(HWND window, int x, int y)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool inside = ::GetWindowRgn(window, region) != ERROR && ::PtInRegion(region, x, y);
    ::DeleteObject(region);
    return inside;
}

bool HasRegion(HWND window)
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool has = ::GetWindowRgn(window, region) != ERROR;
    ::DeleteObject(region);
    return has;
}

class PlaylistSkin : public PlaylistTest::Fixture {
protected:
    void SetUp() override
    {
        PlaylistTest::Fixture::SetUp();
        skin = Folder(L"skin") + L"\\pl";
        UiTest::WriteSkinFolder(skin, {{"skin.xml", kDocument},
                                       {"body.bmp", RoundedBody()},
                                       {"button.bmp", UiTest::SolidBmp(80, 20, RGB(200, 200, 200))}});
    }
    bool Load() { return list_.LoadSkin((skin + L"\\skin.xml").c_str(), nullptr); }
    KW::Window::UI::XWindow* Widget(const wchar_t* id) { return FindSkinWidgetInHost(&list_, id); }

    std::wstring skin;
};

}  // namespace

TEST_F(PlaylistSkin, TheSectionColoursAndPlacesTheListAndAFailedSkinHidesTheWindow)
{
    ASSERT_TRUE(Load());
    EXPECT_TRUE(list_.IsSkinLoaded());
    auto& ctrl = list_.GetListCtrl();
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), ctrl.m_crText);
    EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), ctrl.m_crActive);
    EXPECT_EQ(RGB(0xD0, 0xE0, 0xF0), ctrl.m_crActiveText);
    EXPECT_FALSE(list_.GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    CRect client, rect;
    list_.GetClientRect(&client);
    ctrl.GetWindowRect(&rect);
    list_.ScreenToClient(&rect);
    EXPECT_EQ(CRect(10, 30, client.Width() - 10, client.Height() - 40), rect);
    EXPECT_NE(nullptr, FindSkinSection(&list_, L"body"));

    list_.ShowWindow(SW_SHOW);
    EXPECT_FALSE(list_.LoadSkin((skin + L"\\missing.xml").c_str(), nullptr));
    EXPECT_FALSE(list_.IsSkinLoaded());
    EXPECT_FALSE(list_.IsWindowVisible());
}

TEST_F(PlaylistSkin, WidgetsCloseTheWindowAndSwitchRepeat)
{
    auto* repeat = static_cast<ValueBool*>(handler_.GetOptionValue(0, PageGeneral::kPlayRepeat));
    ASSERT_NE(nullptr, repeat);
    repeat->Set(true);
    ASSERT_TRUE(Load());
    auto* check = dynamic_cast<KW::Window::UI::XCheckButton*>(Widget(L"control_repeat"));
    ASSERT_NE(nullptr, check);
    EXPECT_TRUE(check->GetCheck());  // the option's state

    check->SetCheck(false);
    list_.SendMessage(KW::Window::UI::kMsgWidgetNotify, 0, reinterpret_cast<LPARAM>(static_cast<KW::Window::UI::XWindow*>(check)));
    EXPECT_FALSE(repeat->Get());

    list_.ShowWindow(SW_SHOW);
    // Another process's values are no widgets of ours: never followed.
    for (LPARAM foreign : {LPARAM(0x1000), LPARAM(-1), reinterpret_cast<LPARAM>(&handler_)})
        list_.SendMessage(KW::Window::UI::kMsgWidgetNotify, 0, foreign);
    EXPECT_TRUE(list_.IsWindowVisible());
    list_.SendMessage(KW::Window::UI::kMsgWidgetNotify, 0, reinterpret_cast<LPARAM>(Widget(L"btn_close")));
    EXPECT_FALSE(list_.IsWindowVisible());
    EXPECT_EQ(0, list_.SendMessage(KW::Window::UI::kMsgCheckChanged, 1, 0));
}

TEST_F(PlaylistSkin, RoundCornersFollowTheSizeAndAMaximisedWindowIsARectangle)
{
    list_.SetWindowPos(nullptr, 0, 0, 320, 400, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Load());
    ASSERT_TRUE(HasRegion(list_.m_hWnd));
    EXPECT_FALSE(InRegion(list_.m_hWnd, 1, 1));
    EXPECT_TRUE(InRegion(list_.m_hWnd, 160, 200));

    list_.SetWindowPos(nullptr, 0, 0, 500, 640, SWP_NOMOVE | SWP_NOZORDER);
    for (POINT corner : {POINT{1, 1}, POINT{498, 1}, POINT{1, 638}, POINT{498, 638}})
        EXPECT_FALSE(InRegion(list_.m_hWnd, corner.x, corner.y)) << corner.x << "," << corner.y;
    for (POINT inside : {POINT{250, 320}, POINT{490, 320}, POINT{250, 635}, POINT{25, 25}})
        EXPECT_TRUE(InRegion(list_.m_hWnd, inside.x, inside.y)) << inside.x << "," << inside.y;

    list_.ShowWindow(SW_MAXIMIZE);
    CRect client;
    list_.GetClientRect(&client);
    EXPECT_TRUE(InRegion(list_.m_hWnd, 1, 1));
    EXPECT_TRUE(InRegion(list_.m_hWnd, client.right - 2, client.bottom - 2));
}
