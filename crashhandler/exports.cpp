// The five entry points the player binds.
#include <windows.h>

#include <cwchar>
#include <iterator>

#include "crashhandler/crash_filter.h"
#include "crashhandler/crash_settings.h"

using CrashHandler::GetSettings;
using CrashHandler::StoreSetting;

extern "C" BOOL WINAPI SetDumpFilePath(const wchar_t* path)
{
    auto& s = GetSettings();
    return StoreSetting(s.dumpFolder, std::size(s.dumpFolder), path);
}

extern "C" BOOL WINAPI SetHttpInfo(const wchar_t* host, const wchar_t* objectPath)
{
    auto& s = GetSettings();
    if (!host || !*host || wcsnlen(host, std::size(s.uploadHost)) >= std::size(s.uploadHost))
        return FALSE;
    const wchar_t* path = objectPath ? objectPath : L"";
    if (wcsnlen(path, std::size(s.uploadPath)) >= std::size(s.uploadPath))
        return FALSE;
    StoreSetting(s.uploadHost, std::size(s.uploadHost), host);
    wcscpy(s.uploadPath, path);
    return TRUE;
}

extern "C" BOOL WINAPI SetAdditionalInfo(const wchar_t* text)
{
    auto& s = GetSettings();
    return StoreSetting(s.additionalInfo, std::size(s.additionalInfo), text);
}

extern "C" BOOL WINAPI StartHandler(BOOL showErrors)
{
    return CrashHandler::Start(showErrors != FALSE);
}

extern "C" BOOL WINAPI StopHandler()
{
    CrashHandler::Stop();
    return TRUE;
}
