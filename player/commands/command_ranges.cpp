// The identifier ranges that stand for run-time lists (menus, streams,
// presets, drives, bookmarks, chapters, monitors, running filters) and
// their actions.
#include "player/commands/command_handler.h"

#include <strmif.h>

#include "framework/dshow/chapter_bag.h"
#include "framework/dshow/com_property_sheet.h"
#include "framework/dshow/running_filters.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_options.h"
#include "player/commands/dvd_commands.h"
#include "player/commands/menu_item_ids.h"
#include "player/graph/filter_director.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

// The output settings a preset holds: every SetAudio value before the pass-through device.
constexpr int kSetAudioValues = Option::PageSetAudioCodec::kPassThroughOutputDevice;

// Null both without a director and when the page at that index has another type, so callers need
// only one test.
Option::PageAudio* AudioPage(Option::Director* director)
{
    return director ? dynamic_cast<Option::PageAudio*>(director->GetPage(Option::kAudioPage)) : nullptr;
}

// An action that takes every identifier of its range.
template <void (CommandHandler::*action)(int)>
bool Taken(CommandHandler& handler, int offset)
{
    (handler.*action)(offset);
    // A void action cannot report that it did nothing, so the identifier counts as handled once
    // its range matches. GoToChapter with a number past the last chapter, for example, still gives
    // true here.
    return true;
}

// One run of identifiers, both ends included. The action gets the distance from first, so the
// first identifier of a range arrives as 0.
struct Range {
    int first;
    int last;
    // A plain function pointer: the lambdas in the table cannot capture anything and reach the
    // program only through handler.
    bool (*action)(CommandHandler& handler, int offset);
};

// Tested in this order; the first that holds the identifier runs.
const Range kRanges[] = {
    {MenuId::kFirst, MenuId::kLast, [](CommandHandler& h, int n) { return h.OpenMenu(MenuId::kFirst + n); }},
    {ItemId::kFirstLanguage, ItemId::kLastLanguage,
     [](CommandHandler& h, int n) { return h.SelectSubtitleLanguage(n); }},
    {ItemId::kFirstSelectAll, ItemId::kLastSelectAll,
     [](CommandHandler& h, int n) { return h.SelectSubtitleGroup(n); }},
    {ItemId::kFirstSubtitleStream, ItemId::kLastSubtitleStreamCommand,
     [](CommandHandler& h, int n) {
         h.GetOwner()->SelectSubtitleStream(n);
         return true;
     }},
    {ItemId::kFirstEqualizer, ItemId::kLastEqualizerCommand,
     [](CommandHandler& h, int n) { return h.SelectEqualizerPreset(n); }},
    {ItemId::kFirstAudioStream, ItemId::kLastAudioStreamCommand,
     [](CommandHandler& h, int n) {
         h.GetOwner()->SelectAudioStream(n);
         return true;
     }},
    {ItemId::kFirstCharset, ItemId::kLastCharset, Taken<&CommandHandler::SelectSubtitleCharset>},
    {ItemId::kFirstDrive, ItemId::kLastDrive, Taken<&CommandHandler::OpenDiscDrive>},
    {ItemId::kFirstSkin, ItemId::kLastSkin, Taken<&CommandHandler::SelectSkin>},
    {ItemId::kFirstCurrentMark, ItemId::kLastCurrentMark, Taken<&CommandHandler::MoveToBookmark>},
    {ItemId::kFirstAllMark, ItemId::kLastAllMarkCommand, Taken<&CommandHandler::OpenBookmark>},
    {ItemId::kFirstHistory, ItemId::kLastHistoryCommand, Taken<&CommandHandler::OpenRecentFile>},
    {ItemId::kFirstAudioDevice, ItemId::kLastAudioDevice, Taken<&CommandHandler::SelectAudioDevice>},
    {ItemId::kFirstMonitor, ItemId::kLastMonitor, Taken<&CommandHandler::SelectMonitor>},
    {ItemId::kFirstOutputPreset, ItemId::kLastOutputPreset, Taken<&CommandHandler::ApplyAudioOutputPreset>},
    {ItemId::kFirstFilter, ItemId::kLastFilter, Taken<&CommandHandler::ShowFilterProperties>},
    {ItemId::kFirstChapter, ItemId::kLastChapter, Taken<&CommandHandler::GoToChapter>},
    {ItemId::kFirstDvdAudio, ItemId::kLastDvdAudio, Taken<&CommandHandler::SelectDvdAudioStream>},
    {ItemId::kFirstDvdSubpicture, ItemId::kLastDvdSubpicture, Taken<&CommandHandler::SelectDvdSubtitleStream>},
};

}  // namespace

