#include "player/web/web_requests.h"

#include <cwchar>

#include "player/web/web_config.h"
#include "player/web/yar_crypto.h"

namespace OvMMPlayer::Web {

namespace {

constexpr int kServiceTimeoutMs = 5000;
constexpr int kUploadTimeoutMs = 20000;

bool IsSecureHost(const std::wstring& host)
{
    return _wcsnicmp(host.c_str(), L"https://", 8) == 0;
}

// Requests that carry the login go nowhere but to an https host.
bool SecureWebHost(std::wstring& host, std::wstring& error)
{
    host = GetWebHost();
    if (host.empty()) {
        error = L"No web host is set.";
        return false;
    }
    if (!IsSecureHost(host)) {
        error = L"The web host must use https to send a login.";
        return false;
    }
    return true;
}

// A page of the web host; empty when no host is set.
std::wstring WebPage(const std::wstring& pathAndQuery)
{
    const std::wstring host = GetWebHost();
    return host.empty() ? std::wstring() : host + pathAndQuery;
}

}  // namespace

bool RequestLogin(const std::wstring& id, const std::wstring& password, std::wstring& reply, std::wstring& error)
{
    std::wstring host;
    if (!SecureWebHost(host, error))
        return false;
    return WebPostMultipart(host, L"/app/login/login_confirm.html",
                            {L"id=" + YarEncrypt(id), L"pass=" + YarEncrypt(password)}, L"", &reply, &error, nullptr,
                            kServiceTimeoutMs, true);
}

bool RequestBuildCheck(std::wstring& reply, std::wstring* error, InternetSessionSlot* slot)
{
    const std::wstring host = GetUpdateHost();
    return !host.empty() && WebGetText(host + L"/vaz_check_build.htm", reply, error, slot, kServiceTimeoutMs);
}

bool RequestUpdateHistory(std::string& bytes, std::wstring* error)
{
    const std::wstring host = GetUpdateHost();
    return !host.empty() && WebGetBytes(host + L"/history.txt", bytes, error, nullptr, kServiceTimeoutMs);
}

std::wstring InstallerUrl(const std::wstring& setupUrl)
{
    wchar_t tick[16];
    swprintf(tick, 16, L"%d", static_cast<int>(::GetTickCount()));
    return setupUrl + L"?" + tick;
}

bool RequestSubtitleCheck(const std::wstring& hash, const std::wstring& subtitleHash, std::wstring& reply,
                          std::wstring* error, InternetSessionSlot* slot)
{
    const std::wstring host = GetWebHost();
    return !host.empty() &&
           WebGetText(host + L"/app/subtitle/have_subtitle.html?x_hash=" + hash + L"&x_sub_hash=" + subtitleHash, reply,
                      error, slot, kServiceTimeoutMs);
}

bool RequestSubtitleUpload(const SubtitleUpload& u, std::wstring& reply, std::wstring& error)
{
    std::wstring host;
    if (!SecureWebHost(host, error))
        return false;
    const std::vector<std::wstring> fields = {
        L"x_data1=" + YarEncrypt(u.savedId),
        L"x_data2=" + YarEncrypt(u.savedPassword),
        L"x_media_file_name=" + u.mediaFileName,
        L"x_subtitle_name=" + u.subtitleName,
        L"x_media_name=" + u.mediaName,
        L"x_source=" + u.source,
        L"x_language=" + u.language,
        L"x_message=" + u.message,
        // The service reads the dialog's form in this order.
        L"x_hash=" + u.hash,
        L"x_size=" + std::to_wstring(u.size),
        L"x_sub_hash=" + u.subtitleHash,
    };
    return WebPostMultipart(host, L"/app/subtitle/upload_subtitle.html", fields, u.subtitleFile, &reply, &error,
                            nullptr, kUploadTimeoutMs, true);
}

std::wstring CodecInfoPage(const std::wstring& guid, const std::wstring& hash, const std::wstring& fileName,
                           long long fileSize, int build)
{
    wchar_t data[1024];
    swprintf(data, 1024, L"%ls|%lld", fileName.c_str(), fileSize);
    wchar_t version[16];
    swprintf(version, 16, L"%04d", build);
    return WebPage(L"/app/codec/codec_info.html?x_guid=" + guid + L"&x_hash=" + hash + L"&x_data=" + YarEncrypt(data) +
                   L"&x_ver=" + version + L"&x_bintype=" + kBinType);
}

std::wstring SubtitleViewPage(const std::wstring& hash)
{
    return WebPage(L"/app/subtitle/view_subtitle.html?x_hash=" + hash + L"&x_bintype=" + kBinType);
}

std::wstring SubtitleListPage()
{
    return WebPage(std::wstring(L"/app/subtitle/list_subtitle.html?bin_type=") + kBinType);
}

std::wstring JoinPage()
{
    return WebPage(L"/join");
}

std::wstring HomePage()
{
    return WebPage(L"/");
}

std::wstring SupportPage()
{
    return WebPage(L"/support");
}

std::wstring OverlayHelpPage(const std::wstring& mode)
{
    return WebPage(L"/ravelo/help.html?mode=" + mode);
}

}  // namespace OvMMPlayer::Web
