/*
 * Formats play positions as text and moves playback by seeking the graph's IMediaPosition. The
 * text functions share one hh:mm:ss formatter and work in whole seconds, dropping fractions. The
 * two checks keep no state between calls: they read the position anew, seek at most once and
 * report what happened.
 */
#include "player/app/position_texts.h"

#include <ctime>

#include "player/settings/pages/page_skip.h"

namespace {

// Hours are not wrapped into days: 3725 gives 01:02:05 and 90000 gives 25:00:00.
CString Hms(int seconds)
{
    CString text;
    text.Format(L"%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

CString FormatTime(const wchar_t* format, const SYSTEMTIME& now)
{
    std::tm tm{};
    tm.tm_hour = now.wHour;
    tm.tm_min = now.wMinute;
    tm.tm_sec = now.wSecond;
    tm.tm_mday = now.wDay;
    // std::tm counts months from 0 and years from 1900, unlike SYSTEMTIME.
    tm.tm_mon = now.wMonth - 1;
    tm.tm_year = now.wYear - 1900;
    wchar_t text[64] = {};
    std::wcsftime(text, 64, format, &tm);
    return text;
}

}  // namespace

CString FormatTimeStatus(int position, int stop)
{
    return Hms(position) + L"/" + Hms(stop);
}

CString FormatClockPosition(double seconds)
{
    return seconds < 1.0 ? CString(L"--") : Hms(static_cast<int>(seconds));
}

CString ExpandClockTemplate(const wchar_t* format, const SYSTEMTIME& now, const wchar_t* sourceName, double position,
                            double duration)
{
    CString text = format ? format : L"";
    CString percent;
    // An unknown or zero duration gives 0 instead of a division by zero.
    percent.Format(L"%d", duration > 0 ? static_cast<int>(position * 100 / duration) : 0);
    // %TIME24% first: %TIME% is a prefix of it.
    text.Replace(L"%TIME24%", FormatTime(L"%H:%M", now));
    text.Replace(L"%TIME%", FormatTime(L"%p %I:%M", now));
    text.Replace(L"%SRCNAME%", sourceName ? sourceName : L"");
    text.Replace(L"%PLAYBACK_CURRENT%", FormatClockPosition(position));
    text.Replace(L"%PLAYBACK_DURATION%", FormatClockPosition(duration));
    text.Replace(L"%PLAYBACK_PERCENT%", percent);
    // Last, because two adjacent fields also form a "%%": collapsing it earlier would turn
    // "%TIME%%SRCNAME%" into "%TIME%SRCNAME%" and lose the second field.
    text.Replace(L"%%", L"%");
    return text;
}

CString FormatSectionStart(int startMs)
{
    return Hms(startMs / 1000);
}

bool KeepPositionInSection(int startMs, int endMs, IMediaPosition* position)
{
    if (startMs == 0 || endMs == 0 || !position)
        return false;
    REFTIME now = 0;
    if (FAILED(position->get_CurrentPosition(&now)))
        return false;
    const int seconds = static_cast<int>(now);
    const int ms = static_cast<int>(now * 1000);
    const int startSeconds = startMs / 1000;
    // The start is compared in whole seconds because the rewind lands on one. With a start of
    // 65500 ms it goes to 65 s; compared in milliseconds, that would still lie before the start
    // and rewind again at the next check.
    if (seconds >= startSeconds && ms <= endMs)
        return false;
    position->put_CurrentPosition(static_cast<REFTIME>(startSeconds));
    return true;
}

bool CheckSkipSections(const PlaySkipSection& skip, const OvMMPlayer::Option::PageSkip* page,
                       IMediaPosition* position, bool* reachedEnd, int* target)
{
    *reachedEnd = false;
    *target = 0;
    if (!skip.m_skipEnabled || !position || !page)
        return false;
    REFTIME stopTime = 0, now = 0, duration = 0;
    if (FAILED(position->get_StopTime(&stopTime)) || FAILED(position->get_CurrentPosition(&now)))
        return false;
    const int stop = static_cast<int>(stopTime);
    const int current = static_cast<int>(now);
    // An opening that reaches the stop time is not skipped, since the jump would land at or past
    // the stop.
    if (skip.m_skipOpening && skip.m_openingEnd < stop && current < skip.m_openingEnd) {
        position->put_CurrentPosition(skip.m_openingEnd);
        return true;
    }
    if (FAILED(position->get_Duration(&duration)))
        return false;
    const int length = static_cast<int>(duration);
    if (skip.m_closingStart > length || stop < skip.m_closingStart)
        return false;
    // m_closingStart counts back from the end: with a length of 600 and a value of 40, the closing
    // begins after second 560.
    if (skip.m_skipClosing && length - current < skip.m_closingStart) {
        *reachedEnd = true;
        return false;
    }
    for (int i = 0; i < page->GetRangeCount(); ++i) {
        const OvMMPlayer::Option::SkipRange* range = page->GetSkipRange(i);
        if (!range || range->start == 0 || range->duration == 0)
            continue;
        const int end = range->start + range->duration;
        // Both bounds are strict, so a position just moved to a range's end doesn't match that
        // range again.
        if (range->start < current && end > current) {
            *target = end;
            if (end <= length) {
                position->put_CurrentPosition(end);
                return true;
            }
            *reachedEnd = true;
            return false;
        }
    }
    return false;
}
