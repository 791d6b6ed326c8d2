#include "overlay/d3dui/d3d_menu.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/script_calls_double.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MenuOwner : public D3DWindow {
public:
    MenuOwner() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int, bool) override
    {
        commands.push_back(id);
        return 7;
    }
    std::vector<int> commands;
};

class D3DMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetD3DTickSource([] { return ManualTicks(); });
        ManualTicks() = 5000;
        owner.CreateAt(nullptr, 0, 0, 800, 600, 1, nullptr);
        menu.reset(D3DMenu::CreatePopup(&owner));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->HasStyle(kVisible));
        fh = FontHeight(owner.GetFont());
        ASSERT_GT(fh, 0);
    }
    void TearDown() override
    {
        menu.reset();
        SetD3DTickSource(nullptr);
    }
    // Open, laid out at (100, 100): items "Open" (id 11), a separator, "Play" (a sub-menu
    // holding "Stop" id 31), "Exit" (disabled, id 12).
    D3DMenu* BuildAndOpen()
    {
        sub = D3DMenu::CreatePopup(menu.get());
        sub->AppendItem(L"Stop", kMenuPlain, 31);
        menu->AppendItem(L"Open", kMenuPlain, 11);
        menu->AppendItem(nullptr, kMenuSeparator, 0);
        menu->AppendItem(L"Play", kMenuSubMenu, reinterpret_cast<intptr_t>(sub));
        menu->AppendItem(L"Exit", kMenuDisabled, 12);
        POINT at = {100, 100};
        EXPECT_TRUE(menu->TrackPopup(&owner, &at));
        EXPECT_TRUE(menu->Layout());
        return sub;
    }
    POINT ItemPoint(int index)
    {
        auto it = menu->Items().begin();
        std::advance(it, index);
        return POINT{it->rect.left + 30, it->rect.top + 2};
    }

    FakeFramework framework;
    MenuOwner owner;
    std::unique_ptr<D3DMenu> menu;
    D3DMenu* sub = nullptr;
    int fh = 0;
};

TEST_F(D3DMenuTest, HeightsFollowTheFont)
{
    struct { std::vector<UINT32> items; int height; } cases[] = {
        {{kMenuPlain}, fh + 10},
        {{kMenuPlain, kMenuPlain}, 2 * (fh + 5) + 5},
        {{kMenuPlain, kMenuSeparator, kMenuPlain}, 2 * (fh + 5) + 6 + 5},
    };
    for (const auto& c : cases) {
        menu->RemoveAllItems();
        for (UINT32 flags : c.items)
            menu->AppendItem(flags == kMenuSeparator ? nullptr : L"Item", flags, 1);
        ASSERT_TRUE(menu->Layout());
        EXPECT_EQ(menu->Height(), c.height) << c.items.size();
    }
    menu->RemoveAllItems();
    EXPECT_FALSE(menu->Layout());
}

TEST_F(D3DMenuTest, TabsBecomeFourSpacesAndWidenTheMenu)
{
    menu->AppendItem(L"Play\tCtrl+P", kMenuPlain, 1);
    EXPECT_EQ(menu->Items().front().text, L"Play    Ctrl+P");
    EXPECT_EQ(menu->MenuWidth(), menu->GetTextWidth(L"Play    Ctrl+P") + 47);
    menu->AppendItem(L"A", kMenuPlain, 2);  // only grows
    EXPECT_EQ(menu->MenuWidth(), menu->GetTextWidth(L"Play    Ctrl+P") + 47);
    menu->Layout();
    EXPECT_EQ(menu->Width(), menu->MenuWidth() + 2);
}

TEST_F(D3DMenuTest, HitTestCoversTheIconStripAndTheGaps)
{
    BuildAndOpen();
    int right = menu->MenuWidth();
    int top0 = 5, bottom0 = 5 + fh;
    struct { int x, y, index; } cases[] = {
        {10, top0, 0}, {-21, top0, 0}, {-22, top0, -1}, {right + 1, top0, 0}, {right + 2, top0, -1},
        {10, top0 - 2, 0}, {10, top0 - 3, -1}, {10, bottom0 + 1, 0}, {10, bottom0 + 3, 1},  // the separator's zone
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu->HitTest(POINT{c.x, c.y}), c.index) << c.x << "," << c.y;
}

