#pragma once
// The player's blocking HTTP exchanges over WinINet. Each runs on the calling
// thread; a slot, when given, lets another thread abort the transfer
// (InternetSessionSlot::Abort). timeoutMs -1 keeps the platform's defaults.
// Failures give false (or an empty text) and, when asked for, an error text:
// "HTTP Error: " + status, "CInternetException: " + message or
// "CFileException: " + message.
#include <windows.h>

#include <string>
#include <vector>

#include "framework/net/internet_session_slot.h"

namespace OvMMPlayer::Web {

// Progress of WebDownloadNamedFile to its window: wParam 0..100.
inline constexpr UINT kMsgDownloadProgress = 0x3600;

// The body as text from the ANSI code page; a zero byte ends its 4096-byte piece.
bool WebGetText(const std::wstring& url, std::wstring& text, std::wstring* error = nullptr,
                InternetSessionSlot* slot = nullptr, int timeoutMs = -1);
// The same bytes, unconverted.
bool WebGetBytes(const std::wstring& url, std::string& bytes, std::wstring* error = nullptr,
                 InternetSessionSlot* slot = nullptr, int timeoutMs = -1);
// The Content-Type header; empty on any failure.
std::wstring WebGetContentType(const std::wstring& url, std::wstring* error = nullptr,
                               InternetSessionSlot* slot = nullptr, int timeoutMs = -1);

// What a download may leave behind, for files whose name a server chooses.
struct DownloadRules {
    // The final path must pass (e.g. a subtitle extension); null passes all.
    bool (*acceptPath)(const wchar_t* path) = nullptr;
    // An existing file of the final name is kept and the download refused.
    bool keepExisting = false;
    // A transfer that fails once the file exists removes it.
    bool removePartial = false;
    // A reply longer than this is broken off; 0 takes any length.
    LONGLONG maxBytes = 0;
};

// A destination ending in "\" or "/" is a folder that takes the name the
// server gives (Content-Disposition); otherwise, with keepServerExtension,
// the destination takes the server name's extension. Progress is sent with
// a time-out, so a window that does not answer holds nothing up.
bool WebDownloadNamedFile(const std::wstring& url, const std::wstring& destination, std::wstring* finalPath,
                          std::wstring* error = nullptr, InternetSessionSlot* slot = nullptr, int timeoutMs = -1,
                          bool keepServerExtension = false, HWND progress = nullptr,
                          const DownloadRules& rules = {});

// The named parameter of the first header line of that name, trimmed; with
// an empty parameter name the header's value. Empty when absent.
std::wstring ParseContentDispositionFileName(const std::wstring& headers, const std::wstring& header,
                                             const std::wstring& parameter);

// Fields are "name=value" texts; filePath may be empty. The server is a
// host, "host:port", or either with an "http://" or "https://" prefix.
bool WebPostMultipart(const std::wstring& server, const std::wstring& objectPath,
                      const std::vector<std::wstring>& fields, const std::wstring& filePath, std::wstring* response,
                      std::wstring* error = nullptr, InternetSessionSlot* slot = nullptr, int timeoutMs = -1,
                      bool requireSecure = false);

}  // namespace OvMMPlayer::Web
