// Run-time lists of the player's own state: drives, skins, audio and
// subtitle streams, equalizer presets, running filters, audio devices,
// monitors and audio output presets.
#include "player/ui/menus/menu_descriptor.h"

#include <algorithm>

#include "framework/dshow/device_lists.h"
#include "framework/dshow/running_filters.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/handler_view.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_audio.h"
#include "player/commands/menu_item_ids.h"
#include "player/ui/menus/menu_item_make.h"
#include "player/ui/skin/skin_manager.h"

namespace OvMMPlayer {

namespace {

// Each builder here counts its source, has Allocate reserve the static records, the run-time
// records and the End record, and fills in behind the static part. A command is mostly a base from
// ItemId plus the index in the source, so the order of the source at build time decides what a
// command means. Drives use their letter instead, and output presets bring their own command. When
// the source is missing or the allocation fails, a builder returns the static list or null.
// BuildSubtitleItems differs most, since it merges two sources around the static records.
constexpr int kMaxSkins = 100;
constexpr int kMaxSubtitleStreams = 32;
// This bound and the next one limit both the counting and the filling loop of BuildSubtitleItems.
// The two loops must keep the same bounds, or the filling runs past the allocated records.
constexpr int kMaxGroups = 32;
constexpr int kMaxLanguagesPerGroup = 32;

}  // namespace

const MenuItemDesc* MenuDescriptor::BuildDriveItems()
{
    const std::vector<std::wstring> drives = OpticalDrives();
    if (drives.empty())
        return GetStaticItems(MenuId::kOpen);
    const int prefix = GetStaticItemCount(MenuId::kOpen);
    // Static records, a separator, the drives and the End record: 14 static records and one drive
    // take 17.
    MenuItemDesc* items = Allocate(MenuId::kOpen, prefix + 2 + static_cast<int>(drives.size()), MenuId::kOpen);
    if (!items)
        return GetStaticItems(MenuId::kOpen);
    int n = prefix;
    items[n++] = MenuSeparator();
    // The command is the base plus the character code of the drive letter, so a drive keeps its
    // command when another one appears or goes.
    for (const std::wstring& drive : drives)
        items[n++] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kDriveBase + drive[0]);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildSkinItems()
{
    HandlerView* view = Sources().View();
    SkinManager* skins = view ? view->GetSkinManager() : nullptr;
    if (!skins)
        return nullptr;
    // The folder is scanned on every build, so the list follows it; skins past the hundredth get
    // no record.
    const int count = std::min(skins->Scan(), kMaxSkins);
    if (count <= 0)
        return nullptr;
    MenuItemDesc* items = Allocate(MenuId::kSkins, count + 1);
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstSkin + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildAudioStreamItems()
{
    std::vector<SelectableStream> streams;
    int count = 0;
    // The transform is asked only when the listing fails or finds nothing. The two sources share
    // the same command range and never mix in one list.
    if (ListSelectableStreams(StreamKind::Audio, streams) && !streams.empty()) {
        count = static_cast<int>(streams.size());
    } else {
        CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetAudioTransform();
        // CComQIPtr stays null when the filter is missing or lacks the interface, which leaves the
        // count at 0.
        CComQIPtr<ovavf::IAudioTransformControl, &ovavf::IID_IAudioTransformControl> control(transform.p);
        count = control ? static_cast<int>(control->GetStreamCount()) : 0;
    }
    // With no stream the static records are dropped too, unlike in the device and monitor lists.
    if (count < 1)
        return nullptr;
    const int prefix = GetStaticItemCount(MenuId::kAudioStreams);
    MenuItemDesc* items = Allocate(MenuId::kAudioStreams, prefix + count + 1, MenuId::kAudioStreams);
    for (int i = 0; items && i < count; ++i)
        items[prefix + i] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstAudioStream + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildEqualizerItems()
{
    Option::PageAudio* audio = Sources().AudioPage();
    // A missing audio page counts as no presets, so the static records still appear.
    const int count = audio ? audio->GetEqPresets()->GetCount() : 0;
    const int prefix = GetStaticItemCount(MenuId::kEqualizer);
    MenuItemDesc* items = Allocate(MenuId::kEqualizer, prefix + count + 1, MenuId::kEqualizer);
    if (!items)
        return GetStaticItems(MenuId::kEqualizer);
    for (int i = 0; i < count; ++i)
        items[prefix + i] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstEqualizer + i);
    return items;
}

// Puts the picture subtitle streams first, then the static records, then the languages of the
// subtitle control group by group. If the control is missing or one of its queries fails, the
// streams stand alone, and without streams the result is null.
const MenuItemDesc* MenuDescriptor::BuildSubtitleItems()
{
    std::vector<SelectableStream> streams;
    ListSelectableStreams(StreamKind::PictureSubtitle, streams);
    // Too many streams are dropped altogether, not cut to the limit: 33 streams give none.
    if (static_cast<int>(streams.size()) > kMaxSubtitleStreams)
        streams.clear();
    const int streamCount = static_cast<int>(streams.size());
    const auto streamsAlone = [&]() -> const MenuItemDesc* {
        if (streamCount == 0)
            return nullptr;
        MenuItemDesc* items = Allocate(MenuId::kSubtitleLanguages, streamCount + 1);
        for (int i = 0; items && i < streamCount; ++i)
            items[i] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstSubtitleStream + i);
        return items;
    };

    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int languages = 0, pictures = 0, spare = 0, groups = 0;
    // The control must have at least one language outside group 2. Three languages with two in
    // that group go on; three with three fall back to the streams. The null test has to come
    // first, as the later terms call the control.
    if (!control || FAILED(control->GetLanguageCount(&languages)) ||
        FAILED(control->GetGroupStreamCount(2, &pictures)) || FAILED(control->GetGroupStreamCount(1, &spare)) ||
        languages < 1 || languages - pictures < 1 || FAILED(control->GetGroupCount(&groups)))
        return streamsAlone();
    std::vector<int> groupLanguages;
    std::vector<BOOL> selectAll;
    // All groups are queried before anything is allocated, so a failure halfway can still fall
    // back, and counting and filling use the same numbers.
    for (int g = 0; g < groups; ++g) {
        int n = 0;
        BOOL all = FALSE;
        if (FAILED(control->GetGroupLanguageCount(g, &n)) || FAILED(control->GetGroupState(g, &all)))
            return streamsAlone();
        groupLanguages.push_back(n);
        selectAll.push_back(all);
    }

    // An upper bound: the streams, the separator after them, the static records and the End
    // record, then for each group a select-all item, two separators and its languages. One group
    // with one language and no streams reserves six records beyond the static ones.
    int records = streamCount + 1 + GetStaticItemCount(MenuId::kSubtitleLanguages) + 1;
    for (int g = 0; g < groups && g < kMaxGroups; ++g)
        records += 3 + std::clamp(groupLanguages[g], 0, kMaxLanguagesPerGroup);
    MenuItemDesc* items = Allocate(MenuId::kSubtitleLanguages, records);
    if (!items)
        return nullptr;
    int n = 0;
    for (int i = 0; i < streamCount; ++i)
        items[n++] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstSubtitleStream + i);
    if (streamCount > 0 && groups > 0)
        items[n++] = MenuSeparator();
    // The static records are copied by hand because the streams stand before them; Allocate is
    // therefore called without a static menu.
    const MenuItemDesc* prefix = GetStaticItems(MenuId::kSubtitleLanguages);
    for (int i = 0, p = GetStaticItemCount(MenuId::kSubtitleLanguages); i < p; ++i)
        items[n++] = prefix[i];
    // Both counters run on across the groups, so a command does not tell its group; the match
    // field does. With groups of two and three languages, the second group starts at
    // kFirstLanguage + 2.
    int selectAllItems = 0, languageItems = 0;
    for (int g = 0; g < groups && g < kMaxGroups; ++g) {
        if (selectAll[g]) {
            if (g > 0)
                items[n++] = MenuSeparator();
            items[n++] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstSelectAll + selectAllItems++,
                                      L"//common/selectall", g);
        }
        // Over every group the language items stop where the stream range starts.
        for (int l = 0; l < groupLanguages[g] && l < kMaxLanguagesPerGroup && languageItems < kMaxSubtitleLanguages;
             ++l)
            items[n++] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstLanguage + languageItems++, nullptr, g);
        // The separator after a select-all group is left out behind the last group, so the list
        // does not end with one.
        if (selectAll[g] && g != groups - 1)
            items[n++] = MenuSeparator();
    }
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildFilterSettingItems()
{
    RunningFilterInfo* filters = Singleton<RunningFilterInfo>::Instance();
    // Refreshed first, so that count and indexes belong to the filters running now.
    filters->Refresh();
    const int count = filters->GetCount();
    if (count == 0)
        return GetStaticItems(MenuId::kFilterSettings);
    // Beyond the filters there is room for a separator, the End record and one static record; a
    // longer static list needs a larger number.
    MenuItemDesc* items = Allocate(MenuId::kFilterSettings, count + 3, MenuId::kFilterSettings);
    if (!items)
        return GetStaticItems(MenuId::kFilterSettings);
    int n = GetStaticItemCount(MenuId::kFilterSettings);
    items[n++] = MenuSeparator();
    for (int i = 0; i < count; ++i)
        items[n++] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstFilter + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildAudioDeviceItems()
{
    // There is no early return for an empty device list: the static records are still wanted, and
    // the loop adds nothing.
    const int count = Singleton<AudioRendererList>::Instance()->GetCount();
    const int prefix = GetStaticItemCount(MenuId::kAudioDevices);
    MenuItemDesc* items = Allocate(MenuId::kAudioDevices, prefix + count + 1, MenuId::kAudioDevices);
    if (!items)
        return GetStaticItems(MenuId::kAudioDevices);
    for (int i = 0; i < count; ++i)
        items[prefix + i] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstAudioDevice + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildMonitorItems()
{
    const int count = static_cast<int>(MonitorNames().size());
    const int prefix = GetStaticItemCount(MenuId::kMonitors);
    MenuItemDesc* items = Allocate(MenuId::kMonitors, prefix + count + 1, MenuId::kMonitors);
    if (!items)
        return GetStaticItems(MenuId::kMonitors);
    for (int i = 0; i < count; ++i)
        items[prefix + i] = MakeMenuItem(MenuItemKind::CodeRadio, ItemId::kFirstMonitor + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildOutputPresetItems()
{
    Option::PageAudio* audio = Sources().AudioPage();
    if (!audio)
        return nullptr;
    const Option::AudioOutputPresetMan* presets = audio->GetOutputPresets();
    const int count = presets->GetCount();
    MenuItemDesc* items = Allocate(MenuId::kOutputPresets, count + 1);
    // The command comes from the preset itself and not from its place in the list.
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::CheckItem, presets->GetCommand(i));
    return items;
}

}  // namespace OvMMPlayer
