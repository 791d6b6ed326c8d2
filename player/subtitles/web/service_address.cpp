#include "player/subtitles/web/service_address.h"

#include <cwchar>
#include <cwctype>

namespace OvMMPlayer::SubtitleWeb {

namespace {

const wchar_t* const kLinkSchemes[] = {L"xelods64://", L"xelods://"};

bool IsUrlCharacter(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return true;
    return c != 0 && std::wcschr(L"-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

// Where the text after the scheme starts,
// or npos without one.
size_t AfterScheme(const std::wstring& address, const wchar_t* scheme)
{
    const size_t n = std::wcslen(scheme);
    return _wcsnicmp(address.c_str(), scheme, n) == 0 ? n : std::wstring::npos;
}

// "name[:port]" in lower case, up to the first "/", "?" or "#".
std::wstring Authority(const std::wstring& rest)
{
    std::wstring authority = rest.substr(0, rest.find_first_of(L"/?#"));
    for (wchar_t& c : authority)
        c = static_cast<wchar_t>(std::towlower(c));
    return authority;
}

// The host's scheme ("http://" or "https://") and authority; false for any other.
bool SplitHost(const std::wstring& host, std::wstring& scheme, std::wstring& authority)
{
    for (const wchar_t* candidate : {L"https://", L"http://"}) {
        const size_t at = AfterScheme(host, candidate);
        if (at != std::wstring::npos) {
            scheme = candidate;
            authority = Authority(host.substr(at));
            return !authority.empty();
        }
    }
    return false;
}

}  // namespace

bool IsSubtitleLink(const std::wstring& text)
{
    for (const wchar_t* scheme : kLinkSchemes) {
        const size_t at = AfterScheme(text, scheme);
        if (at == std::wstring::npos)
            continue;
        if (at == text.size())
            return false;
        for (size_t i = at; i < text.size(); ++i)
            if (!IsUrlCharacter(text[i]))
                return false;
        return true;
    }
    return false;
}

std::wstring SubtitleLinkUrl(const std::wstring& link, const std::wstring& serviceHost)
{
    std::wstring scheme, authority;
    if (!IsSubtitleLink(link) || !SplitHost(serviceHost, scheme, authority))
        return {};
    for (const wchar_t* linkScheme : kLinkSchemes) {
        const size_t at = AfterScheme(link, linkScheme);
        if (at == std::wstring::npos)
            continue;
        const std::wstring rest = link.substr(at);
        if (Authority(rest) != authority)
            return {};
        return scheme + rest;
    }
    return {};
}

bool IsServicePage(const std::wstring& address, const std::wstring& serviceHost)
{
    std::wstring hostScheme, hostAuthority;
    if (!SplitHost(serviceHost, hostScheme, hostAuthority))
        return false;
    for (size_t i = 0; i < address.size(); ++i)
        if (!IsUrlCharacter(address[i]))
            return false;
    for (const wchar_t* scheme : {L"https://", L"http://"}) {
        const size_t at = AfterScheme(address, scheme);
        if (at != std::wstring::npos)
            return Authority(address.substr(at)) == hostAuthority;
    }
    return false;
}

}  // namespace OvMMPlayer::SubtitleWeb
