#include "player/ui/menus/menu_descriptor.h"

#include <algorithm>
#include <new>

namespace OvMMPlayer {

MenuDescriptor::MenuDescriptor()
{
    InitStaticTable();
}

MenuDescriptor::~MenuDescriptor()
{
    for (auto& built : m_built)
        delete[] built.second;
}

void MenuDescriptor::StoreDynamicItems(int menu, MenuItemDesc* items)
{
    m_built.emplace_back(menu, items);
}

bool MenuDescriptor::ReleaseDynamicItems(int menu)
{
    auto found = std::find_if(m_built.begin(), m_built.end(), [menu](const auto& b) { return b.first == menu; });
    if (found == m_built.end())
        return false;
    delete[] found->second;
    m_built.erase(found);
    return true;
}

MenuItemDesc* MenuDescriptor::Allocate(int menu, int records, int prefixOf)
{
    // Value-initialised: every record not filled in is an end record.
    auto* items = new (std::nothrow) MenuItemDesc[records]();
    if (!items)
        return nullptr;
    StoreDynamicItems(menu, items);
    const MenuItemDesc* prefix = GetStaticItems(prefixOf);
    for (int i = 0, n = CountMenuItems(prefix); i < n && i < records - 1; ++i)
        items[i] = prefix[i];
    return items;
}

bool MenuDescriptor::HasItems(int menu)
{
    switch (menu) {
    case MenuId::kOpen:
    case MenuId::kBookmarks:
    case MenuId::kHistory:
        return true;
    case MenuId::kOutputPresets:
        return Sources().AudioPage() != nullptr;
    default:
        return GetStaticItems(menu) || GetItems(menu);
    }
}

const MenuItemDesc* MenuDescriptor::GetItems(int menu)
{
    ReleaseDynamicItems(menu);
    switch (menu) {
    case MenuId::kOpen:
        return BuildDriveItems();
    case MenuId::kSkins:
        return BuildSkinItems();
    case MenuId::kAudioStreams:
        return BuildAudioStreamItems();
    case MenuId::kEqualizer:
        return BuildEqualizerItems();
    case MenuId::kSubtitleLanguages:
        return BuildSubtitleItems();
    case MenuId::kFilterSettings:
        return BuildFilterSettingItems();
    case MenuId::kBookmarks:
        return BuildBookmarkItems();
    case MenuId::kHistory:
        return BuildHistoryItems();
    case MenuId::kAudioDevices:
        return BuildAudioDeviceItems();
    case MenuId::kDvdTitles:
        return BuildDvdTitleItems();
    case MenuId::kDvdSubpictures:
        return BuildDvdSubtitleItems();
    case MenuId::kDvdAudio:
        return BuildDvdAudioItems();
    case MenuId::kMonitors:
        return BuildMonitorItems();
    case MenuId::kOutputPresets:
        return BuildOutputPresetItems();
    case MenuId::kChapters:
        return BuildChapterItems();
    default:
        break;
    }
    if (menu >= MenuId::kFirstDvdTitle && menu <= MenuId::kLastDvdTitle)
        return BuildDvdChapterItems(menu);
    if (menu >= MenuId::kFirstBookmarkFile && menu <= MenuId::kLastBookmarkFile)
        return BuildFileBookmarkItems(menu);
    return GetStaticItems(menu);
}

}  // namespace OvMMPlayer
