/*
 * Reads a zip archive through minizip, one current entry at a time. OpenZip comes first, then
 * GotoFile picks the entry that the name, extract and read calls work on; without an open archive
 * these return false or an empty name. Both ways of reading inflate in 16 KB pieces and count as
 * successful only if the entry also closes without error, and on failure they discard what they
 * had produced.
 */
#include "platform/unzip/unzipper.h"

#include <windows.h>

#include <minizip/unzip.h>

#include <cstdio>

CUnzipper::~CUnzipper()
{
    CloseZip();
}

bool CUnzipper::OpenZip(const char* path)
{
    // Lets one object be reused for another archive; if the new one fails to open, the old one is
    // closed all the same.
    CloseZip();
    zip_ = unzOpen(path);
    return zip_ != nullptr;
}

void CUnzipper::CloseZip()
{
    if (zip_)
        unzClose(zip_);
    zip_ = nullptr;
}

bool CUnzipper::GotoFile(const char* name, bool ignoreCase)
{
    // For minizip 1 compares names with case and 2 without.
    return zip_ && unzLocateFile(zip_, name, ignoreCase ? 2 : 1) == UNZ_OK;
}

std::string CUnzipper::CurrentName()
{
    char name[MAX_PATH * 2] = {};
    unz_file_info info;
    if (!zip_ || unzGetCurrentFileInfo(zip_, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    return name;
}

bool CUnzipper::UnzipCurrent(const char* folder, const char* fileName)
{
    if (!zip_ || unzOpenCurrentFile(zip_) != UNZ_OK)
        return false;
    std::string path = std::string(folder) + fileName;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be created skips the loop but not the close of the entry, which is
    // already open.
    bool ok = file != INVALID_HANDLE_VALUE;
    char buffer[16384];
    while (ok) {
        int read = unzReadCurrentFile(zip_, buffer, sizeof(buffer));
        if (read < 0)
            ok = false;
        if (read <= 0)
            break;
        DWORD written = 0;
        ok = WriteFile(file, buffer, static_cast<DWORD>(read), &written, nullptr) && written == static_cast<DWORD>(read);
    }
    // A damaged entry shows as a CRC error only at the close.
    if (unzCloseCurrentFile(zip_) != UNZ_OK)
        ok = false;
    if (file != INVALID_HANDLE_VALUE) {
        // The file was opened without sharing, so it must be closed before it can be deleted.
        CloseHandle(file);
        if (!ok)
            DeleteFileA(path.c_str());
    }
    return ok;
}

bool CUnzipper::ReadCurrent(std::string& bytes, size_t maxBytes)
{
    bytes.clear();
    unz_file_info info;
    // The declared size is tested before the entry is opened, so an oversized one costs no
    // inflating and no memory.
    if (!zip_ || unzGetCurrentFileInfo(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > maxBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
        return false;
    bytes.reserve(info.uncompressed_size);
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const int read = unzReadCurrentFile(zip_, buffer, sizeof(buffer));
        if (read < 0)
            ok = false;
        if (read <= 0)
            break;
        // The stored size may lie; the cap holds for what is really inflated.
        if (bytes.size() + static_cast<size_t>(read) > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(read));
    }
    if (unzCloseCurrentFile(zip_) != UNZ_OK)
        ok = false;
    // The caller never gets the first part of a damaged or oversized entry.
    if (!ok)
        bytes.clear();
    return ok;
}
