#pragma once
// How often the player asks for a newer build.
#include <optional>
#include <string>

namespace OvMMPlayer::Web {

// AutoUpdate 1 every start (0 s), 2 daily, 3 weekly; other values never
// (nullopt). Without the option, every 600 seconds.
std::optional<long long> CheckInterval(std::optional<int> autoUpdate);

// Whether to check now, given the stored last check ("%I64d" seconds since
// 1970, "0" when there is none).
bool IsCheckDue(std::optional<int> autoUpdate, const std::wstring& lastCheck, long long now, bool forced);

}  // namespace OvMMPlayer::Web
