// Items of kind 6: radio items whose caption and check state code decides
// by the range of the identifier.
#include "player/ui/menus/menu_generator.h"

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_audio.h"
#include "player/commands/menu_item_ids.h"

namespace OvMMPlayer {

namespace {

constexpr int kGeneral = 0, kPlay = 4, kAudio = 16;

bool IsFinishItem(int id)
{
    return InRange(id, 0x2003, 0x2006) || id == 0x200B;
}

// "#n, name" of the picture-subtitle or audio stream with that number.
bool StreamCaption(StreamKind kind, int number, std::wstring& caption, bool* selected)
{
    std::vector<SelectableStream> streams;
    if (!ListSelectableStreams(kind, streams))
        return false;
    if (number < 0 || number >= static_cast<int>(streams.size()))
        return true;
    const SelectableStream& s = streams[number];
    caption = L"#" + std::to_wstring(number + 1) + L", " + s.name;
    if (kind == StreamKind::Audio && s.locale) {
        wchar_t language[64] = {};
        if (GetLocaleInfoW(s.locale, LOCALE_SENGLANGUAGE, language, 64) > 0 && language[0])
            caption = std::wstring(language) + L" " + caption;
    }
    if (selected)
        *selected = (s.flags & AMSTREAMSELECTINFO_ENABLED) != 0;
    return true;
}

std::wstring LanguageName(ovavf::ISubtitleControl* control, int language)
{
    LPWSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(control->GetLanguageName(language, &name)) && name)
        text = name;
    CoTaskMemFree(name);
    return text;
}

}  // namespace

bool MenuGenerator::AppendCodeRadio(CMenu& menu, const MenuItemDesc& item)
{
    const int id = item.id;
    if (InRange(id, ItemId::kFirstSelectAll, ItemId::kLastSelectAll) ||
        InRange(id, ItemId::kFirstLanguage, ItemId::kLastLanguage) ||
        InRange(id, ItemId::kFirstSubtitleStream, ItemId::kLastSubtitleStream))
        return AppendSubtitleItem(menu, item);
    if (InRange(id, ItemId::kFirstEqualizer, ItemId::kLastEqualizer))
        return AppendEqualizerItem(menu, item);
    if (InRange(id, ItemId::kFirstAudioStream, ItemId::kLastAudioStream))
        return AppendAudioStreamItem(menu, item);
    if (InRange(id, ItemId::kAutoAudioDevice, ItemId::kLastAudioDevice))
        return AppendAudioDeviceItem(menu, item);
    if (InRange(id, ItemId::kCurrentMonitor, ItemId::kLastMonitor))
        return AppendMonitorItem(menu, item);
    if (IsFinishItem(id))
        return AppendFinishItem(menu, item);
    return false;
}

bool MenuGenerator::AppendSubtitleItem(CMenu& menu, const MenuItemDesc& item)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    if (!control)
        return true;
    const int id = item.id;
    bool checked = false;
    std::wstring caption;
    if (InRange(id, ItemId::kFirstSelectAll, ItemId::kLastSelectAll)) {
        BOOL exclusive = FALSE, all = FALSE;
        if (SUCCEEDED(control->GetGroupExclusive(item.match, &exclusive)) && !exclusive &&
            SUCCEEDED(control->GetGroupState(item.match, &all)))
            checked = all != FALSE;
        caption = KeyText(item);
    } else if (InRange(id, ItemId::kFirstLanguage, ItemId::kLastLanguage)) {
        BOOL exclusive = FALSE;
        int current = -1;
        if (SUCCEEDED(control->GetGroupExclusive(item.match, &exclusive)) && exclusive &&
            SUCCEEDED(control->GetSelectedLanguage(&current)))
            checked = current == id - ItemId::kFirstLanguage;
        caption = LanguageName(control, id - ItemId::kFirstLanguage);
    } else if (!StreamCaption(StreamKind::PictureSubtitle, id - ItemId::kFirstSubtitleStream, caption, &checked)) {
        return false;
    }
    if (caption.empty())
        caption = MenuText(L"//common/unknown");
    return AppendRadio(menu, 0, id, caption, checked);
}

bool MenuGenerator::AppendEqualizerItem(CMenu& menu, const MenuItemDesc& item)
{
    Option::PageAudio* audio = Sources().AudioPage();
    const int preset = item.id - ItemId::kFirstEqualizer;
    const EqPreset* entry = audio ? audio->GetEqPresets()->GetAt(preset) : nullptr;
    if (!entry)
        return false;
    if (entry->name.empty())
        return true;
    const UINT flags = Sources().IsOn(kAudio, Option::PageAudio::kUseEqualizer) ? 0 : MF_GRAYED;
    const bool checked = Sources().Number(kAudio, Option::PageAudio::kEQLevelList, -1) == preset;
    return AppendRadio(menu, flags, item.id, entry->name, checked);
}

bool MenuGenerator::AppendStreamSelectAudioItem(CMenu& menu, const MenuItemDesc& item)
{
    std::wstring caption;
    bool checked = false;
    if (!StreamCaption(StreamKind::Audio, item.id - ItemId::kFirstAudioStream, caption, &checked))
        return false;
    return AppendRadio(menu, 0, item.id, caption, checked);
}

