#include "framework/util/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Digest(const std::string& data, std::size_t piece = 0)
{
    MD5Context ctx;
    MD5Init(&ctx);
    EXPECT_STREQ(ctx.hex, "");
    if (piece == 0) {
        MD5Update(&ctx, data.data(), data.size());
    } else {
        for (std::size_t i = 0; i < data.size(); i += piece)
            MD5Update(&ctx, data.data() + i, std::min(piece, data.size() - i));
    }
    MD5Final(&ctx);
    MD5HexDigest(&ctx);
    return ctx.hex;
}

TEST(MD5, MatchesTheReferenceSuite)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Digest(input), expected) << '"' << input << '"';
}

TEST(MD5, PaddingBoundaries)
{
    // 55 bytes take one final block, 56 and 64 take two.
    EXPECT_EQ(Digest(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Digest(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Digest(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(MD5, PieceSizeDoesNotMatter)
{
    std::string data;
    for (int i = 0; i < 300000; ++i)
        data.push_back(static_cast<char>((i * 31) ^ (i >> 7)));
    const std::string whole = Digest(data);
    EXPECT_EQ(whole.size(), 32u);
    for (char c : whole)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 8192u, 102400u})
        EXPECT_EQ(Digest(data, piece), whole) << piece;
}

}  // namespace
