/*
 * Builds the address from the configured host, without trailing slashes, the path and an optional
 * query: "host/", "/a" and "x=1" open "host/a?x=1".
 */
#include "player/commands/web_site.h"

#include <string>

#include "framework/shell/shell_helpers.h"
#include "player/web/web_config.h"

namespace OvMMPlayer {

bool OpenWebSitePage(const wchar_t* path, const wchar_t* query)
{
    std::wstring address = Web::GetWebHost();
    if (address.empty())
        return false;
    while (!address.empty() && address.back() == L'/')
        address.pop_back();
    address += path;
    if (query && *query)
        address += std::wstring(L"?") + query;
    return OpenURL(address.c_str());
}

}  // namespace OvMMPlayer
