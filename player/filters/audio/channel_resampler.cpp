/*
 * Changes the sample rate of a single channel, block after block, with positions in fixed point
 * that have 19 fraction bits. The constructor derives the step between outputs and, for filtered
 * down-sampling, a table of 256 tap rows, with a 16-bit copy where the values allow SSE2
 * arithmetic. Convert appends input to the history, has RunKernel make as many outputs as that
 * history can feed, then moves the unread tail to the front. History and position survive between
 * calls, so blocks must arrive in order and each channel needs its own object.
 */
#include "player/filters/audio/channel_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include <emmintrin.h>

namespace OvMMPlayer {

// Samples a triangle whose half-width is one output step, at 256 phases per input sample. Its taps
// add up to about 16384, which stands for a gain of one. For 48000 to 44100 Hz the step is 570654
// and the highest tap 15053.
void BuildResamplerFilter(int width, int* table, LONG step)
{
    const int points = 128 * width;
    // The loop below runs over p from 1 to 2 * points - 1, so the slot for p = 0 is the one it
    // never writes.
    table[width - 1] = 0;
    const double scale = 8589934592.0 / step;  // 2^33 / step
    const double dstep = step / 2048.0;
    // The row is the phase, and taps run backwards in time. With eight taps the centre, p = 1024,
    // falls on row 0, tap 3.
    auto store = [&](int p, int y) { table[width * ((p % 256) + 1) - (p / 256) - 1] = y; };
    for (int i = 0; i < points; ++i) {
        const double d = i / dstep;
        const int y = d < 1.0 ? static_cast<int>(std::floor(scale * (1.0 - d) + 0.5)) : 0;
        store(points - i, y);
        store(points + i, y);
    }
    for (int row = 0; row < 256; ++row) {
        int* taps = table + row * width;
        int sum = 0;
        for (int t = 0; t < width; ++t)
            sum += taps[t];
        // Spreads the rounding error evenly so that a steady level keeps its height. A row of
        // eight adding up to 16367 gets 2 on each tap and reaches 16383; the remainder stays.
        const int e = (16384 - sum) / width;
        for (int t = 0; t < width; ++t)
            taps[t] += e;
    }
}

ChannelResampler::ChannelResampler(int bytesPerSample, int inputRate, int outputRate, bool filtered)
    : m_bytes(std::clamp(bytesPerSample, 1, 4))
{
    if (bytesPerSample <= 0 || inputRate <= 0 || outputRate <= 0)
        return;
    m_kind = bytesPerSample == 1 ? Kind::Bits8 : Kind::Bits16;
    // MulDiv rounds to the nearest and returns -1 on overflow, which the check below catches too.
    m_step = MulDiv(inputRate, kOne, outputRate);
    // A declared rate far beyond any real one: the position would overflow its 32 bits.
    if (m_step <= 0 || m_step > kMaxStep) {
        m_kind = Kind::None;
        m_step = 0;
        return;
    }
    if (filtered && m_step > kOne) {
        // Four taps per input sample an output spans, and no more than the history can feed:
        // beyond that the low-pass is narrower than ideal instead of reading past the history.
        const int width = std::min<int>(4 * ((m_step + kOne - 1) / kOne), kMaxWidth);
        // If this allocation fails, the object still works but picks samples unfiltered.
        m_taps.reset(new (std::nothrow) int[width * 256]);
        if (m_taps) {
            m_width = width;
            BuildResamplerFilter(width, m_taps.get(), m_step);
            PrepareNarrowTaps();
            // Silence is 0x80 for unsigned 8-bit samples and 0 otherwise. Half a filter of it
            // counts as already held, so eight taps can give their first output after four new
            // samples.
            std::memset(m_history, m_kind == Kind::Bits8 ? 0x80 : 0, static_cast<size_t>(width) * m_bytes);
            m_holdover = width / 2;
        }
    }
}

ChannelResampler::~ChannelResampler() = default;

void ChannelResampler::PrepareNarrowTaps()
{
    // DotLanes16 takes taps in eights and then at most one group of four, hence the multiple of 4.
    // Whenever a condition here fails, m_taps16 stays null and RunKernel uses its wide loop.
    if (m_kind != Kind::Bits16 || m_bytes != 2 || m_width % 4 != 0)
        return;
    // |sample| <= 2^15, so a row whose taps' magnitudes sum below 2^16 keeps
    // every partial sum within 32 bits: the result is the 64-bit one exactly.
    for (int row = 0; row < 256; ++row) {
        int64_t magnitude = 0;
        for (int t = 0; t < m_width; ++t) {
            const int v = m_taps[row * m_width + t];
            if (v < INT16_MIN || v > INT16_MAX)
                return;
            magnitude += v < 0 ? -v : v;
        }
        if (magnitude >= 65536)
            return;
    }
    m_taps16.reset(new (std::nothrow) int16_t[static_cast<size_t>(m_width) * 256]);
    if (m_taps16)
        for (int i = 0; i < m_width * 256; ++i)
            m_taps16[i] = static_cast<int16_t>(m_taps[i]);
}

namespace {

// The sum of products of one output's history and taps, in the four lanes of
// the result. Always inlined: a call would return the vector through memory.
inline __attribute__((always_inline)) __m128i DotLanes16(const BYTE* history, const int16_t* taps, int width)
{
    __m128i acc = _mm_setzero_si128();
    int t = 0;
    for (; t + 8 <= width; t += 8)
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(history + 2 * t)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps + t))));
    if (t < width)
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(history + 2 * t)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(taps + t))));
    return acc;
}

