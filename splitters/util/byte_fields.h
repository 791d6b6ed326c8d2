// Little-endian fields of a byte block, as the containers' headers store them; a
// field that does not fit in the block reads as zero.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

template <class T>
T ReadLe(const BYTE* data, size_t length, size_t at)
{
    T v{};
    if (at <= length && sizeof(T) <= length - at)
        memcpy(&v, data + at, sizeof(T));
    return v;
}

template <class T>
T ReadLe(const std::vector<BYTE>& b, size_t at)
{
    return ReadLe<T>(b.data(), b.size(), at);
}
