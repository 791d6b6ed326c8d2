#include "framework/system/folders.h"

#include "framework/system/registry.h"
#include "framework/system/system_queries.h"
#include "framework/threading/sync.h"
#include "framework/util/library_function.h"
#include "platform/atl/atlconv.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <vector>

namespace {

std::wstring g_programFolder;
std::wstring g_dataFolder;
bool g_writable = true;
bool g_portable = false;

// Re-entrant: GetDataFilePath builds on GetProgramFilePath under it.
KW::System::Threading::Sync::CriticalSection& FolderLock()
{
    static KW::System::Threading::Sync::CriticalSection lock;
    return lock;
}

void TrimTrailing(std::wstring& s, wchar_t c)
{
    while (!s.empty() && s.back() == c)
        s.pop_back();
}

bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix)
{
    size_t n = wcslen(prefix);
    return s.size() >= n && _wcsnicmp(s.c_str(), prefix, n) == 0;
}

// Non-empty file there.
bool HasContent(const std::wstring& path)
{
    return GetFileSize64(path.c_str()) > 0;
}

class FileHandle {
public:
    explicit FileHandle(const wchar_t* path)
        : h_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~FileHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }

private:
    HANDLE h_;
};

// Whole file plus `padding` zero bytes; empty when it cannot be opened.
bool ReadWholeFile(const wchar_t* path, size_t padding, std::vector<char>& bytes, std::wstring* fullPath)
{
    FileHandle file(path);
    if (!file.IsOpen())
        return false;
    if (fullPath)
        *fullPath = GetFullPath(path, false);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFF0LL)
        size.QuadPart = 0;
    bytes.assign(static_cast<size_t>(size.QuadPart) + padding, '\0');
    size_t done = 0;
    while (done < static_cast<size_t>(size.QuadPart)) {
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(static_cast<size_t>(size.QuadPart) - done, 1u << 20));
        if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr) || got == 0)
            break;  // a read error keeps what was read
        done += got;
    }
    return true;
}

std::wstring Decode(const std::vector<char>& bytes, UINT codePage)
{
    int length = 0;
    while (length < static_cast<int>(bytes.size()) && bytes[length] != '\0')
        ++length;
    return vaz_conv::ToWide(bytes.data(), length, codePage);
}

using SHGetKnownFolderPathFn = HRESULT WINAPI(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

}  // namespace

namespace ProgramFolders {

bool IsPortableInstall(bool keyOpened, const std::wstring& installedFolder, const std::wstring& programFolder)
{
    if (!keyOpened)
        return true;
    std::wstring a = installedFolder, b = programFolder;
    TrimTrailing(a, L'\\');
    TrimTrailing(a, L'/');
    TrimTrailing(b, L'\\');
    TrimTrailing(b, L'/');
    return _wcsicmp(a.c_str(), b.c_str()) != 0;
}

bool CanWriteFolder(const std::wstring& folder)
{
    std::wstring test = folder + kWriteTestFile;
    DeleteFileW(test.c_str());
    HANDLE h = CreateFileW(test.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool writable = h != INVALID_HANDLE_VALUE;
    if (writable)
        CloseHandle(h);
    DeleteFileW(test.c_str());
    return writable;
}

void MakePortablePath(std::wstring& path, const std::wstring& programFolder, bool portable)
{
    if (!portable || path.size() < 2)
        return;
    std::vector<wchar_t> pathRoot(path.begin(), path.end()), programRoot(programFolder.begin(), programFolder.end());
    pathRoot.resize(std::max<size_t>(pathRoot.size(), MAX_PATH) + 1, L'\0');
    programRoot.resize(std::max<size_t>(programRoot.size(), MAX_PATH) + 1, L'\0');
    PathStripToRootW(pathRoot.data());
    PathStripToRootW(programRoot.data());
    if (_wcsicmp(pathRoot.data(), programRoot.data()) != 0)
        return;
    path = kPortablePrefix + path.substr(2);
}

void ResolvePortablePath(std::wstring& path, const std::wstring& programFolder)
{
    const std::wstring drive = programFolder.size() >= 2 ? programFolder.substr(0, 2) : std::wstring();
    const size_t prefixLength = wcslen(kPortablePrefix);
    if (path.size() >= prefixLength && StartsWithNoCase(path, kPortablePrefix)) {
        std::wstring candidate = drive + path.substr(prefixLength);
        if (HasContent(candidate))
            path = candidate;
        return;
    }
    // A drive path is moved only when it no longer exists where it was
    // stored (the drive letter of a portable medium changed).
    if (path.size() > 1 && path[1] == L':' && !PathExists(path.c_str())) {
        std::wstring candidate = drive + path.substr(2);
        if (HasContent(candidate))
            path = candidate;
    }
}

}  // namespace ProgramFolders

void InitProgramFolder()
{
    KW::System::Threading::Sync::ScopedLock guard(FolderLock());
    if (!g_programFolder.empty())
        return;
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder = module;
    size_t slash = folder.rfind(L'\\');
    if (slash != std::wstring::npos)
        folder.resize(slash);
    TrimTrailing(folder, L'\\');

    g_writable = ProgramFolders::CanWriteFolder(folder);

    CRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    bool opened = registry.SetKey(ProgramFolders::kInstallKey, false);
    std::wstring installed = opened ? registry.ReadString(L"", L"") : std::wstring();
    g_portable = ProgramFolders::IsPortableInstall(opened, installed, folder);
    g_programFolder = folder;
}

std::wstring GetProgramFilePath(const wchar_t* name)
{
    KW::System::Threading::Sync::ScopedLock guard(FolderLock());
    return g_programFolder + L"\\" + (name ? name : L"");
}

std::wstring GetDataFilePath(const wchar_t* name)
{
    KW::System::Threading::Sync::ScopedLock guard(FolderLock());
    if (!g_dataFolder.empty())
        return g_dataFolder + L"\\" + (name ? name : L"");
    if (g_writable)
        return GetProgramFilePath(name);
    std::wstring folder = GetMyDocumentsFolder() + L"\\VazPlayer";
    if (!DirectoryExists(folder.c_str()))
        EnsureDirectory(folder.c_str());
    return folder + L"\\" + (name ? name : L"");
}

void SetDataFolder(const std::wstring& folder)
{
    KW::System::Threading::Sync::ScopedLock guard(FolderLock());
    g_dataFolder = folder;
    TrimTrailing(g_dataFolder, L'\\');
}

bool IsPortableMode()
{
    return g_portable;
}
bool IsProgramFolderWritable()
{
    return g_writable;
}

static std::wstring ProgramFolder()
{
    KW::System::Threading::Sync::ScopedLock guard(FolderLock());
    return g_programFolder;
}

void MakePortablePath(std::wstring& path)
{
    ProgramFolders::MakePortablePath(path, ProgramFolder(), g_portable);
}

void ResolvePortablePath(std::wstring& path)
{
    ProgramFolders::ResolvePortablePath(path, ProgramFolder());
}

std::wstring GetMyDocumentsFolder()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_PERSONAL, TRUE))
        return {};
    std::wstring folder = buffer;
    TrimTrailing(folder, L'\\');
    return folder;
}

