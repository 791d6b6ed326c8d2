// The fixed menus by their structure: what is reachable from the two roots,
// which identifiers have no list, and what a built menu leaves out.
#include <gtest/gtest.h>

#include <set>

#include "player/ui/menus/menu_descriptor.h"
#include "player/ui/menus/testing/menu_rig.h"

using OvMMPlayer::MenuDescriptor;
using OvMMPlayer::MenuItemDesc;
using OvMMPlayer::MenuItemKind;

namespace {

void Reach(int menu, std::set<int>& seen)
{
    if (!seen.insert(menu).second)
        return;
    const MenuItemDesc* items = MenuDescriptor::GetStaticItems(menu);
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i)
        if (items[i].kind == MenuItemKind::Submenu || items[i].kind == MenuItemKind::BuiltSubmenu)
            Reach(items[i].id, seen);
}

}  // namespace

TEST(StaticMenus, EveryListButTheFullScreenOnesHangsBelowARoot)
{
    std::set<int> reached;
    Reach(256, reached);
    Reach(296, reached);
    for (int menu = 256; menu <= 688; ++menu) {
        if (!MenuDescriptor::GetStaticItems(menu))
            continue;
        SCOPED_TRACE(menu);
        EXPECT_EQ(reached.count(menu) == 1, menu != 260 && menu != 429);
    }
    // The built lists named as submenus are reached too.
    for (int built : {257, 259, 273, 277, 282, 284, 289, 291, 292, 297, 427, 428, 430})
        EXPECT_TRUE(reached.count(built)) << built;
    for (int none : {0, 255, 290, 431, 689, 0x1001})
        EXPECT_FALSE(MenuDescriptor::GetStaticItems(none)) << none;
    EXPECT_EQ(MenuDescriptor::GetStaticItemCount(257), 14);
    EXPECT_EQ(MenuDescriptor::GetStaticItemCount(290), 0);
}

TEST(StaticMenus, HiddenCommandsNeverReachABuiltMenu)
{
    MenuTest::MenuRig rig;
    ASSERT_TRUE(rig.Build(256));
    for (UINT hidden : {0x1812u, 0x1814u, 0x1E04u})
        EXPECT_FALSE(rig.Find(hidden)) << hidden;
    // Their neighbours are there, and static popups carry their menu.
    EXPECT_TRUE(rig.Find(0x1813));
    EXPECT_TRUE(rig.Find(0x1E02));
    EXPECT_TRUE(rig.FindIn(262, 0x1811));
    EXPECT_TRUE(rig.FindIn(268, 0x1A0D));
}

TEST(StaticMenus, AListAskedForAgainFreesTheOneBuiltBefore)
{
    MenuTest::MenuRig rig;
    MenuDescriptor descriptor;
    descriptor.SetDirector(&rig.director);
    EXPECT_TRUE(descriptor.GetItems(277));  // the equalizer prefix is always built
    EXPECT_TRUE(descriptor.GetItems(277));
    EXPECT_TRUE(descriptor.GetItems(256));  // static: nothing of 277 goes
    EXPECT_TRUE(descriptor.ReleaseDynamicItems(277));
    EXPECT_FALSE(descriptor.ReleaseDynamicItems(277));  // one list per identifier
    EXPECT_FALSE(descriptor.ReleaseDynamicItems(256));
}
