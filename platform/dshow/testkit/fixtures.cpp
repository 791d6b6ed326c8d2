/*
 * Finds test clips relative to the running executable: FixtureDir climbs two folders from it and
 * appends the fixture folder, and FixturePath adds a clip name and checks the result.
 */
#include "platform/dshow/testkit/fixtures.h"

#include <windows.h>

namespace vaz::dshow::testkit {

std::wstring FixtureDir()
{
    wchar_t exe[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    // <build>/bin/x.exe -> <build>/fixtures
    for (int up = 0; up < 2; up++) {
        size_t slash = path.find_last_of(L"\\/");
        if (slash == std::wstring::npos)
            return L"";
        path.resize(slash);
    }
    return path + L"\\" + TEXT(VAZ_FIXTURE_SUBDIR);
}

std::wstring FixturePath(const wchar_t* name)
{
    std::wstring path = FixtureDir() + L"\\" + name;
    // Attributes exist for folders too, so a folder name also passes.
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : path;
}

}  // namespace vaz::dshow::testkit