TEST_F(D3DMenuTest, ChoosingSendsTheIdAndClosesTheChain)
{
    BuildAndOpen();
    EXPECT_EQ(framework.OpenMenu(), menu.get());
    EXPECT_EQ(framework.FocusWindow(), menu.get());

    POINT exitPoint = ItemPoint(3), playPoint = ItemPoint(2);
    EXPECT_EQ(menu->OnLButtonUp(0, exitPoint), 1);  // disabled
    EXPECT_EQ(menu->OnLButtonUp(0, playPoint), 1);  // a sub-menu item
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_TRUE(owner.IsDescendant(menu.get()));

    POINT separator = ItemPoint(1);
    EXPECT_EQ(menu->OnRButtonUp(0, separator), 7);  // the owner's answer
    EXPECT_EQ(owner.commands, std::vector<int>{0});
    EXPECT_FALSE(owner.IsDescendant(menu.get()));
    EXPECT_EQ(framework.OpenMenu(), nullptr);
    EXPECT_EQ(framework.FocusWindow(), &owner);

    // From a sub-menu: both menus leave, the owner keeps its place and gets the id.
    owner.commands.clear();
    POINT at = {100, 100};
    menu->TrackPopup(&owner, &at);
    menu->OnMouseMove(0, playPoint);
    ASSERT_TRUE(sub->HasStyle(kVisible));
    POINT stop = {sub->Items().front().rect.left + 30, sub->Items().front().rect.top + 2};
    sub->OnLButtonUp(0, stop);
    EXPECT_EQ(owner.commands, std::vector<int>{31});
    EXPECT_FALSE(owner.IsDescendant(menu.get()));
    EXPECT_FALSE(menu->IsDescendant(sub));
    EXPECT_TRUE(framework.Root().IsDescendant(&owner));

    // Opened again, the sub-menu shows again below its parent.
    menu->TrackPopup(&owner, &at);
    menu->OnMouseMove(0, playPoint);
    EXPECT_TRUE(menu->IsDescendant(sub));
    EXPECT_TRUE(sub->HasStyle(kVisible));
}

TEST_F(D3DMenuTest, HoverOpensTheSubMenuBesideItsItem)
{
    BuildAndOpen();
    POINT playPoint = ItemPoint(2);
    menu->OnMouseMove(0, playPoint);
    EXPECT_EQ(menu->HotItem(), 2);
    ASSERT_TRUE(sub->HasStyle(kVisible));
    const MenuItem& play = *std::next(menu->Items().begin(), 2);
    EXPECT_EQ(sub->Rect().left, 100 + menu->Width() - 2);
    EXPECT_EQ(sub->Rect().top, 100 + play.rect.top);
    EXPECT_EQ(sub->Alpha(), 0);

    // Onto the sub-menu the item stays hot; onto the owner it is cleared.
    POINT onSub = {sub->Rect().left + 10, sub->Rect().top + 8};
    menu->OnMouseLeave(onSub);
    EXPECT_EQ(menu->HotItem(), 2);
    menu->OnMouseLeave(POINT{700, 500});
    EXPECT_EQ(menu->HotItem(), -1);

    POINT openPoint = ItemPoint(0);
    menu->OnMouseMove(0, openPoint);
    EXPECT_FALSE(sub->HasStyle(kVisible));
}

TEST_F(D3DMenuTest, FadesInOverThreeHundredMilliseconds)
{
    BuildAndOpen();
    RecordingRenderer& r = framework.Recorder();
    ManualTicks() = 5150;
    ASSERT_EQ(menu->DrawBackground(&r), S_OK);
    EXPECT_EQ(r.calls[0].colour, 0x008a867au);  // the first frame is drawn fully transparent
    EXPECT_GE(menu->Alpha(), 127);
    EXPECT_LT(menu->Alpha(), 255);
    ManualTicks() = 5300;
    menu->DrawBackground(&r);
    ManualTicks() = 5301;
    menu->DrawBackground(&r);
    EXPECT_EQ(menu->Alpha(), 255);
    r.calls.clear();
    menu->DrawBackground(&r);
    EXPECT_EQ(r.calls[0].colour, 0xff8a867au);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].colour, 0xff000000u);
    EXPECT_EQ(texts[2].colour, 0xff808080u);  // disabled
    EXPECT_EQ(texts[0].format, static_cast<DWORD>(DT_SINGLELINE));
    EXPECT_EQ(texts[0].rect.left, 126);
    EXPECT_EQ(r.CallsOf("triangle").size(), 1u);
}

TEST_F(D3DMenuTest, TrackPopupMovesTheMenuToItsNewOwner)
{
    BuildAndOpen();
    D3DWindow other(kPlainKind);
    other.CreateAt(nullptr, 0, 0, 100, 100, 2, nullptr);
    POINT at = {20, 30};
    EXPECT_FALSE(menu->TrackPopup(nullptr, &at));
    EXPECT_FALSE(menu->TrackPopup(&other, nullptr));
    ASSERT_TRUE(menu->TrackPopup(&other, &at));
    EXPECT_FALSE(owner.IsDescendant(menu.get()));
    EXPECT_EQ(menu->Parent(), &other);
    EXPECT_EQ(menu->HotItem(), -1);
    menu->Layout();
    EXPECT_EQ(menu->Rect().left, 20);
    menu->TrackPopup(&owner, &at);  // back before the other owner goes
}

}  // namespace
