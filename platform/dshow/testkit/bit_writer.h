// A bit writer for test streams: fixed-width fields, exp-Golomb codes, whole
// bytes and the escaping of an RBSP into an H.264 NAL unit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vaz::dshow::testkit {

struct BitWriter {
    std::vector<BYTE> bytes;
    int bits = 0;

    void Put(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; i--) {
            if (bits % 8 == 0)
                bytes.push_back(0);
            if ((v >> i) & 1)
                bytes.back() |= BYTE(0x80 >> (bits % 8));
            bits++;
        }
    }
    void Ue(uint64_t v)
    {
        int len = 0;
        while ((v + 1) >> (len + 1))
            len++;
        Put(0, len);
        Put(v + 1, len + 1);
    }
    void Se(int v) { Ue(v <= 0 ? uint64_t(-2 * int64_t(v)) : uint64_t(2 * int64_t(v) - 1)); }
    void Raw(std::initializer_list<int> b)
    {
        for (int x : b)
            Put(uint64_t(x), 8);
    }
    void Align()
    {
        while (bits % 8)
            Put(0, 1);
    }
    // rbsp_trailing_bits
    void Trailing()
    {
        Put(1, 1);
        Align();
    }
};

// A NAL unit with a 4-byte start code; emulation prevention bytes go in.
inline std::vector<BYTE> NalUnit(int refIdc, int type, const std::vector<BYTE>& rbsp)
{
    std::vector<BYTE> out = {0, 0, 0, 1, BYTE(refIdc << 5 | type)};
    int zeros = 0;
    for (BYTE b : rbsp) {
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    return out;
}

}  // namespace vaz::dshow::testkit
