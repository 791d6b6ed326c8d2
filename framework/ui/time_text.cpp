#include "framework/ui/time_text.h"

#include "framework/text/ui_text.h"

bool SplitDurationTexts(int seconds, CString& day, CString& hour, CString& minute, CString& second)
{
    const int days = seconds / 86400;
    int rest = seconds % 86400;
    const int hours = rest / 3600;
    rest %= 3600;
    const int minutes = rest / 60;
    rest %= 60;
    auto part = [](CString& out, int count, const wchar_t* path) {
        out.Format(L"%02d", count);
        out += GetUiText(path);
    };
    if (days)
        part(day, days, L"//common/day");
    if (hours)
        part(hour, hours, L"//common/hour");
    if (minutes)
        part(minute, minutes, L"//common/min");
    part(second, rest, L"//common/sec");
    return true;
}

bool FormatDuration(int seconds, CString& text)
{
    CString day, hour, minute, second;
    SplitDurationTexts(seconds, day, hour, minute, second);
    text.Empty();
    for (const CString* p : {&day, &hour, &minute}) {
        if (!p->IsEmpty()) {
            text += *p;
            text += L' ';
        }
    }
    text += second;
    return true;
}

bool FormatHms(CString& text, int seconds)
{
    if (seconds < 0)
        return false;
    text.Format(L"%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return true;
}