// Searches the table first and then tries the two compound forms. The action's own result is
// returned, so a range that matches but whose action fails ends the search: neither later ranges
// nor the compound forms are tried.
bool CommandHandler::ExecuteRange(int command)
{
    for (const Range& range : kRanges)
        if (command >= range.first && command <= range.last)
            return range.action(*this, command - range.first);
    // Compound identifiers: a menu identifier in the high half, an item in the low.
    const int high = static_cast<int>(static_cast<unsigned>(command) >> 16);
    // An identifier of 0x12340005 gives high 0x1234 and low 5. The shift above goes through
    // unsigned so that an identifier with the top bit set yields a positive high half instead of a
    // sign-extended one.
    const int low = command & 0xFFFF;
    // Both halves have to lie in their ranges; a title menu identifier with some other low half
    // falls through to the next test.
    if (InRange(high, MenuId::kFirstDvdTitle, MenuId::kLastDvdTitleOfChapters) &&
        InRange(low, ItemId::kFirstDvdChapter, ItemId::kLastDvdChapter)) {
        // Title and chapter are passed counted from 0; PlayDvdChapter adds the 1 back.
        PlayDvdChapter(high - MenuId::kFirstDvdTitle, low - ItemId::kFirstDvdChapter);
        return true;
    }
    // Unlike the DVD form, this one passes on the callee's result, so a bookmark that no longer
    // exists gives false.
    if (InRange(high, MenuId::kFirstBookmarkFile, MenuId::kLastMadeBookmarkFile) &&
        InRange(low, ItemId::kFirstFileMark, ItemId::kLastFileMark))
        return GoToBookmarkOfFile(high - MenuId::kFirstBookmarkFile, low - ItemId::kFirstFileMark);
    return false;
}

// Takes the full menu identifier, not an offset: the table entry adds MenuId::kFirst back before
// the call.
bool CommandHandler::OpenMenu(int menu)
{
    // The channel menu lists what the audio transform's control reports.
    if (menu == MenuId::kAudioChannels) {
        // The control is fetched only to learn whether the filter answers for it; both references
        // are released when the block ends. Without it the menu is not posted and the command
        // counts as not handled.
        CComPtr<IBaseFilter> audio = Singleton<FilterDirector>::Instance()->GetAudioTransform();
        CComPtr<IUnknown> control;
        if (!audio ||
            FAILED(audio->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&control))))
            return false;
    }
    return PostMenuCommand(menu);
}

// The owner is told of the choice before the control is looked up, so false means that no subtitle
// control was there to name the language, not that the selection was skipped.
bool CommandHandler::SelectSubtitleLanguage(int language)
{
    m_owner->SelectSubtitleLanguage(language);
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    if (!control)
        return false;
    // The name comes back in memory from the COM task allocator and is freed below. Freeing null
    // is allowed, so a failed call needs no branch of its own; a successful call that left the
    // name null shows an empty one.
    LPWSTR name = nullptr;
    if (SUCCEEDED(control->GetLanguageName(language, &name)))
        m_owner->ShowOSD(L"%s : %s", GetUiText(L"//common/subtitle_lang").GetString(), name ? name : L"");
    CoTaskMemFree(name);
    return true;
}

// Same order as SelectSubtitleLanguage: the selection goes out first, and a missing control only
// suppresses the message and turns the result to false.
bool CommandHandler::SelectSubtitleGroup(int group)
{
    m_owner->SelectSubtitleGroup(group);
    if (!SubtitleControl())
        return false;
    m_owner->ShowOSD(L"%s : %s", GetUiText(L"//common/subtitle_lang").GetString(),
                     GetUiText(L"//common/selectall").GetString());
    return true;
}

// SetOptionNumber commits and applies the choice. Its result is ignored on purpose of the message:
// picking the preset that is already selected changes nothing but still shows its name.
bool CommandHandler::SelectEqualizerPreset(int preset)
{
    Option::PageAudio* audio = AudioPage(GetDirector());
    if (!audio)
        return false;
    SetOptionNumber(audio, Option::PageAudio::kEQLevelList, preset);
    // A number without an entry, or an entry without a name, shows no line; the command still
    // counts as handled.
    if (const EqPreset* entry = audio->GetEqPresets()->GetAt(preset); entry && !entry->name.empty())
        m_owner->ShowOSD(L"%s : %s", GetUiText(L"//common/audio_effect/equalizer").GetString(), entry->name.c_str());
    return true;
}

// Follows library, bookmark list, file and mark in turn. A null at one step carries through to the
// test below, so one check covers a missing library, an unknown file and an unknown mark.
bool CommandHandler::GoToBookmarkOfFile(int file, int mark)
{
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
    BookmarkFile* marks = files ? files->GetAt(file) : nullptr;
    Mark found;
    if (!marks || !marks->GetAt(mark, found))
        return false;
    // The file's marks carry a hash instead of a path, and the history turns it back into one. An
    // empty path leaves nothing to open, so the command fails before the player is touched.
    const std::wstring path = library->GetPathName(marks->GetHash());
    if (path.empty())
        return false;
    m_owner->GoToBookmark(path, static_cast<float>(found.position), mark);
    return true;
}

// IDvdControl2 counts titles and chapters from 1 while the menus count from 0: title 0, chapter 4
// plays chapter 5 of title 1. Nothing happens without a view or a DVD navigator.
void CommandHandler::PlayDvdChapter(int title, int chapter)
{
    HandlerView* view = GetView();
    if (IDvdControl2* dvd = view ? view->GetDvdControl() : nullptr)
        dvd->PlayChapterInTitle(title + 1, chapter + 1, DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block, nullptr);
}

