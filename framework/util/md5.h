// MD5 (RFC 1321) with the context layout the hash-string callers rely on.
#pragma once

#include <cstddef>
#include <cstdint>

struct MD5Context {
    std::uint32_t count[2];  // bits processed, low word first
    std::uint32_t state[4];  // A, B, C, D
    unsigned char buffer[64];
    unsigned char digest[16];  // valid after MD5Final
    char hex[33];              // valid after MD5HexDigest
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const void* data, std::size_t length);
void MD5Final(MD5Context* context);
void MD5HexDigest(MD5Context* context);
void MD5Transform(std::uint32_t state[4], const std::uint32_t block[16]);
