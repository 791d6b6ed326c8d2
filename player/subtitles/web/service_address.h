#pragma once
// Addresses the subtitle exchange follows: only to the configured web
// service host, whatever a link or a reply names.
#include <string>

namespace OvMMPlayer::SubtitleWeb {

// "xelods://" or "xelods64://" (any case) followed only by characters an
// address may hold.
bool IsSubtitleLink(const std::wstring& text);

// The address a subtitle link downloads from: the link's address under the
// scheme of the service host (so https when the host is https). Empty when
// the link is no subtitle link, no host is set, or the link names another
// host or port.
std::wstring SubtitleLinkUrl(const std::wstring& link, const std::wstring& serviceHost);

// An http or https address whose host and port are the service host's.
bool IsServicePage(const std::wstring& address, const std::wstring& serviceHost);

}  // namespace OvMMPlayer::SubtitleWeb
