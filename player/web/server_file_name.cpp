/*
 * Turns a name sent by a server into a path for a new file, in two independent steps.
 * SafeServerFileName cuts the name down to its last component and refuses what Windows would not
 * take as a plain file name. PathInsideFolder resolves the joined path and compares the result
 * with the folder. Both answer a refusal with an empty string, which the caller has to test for.
 */
#include "player/web/server_file_name.h"

#include <windows.h>

#include <cwctype>

namespace OvMMPlayer::Web {

namespace {

// Compares only what stands before the first dot, without trailing spaces: "nul .txt" becomes "nul
// ", then "NUL", and matches.
bool IsDeviceName(std::wstring stem)
{
    size_t dot = stem.find(L'.');
    if (dot != std::wstring::npos)
        stem.resize(dot);
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L'.'))
        stem.pop_back();
    for (wchar_t& c : stem)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'0' && stem[3] <= L'9';
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    // When the buffer is too small the call returns the size it needs and no path, so a large n is
    // a failure like zero.
    return n == 0 || n >= MAX_PATH * 2 ? std::wstring() : std::wstring(full, n);
}

}  // namespace

std::wstring SafeServerFileName(const std::wstring& name)
{
    size_t cut = name.find_last_of(L"\\/");
    std::wstring last = cut == std::wstring::npos ? name : name.substr(cut + 1);
    if (last.empty() || last == L"." || last == L".." || IsDeviceName(last))
        return {};
    for (wchar_t c : last)
        if (c < 0x20 || c == 0x7f || wcschr(L":<>\"|?*", c))
            return {};
    // Windows drops trailing dots and spaces, which would turn "..." into the folder.
    if (last.back() == L'.' || last.back() == L' ')
        return {};
    return last;
}

std::wstring PathInsideFolder(const std::wstring& folder, const std::wstring& name)
{
    std::wstring base = FullPath(folder);
    if (base.empty() || name.empty())
        return {};
    // The closing backslash makes the comparison end at a folder boundary. Without it "C:\data"
    // with "..\data2" would resolve to "C:\data2" and pass as a prefix match.
    if (base.back() != L'\\')
        base += L'\\';
    std::wstring full = FullPath(base + name);
    // A further backslash after the base means a subfolder, which is refused too: the file must
    // lie directly in the folder.
    if (full.size() <= base.size() || _wcsnicmp(full.c_str(), base.c_str(), base.size()) != 0 ||
        full.find(L'\\', base.size()) != std::wstring::npos)
        return {};
    return full;
}

}  // namespace OvMMPlayer::Web
