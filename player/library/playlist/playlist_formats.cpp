/*
 * Turns playlist entries into ASX bytes and PLS text into pairs of file and title, with no need of
 * the window. For saving, MakeAsxDocument builds the complete document in memory and
 * ReplaceFileBytes then puts it on disk through a temporary file. For reading, ParsePlsText goes
 * once over the lines and holds one entry open until a higher number or the end of the text closes
 * it. IsNetworkReference lets the loaders tell addresses from local paths. The functions share no
 * state.
 */
#include "player/library/playlist/playlist_formats.h"

#include <windows.h>

#include <cwctype>

#include "framework/system/folders.h"
#include "framework/text/plain_text.h"
#include "player/library/playlist/playlist_entry.h"

namespace OvMMPlayer {

namespace {

// Compared with the line after trimming: 1024 characters pass, 1025 do not.
constexpr size_t kPlsLineLimit = 1025;

}  // namespace

// One pass over the input, so the ampersands of the entities written here are not escaped again.
std::wstring EscapeXmlText(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'"': out += L"&quot;"; break;
            case L'\'': out += L"&apos;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string MakeAsxDocument(const std::vector<const PlayListEntry*>& entries)
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<asx version = \"3.0\" >\r\n\r\n";
    for (const PlayListEntry* entry : entries) {
        // A copy, because MakePortablePath changes its argument and the row must keep its real
        // path. It also runs before the escaping, so that it sees the path without entities.
        std::wstring path = entry->path;
        MakePortablePath(path);
        text += L"<entry>\r\n\t<title>";
        text += EscapeXmlText(entry->title);
        text += L"</title>\r\n\t<ref href = \"";
        text += EscapeXmlText(path);
        text += L"\" />\r\n</entry>\r\n\r\n";
    }
    text += L"</asx>";
    return ToUtf8(text);
}

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes)
{
    const std::wstring temp = path + L".tmp";
    // CREATE_ALWAYS overwrites a temporary file left by an earlier run. If it cannot be made, the
    // old file has not been touched.
    HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure. The flush puts the data on disk before the move gives it
    // the final name.
    const bool ok = (bytes.empty() || (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                                   nullptr) &&
                                       written == bytes.size())) &&
                    ::FlushFileBuffers(file);
    ::CloseHandle(file);
    // The handle was opened without sharing, so it has to be closed before the move can succeed.
    if (!ok || !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

bool IsNetworkReference(const std::wstring& href)
{
    // Only the part before the first colon counts: C:\a.avi gives the scheme "c" and is refused.
    const size_t colon = href.find(L':');
    if (colon == std::wstring::npos)
        return false;
    std::wstring scheme = href.substr(0, colon);
    for (wchar_t& c : scheme)
        c = static_cast<wchar_t>(towlower(c));
    return scheme == L"http" || scheme == L"https" || scheme == L"mms" || scheme == L"ftp";
}

bool ParsePlsText(const std::wstring& text, std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    if (text.empty())
        return false;
    std::wstring file, title;
    // The highest number so far. Starting at 0, it lets entry 1 open the first entry.
    long last = 0;
    auto flush = [&] {
        if (file.empty())
            return;
        entries.emplace_back(file, title);
        file.clear();
        title.clear();
    };
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = Trim(Trim(text.substr(start, end - start), L" \t\v\f\r\n"), L"\r");
        start = end + 1;
        if (line.size() >= kPlsLineLimit)
            continue;
        // At the first "=" only: an address with a query keeps its own.
        const size_t equal = line.find(L'=');
        // Lines without "=" or with nothing after it are skipped, so "File1=" does not open an
        // entry.
        if (equal == std::wstring::npos || equal + 1 >= line.size())
            continue;
        std::wstring key = line.substr(0, equal);
        for (wchar_t& c : key)
            c = static_cast<wchar_t>(towlower(c));
        const std::wstring value = line.substr(equal + 1);
        std::wstring digits = key;
        // Removing the words leaves the number: "file12" becomes "12", while "version" keeps its
        // letters and fails the wcstol check below.
        for (const wchar_t* word : {L"file", L"title"})
            for (size_t at = digits.find(word); at != std::wstring::npos; at = digits.find(word))
                digits.erase(at, wcslen(word));
        digits = Trim(digits, L" \t");
        wchar_t* stop = nullptr;
        const long number = digits.empty() ? 0 : wcstol(digits.c_str(), &stop, 10);
        if (digits.empty() || stop == digits.c_str())
            continue;
        // Only a higher number closes the open entry. An equal one, such as Title1 after File1,
        // adds to it.
        if (number > last) {
            flush();
            last = number;
        }
        if (key.find(L"file") != std::wstring::npos)
            file = value;
        else if (key.rfind(L"title", 0) == 0)
            title = value;
    }
    // No higher number follows the last entry, so it is closed here.
    flush();
    return true;
}

}  // namespace OvMMPlayer
