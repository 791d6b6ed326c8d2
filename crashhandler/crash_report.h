#pragma once
// The text that describes a crash and the name of its dump file.
#include <windows.h>

#include <string>

namespace CrashHandler {

// "Version: ..\r\nBuild: ..\r\nSP: ..\r\nHash: <MD5 of the program>\r\n
// Exception Code: 0x..\r\nAddress: 0x<16 digits>\r\nProcess: <name>\r\nModule: <path>"
std::wstring BuildCrashReport(DWORD code, const void* address);

// The module of this process whose image holds address; empty when none.
std::wstring ModuleAt(const void* address);
// Upper-case MD5 of the file; empty when it cannot be read.
std::wstring FileMd5(const std::wstring& path);

// folder (or the program's folder) + "<program>_YYYYmmdd-HHMMSS.dmp", dots
// and spaces of the name part turned into "-" and "_"; at most 259 characters.
std::wstring DumpFilePath(const std::wstring& folder, const std::wstring& programPath, const SYSTEMTIME& localTime);

std::wstring ProgramPath();

}  // namespace CrashHandler