// Rounded and saturated: below -2^29 gives -32768, from 2^29 on 32767.
__m128i Round16(__m128i sum)
{
    // Adding 8192, half of 16384, rounds to the nearest: 16384000 becomes 1000. A sum near 2^31
    // may wrap here, but the masks are taken from the unrounded sum and replace that lane.
    const __m128i rounded = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14);
    const __m128i low = _mm_cmplt_epi32(sum, _mm_set1_epi32(-0x20000000));
    const __m128i high = _mm_cmpgt_epi32(sum, _mm_set1_epi32(0x20000000 - 1));
    const __m128i kept = _mm_andnot_si128(_mm_or_si128(low, high), rounded);
    return _mm_or_si128(
        kept, _mm_or_si128(_mm_and_si128(low, _mm_set1_epi32(-32768)), _mm_and_si128(high, _mm_set1_epi32(32767))));
}

}  // namespace

// A Width of 0 reads the width at run time; any other value must equal m_width. m_taps16 must
// exist.
template <int Width>
void ChannelResampler::RunKernel16(BYTE* output, int count)
{
    const int16_t* const taps = m_taps16.get();
    const int width = Width ? Width : m_width;
    LONG position = m_position;
    // The history and taps of the next output; the position moves on.
    const auto next = [&](const int16_t** rowTaps) {
        *rowTaps = taps + ((position >> 11) & 255) * width;
        const BYTE* h = m_history + static_cast<size_t>(position >> 19) * 2;
        position += m_step;
        return h;
    };
    int k = 0;
    // Four outputs at a time: their lane sums go into one vector.
    for (; k + 4 <= count; k += 4) {
        __m128i acc[4];
        for (__m128i& a : acc) {
            const int16_t* rowTaps;
            const BYTE* h = next(&rowTaps);
            a = DotLanes16(h, rowTaps, width);
        }
        // Interleaving and adding turns four vectors of partial sums into one that holds the four
        // totals in output order.
        const __m128i s01 = _mm_add_epi32(_mm_unpacklo_epi32(acc[0], acc[1]), _mm_unpackhi_epi32(acc[0], acc[1]));
        const __m128i s23 = _mm_add_epi32(_mm_unpacklo_epi32(acc[2], acc[3]), _mm_unpackhi_epi32(acc[2], acc[3]));
        const __m128i sums = _mm_add_epi32(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23));
        // Kept to 16 bits as the cast below keeps them, then packed without saturating.
        const __m128i r = _mm_srai_epi32(_mm_slli_epi32(Round16(sums), 16), 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(output + static_cast<size_t>(k) * 2), _mm_packs_epi32(r, r));
    }
    for (; k < count; ++k) {
        const int16_t* rowTaps;
        const BYTE* h = next(&rowTaps);
        __m128i acc = DotLanes16(h, rowTaps, width);
        acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
        acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
        const int16_t r = static_cast<int16_t>(_mm_cvtsi128_si32(Round16(acc)));
        std::memcpy(output + static_cast<size_t>(k) * 2, &r, 2);
    }
    m_position = position;
}

