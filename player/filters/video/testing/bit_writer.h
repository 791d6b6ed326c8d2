// A bit writer for the test streams: fixed-width fields, exp-Golomb codes and
// the escaping of an RBSP into a NAL unit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vaz::video::testing {

struct BitWriter {
    std::vector<BYTE> bytes;
    int bits = 0;

    void Put(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; i--) {
            if (bits % 8 == 0)
                bytes.push_back(0);
            if ((v >> i) & 1)
                bytes.back() |= BYTE(0x80 >> (bits % 8));
            bits++;
        }
    }
    void Ue(uint32_t v)
    {
        int len = 0;
        while ((uint64_t(v) + 1) >> (len + 1))
            len++;
        Put(0, len);
        Put(v + 1, len + 1);
    }
    void Se(int v) { Ue(v <= 0 ? uint32_t(-2 * v) : uint32_t(2 * v - 1)); }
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

}  // namespace vaz::video::testing
