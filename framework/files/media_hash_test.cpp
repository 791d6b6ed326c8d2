#include "framework/files/media_hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/testutil/temp_folder_test.h"

namespace {

class MediaHash : public TempFolderTest {
protected:
    MediaHash() : TempFolderTest(L"vaz_media_hash_") {}
    // size bytes; byte i is (i * 7 + seed) & 0xFF.
    std::wstring Make(const wchar_t* name, size_t size, int seed = 0)
    {
        const std::wstring path = (dir_ / name).wstring();
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
        std::ofstream(std::filesystem::path(path), std::ios::binary).write(bytes.data(), bytes.size());
        return path;
    }
    static std::string Range(const std::wstring& path, LONGLONG offset, LONGLONG length, bool* ok)
    {
        MD5Context context;
        MD5Init(&context);
        *ok = HashFileRange(&context, path.c_str(), offset, length);
        return context.hex;
    }
};

TEST_F(MediaHash, TheIdentityWindowHasItsEdgesAndIgnoresTheBytesAroundIt)
{
    EXPECT_EQ(MediaHashString(Make(L"short.avi", 204799).c_str()), L"");
    EXPECT_EQ(MediaHashString((dir_ / L"missing.avi").c_str()), L"");
    const std::wstring exact = MediaHashString(Make(L"exact.avi", 204800).c_str());
    ASSERT_EQ(exact.size(), 32u);
    for (wchar_t c : exact)
        EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) << exact;

    // The window alone: other leading bytes and a longer tail change nothing.
    const std::wstring other = Make(L"other.avi", 300000);
    {
        std::fstream f(std::filesystem::path(other), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        f.write("different head", 14);
    }
    EXPECT_EQ(MediaHashString(other.c_str()), exact);
    EXPECT_NE(MediaHashString(Make(L"shifted.avi", 204800, 1).c_str()), exact);

    // The window's bytes by the range form give the same digest, in lower case.
    bool ok = false;
    std::string upper = Range(other, kMediaIdentityOffset, kMediaIdentityLength, &ok);
    EXPECT_TRUE(ok);
    for (char& c : upper)
        c = static_cast<char>(toupper(c));
    EXPECT_EQ(std::wstring(upper.begin(), upper.end()), exact);
}

TEST_F(MediaHash, RangesRunToTheEndAndPastIt)
{
    bool ok = false;
    EXPECT_EQ(Range(Make(L"empty.bin", 0), 0, -1, &ok), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(ok);
    const std::wstring file = Make(L"some.bin", 20000);
    EXPECT_EQ(Range(file, 50000, 10, &ok), "d41d8cd98f00b204e9800998ecf8427e");  // nothing read, still true
    EXPECT_TRUE(ok);
    // Up to the end, by pieces, equals the exact length.
    EXPECT_EQ(Range(file, 100, -1, &ok), Range(file, 100, 19900, &ok));
    EXPECT_EQ(Range(file, 100, 19900, &ok), Range(file, 100, 50000, &ok));
    Range((dir_ / L"missing.bin").wstring(), 0, -1, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(MediaHash, TheHeldFileFollowsARenameAndAReplacementByAnEmptyFile)
{
    const std::wstring path = Make(L"movie.avi", 4096);
    HeldMediaFile held;
    EXPECT_FALSE(held.Open((dir_ / L"nothing.avi").c_str()));
    EXPECT_FALSE(held.IsHeld());
    ASSERT_TRUE(held.Open(path.c_str()));
    EXPECT_EQ(held.GetCurrentPath(), path);

    const std::wstring renamed = (dir_ / L"renamed.avi").wstring();
    ASSERT_TRUE(MoveFileW(path.c_str(), renamed.c_str()));
    EXPECT_EQ(_wcsicmp(held.GetCurrentPath().c_str(), renamed.c_str()), 0) << held.GetCurrentPath();

    // An empty file of the old name counts as missing: the handle's name wins.
    Make(L"movie.avi", 0);
    EXPECT_EQ(_wcsicmp(held.GetCurrentPath().c_str(), renamed.c_str()), 0) << held.GetCurrentPath();

    held.Close();
    EXPECT_FALSE(held.IsHeld());
    EXPECT_EQ(held.GetPath(), path);  // the path stays
}

}  // namespace
