#pragma once
// The program as a user has it, in a folder of its own for each run: what the
// build put beside the test program, without the other test programs and
// without any data file a run left there (settings, window places, playlist,
// media databases, dumps). The program's writes then stay in that folder.
#include <windows.h>

#include <filesystem>
#include <string>

#include "framework/testutil/program_copy.h"

namespace AppTest {

inline std::filesystem::path BuildFolder()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path();
}

// What a run writes into its folder.
inline bool IsDataFile(const std::filesystem::path& path)
{
    static const wchar_t* const kData[] = {L".ini", L".stg", L".xfg", L".config", L".dmp", L".tmp"};
    const std::wstring ext = path.extension().wstring();
    for (const wchar_t* data : kData)
        if (_wcsicmp(ext.c_str(), data) == 0)
            return true;
    return false;
}

// Libraries, the program and clips are only read: linked, not copied.
inline bool IsReadOnlyFile(const std::filesystem::path& path)
{
    const std::wstring ext = path.extension().wstring();
    return _wcsicmp(ext.c_str(), L".dll") == 0 || _wcsicmp(ext.c_str(), L".avi") == 0 ||
           _wcsicmp(path.filename().c_str(), L"VazPlayer.exe") == 0;
}

inline void CopyProgramFiles(const std::filesystem::path& from, const std::filesystem::path& to, bool top)
{
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        const std::filesystem::path& path = entry.path();
        if (entry.is_directory(ec)) {
            if (!(top && _wcsicmp(path.filename().c_str(), L"config") == 0))
                CopyProgramFiles(path, to / path.filename(), false);
            continue;
        }
        const std::wstring ext = path.extension().wstring();
        if (IsDataFile(path) || (_wcsicmp(ext.c_str(), L".exe") == 0 && !IsReadOnlyFile(path)))
            continue;
        const std::filesystem::path target = to / path.filename();
        if (!(IsReadOnlyFile(path) && CreateHardLinkW(target.c_str(), path.c_str(), nullptr)))
            CopyFileW(path.c_str(), target.c_str(), FALSE);
    }
}

// A fresh program folder under the temporary folder; removed with the object.
class ProgramFolder {
public:
    explicit ProgramFolder(const wchar_t* tag = L"program")
    {
        static int runs = 0;
        folder_ = ProgramCopy::FreshTempFolder((std::wstring(tag) + std::to_wstring(++runs) + L"_").c_str());
        CopyProgramFiles(BuildFolder(), folder_, true);
    }
    ~ProgramFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::wstring Program() const { return (folder_ / L"VazPlayer.exe").wstring(); }

private:
    std::filesystem::path folder_;
};

}  // namespace AppTest
