// Basic types and result codes of the MP4 kit.
#pragma once

#include <cstddef>
#include <cstdint>

using AP4_Result = int;
using AP4_UI08 = uint8_t;
using AP4_UI16 = uint16_t;
using AP4_UI32 = uint32_t;
using AP4_UI64 = uint64_t;
using AP4_SI32 = int32_t;
using AP4_SI64 = int64_t;
using AP4_Position = uint64_t;
using AP4_LargeSize = uint64_t;
using AP4_Size = uint32_t;
using AP4_Ordinal = uint32_t;
using AP4_Cardinal = uint32_t;
using AP4_Atom_Type = uint32_t;

constexpr AP4_Result AP4_SUCCESS = 0;
constexpr AP4_Result AP4_FAILURE = -1;
constexpr AP4_Result AP4_ERROR_OUT_OF_MEMORY = -2;
constexpr AP4_Result AP4_ERROR_INVALID_FORMAT = -3;
constexpr AP4_Result AP4_ERROR_OUT_OF_RANGE = -4;
constexpr AP4_Result AP4_ERROR_EOS = -7;
constexpr AP4_Result AP4_ERROR_WRITE_FAILED = -8;
constexpr AP4_Result AP4_ERROR_READ_FAILED = -9;

// Success is zero alone, so a positive value counts as a failure too.
inline bool AP4_FAILED(AP4_Result r)
{
    return r != AP4_SUCCESS;
}

// Packs a four-letter literal, its terminator making up the fifth char, with the first letter in
// the top byte: "moov" gives 0x6D6F6F76.
constexpr AP4_Atom_Type AP4_ATOM_TYPE(const char (&s)[5])
{
    // Going through AP4_UI08 keeps a char above 0x7F from being sign-extended over the other
    // bytes.
    return (AP4_Atom_Type(AP4_UI08(s[0])) << 24) | (AP4_Atom_Type(AP4_UI08(s[1])) << 16) |
           (AP4_Atom_Type(AP4_UI08(s[2])) << 8) | AP4_Atom_Type(AP4_UI08(s[3]));
}

inline AP4_UI16 AP4_BytesToUInt16BE(const AP4_UI08* p)
{
    return AP4_UI16((p[0] << 8) | p[1]);
}
inline AP4_UI32 AP4_BytesToUInt32BE(const AP4_UI08* p)
{
    // Widened before the shift, since a byte of 0x80 or more moved up 24 bits would not fit a
    // signed int.
    return (AP4_UI32(p[0]) << 24) | (AP4_UI32(p[1]) << 16) | (AP4_UI32(p[2]) << 8) | p[3];
}
inline AP4_UI64 AP4_BytesToUInt64BE(const AP4_UI08* p)
{
    // Needs eight readable bytes at p; the high half comes first.
    return (AP4_UI64(AP4_BytesToUInt32BE(p)) << 32) | AP4_BytesToUInt32BE(p + 4);
}
