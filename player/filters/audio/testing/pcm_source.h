#pragma once
// Test source that pushes given PCM blocks with a given wave format.
#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <vector>

#include <wrl/client.h>

#include "platform/dshow/streams.h"

namespace vaz::filters::testing {

// Takes over a pointer that already holds one reference. (The toolchain's
// ComPtr::Attach adds a reference of its own, which would leak the object.)
template <class T>
Microsoft::WRL::ComPtr<T> Adopt(T* p)
{
    Microsoft::WRL::ComPtr<T> c;
    *c.GetAddressOf() = p;
    return c;
}

struct PcmBlock {
    std::vector<BYTE> bytes;
    bool timed = true;
    bool discontinuity = false;
};

// A wave format type; channel mask > 0 or more than 2 channels gives an extensible one.
CMediaType MakeWaveType(WORD tag, int channels, int rate, int bits, DWORD channelMask = 0);

class PcmSource : public CSource {
public:
    // The segment sent before the blocks carries the given rate.
    static PcmSource* Create(const CMediaType& type, std::vector<PcmBlock> blocks, double segmentRate = 1.0);

private:
    class Stream;
    PcmSource(const CMediaType& type, std::vector<PcmBlock> blocks, double segmentRate);
    CMediaType m_type;
    std::vector<PcmBlock> m_blocks;
    double m_rate;
};

// Little-endian sample builders.
std::vector<BYTE> Pcm16(const std::vector<int16_t>& samples);
std::vector<int16_t> ToPcm16(const std::vector<BYTE>& bytes);

}  // namespace vaz::filters::testing
