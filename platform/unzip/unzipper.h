// Reads entries of a zip archive: open by (ANSI) path, find an entry by name,
// extract the found entry into a folder.
#pragma once

#include <string>

class CUnzipper {
public:
    CUnzipper() = default;
    ~CUnzipper();
    CUnzipper(const CUnzipper&) = delete;
    CUnzipper& operator=(const CUnzipper&) = delete;

    bool OpenZip(const char* path);
    void CloseZip();
    bool IsOpen() const { return zip_ != nullptr; }
    // Makes the entry current; names use "/" as the archive stores them.
    bool GotoFile(const char* name, bool ignoreCase = false);
    // Name of the current entry.
    std::string CurrentName();
    // Writes the current entry to folder + fileName; no partial file is left.
    bool UnzipCurrent(const char* folder, const char* fileName);
    // Reads the current entry into memory; false for an entry larger than
    // maxBytes (nothing is read) or a damaged one.
    bool ReadCurrent(std::string& bytes, size_t maxBytes);

private:
    void* zip_ = nullptr;
};
