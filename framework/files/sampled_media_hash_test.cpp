// The sampled hash against a reference built here from the sampling plan:
// whole small files, ten samples of larger ones, the tail, the length and
// the bytes at the deep offset, with the bytes read kept bounded.
#include <gtest/gtest.h>

#include "framework/files/sampled_media_hash.h"

#include <windows.h>
#include <winioctl.h>

#include <string>
#include <vector>

namespace {

constexpr LONGLONG kDeep = 0x18EEFFC4;

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

unsigned char ByteAt(LONGLONG offset)
{
    return static_cast<unsigned char>((offset * 131 + (offset >> 12)) & 0xFF);
}

// A sparse file of the length whose bytes are ByteAt at the offsets given
// (everything else reads as zero).
void MakeFile(const std::wstring& path, LONGLONG length, const std::vector<std::pair<LONGLONG, LONGLONG>>& filled)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    DeviceIoControl(f, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &done, nullptr);
    for (const auto& [from, to] : filled) {
        std::vector<unsigned char> bytes;
        for (LONGLONG o = from; o < to && o < length; ++o)
            bytes.push_back(ByteAt(o));
        LARGE_INTEGER at;
        at.QuadPart = from;
        SetFilePointerEx(f, at, nullptr, FILE_BEGIN);
        DWORD written = 0;
        if (!bytes.empty())
            WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    LARGE_INTEGER end;
    end.QuadPart = length;
    SetFilePointerEx(f, end, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
}

// What the file holds between the offsets, as MakeFile wrote it.
void Feed(MD5Context& c, LONGLONG from, LONGLONG to, const std::vector<std::pair<LONGLONG, LONGLONG>>& filled)
{
    std::vector<unsigned char> bytes;
    for (LONGLONG o = from; o < to; ++o) {
        unsigned char b = 0;
        for (const auto& [a, z] : filled)
            if (o >= a && o < z)
                b = ByteAt(o);
        bytes.push_back(b);
    }
    MD5Update(&c, bytes.data(), bytes.size());
}

std::string Reference(LONGLONG length, const std::vector<std::pair<LONGLONG, LONGLONG>>& filled)
{
    MD5Context c;
    MD5Init(&c);
    if (length <= 0x80000) {
        Feed(c, 0, length, filled);
    } else {
        const LONGLONG step = 1024 + length / 10;
        for (LONGLONG at = 0; at < length; at += step)
            Feed(c, at, std::min(at + 1024, length), filled);
        if (length > 0x82800)
            Feed(c, length - 10240, length, filled);
    }
    unsigned char size[8];
    for (int i = 0; i < 8; ++i)
        size[i] = static_cast<unsigned char>(static_cast<unsigned long long>(length) >> (8 * i));
    MD5Update(&c, size, 8);
    if (length > kDeep)
        Feed(c, kDeep, std::min(kDeep + 512, length), filled);
    MD5Final(&c);
    MD5HexDigest(&c);
    return c.hex;
}

}  // namespace

TEST(SampledMediaHash, MatchesTheSamplingPlan)
{
    struct Case {
        const wchar_t* name;
        LONGLONG length;
        std::vector<std::pair<LONGLONG, LONGLONG>> filled;
        std::uint64_t maxRead;
    };
    const LONGLONG mib = 1 << 20;
    const Case cases[] = {
        {L"smh_empty.bin", 0, {}, 0},
        {L"smh_100000.bin", 100000, {{0, 100000}}, 100000},
        {L"smh_80001.bin", 0x80001, {{0, 0x80001}}, 10 * 1024},
        {L"smh_20m.bin", 20 * mib, {{0, 64 * 1024}, {10 * mib, 10 * mib + 64 * 1024}, {20 * mib - 20000, 20 * mib}},
         10 * 1024 + 10240},
        // Ends 100 bytes after the deep offset: those 100 bytes are fed too.
        {L"smh_deep.bin", kDeep + 100, {{0, 4096}, {kDeep - 20000, kDeep + 100}}, 10 * 1024 + 10240 + 100},
        {L"smh_500m.bin", 500 * mib, {{kDeep - 100, kDeep + 1000}, {500 * mib - 10240, 500 * mib}},
         10 * 1024 + 10240 + 512},
    };
    for (const Case& c : cases) {
        const std::wstring path = TempPath(c.name);
        MakeFile(path, c.length, c.filled);
        MD5Context context;
        MD5Init(&context);
        std::uint64_t read = 0;
        EXPECT_TRUE(SampledMediaHash(&context, path.c_str(), &read)) << c.length;
        EXPECT_EQ(std::string(context.hex), Reference(c.length, c.filled)) << c.length;
        EXPECT_LE(read, c.maxRead) << c.length;
        DeleteFileW(path.c_str());
    }
}

TEST(SampledMediaHash, MissingFileIsNoHash)
{
    MD5Context context;
    MD5Init(&context);
    EXPECT_FALSE(SampledMediaHash(&context, TempPath(L"smh_not_there.bin").c_str()));
}