// Posted to the view window instead of called here; RunDvdViewCommand subtracts the same base
// again. Stream 2 travels as 0x6401 + 2 = 0x6403.
void CommandHandler::SelectDvdSubtitleStream(int stream)
{
    if (HandlerView* view = GetView())
        PostMessageW(view->GetViewWindow(), WM_COMMAND, kDvdFirstSubpictureStreamMessage + stream, 0);
}

// Same path as the subtitle streams with the audio base: stream 1 travels as 0x6501.
void CommandHandler::SelectDvdAudioStream(int stream)
{
    if (HandlerView* view = GetView())
        PostMessageW(view->GetViewWindow(), WM_COMMAND, kDvdFirstAudioStreamMessage + stream, 0);
}

void CommandHandler::SelectMonitor(int monitor)
{
    // The monitor is found; what full screen should do with it is not
    // settled, so nothing changes.
    struct Search {
        int wanted;
        int seen;
        HMONITOR found;
    } search = {monitor, 0, nullptr};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR handle, HDC, LPRECT, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (s->seen++ != s->wanted)
                return TRUE;
            s->found = handle;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
}

// Copies a stored preset into the live options value by value. Each value that differs is
// committed and applied by itself; values that already match cause no work.
void CommandHandler::ApplyAudioOutputPreset(int preset)
{
    Option::Director* director = GetDirector();
    Option::PageAudio* audio = AudioPage(director);
    Option::AudioOutputPreset entry;
    // The number belongs to one preset for as long as it lives, so a key bound
    // to it keeps choosing that preset after others were deleted.
    if (!audio || !audio->GetOutputPresets()->GetPresetByCommand(Option::AudioOutputPresetMan::kFirstCommand + preset,
                                                                   &entry))
        return;
    Option::Page* output = director->GetPage(Option::kSetAudioPage);
    if (!audio->GetValue(Option::PageAudio::kSoundRenderer) || !output)
        return;
    // Every target value is looked up before the first write, so a page that lacks one leaves the
    // settings as they were and not half changed.
    for (int i = 0; i < kSetAudioValues; ++i)
        if (!output->GetValue(i))
            return;
    const Option::AudioOutputSettings& s = entry.settings;
    SetOptionText(audio, Option::PageAudio::kSoundRenderer, s.outputDevice);
    // The position in this array is the value number on the output page, so the order has to
    // follow that page's numbering. With fewer entries than kSetAudioValues it would still
    // compile, and the remaining values would be set to 0.
    const int numbers[kSetAudioValues] = {
        s.ac3EncodeOnly6Channel, s.bitRate,   s.channel,     s.bitCount,   s.resampling, s.quality,
        s.centreVolume,          s.surroundVolume, s.lfeVolume, s.ac3Spdif, s.eac3Spdif,  s.trueHdSpdif,
        s.dtsSpdif,              s.dtsHdSpdif, s.drc,         s.method,
    };
    for (int i = 0; i < kSetAudioValues; ++i)
        SetOptionNumber(output, i, numbers[i]);
}

void CommandHandler::ShowFilterProperties(int filter)
{
    // Filter n of the snapshot the running-filter menu was built from.
    IBaseFilter* shown = Singleton<RunningFilterInfo>::Instance()->At(filter);
    if (!shown)
        return;
    // A missing view only means that the property sheet gets no owner window; it is shown all the
    // same.
    HandlerView* view = GetView();
    HWND owner = view ? view->GetViewWindow() : nullptr;
    // A bound property frame takes the place of the built-in sheet.
    if (const auto& frame = GetCommandBindings().propertyFrame)
        frame(shown, owner);
    else
        ShowFilterPropertyPagesSafe(shown, owner, nullptr);
}

void CommandHandler::GoToChapter(int chapter)
{
    HandlerView* view = GetView();
    if (!m_owner->HasPlayer() || !view)
        return;
    // The bag comes with a reference for the caller.
    CComPtr<IDSMChapterBag> chapters;
    chapters.Attach(view->GetChapterBag());
    // The number comes from the identifier, so it can exceed what the current file has; such a
    // number is ignored.
    if (!chapters || chapter < 0 || static_cast<DWORD>(chapter) >= chapters->GetChapterCount())
        return;
    REFERENCE_TIME start = 0;
    // The caller owns the BSTR. It is freed before the result is tested so that both outcomes
    // release it, and SysFreeString accepts null.
    BSTR name = nullptr;
    const HRESULT hr = chapters->GetChapter(static_cast<DWORD>(chapter), &start, &name);
    SysFreeString(name);
    // Times are in units of 100 ns, 10000000 to the second. The division is done on integers
    // before the cast, so a start of 754500000 (75.45 s) passes 75.0.
    if (SUCCEEDED(hr))
        m_owner->SeekPlayer(static_cast<double>(start / 10000000));
}

}  // namespace OvMMPlayer
