#include "framework/net/form_post.h"

#include <memory>

#include "framework/files/path_parts.h"
#include "framework/text/plain_text.h"
#include "platform/atl/atlconv.h"

namespace {

std::string ToAnsi(const std::wstring& text)
{
    return vaz_conv::ToNarrow(text.data(), static_cast<int>(text.size()), CP_ACP);
}

struct FileCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using FileHandle = std::unique_ptr<void, FileCloser>;

FileHandle OpenShared(const std::wstring& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

bool WriteAll(HINTERNET request, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!::InternetWriteFile(request, p, static_cast<DWORD>(size), &written) || written == 0)
            return false;
        p += written;
        size -= written;
    }
    return true;
}

bool WriteFileBody(HINTERNET request, HANDLE file)
{
    char piece[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, piece, sizeof(piece), &got, nullptr))
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(request, piece, got))
            return false;
    }
}

}  // namespace

bool ParseHttpServer(const std::wstring& server, bool secureByDefault, HttpServer& out)
{
    std::wstring rest = server;
    out.secure = secureByDefault;
    if (_wcsnicmp(rest.c_str(), L"https://", 8) == 0) {
        out.secure = true;
        rest = rest.substr(8);
    } else if (_wcsnicmp(rest.c_str(), L"http://", 7) == 0) {
        out.secure = false;
        rest = rest.substr(7);
    }
    size_t slash = rest.find(L'/');
    if (slash != std::wstring::npos)
        rest.resize(slash);
    out.port = out.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    size_t colon = rest.rfind(L':');
    if (colon != std::wstring::npos) {
        int port = _wtoi(rest.c_str() + colon + 1);
        if (port <= 0 || port > 65535)
            return false;
        out.port = static_cast<INTERNET_PORT>(port);
        rest.resize(colon);
    }
    out.host = rest;
    return !out.host.empty();
}

bool ParseFormField(const std::wstring& text, FormField& field)
{
    size_t cut = text.find(L'=');
    if (cut == std::wstring::npos)
        return false;
    field.name = Trim(ToAnsi(text.substr(0, cut)));
    field.value = ToAnsi(text.substr(cut + 1));
    return !field.name.empty();
}

std::string FormatFormFields(const std::vector<FormField>& fields, const std::string& boundary)
{
    std::string block;
    for (const FormField& f : fields)
        block +=
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + f.name + "\"\r\n\r\n" + f.value + "\r\n";
    return block;
}

std::string FormatFormFileHead(const std::string& boundary, const std::string& fileName)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"x_attach\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

std::string FormatFormEnd(const std::string& boundary)
{
    return "--" + boundary + "--\r\n";
}

bool ReadInternetBody(HINTERNET request, std::string& body, size_t limit)
{
    const size_t start = body.size();
    char piece[4096];
    for (;;) {
        // WinINet may answer with less than asked; a piece is full unless the body ends.
        DWORD filled = 0;
        for (;;) {
            DWORD got = 0;
            if (!::InternetReadFile(request, piece + filled, sizeof(piece) - filled, &got))
                return false;
            filled += got;
            if (got == 0 || filled == sizeof(piece))
                break;
        }
        if (filled == 0)
            return true;
        body.append(piece, strnlen(piece, filled));
        if (body.size() - start > limit) {
            body.resize(start);
            ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        if (filled < sizeof(piece))
            return true;
    }
}

bool PostForm(const FormPost& post, std::string* response, std::wstring* error, InternetSessionSlot* slot)
{
    auto fail = [&](const std::wstring& text) {
        if (error)
            *error = text;
        return false;
    };
    HttpServer server;
    if (!ParseHttpServer(post.server, post.secureByDefault, server))
        return fail(L"No web host is set.");
    if (post.requireSecure && !server.secure)
        return fail(L"The web host must use https.");

    InternetTransfer transfer(slot);
    if (!transfer.Open(post.timeoutMs))
        return fail(transfer.ErrorText());
    transfer.connection = ::InternetConnectW(transfer.session, server.host.c_str(), server.port, nullptr, nullptr,
                                             INTERNET_SERVICE_HTTP, 0, 1);
    if (!transfer.connection)
        return false;
    transfer.ApplyTimeout(transfer.connection);
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY;
    if (server.secure)
        flags |= INTERNET_FLAG_SECURE;
    transfer.request =
        ::HttpOpenRequestW(transfer.connection, L"POST", post.objectPath.c_str(), nullptr, nullptr, nullptr, flags, 1);
    if (!transfer.request)
        return false;
    transfer.ApplyTimeout(transfer.request);

    char boundaryText[96];
    snprintf(boundaryText, sizeof(boundaryText), "736a7229-571a-46e8-95fb-79ca54a6c90a-%d",
             static_cast<int>(::GetTickCount()));
    const std::string boundary = boundaryText;
    const std::wstring header =
        L"Content-Type: multipart/form-data; boundary=" + std::wstring(boundary.begin(), boundary.end());
    ::HttpAddRequestHeadersW(transfer.request, header.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW);

    FileHandle file;
    LARGE_INTEGER fileSize{};
    if (!post.filePath.empty()) {
        file = OpenShared(post.filePath);
        if (!file || !::GetFileSizeEx(file.get(), &fileSize))
            fileSize.QuadPart = 0;
    }
    std::vector<FormField> fields;
    for (const std::wstring& text : post.fields) {
        FormField field;
        if (ParseFormField(text, field))
            fields.push_back(field);
    }
    std::string block = FormatFormFields(fields, boundary);
    std::string head, tail;
    if (fileSize.QuadPart > 0) {
        head = FormatFormFileHead(boundary, ToAnsi(FileNameOf(post.filePath)));
        tail = "\r\n" + FormatFormEnd(boundary);
    } else {
        block += FormatFormEnd(boundary);
    }
    const ULONGLONG total = block.size() + head.size() + static_cast<ULONGLONG>(fileSize.QuadPart) + tail.size();
    if (total > MAXDWORD)
        return fail(L"The file is too large to send.");

    INTERNET_BUFFERSW buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.dwBufferTotal = static_cast<DWORD>(total);
    if (!::HttpSendRequestExW(transfer.request, &buffers, nullptr, HSR_INITIATE, 1) ||
        !WriteAll(transfer.request, block.data(), block.size()))
        return fail(transfer.ErrorText());
    if (fileSize.QuadPart > 0 &&
        (!WriteAll(transfer.request, head.data(), head.size()) || !WriteFileBody(transfer.request, file.get()) ||
         !WriteAll(transfer.request, tail.data(), tail.size())))
        return fail(transfer.ErrorText());
    file.reset();
    if (!::HttpEndRequestW(transfer.request, nullptr, 0, 1))
        return fail(transfer.ErrorText());

    std::wstring status;
    if (!QueryHttpStatus(transfer.request, status))
        return fail(L"HTTP Error: " + status);
    std::string body;
    if (!ReadInternetBody(transfer.request, body))
        return fail(transfer.ErrorText());
    if (response)
        *response = body;
    return true;
}