bool PathExists(const wchar_t* path)
{
    return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool DirectoryExists(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    std::wstring pattern = path;
    TrimTrailing(pattern, L'\\');
    pattern += L"\\*.*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

bool EnsureDirectory(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::wstring parent = path;
    size_t slash = parent.rfind(L'\\');
    if (slash == std::wstring::npos)
        return true;  // a drive designator ends the recursion
    parent.resize(slash);
    if (!EnsureDirectory(parent.c_str()))
        return false;
    if (CreateDirectoryW(path, nullptr))
        return true;
    // Another creator may have won the race; only a folder counts.
    attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

LONGLONG GetFileSize64(const wchar_t* path)
{
    if (!path || !*path)
        return 0;
    FileHandle file(path);
    LARGE_INTEGER size{};
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &size))
        return 0;
    return size.QuadPart;
}

std::wstring GetFullPath(const wchar_t* path, bool folderOnly)
{
    wchar_t buffer[1024];
    DWORD n = GetFullPathNameW(path ? path : L"", 1024, buffer, nullptr);
    if (n == 0 || n >= 1024)
        return {};
    std::wstring full(buffer, n);
    if (folderOnly) {
        size_t slash = full.rfind(L'\\');
        if (slash != std::wstring::npos && slash != 0)
            full.resize(slash);
        TrimTrailing(full, L'\\');
        TrimTrailing(full, L'/');
    }
    return full;
}

std::wstring ReadTextFileAnsi(const wchar_t* path, std::wstring* fullPath)
{
    return ReadTextFileInCodePage(path, CP_ACP, fullPath);
}

std::wstring ReadTextFileInCodePage(const wchar_t* path, UINT codePage, std::wstring* fullPath)
{
    std::vector<char> bytes;
    if (!ReadWholeFile(path, 1, bytes, fullPath))
        return {};
    return Decode(bytes, codePage);
}

std::wstring ReadTextFileUtf8(const wchar_t* path, std::wstring* fullPath)
{
    std::vector<char> bytes;
    if (!ReadWholeFile(path, 16, bytes, fullPath))
        return {};
    return Decode(bytes, CP_UTF8);
}

bool OpenFolderInExplorer(const wchar_t* path, bool explore)
{
    std::wstring folder = path ? path : L"";
    if (IsUacEnabled()) {
        // A protected folder written without rights lives in the user's
        // VirtualStore; open that copy when there is one.
        LibraryFunction<SHGetKnownFolderPathFn> known(L"shell32.dll", "SHGetKnownFolderPath");
        PWSTR local = nullptr;
        if (known && SUCCEEDED(known(FOLDERID_LocalAppData, 0, nullptr, &local)) && local) {
            std::wstring store = std::wstring(local) + L"\\VirtualStore\\";
            std::wstring rest = folder.size() > 2 && folder[1] == L':' ? folder.substr(2) : folder;
            if (DirectoryExists((store + rest).c_str()))
                folder = store + rest;
        }
        CoTaskMemFree(local);
    }
    // Only folders: a file or program path handed here must never be run by the shell.
    if (!DirectoryExists(folder.c_str()))
        return false;
    HINSTANCE result =
        ShellExecuteW(nullptr, explore ? L"explore" : L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
