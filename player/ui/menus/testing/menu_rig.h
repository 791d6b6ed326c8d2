// The menus over a real option tree and player handler: a view with a
// window of its own, a player the test chooses, a language document, and
// Win32 menus read back item by item.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/commands/testing/language_fixture.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"
#include "player/ui/menus/menu_generator.h"

namespace MenuTest {

// A player with or without video that does nothing.
class StillPlayer : public OvMMPlayer::Player::Player {
public:
    explicit StillPlayer(bool audioOnly) { audioOnly_ = audioOnly; }
};

class MenuView : public PlaybackTest::RecordingView {
public:
    MenuView();
    ~MenuView() override;
    HWND GetViewWindow() const override { return window; }
    SkinManager* GetSkinManager() override { return skins; }
    void SetMenuOpen(bool open) override { calls.push_back(open ? L"menu open" : L"menu closed"); }
    void ShowMouseCursor(bool force) override { calls.push_back(force ? L"cursor 1" : L"cursor 0"); }
    bool IsOverlayRunning() const override { return overlay; }

    HWND window;
    SkinManager* skins = nullptr;
    bool overlay = false;
};

// One item of a Win32 menu as read back.
struct ItemView {
    UINT id;
    std::wstring text;
    UINT state;
    UINT type;
    ULONG_PTR data;
    HMENU submenu;
    HBITMAP bitmap;
};
std::vector<ItemView> ReadMenu(HMENU menu);
// The menu data of a popup (its menu identifier for static submenus).
ULONG_PTR MenuData(HMENU menu);

class MenuRig {
public:
    MenuRig();
    ~MenuRig();
    MenuRig(const MenuRig&) = delete;
    MenuRig& operator=(const MenuRig&) = delete;

    void SetOption(int page, int value, int number);
    void SetText(int page, int value, const wchar_t* text);
    void OpenPlayer(bool audioOnly) { view.player = std::make_unique<StillPlayer>(audioOnly); }

    // Builds the menu and fills every static popup as the view does when
    // it opens; the menu stays until the next Build.
    HMENU Build(int menu);
    // The first item with the identifier anywhere in the built menu.
    const ItemView* Find(UINT id);
    const ItemView* FindIn(int menu, UINT id);
    // The first item whose caption before the tab is the text.
    const ItemView* FindText(const wchar_t* text);

    OvMMPlayer::CommandHandler* Commands() { return handler.GetCommandHandler(); }

    CommandsTest::LanguageFixture language;
    CPlayView anchor;
    OptionTest::TestFrame frame;
    OvMMPlayer::Option::Director director{&frame};
    MenuView view;
    OvMMPlayer::PlayerHandler handler{&view};

private:
    void Fill(HMENU menu);
    void Collect(HMENU menu, int owner);

    std::unique_ptr<OvMMPlayer::MenuGenerator> m_generator;
    std::vector<std::pair<int, ItemView>> m_items;  // owning menu identifier, item
};

}  // namespace MenuTest
