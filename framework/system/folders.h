// The program folder, where writable data files go, portable mode, and the
// small folder and file helpers their callers share. Paths use backslashes.
#pragma once

#include <windows.h>

#include <string>

// Once at start-up, before any path is built: program folder, write test,
// installed or portable. Later calls change nothing.
void InitProgramFolder();

// Program folder + "\" + name (a shipped file).
std::wstring GetProgramFilePath(const wchar_t* name);
// A file the program writes: beside the program when that folder is
// writable, else in Documents\VazPlayer (created on demand). Sub-folders in
// the name are not created here.
std::wstring GetDataFilePath(const wchar_t* name);
// Data files of this process in the folder instead (a test program's own, so
// that processes running side by side keep apart); empty: the rule above.
void SetDataFolder(const std::wstring& folder);
bool IsPortableMode();
bool IsProgramFolderWritable();

// "X:\dir\f" on the program's own drive becomes "portable:\\dir\f" in
// portable mode; anything else is left alone.
void MakePortablePath(std::wstring& path);
// A stored "portable:\" path, or a drive path that no longer exists, moves to
// the program's drive when a non-empty file exists there.
void ResolvePortablePath(std::wstring& path);

std::wstring GetMyDocumentsFolder();
bool DirectoryExists(const wchar_t* path);
// A file or folder is there (also one that cannot be opened).
bool PathExists(const wchar_t* path);
// Creates the folder and its parents; false when it does not exist afterwards
// as a folder.
bool EnsureDirectory(const wchar_t* path);
LONGLONG GetFileSize64(const wchar_t* path);  // 0 when it cannot be opened
std::wstring GetFullPath(const wchar_t* path, bool folderOnly);
// Whole file as text; empty (and fullPath untouched) when it cannot be opened.
std::wstring ReadTextFileAnsi(const wchar_t* path, std::wstring* fullPath = nullptr);
std::wstring ReadTextFileUtf8(const wchar_t* path, std::wstring* fullPath = nullptr);
// The same in any code page (CP_THREAD_ACP: the calling thread's locale).
std::wstring ReadTextFileInCodePage(const wchar_t* path, UINT codePage, std::wstring* fullPath = nullptr);
bool OpenFolderInExplorer(const wchar_t* path, bool explore);

namespace ProgramFolders {
inline constexpr wchar_t kInstallKey[] = L"Software\\MORVA\\VazPlayer";
inline constexpr wchar_t kPortablePrefix[] = L"portable:\\";
inline constexpr wchar_t kWriteTestFile[] = L"\\write_test.tmp";

// The rules apart from the process-wide state.
bool IsPortableInstall(bool keyOpened, const std::wstring& installedFolder, const std::wstring& programFolder);
void MakePortablePath(std::wstring& path, const std::wstring& programFolder, bool portable);
void ResolvePortablePath(std::wstring& path, const std::wstring& programFolder);
bool CanWriteFolder(const std::wstring& folder);
}  // namespace ProgramFolders
