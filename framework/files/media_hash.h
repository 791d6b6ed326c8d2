#pragma once
// A media file's identity: the MD5 of a fixed window of its bytes, so it
// does not change with the name or with anything outside the window; the
// range form hashes any part of a file. And the media file held open while
// it plays, so that a rename during playback can be followed.
#include <windows.h>

#include <string>

#include "framework/util/md5.h"

// The 102,400 bytes from offset 102,400 on; false for a shorter file.
inline constexpr LONGLONG kMediaIdentityOffset = 102400;
inline constexpr DWORD kMediaIdentityLength = 102400;
bool HashMediaFile(MD5Context* context, const wchar_t* path);
// A length of -1 hashes up to the end; a range past the end still succeeds.
bool HashFileRange(MD5Context* context, const wchar_t* path, LONGLONG offset, LONGLONG length);
// The media identity as 32 upper-case hexadecimal digits; empty without one.
std::wstring MediaHashString(const wchar_t* path);

class HeldMediaFile {
public:
    HeldMediaFile() = default;
    ~HeldMediaFile() { Close(); }
    HeldMediaFile(const HeldMediaFile&) = delete;
    HeldMediaFile& operator=(const HeldMediaFile&) = delete;

    // Closes what was held, then opens the path with all sharing allowed.
    bool Open(const wchar_t* path);
    // The stored path while a non-empty file stands there, else the name the
    // open handle has now (a rename within its folder is followed); the
    // stored path without a handle.
    std::wstring GetCurrentPath() const;
    const std::wstring& GetPath() const { return m_path; }
    bool IsHeld() const { return m_file != INVALID_HANDLE_VALUE; }
    // The path stays.
    void Close();

private:
    // The held file's present name in its folder, by its file identity.
    std::wstring FindInFolderById() const;

    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};
