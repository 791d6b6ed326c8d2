/*
 * Gives tests a scratch folder under the system's temporary path, along with helpers that fill
 * files and change their times. The constructor creates the folder, and the destructor deletes the
 * files directly in it and then the folder itself.
 */
#include "splitters/testing/temp_dir.h"

#include <shellapi.h>

namespace testing_support {

TempDir::TempDir()
{
    static LONG counter = 0;
    WCHAR base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    WCHAR name[MAX_PATH];
    // The process id keeps parallel test programs apart, and the counter separates folders within
    // one program: the first ends in _1, the next in _2.
    swprintf(name, MAX_PATH, L"%lssplitters_tests_%lu_%ld", base, GetCurrentProcessId(),
             InterlockedIncrement(&counter));
    m_path = name;
    CreateDirectoryW(m_path.c_str(), nullptr);
}

TempDir::~TempDir()
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((m_path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are passed over, and RemoveDirectoryW only removes an empty folder, so
            // tests should keep their files at the top level.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((m_path + L"\\" + fd.cFileName).c_str());
        } while (FindNextFileW(h, &fd));
        // An open search handle would keep the folder in use, so it is closed before the removal.
        FindClose(h);
    }
    RemoveDirectoryW(m_path.c_str());
}

std::wstring TempDir::Write(const wchar_t* name, const std::vector<BYTE>& bytes) const
{
    std::wstring path = File(name);
    WriteBytes(path, bytes);
    return path;
}

std::wstring TempDir::WriteOld(const wchar_t* name, const std::vector<BYTE>& bytes) const
{
    std::wstring path = Write(name, bytes);
    Backdate(path);
    return path;
}

bool Backdate(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count units of 100 ns: 3600 s * 10,000,000 = 36,000,000,000.
    t.QuadPart -= 36000000000ull;  // an hour
    const FILETIME old = {t.LowPart, t.HighPart};
    const BOOL ok = SetFileTime(h, &old, &old, &old);
    CloseHandle(h);
    return ok != FALSE;
}

bool WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // An empty vector skips the write; zero written then equals zero wanted, and the empty file
    // counts as success.
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

std::vector<BYTE> Bytes(size_t count, BYTE first)
{
    std::vector<BYTE> v(count);
    for (size_t i = 0; i < count; i++)
        v[i] = static_cast<BYTE>(first + i);
    return v;
}

}  // namespace testing_support
