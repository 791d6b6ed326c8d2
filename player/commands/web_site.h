#pragma once
// Pages of the product's web site that commands open in the browser.

namespace OvMMPlayer {

// The web host of the configuration with the path and query; nothing
// opens while no host is configured.
bool OpenWebSitePage(const wchar_t* path, const wchar_t* query);

}  // namespace OvMMPlayer