void ChannelResampler::RunKernel(BYTE* output, int count)
{
    if (m_taps16) {
        // Eight taps: 48 kHz to 44.1 kHz.
        if (m_width == 8)
            RunKernel16<8>(output, count);
        else
            RunKernel16<0>(output, count);
        return;
    }
    for (int k = 0; k < count; ++k) {
        const int base = m_position >> 19;
        const int phase = (m_position >> 11) & 255;
        m_position += m_step;
        const BYTE* h = m_history + static_cast<size_t>(base) * m_bytes;
        BYTE* o = output + static_cast<size_t>(k) * m_bytes;
        // Without taps the sample at or just before the position is copied, so samples are dropped
        // or repeated.
        if (!m_taps) {
            std::memmove(o, h, m_bytes);
            continue;
        }
        const int* taps = m_taps.get() + phase * m_width;
        if (m_kind == Kind::Bits8) {
            // The 0x80 bias needs no removal, because the taps add up to about 16384: silence
            // gives 128 * 16384, which shifts back to 128.
            int sum = 0;
            for (int t = 0; t < m_width; ++t)
                sum += h[t] * taps[t];
            *o = sum < 0 ? 0 : sum < 0x400000 ? static_cast<BYTE>((sum + 8192) >> 14) : 255;
        } else {
            // Taps that did not pass the narrow test could overflow 32 bits here.
            int64_t sum = 0;
            for (int t = 0; t < m_width; ++t) {
                int16_t v;
                std::memcpy(&v, h + static_cast<size_t>(t) * m_bytes, 2);
                sum += static_cast<int64_t>(v) * taps[t];
            }
            const int16_t r = sum < -0x20000000  ? -32768
                              : sum < 0x20000000 ? static_cast<int16_t>((sum + 8192) >> 14)
                                                 : 32767;
            std::memcpy(o, &r, 2);
        }
    }
}

// Returns the number of outputs made, which is below outputCount when the input runs short. Input
// left over once outputCount is reached is not kept.
int ChannelResampler::Convert(const BYTE* input, int inputCount, BYTE* output, int outputCount)
{
    if (!IsUsable() || inputCount <= 0 || m_step <= 0)
        return 0;
    int produced = 0;
    int taken = 0;
    const int capacity = kHistorySamples;
    while (produced < outputCount) {
        // New samples needed for the last output wanted: its first history index plus the filter
        // width, less what is held. A first call for 4410 outputs at step 570654 needs 4798 + 8 -
        // 4 = 4802.
        const int64_t need =
            ((static_cast<int64_t>(outputCount - produced - 1) * m_step + m_position) >> 19) + m_width - m_holdover;
        const int take = static_cast<int>(std::min<int64_t>({need, capacity - m_holdover, inputCount - taken}));
        if (take <= 0)
            break;
        std::memcpy(m_history + static_cast<size_t>(m_holdover) * m_bytes, input + static_cast<size_t>(taken) * m_bytes,
                    static_cast<size_t>(take) * m_bytes);
        taken += take;
        // The added 0x7FFFF admits positions anywhere within the last usable sample. Eight samples
        // held for eight taps at position 0 give 524287 / 570654 + 1 = 1 output.
        const int64_t numerator = static_cast<int64_t>(take + m_holdover - m_width) * kOne - m_position + 0x7FFFF;
        // A negative numerator means not even one output fits yet.
        int64_t produce = numerator < 0 ? 0 : numerator / m_step + 1;
        produce = std::min<int64_t>(produce, outputCount - produced);
        if (produce >= 1) {
            RunKernel(output + static_cast<size_t>(produced) * m_bytes, static_cast<int>(produce));
            produced += static_cast<int>(produce);
        }
        // The position is now counted from the end of the data, so its negative whole part is the
        // number of samples still needed. After one output from eight samples it is -3623650:
        // seven are kept and the position becomes 46366.
        m_position -= (m_holdover + take) << 19;
        const int keep = -(m_position >> 19);
        if (keep > 0) {
            const int avail = m_holdover + take;
            std::memmove(m_history, m_history + static_cast<size_t>(avail - keep) * m_bytes,
                         static_cast<size_t>(keep) * m_bytes);
            m_holdover = keep;
            m_position += keep << 19;
        } else {
            // The next output lies at or beyond the end of the data, so nothing is kept and
            // m_position remains as the distance into the input to come.
            m_holdover = 0;
        }
    }
    return produced;
}

}  // namespace OvMMPlayer
