#pragma once
// Every request the player makes of its web service, one function each.
// Hosts come from the settings (web_config.h); replies to GET requests are
// XML read through WebResult at "//result".
#include <string>

#include "player/web/web_client.h"

namespace OvMMPlayer::Web {

// The binaries are x86-64; every page and request that names them says so.
inline constexpr wchar_t kBinType[] = L"x64";
inline constexpr wchar_t kCrashReportPath[] = L"app/report_log.html";
inline constexpr wchar_t kResultPath[] = L"//result";

// The member login, POSTed over HTTPS with id and pass scrambled in the
// body, never in an address. An http host is refused with a text.
bool RequestLogin(const std::wstring& id, const std::wstring& password, std::wstring& reply, std::wstring& error);

// "/vaz_check_build.htm" on the update host, 5000 ms.
bool RequestBuildCheck(std::wstring& reply, std::wstring* error, InternetSessionSlot* slot);
// "/history.txt" on the update host as UTF-8 bytes, 5000 ms.
bool RequestUpdateHistory(std::string& bytes, std::wstring* error);
// setup_url + "?" + the tick count, so that no cache answers.
std::wstring InstallerUrl(const std::wstring& setupUrl);

// "have_subtitle.html": code "ok", "none" or "subtitle_up"; "url".
bool RequestSubtitleCheck(const std::wstring& hash, const std::wstring& subtitleHash, std::wstring& reply,
                          std::wstring* error, InternetSessionSlot* slot = nullptr);

struct SubtitleUpload {
    std::wstring savedId, savedPassword;
    std::wstring mediaFileName, subtitleName, mediaName, source, language, message, hash, subtitleHash;
    long long size = 0;
    std::wstring subtitleFile;
};
// A multipart POST carrying the saved login, so over HTTPS only.
bool RequestSubtitleUpload(const SubtitleUpload& upload, std::wstring& reply, std::wstring& error);

// Pages the shell opens; empty when no web host is set.
std::wstring CodecInfoPage(const std::wstring& guid, const std::wstring& hash, const std::wstring& fileName,
                           long long fileSize, int build);
std::wstring SubtitleViewPage(const std::wstring& hash);
std::wstring SubtitleListPage();
std::wstring JoinPage();
// The product's home and support pages.
std::wstring HomePage();
std::wstring SupportPage();
// mode "menu", "agreement" or "ravelologo".
std::wstring OverlayHelpPage(const std::wstring& mode);

}  // namespace OvMMPlayer::Web
