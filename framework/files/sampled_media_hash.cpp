#include "framework/files/sampled_media_hash.h"

#include <windows.h>

#include <memory>
#include <new>

namespace {

constexpr DWORD kBufferSize = 0x80400;
constexpr LONGLONG kWholeFileLimit = 0x80000;
constexpr LONGLONG kTailSize = 10240;
constexpr LONGLONG kDeepOffset = 0x18EEFFC4;
constexpr DWORD kDeepSize = 512;

bool FileLength(HANDLE file, LONGLONG& length)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return false;
    length = size.QuadPart;
    return true;
}

bool Seek(HANDLE file, LONGLONG distance, DWORD method, LONGLONG* position = nullptr)
{
    LARGE_INTEGER move, now;
    move.QuadPart = distance;
    if (!SetFilePointerEx(file, move, &now, method))
        return false;
    if (position)
        *position = now.QuadPart;
    return true;
}

}  // namespace

bool SampledMediaHash(MD5Context* context, const wchar_t* path, std::uint64_t* bytesRead)
{
    std::uint64_t total = 0;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kBufferSize]);
    if (!buffer)
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    auto read = [&](void* into, DWORD size, DWORD& got) {
        got = 0;
        const bool ok = ReadFile(file, into, size, &got, nullptr) != FALSE;
        total += got;
        return ok;
    };

    bool complete = false;
    LONGLONG length = 0;
    if (FileLength(file, length)) {
        const LONGLONG block = length <= kWholeFileLimit ? length : 1024;
        const LONGLONG skip = length <= kWholeFileLimit ? length : length / 10;
        LONGLONG end = 0;
        for (;;) {
            DWORD got = 0;
            if (!read(buffer.get(), static_cast<DWORD>(block), got))
                break;
            if (got == 0 || got < block) {
                MD5Update(context, buffer.get(), got);
                end += got;
                break;
            }
            MD5Update(context, buffer.get(), got);
            if (!Seek(file, skip, FILE_CURRENT, &end))
                break;
        }
        // Steps past the length, tail and completeness: an error abandons the file.
        LONGLONG length2 = 0;
        bool ok = FileLength(file, length2);
        if (ok && length2 > kWholeFileLimit + kTailSize) {
            DWORD got = 0;
            ok = Seek(file, length2 - kTailSize, FILE_BEGIN) && read(buffer.get(), kTailSize, got);
            if (ok)
                MD5Update(context, buffer.get(), got);
        }
        if (ok) {
            unsigned char bytes[8];
            for (int i = 0; i < 8; ++i)
                bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(length2) >> (8 * i));
            MD5Update(context, bytes, sizeof(bytes));
            complete = end >= length2;
            DWORD got = 0;
            if (Seek(file, kDeepOffset, FILE_BEGIN) && read(buffer.get(), kDeepSize, got) && got > 0)
                MD5Update(context, buffer.get(), got);
        }
    }
    CloseHandle(file);
    MD5Final(context);
    MD5HexDigest(context);
    if (bytesRead)
        *bytesRead = total;
    return complete;
}
