#pragma once
// Which item list a menu identifier has now: the fixed lists, or lists
// built at the moment they are asked for from the player's state. A built
// list lives until the same identifier is asked for again or the
// descriptor goes.
#include <utility>
#include <vector>

#include "player/ui/menus/menu_item_desc.h"
#include "player/commands/menu_item_ids.h"
#include "player/ui/menus/menu_sources.h"

namespace OvMMPlayer {

namespace Option {
class Director;
}

class MenuDescriptor {
public:
    // Limits that keep built identifiers inside their own ranges.
    // Over every group.
    static constexpr int kMaxSubtitleLanguages = ItemId::kLastLanguage - ItemId::kFirstLanguage + 1;
    static constexpr int kMaxCurrentMarks = ItemId::kLastCurrentMark - ItemId::kFirstCurrentMark + 1;

    MenuDescriptor();
    MenuDescriptor(const MenuDescriptor&) = delete;
    MenuDescriptor& operator=(const MenuDescriptor&) = delete;
    virtual ~MenuDescriptor();

    static void InitStaticTable();
    // The fixed list of a menu identifier; null for built and unknown ones.
    static const MenuItemDesc* GetStaticItems(int menu);
    static int GetStaticItemCount(int menu) { return CountMenuItems(GetStaticItems(menu)); }

    void SetDirector(Option::Director* director) { m_director = director; }
    Option::Director* GetDirector() const { return m_director; }

    // Frees the list built before for the identifier, then answers.
    const MenuItemDesc* GetItems(int menu);
    // Whether GetItems would give a list, without building one where the
    // answer is known (lists with a static fallback).
    bool HasItems(int menu);
    void StoreDynamicItems(int menu, MenuItemDesc* items);
    bool ReleaseDynamicItems(int menu);

private:
    MenuSources Sources() const { return MenuSources(m_director); }
    // A zero-filled list of n records whose first ones copy the static
    // prefix of the menu; stored already.
    MenuItemDesc* Allocate(int menu, int records, int prefixOf = 0);

    const MenuItemDesc* BuildDriveItems();
    const MenuItemDesc* BuildSkinItems();
    const MenuItemDesc* BuildAudioStreamItems();
    const MenuItemDesc* BuildEqualizerItems();
    const MenuItemDesc* BuildSubtitleItems();
    const MenuItemDesc* BuildFilterSettingItems();
    const MenuItemDesc* BuildBookmarkItems();
    const MenuItemDesc* BuildHistoryItems();
    const MenuItemDesc* BuildAudioDeviceItems();
    const MenuItemDesc* BuildDvdTitleItems();
    const MenuItemDesc* BuildDvdChapterItems(int menu);
    const MenuItemDesc* BuildDvdSubtitleItems();
    const MenuItemDesc* BuildDvdAudioItems();
    const MenuItemDesc* BuildMonitorItems();
    const MenuItemDesc* BuildOutputPresetItems();
    const MenuItemDesc* BuildFileBookmarkItems(int menu);
    const MenuItemDesc* BuildChapterItems();

    std::vector<std::pair<int, MenuItemDesc*>> m_built;
    Option::Director* m_director = nullptr;
};

}  // namespace OvMMPlayer
