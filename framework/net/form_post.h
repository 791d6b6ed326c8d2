#pragma once
// A blocking multipart/form-data POST over WinINet: text fields and at most
// one file, sent as the web service reads them.
#include <string>
#include <vector>

#include "framework/net/internet_session_slot.h"

// "name", "name:port", "http://name[:port]" or "https://name[:port]"; a bare
// name takes the scheme given. The port is the scheme's default when absent.
struct HttpServer {
    std::wstring host;
    INTERNET_PORT port = 0;
    bool secure = false;
};
bool ParseHttpServer(const std::wstring& server, bool secureByDefault, HttpServer& out);

// A field text "name=value" split at its first "=", both in the ANSI code
// page, the name trimmed. False for a text without "=" or with an empty name.
struct FormField {
    std::string name;
    std::string value;
};
bool ParseFormField(const std::wstring& text, FormField& field);

// Every line of the block ends in CR LF; FormatFormEnd is the closing delimiter.
std::string FormatFormFields(const std::vector<FormField>& fields, const std::string& boundary);
std::string FormatFormFileHead(const std::string& boundary, const std::string& fileName);
std::string FormatFormEnd(const std::string& boundary);

struct FormPost {
    std::wstring server;
    std::wstring objectPath;
    std::vector<std::wstring> fields;
    std::wstring filePath;  // empty: no file part; only its base name is sent
    int timeoutMs = -1;
    bool secureByDefault = false;
    bool requireSecure = false;  // refuses a server given as "http://"
};

// True when the status is below 300; the reply body, when asked for, is the
// bytes of each 4096-byte piece up to its first zero byte.
bool PostForm(const FormPost& post, std::string* response, std::wstring* error, InternetSessionSlot* slot);

// Replies are answers, never downloads: a peer that streams on is cut off here.
inline constexpr size_t kMaxReplyBytes = 1 << 20;

// The body of a reply: each 4096-byte piece up to its first zero byte.
// False with the last error set when a read fails or the body grows past limit
// (ERROR_INSUFFICIENT_BUFFER).
bool ReadInternetBody(HINTERNET request, std::string& body, size_t limit = kMaxReplyBytes);
