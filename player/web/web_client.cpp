#include "player/web/web_client.h"

#include "framework/net/form_post.h"
#include "framework/system/folders.h"
#include "framework/text/plain_text.h"
#include "platform/atl/atlconv.h"
#include "platform/mfc/afxexcept.h"
#include "player/web/server_file_name.h"

namespace OvMMPlayer::Web {

namespace {

constexpr DWORD kGetFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE | INTERNET_FLAG_TRANSFER_BINARY;

bool Fail(std::wstring* error, const std::wstring& text)
{
    if (error)
        *error = text;
    return false;
}

std::wstring FromAnsi(const std::string& bytes)
{
    return vaz_conv::ToWide(bytes.data(), static_cast<int>(bytes.size()), CP_ACP);
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t cut = text.find(separator, start);
        parts.push_back(text.substr(start, cut - start));
        if (cut == std::wstring::npos)
            return parts;
        start = cut + 1;
    }
}

std::wstring QueryText(HINTERNET request, DWORD level)
{
    DWORD size = 0;
    if (::HttpQueryInfoW(request, level, nullptr, &size, nullptr) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return {};
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (!::HttpQueryInfoW(request, level, text.data(), &size, nullptr))
        return {};
    text.resize(size / sizeof(wchar_t));
    return text;
}

// Session, time-out, URL and status: the request of a successful GET, or
// null with the error text written.
HINTERNET OpenGet(InternetTransfer& transfer, const std::wstring& url, int timeoutMs, std::wstring* error)
{
    if (!transfer.Open(timeoutMs)) {
        Fail(error, transfer.ErrorText());
        return nullptr;
    }
    if (!transfer.OpenUrl(url, kGetFlags)) {
        // An abort from another thread is an internet failure like any other.
        Fail(error, transfer.ErrorText());
        return nullptr;
    }
    std::wstring status;
    if (!QueryHttpStatus(transfer.request, status)) {
        Fail(error, transfer.Aborted() ? transfer.ErrorText() : L"HTTP Error: " + status);
        return nullptr;
    }
    return transfer.request;
}

std::wstring FileErrorText(DWORD code)
{
    wchar_t message[1024] = {};
    CFileException(CFileException::genericException, static_cast<LONG>(code)).GetErrorMessage(message, 1024);
    return std::wstring(L"CFileException: ") + message;
}

void SendProgress(HWND window, int percent)
{
    DWORD_PTR answer = 0;
    if (window)
        ::SendMessageTimeoutW(window, kMsgDownloadProgress, static_cast<WPARAM>(percent), 0, SMTO_ABORTIFHUNG, 2000,
                              &answer);
}

// Where the download goes: the folder plus the server's name, or the
// destination with the server name's extension. Empty when refused.
std::wstring NamedDestination(const std::wstring& destination, const std::wstring& serverName, bool folder)
{
    if (folder)
        return PathInsideFolder(destination, serverName);
    if (serverName.empty())
        return destination;
    size_t dot = serverName.rfind(L'.');
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : serverName.substr(dot);
    size_t lastSep = destination.find_last_of(L"\\/");
    size_t ownDot = destination.rfind(L'.');
    if (ownDot == std::wstring::npos || (lastSep != std::wstring::npos && ownDot < lastSep))
        return destination + extension;
    return destination.substr(0, ownDot) + extension;
}

}  // namespace

bool WebGetBytes(const std::wstring& url, std::string& bytes, std::wstring* error, InternetSessionSlot* slot,
                 int timeoutMs)
{
    InternetTransfer transfer(slot);
    HINTERNET request = OpenGet(transfer, url, timeoutMs, error);
    if (!request)
        return false;
    std::string body;
    if (!ReadInternetBody(request, body))
        return Fail(error, transfer.ErrorText());
    bytes += body;
    return true;
}

bool WebGetText(const std::wstring& url, std::wstring& text, std::wstring* error, InternetSessionSlot* slot,
                int timeoutMs)
{
    // Converted once, so a character split across two pieces stays whole.
    std::string bytes;
    if (!WebGetBytes(url, bytes, error, slot, timeoutMs))
        return false;
    text += FromAnsi(bytes);
    return true;
}

std::wstring WebGetContentType(const std::wstring& url, std::wstring* error, InternetSessionSlot* slot, int timeoutMs)
{
    InternetTransfer transfer(slot);
    HINTERNET request = OpenGet(transfer, url, timeoutMs, error);
    return request ? QueryText(request, HTTP_QUERY_CONTENT_TYPE) : std::wstring();
}

std::wstring ParseContentDispositionFileName(const std::wstring& headers, const std::wstring& header,
                                             const std::wstring& parameter)
{
    for (const std::wstring& line : Split(headers, L'\n')) {
        std::vector<std::wstring> parts = Split(line, L':');
        if (parts.size() < 2 || _wcsicmp(Trim(parts[0]).c_str(), header.c_str()) != 0)
            continue;
        if (parameter.empty())
            return parts[1];
        for (const std::wstring& piece : Split(parts[1], L';')) {
            std::vector<std::wstring> pair = Split(piece, L'=');
            if (pair.size() == 2 && _wcsicmp(Trim(pair[0]).c_str(), parameter.c_str()) == 0)
                return Trim(pair[1]);
        }
        return {};
    }
    return {};
}

bool WebDownloadNamedFile(const std::wstring& url, const std::wstring& destinationIn, std::wstring* finalPath,
                          std::wstring* error, InternetSessionSlot* slot, int timeoutMs, bool keepServerExtension,
                          HWND progress, const DownloadRules& rules)
{
    const std::wstring destination = Trim(destinationIn);
    if (destination.empty())
        return false;
    InternetTransfer transfer(slot);
    if (!transfer.Open(timeoutMs))
        return Fail(error, transfer.ErrorText());
    SendProgress(progress, 0);
    if (!transfer.OpenUrl(url, kGetFlags))
        return Fail(error, transfer.ErrorText());
    std::wstring status;
    if (!QueryHttpStatus(transfer.request, status))
        return Fail(error, transfer.Aborted() ? transfer.ErrorText() : L"HTTP Error: " + status);

    std::wstring path = destination;
    const bool folder = destination.back() == L'\\' || destination.back() == L'/';
    if (folder || keepServerExtension) {
        std::wstring name = Trim(ParseContentDispositionFileName(
            QueryText(transfer.request, HTTP_QUERY_RAW_HEADERS_CRLF), L"Content-Disposition", L"filename"));
        while (!name.empty() && name.front() == L'"')
            name.erase(0, 1);
        while (!name.empty() && name.back() == L'"')
            name.pop_back();
        // Only a plain name of the last component; a path could reach outside the folder.
        const std::wstring safe = SafeServerFileName(name);
        if (!name.empty() && safe.empty())
            return Fail(error, L"The server's file name was refused.");
        path = NamedDestination(destination, safe, folder);
        if (path.empty())
            return Fail(error, L"The server gave no usable file name.");
    }

    if (rules.acceptPath && !rules.acceptPath(path.c_str()))
        return Fail(error, L"The server's file type was refused.");
    if (rules.keepExisting) {
        if (PathExists(path.c_str()))
            return Fail(error, L"A file of that name exists already: " + path);
    } else {
        ::DeleteFileW(path.c_str());
    }
    const LONGLONG length = _wtoi64(QueryText(transfer.request, HTTP_QUERY_CONTENT_LENGTH).c_str());
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                rules.keepExisting ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(error, FileErrorText(::GetLastError()));
    auto broken = [&](const std::wstring& text) {
        ::CloseHandle(file);
        if (rules.removePartial)
            ::DeleteFileW(path.c_str());
        return Fail(error, text);
    };
    char piece[1024];
    LONGLONG done = 0;
    for (;;) {
        DWORD got = 0;
        if (!::InternetReadFile(transfer.request, piece, sizeof(piece), &got))
            return broken(transfer.ErrorText());
        if (got == 0)
            break;
        DWORD written = 0;
        if (!::WriteFile(file, piece, got, &written, nullptr) || written != got)
            return broken(FileErrorText(::GetLastError()));
        done += got;
        if (rules.maxBytes > 0 && done > rules.maxBytes)
            return broken(L"The reply is larger than a file of its kind.");
        if (length > 0)
            SendProgress(progress, static_cast<int>(done * 100 / length));
    }
    // A reply shorter than its announced length was broken off.
    if (rules.removePartial && length > 0 && done < length)
        return broken(InternetErrorText(ERROR_INTERNET_CONNECTION_ABORTED));
    if (finalPath)
        *finalPath = path;
    ::CloseHandle(file);
    SendProgress(progress, 100);
    return true;
}

bool WebPostMultipart(const std::wstring& server, const std::wstring& objectPath,
                      const std::vector<std::wstring>& fields, const std::wstring& filePath, std::wstring* response,
                      std::wstring* error, InternetSessionSlot* slot, int timeoutMs, bool requireSecure)
{
    FormPost post;
    post.server = server;
    post.objectPath = objectPath;
    post.fields = fields;
    post.filePath = filePath;
    post.timeoutMs = timeoutMs;
    post.requireSecure = requireSecure;
    std::string body;
    if (!PostForm(post, &body, error, slot))
        return false;
    if (response)
        *response = FromAnsi(body);
    return true;
}

}  // namespace OvMMPlayer::Web
