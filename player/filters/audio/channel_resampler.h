#pragma once
// Converts one channel of 8- or 16-bit integer samples to another rate, in
// 13.19 fixed point, with a triangle low-pass of precomputed 256-phase taps
// when down-sampling in filtered mode, else by point sampling.
#include <windows.h>

#include <cstdint>
#include <memory>

namespace OvMMPlayer {

class ChannelResampler {
public:
    ChannelResampler(int bytesPerSample, int inputRate, int outputRate, bool filtered);
    ~ChannelResampler();
    ChannelResampler(const ChannelResampler&) = delete;
    ChannelResampler& operator=(const ChannelResampler&) = delete;

    // Samples produced into output (at most outputCount); input and output
    // may overlap as long as output does not run ahead of input.
    int Convert(const BYTE* input, int inputCount, BYTE* output, int outputCount);

    bool IsUsable() const { return m_kind != Kind::None; }
    LONG Step() const { return m_step; }
    int Width() const { return m_width; }
    int Holdover() const { return m_holdover; }
    const int* Taps() const { return m_taps.get(); }

private:
    enum class Kind { None, Bits8, Bits16 };
    static constexpr int kHistoryBytes = 2048;
    static constexpr LONG kOne = 0x80000;
    static constexpr int kHistorySamples = 512;
    // Taps at most: with the holdover of half of them an input block still yields outputs.
    static constexpr int kMaxWidth = kHistorySamples / 4;
    // 256 input samples per output at most (a 12 MHz stream into 48 kHz).
    static constexpr LONG kMaxStep = 256 * kOne;
    void RunKernel(BYTE* output, int count);
    void PrepareNarrowTaps();
    // The 16-bit filtered kernel with the taps as 16-bit values, eight at a
    // time; Width is the tap count when known at compile time, else 0.
    template <int Width>
    void RunKernel16(BYTE* output, int count);

    Kind m_kind = Kind::None;
    int m_bytes;
    LONG m_step = 0;
    LONG m_position = 0;
    int m_holdover = 0;
    int m_width = 1;
    std::unique_ptr<int[]> m_taps;
    // The same taps as int16 when every row's sum of products fits 32 bits.
    std::unique_ptr<int16_t[]> m_taps16;
    BYTE m_history[kHistoryBytes] = {};  // 512 samples of up to 4 bytes
};

// Fills width x 256 taps (phase rows, taps in reverse order) of a triangle
// low-pass for the given step; every row sums to 16384.
void BuildResamplerFilter(int width, int* table, LONG step);

}  // namespace OvMMPlayer
