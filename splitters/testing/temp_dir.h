// A folder of its own per test program run, removed with its files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }
    std::wstring Write(const wchar_t* name, const std::vector<BYTE>& bytes) const;
    // Written as a copy made an hour ago: a file no one is writing any more.
    std::wstring WriteOld(const wchar_t* name, const std::vector<BYTE>& bytes) const;

private:
    std::wstring m_path;
};

// Replaces the file with the bytes; false when it could not all be written.
bool WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes);

// Sets the file's times an hour back.
bool Backdate(const std::wstring& path);

std::vector<BYTE> Bytes(size_t count, BYTE first = 0);  // first, first+1, ...

}  // namespace testing_support
