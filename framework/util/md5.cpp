#include "framework/util/md5.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) | (~x & z);
}
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & z) | (y & ~z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return y ^ (x | ~z);
}
constexpr std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Per-round shift amounts and the sine-derived constants of the algorithm.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

void DecodeBlock(const unsigned char* bytes, std::uint32_t words[16], int count)
{
    for (int i = 0; i < count; ++i)
        words[i] = std::uint32_t(bytes[i * 4]) | (std::uint32_t(bytes[i * 4 + 1]) << 8) |
                   (std::uint32_t(bytes[i * 4 + 2]) << 16) | (std::uint32_t(bytes[i * 4 + 3]) << 24);
}

}  // namespace

void MD5Transform(std::uint32_t state[4], const std::uint32_t block[16])
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = F(b, c, d);
            k = i;
            break;
        case 1:
            f = G(b, c, d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = H(b, c, d);
            k = (3 * i + 5) % 16;
            break;
        default:
            f = I(b, c, d);
            k = (7 * i) % 16;
            break;
        }
        const std::uint32_t next = b + Rotl(a + f + kSine[i] + block[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Init(MD5Context* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->hex[0] = '\0';
}

void MD5Update(MD5Context* context, const void* data, std::size_t length)
{
    const auto* in = static_cast<const unsigned char*>(data);
    unsigned index = (context->count[0] >> 3) & 0x3f;
    const std::uint64_t bits = std::uint64_t(length) << 3;
    const std::uint32_t low = context->count[0] + std::uint32_t(bits);
    if (low < context->count[0])
        ++context->count[1];
    context->count[0] = low;
    context->count[1] += std::uint32_t(bits >> 32);

    std::uint32_t words[16];
    for (std::size_t i = 0; i < length; ++i) {
        context->buffer[index++] = in[i];
        if (index == 64) {
            DecodeBlock(context->buffer, words, 16);
            MD5Transform(context->state, words);
            index = 0;
        }
    }
}

void MD5Final(MD5Context* context)
{
    const std::uint32_t savedLow = context->count[0];
    const std::uint32_t savedHigh = context->count[1];
    const unsigned index = (savedLow >> 3) & 0x3f;
    const unsigned padLength = index < 56 ? 56 - index : 120 - index;
    static const unsigned char kPadding[64] = {0x80};
    MD5Update(context, kPadding, padLength);

    std::uint32_t words[16];
    DecodeBlock(context->buffer, words, 14);
    words[14] = savedLow;
    words[15] = savedHigh;
    MD5Transform(context->state, words);

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            context->digest[i * 4 + j] = static_cast<unsigned char>(context->state[i] >> (8 * j));
}

void MD5HexDigest(MD5Context* context)
{
    for (int i = 0; i < 16; ++i)
        std::snprintf(context->hex + i * 2, 3, "%02x", context->digest[i]);
    context->hex[32] = '\0';
}
