#include "player/web/update/update_schedule.h"

#include <cwchar>

namespace OvMMPlayer::Web {

std::optional<long long> CheckInterval(std::optional<int> autoUpdate)
{
    constexpr long long kDay = 86400;
    if (!autoUpdate)
        return 600;
    switch (*autoUpdate) {
    case 1: return 0;
    case 2: return kDay;
    case 3: return 7 * kDay;
    default: return std::nullopt;
    }
}

bool IsCheckDue(std::optional<int> autoUpdate, const std::wstring& lastCheck, long long now, bool forced)
{
    const std::optional<long long> interval = CheckInterval(autoUpdate);
    if (!interval)
        return false;
    const long long last = _wcstoi64(lastCheck.c_str(), nullptr, 10);
    return forced || now - last >= *interval;
}

}  // namespace OvMMPlayer::Web