bool MenuGenerator::AppendAudioStreamItem(CMenu& menu, const MenuItemDesc& item)
{
    if (AppendStreamSelectAudioItem(menu, item))
        return true;
    CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetAudioTransform();
    CComQIPtr<ovavf::IAudioTransformControl, &ovavf::IID_IAudioTransformControl> control(transform.p);
    if (!control)
        return true;
    const int stream = item.id - ItemId::kFirstAudioStream;
    wchar_t name[512] = {};
    if (FAILED(control->GetStreamName(stream, name, 512)))
        return false;
    return AppendRadio(menu, 0, item.id, name, control->GetCurrentStream() == stream);
}

bool MenuGenerator::AppendAudioDeviceItem(CMenu& menu, const MenuItemDesc& item)
{
    const std::wstring renderer = Sources().Text(kAudio, Option::PageAudio::kSoundRenderer);
    std::wstring caption;
    bool checked = false;
    AudioRendererList* devices = Singleton<AudioRendererList>::Instance();
    if (item.id == ItemId::kAutoAudioDevice) {
        caption = MenuText(L"//common/auto_select");
        checked = renderer == L"##AUTOSELECT##";
    } else if (InRange(item.id, ItemId::kFirstAudioDevice, ItemId::kLastAudioDevice)) {
        const int device = item.id - ItemId::kFirstAudioDevice;
        caption = devices->GetFriendlyName(device).GetString();
        checked = !renderer.empty() && renderer == devices->GetDisplayName(device).GetString();
    }
    if (caption.empty())
        return true;
    return AppendRadio(menu, 0, item.id, caption, checked);
}

bool MenuGenerator::AppendMonitorItem(CMenu& menu, const MenuItemDesc& item)
{
    const std::wstring wanted = Sources().Text(kPlay, 16);
    bool checked = false;
    if (item.id == ItemId::kCurrentMonitor) {
        checked = wanted == L"##CURRENT_MONITOR##";
    } else if (item.id >= ItemId::kFirstMonitor) {
        const std::vector<std::wstring> names = MonitorNames();
        const size_t m = static_cast<size_t>(item.id - ItemId::kFirstMonitor);
        checked = m < names.size() && names[m] == wanted;
    }
    const std::wstring caption = GetItemCaption(item);
    if (caption.empty())
        return true;
    return AppendRadio(menu, 0, item.id, caption, checked);
}

bool MenuGenerator::AppendFinishItem(CMenu& menu, const MenuItemDesc& item)
{
    const UINT flags = Sources().IsOn(kGeneral, 30) ? 0 : MF_GRAYED;
    PlayerHandler* handler = Sources().Handler();
    const int mode = handler ? handler->GetFinishMode() : 0;
    const bool checked = item.id == 0x200B ? mode == 0 : mode == item.id - 0x2002;
    const std::wstring caption = KeyText(item);
    if (caption.empty())
        return true;
    return AppendRadio(menu, flags, item.id, caption, checked);
}

std::wstring MenuGenerator::GetCodeRadioCaption(const MenuItemDesc& item)
{
    const int id = item.id;
    if (InRange(id, ItemId::kFirstSelectAll, ItemId::kLastSelectAll))
        return KeyText(item);
    if (InRange(id, ItemId::kFirstLanguage, ItemId::kLastLanguage)) {
        CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
        return control ? LanguageName(control, id - ItemId::kFirstLanguage) : std::wstring();
    }
    std::wstring caption;
    if (InRange(id, ItemId::kFirstSubtitleStream, ItemId::kLastSubtitleStream))
        StreamCaption(StreamKind::PictureSubtitle, id - ItemId::kFirstSubtitleStream, caption, nullptr);
    else if (InRange(id, ItemId::kFirstAudioStream, ItemId::kLastAudioStream))
        StreamCaption(StreamKind::Audio, id - ItemId::kFirstAudioStream, caption, nullptr);
    else if (InRange(id, ItemId::kFirstEqualizer, ItemId::kLastEqualizer)) {
        Option::PageAudio* audio = Sources().AudioPage();
        const EqPreset* entry = audio ? audio->GetEqPresets()->GetAt(id - ItemId::kFirstEqualizer) : nullptr;
        caption = entry ? entry->name : std::wstring();
    } else if (id == ItemId::kAutoAudioDevice) {
        caption = MenuText(L"//common/auto_select");
    } else if (InRange(id, ItemId::kFirstAudioDevice, ItemId::kLastAudioDevice)) {
        caption = Singleton<AudioRendererList>::Instance()->GetFriendlyName(id - ItemId::kFirstAudioDevice).GetString();
    } else if (id == ItemId::kCurrentMonitor) {
        caption = MenuText(L"//option/play/fullscreen_monitor/current_monitor");
    } else if (InRange(id, ItemId::kFirstMonitor, ItemId::kLastMonitor)) {
        const std::vector<std::wstring> names = MonitorNames();
        const size_t m = static_cast<size_t>(id - ItemId::kFirstMonitor);
        caption = m < names.size() ? names[m] : std::wstring();
    } else if (IsFinishItem(id)) {
        caption = KeyText(item);
    }
    return caption;
}

}  // namespace OvMMPlayer
