// Feedback lines of the open-mode choices, the playback commands, the seeks
// and the always-on-top and finish settings.
#include "player/commands/command_handler.h"

#include "framework/threading/singleton.h"
#include "framework/ui/time_text.h"
#include "platform/atl/atlbase.h"
#include "player/commands/command_options.h"
#include "player/commands/command_texts.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_seek_time.h"
#include "player/settings/pages/page_skip.h"
#include "splitters/base/interfaces.h"

namespace OvMMPlayer {

using Option::PageGeneral;
using Option::PageSeekTime;

using namespace CommandText;

namespace {

constexpr int kRandomSeek = 0x1815;
constexpr int kFirstStepSeek = 0x1816;
constexpr int kLastSeek = 0x181D;
constexpr int kAviMediaKind = 0;

bool KeyFrameSeeks(Option::Page* seekTime)
{
    int on = 0;
    if (!ReadOptionNumber(seekTime, PageSeekTime::kMoveKeyFrameUnit, &on) || !on)
        return false;
    Util::FilterDirector* director = Singleton<Util::FilterDirector>::Instance();
    if (director->GetMediaKind() == kAviMediaKind)
        return true;
    CComPtr<IKeyFrameSetting> keys;
    CComPtr<IBaseFilter> source = director->GetSourceFilter();
    return source && SUCCEEDED(source->QueryInterface(__uuidof(IKeyFrameSetting), reinterpret_cast<void**>(&keys)));
}

}  // namespace

void CommandHandler::RegisterPlaybackTexts()
{
    RegisterOSDTexts(0x1401, 0x1404, &CommandHandler::OpenModeText);
    RegisterOSDTexts(0x1801, 0x1803, &CommandHandler::PlaySpeedText);
    for (int id : {0x1804, 0x1808, 0x180E, 0x180F, 0x1810, 0x1811})
        RegisterOSDTexts(id, id, &CommandHandler::PlaybackStateText);
    RegisterOSDTexts(0x1809, 0x180A, &CommandHandler::RepeatPointSetText);
    RegisterOSDTexts(0x180B, 0x180C, &CommandHandler::RepeatPointClearText);
    RegisterOSDTexts(kRandomSeek, kLastSeek, &CommandHandler::SeekText);
    RegisterOSDTexts(0x2001, 0x2006, &CommandHandler::EtcText);
    RegisterOSDTexts(0x200B, 0x200B, &CommandHandler::EtcText);
}

bool CommandHandler::OpenModeText(int command, std::wstring& text)
{
    static const wchar_t* const kModes[] = {L"//common/open_mode/file", L"//common/open_mode/url",
                                            L"//common/open_mode/folder", L"//common/open_mode/simple_open"};
    if (command < 0x1401 || command > 0x1404)
        return false;
    return Put(text, LabelValue(Text(L"//common/open_mode"), Text(kModes[command - 0x1401])));
}

bool CommandHandler::PlaySpeedText(int command, std::wstring& text)
{
    if (command < 0x1801 || command > 0x1803)
        return false;
    wchar_t speed[32];
    swprintf(speed, 32, L"%.1f", m_owner->GetPlaySpeed());
    return Put(text, LabelValue(Text(L"//common/play_speed"), speed));
}

bool CommandHandler::PlaybackStateText(int command, std::wstring& text)
{
    HandlerView* view = GetView();
    int on = 0;
    switch (command) {
    case 0x1804:
        if (view && view->IsPaused())
            return Put(text, Text(L"//common/pause"));
        return view && view->IsPlaying() && Put(text, Text(L"//common/play"));
    case 0x1808:
        return Put(text, Text(L"//contextmenu/general/play/repeat/clearall"));
    case 0x180E:
        // A missing value reads as off.
        ReadOptionNumber(PageOf(Option::kSkipPage), Option::PageSkip::kUseSkip, &on);
        return Put(text, LabelValue(Text(L"//contextmenu/general/play/skip"), OnOff(on != 0)));
    case 0x180F:
        return Put(text, LabelValue(Text(L"//contextmenu/general/play/repeat/say_again"),
                                    OnOff(view && view->IsSayAgainOn())));
    case 0x1810:
        return Put(text, Text(L"//contextmenu/general/play/frameStep/forward"));
    case 0x1811:
        return Put(text, Text(L"//contextmenu/general/play/frameStep/backward"));
    default:
        return false;
    }
}

bool CommandHandler::RepeatPointSetText(int command, std::wstring& text)
{
    if (command != 0x1809 && command != 0x180A)
        return false;
    const bool end = command == 0x180A;
    HandlerView* view = GetView();
    CString point;
    FormatHms(point, (view ? view->GetRepeatPoint(end) : 0) / 1000);
    return Put(text, Text(L"//common/playback/section_repeat") + L" " +
                         Text(end ? L"//common/playback/stop" : L"//common/playback/start") +
                         Text(L"//common/set") + L": " + point.GetString());
}

bool CommandHandler::RepeatPointClearText(int command, std::wstring& text)
{
    if (command != 0x180B && command != 0x180C)
        return false;
    return Put(text, Text(L"//common/playback/section_repeat") + L" " +
                         Text(command == 0x180C ? L"//common/playback/stop" : L"//common/playback/start") +
                         Text(L"//common/reset"));
}

bool CommandHandler::SeekText(int command, std::wstring& text)
{
    if (command < kRandomSeek || command > kLastSeek)
        return false;
    std::wstring line = Text(L"//common/move");
    if (command >= kFirstStepSeek) {
        const int k = command - kFirstStepSeek;
        int seconds = 0;
        if (!ReadOptionNumber(PageOf(Option::kSeekTimePage), PageSeekTime::kSeek1 + k / 2, &seconds))
            return false;
        CString step;
        FormatDuration(seconds, step);
        const std::wstring space = Text(L"//common/space");
        line = step.GetString() + space + Text(k % 2 ? L"//common/next" : L"//common/prev") + space + line;
    }
    if (KeyFrameSeeks(PageOf(Option::kSeekTimePage)))
        line += L" / " + Text(L"//common/keyframe");
    HandlerView* view = GetView();
    const CString position = view ? view->FormatPlayPosition(true) : PlayPositionText(nullptr, true);
    return Put(text, line + L" / " + position.GetString());
}

bool CommandHandler::EtcText(int command, std::wstring& text)
{
    const bool topmost = command == 0x2001 || command == 0x2002;
    if (!topmost && !(command >= 0x2003 && command <= 0x2006) && command != 0x200B)
        return false;
    // For its own identifiers the line is always replaced, empty when there is none.
    text.clear();
    int n = 0;
    if (topmost) {
        if (!ReadOptionNumber(PageOf(Option::kGeneralPage), PageGeneral::kTopMost, &n) || n < 0 || n > 2)
            return true;
        const bool always = n == 2 || (n == 0 && command == 0x2002);
        const std::wstring label =
            Text(always ? L"//contextmenu/general/etc/topmost" : L"//contextmenu/general/etc/topmost_when_play");
        const std::wstring value = OnOff(n != 0);
        if (!label.empty() && !value.empty())
            text = LabelValue(label, value);
        return true;
    }
    static const wchar_t* const kFinish[] = {
        L"//contextmenu/general/etc/finish/nop", L"//contextmenu/general/etc/finish/play/shutdown",
        L"//contextmenu/general/etc/finish/playlist/shutdown", L"//contextmenu/general/etc/finish/play/close",
        L"//contextmenu/general/etc/finish/playlist/close"};
    const int mode = m_owner->GetFinishMode();
    if (ReadOptionNumber(PageOf(Option::kGeneralPage), PageGeneral::kUseRunPlayComplete, &n) && n && mode >= 0 &&
        mode <= 4)
        text = Text(kFinish[mode]);
    return true;
}

}  // namespace OvMMPlayer
