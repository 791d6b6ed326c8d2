#include "framework/files/media_hash.h"

#include <cwctype>
#include <vector>

#include "framework/files/files.h"
#include "framework/system/folders.h"

namespace {

constexpr DWORD kPieceSize = 8192;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const wchar_t* path)
        : m_file(path ? ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                      : INVALID_HANDLE_VALUE)
    {
    }
    ~ReadOnlyFile()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_file);
    }
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    bool SeekTo(LONGLONG offset)
    {
        LARGE_INTEGER to{}, reached{};
        to.QuadPart = offset;
        return ::SetFilePointerEx(m_file, to, &reached, FILE_BEGIN) && reached.QuadPart == offset;
    }
    DWORD Read(void* buffer, DWORD size)
    {
        DWORD got = 0;
        return ::ReadFile(m_file, buffer, size, &got, nullptr) ? got : 0;
    }

private:
    HANDLE m_file;
};

// The file's index on its volume (0 when unknown). Wine leaves the index of
// GetFileInformationByHandle at 0; the internal information carries it.
ULONGLONG FileIndexOf(HANDLE file)
{
    using QueryInformationFile = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, ULONG);
    static const auto query = reinterpret_cast<QueryInformationFile>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    constexpr ULONG kFileInternalInformation = 6;
    struct {
        ULONG_PTR status;
        ULONG_PTR information;
    } io{};
    LARGE_INTEGER index{};
    if (!query || query(file, &io, &index, sizeof(index), kFileInternalInformation) < 0)
        return 0;
    return static_cast<ULONGLONG>(index.QuadPart);
}

}  // namespace

bool HashMediaFile(MD5Context* context, const wchar_t* path)
{
    ReadOnlyFile file(path);
    if (!file.IsOpen() || !file.SeekTo(kMediaIdentityOffset))
        return false;
    std::vector<unsigned char> buffer(kMediaIdentityLength);
    DWORD total = 0;
    while (total < kMediaIdentityLength) {
        const DWORD got = file.Read(buffer.data() + total, kMediaIdentityLength - total);
        if (got == 0)
            break;
        total += got;
    }
    if (total < kMediaIdentityLength)
        return false;
    MD5Update(context, buffer.data(), buffer.size());
    MD5Final(context);
    MD5HexDigest(context);
    return true;
}

bool HashFileRange(MD5Context* context, const wchar_t* path, LONGLONG offset, LONGLONG length)
{
    ReadOnlyFile file(path);
    if (!file.IsOpen() || !file.SeekTo(offset))
        return false;
    unsigned char piece[kPieceSize];
    LONGLONG done = 0;
    for (;;) {
        DWORD want = kPieceSize;
        if (length != -1) {
            const LONGLONG remaining = length - done;
            if (remaining <= 0)
                break;
            want = remaining < kPieceSize ? static_cast<DWORD>(remaining) : kPieceSize;
        }
        const DWORD got = file.Read(piece, want);
        if (got == 0)
            break;
        MD5Update(context, piece, got);
        done += got;
    }
    MD5Final(context);
    MD5HexDigest(context);
    return true;
}

std::wstring MediaHashString(const wchar_t* path)
{
    MD5Context context;
    MD5Init(&context);
    if (!HashMediaFile(&context, path))
        return {};
    std::wstring text;
    for (const char* c = context.hex; *c; ++c)
        text += static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(*c)));
    return text;
}

bool HeldMediaFile::Open(const wchar_t* path)
{
    Close();
    if (!path)
        return false;
    m_file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    m_path = path;
    return true;
}

std::wstring HeldMediaFile::GetCurrentPath() const
{
    if (GetFileSize64(m_path.c_str()) > 0 || m_file == INVALID_HANDLE_VALUE)
        return m_path;
    std::wstring now = GetFileNameFromHandle(m_file);
    // Wine answers a handle's names as they were at the open; the file is
    // then found again in its folder by its identity.
    if (GetFileSize64(now.c_str()) <= 0)
        now = FindInFolderById();
    return now.empty() ? m_path : now;
}

std::wstring HeldMediaFile::FindInFolderById() const
{
    const ULONGLONG held = FileIndexOf(m_file);
    if (held == 0)
        return {};
    const size_t slash = m_path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    const std::wstring folder = m_path.substr(0, slash + 1);
    WIN32_FIND_DATAW entry{};
    HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    std::wstring found;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::wstring candidate = folder + entry.cFileName;
        HANDLE file = ::CreateFileW(candidate.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        if (FileIndexOf(file) == held)
            found = candidate;
        ::CloseHandle(file);
    } while (found.empty() && ::FindNextFileW(find, &entry));
    ::FindClose(find);
    return found;
}

void HeldMediaFile::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}
