// Parts of a file path as the opening, playlist and subtitle code take them
// apart ("\" or "/" end the folder, the last "." of the file name starts
// the extension), and the files of a folder.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Empty for a bare file name.
inline std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The file name's extension with its dot; empty when it has none.
inline std::wstring ExtensionOf(const std::wstring& path)
{
    const std::wstring name = FileNameOf(path);
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

// A file name without its last extension.
inline std::wstring WithoutExtension(const std::wstring& name)
{
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

inline std::wstring LowerText(std::wstring text)
{
    if (!text.empty())
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

inline bool IsFolderPath(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Calls visit(file name) for the files (not the folders) of the folder, in
// the order the file system returns them, until visit answers true.
template <class Visit>
void ForEachFileIn(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW entry = {};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && visit(std::wstring(entry.cFileName)))
            break;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}
