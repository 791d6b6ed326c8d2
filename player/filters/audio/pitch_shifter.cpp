#include "player/filters/audio/pitch_shifter.h"

#include "player/filters/audio/fast_trig.h"

#include <cmath>
#include <cstring>

namespace OvMMPlayer {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

PitchShifter::PitchShifter() : m_channels(new Channel[kChannels]) {}

PitchShifter::~PitchShifter() = default;

void PitchShifter::Reset()
{
    if (m_initialised)
        return;
    for (int i = 0; i < kFrame; ++i) {
        m_analysisWindow[i] = static_cast<float>((1.0 - std::cos(2.0 * kPi * i / kFrame)) * 0.5);
        m_synthesisWindow[i] = static_cast<float>(m_analysisWindow[i] * 2.0 * (1.0 / 512.0) / 1.1);
    }
    std::memset(m_channels.get(), 0, sizeof(Channel) * kChannels);
    std::memset(m_work, 0, sizeof(m_work));
    m_initialised = true;
}

void PitchShifter::ProcessChannel(float pitchFactor, long count, long frameSize, long oversampling, float sampleRate,
                                  const float* input, float* output, int channel)
{
    if (count > kFrame || frameSize != kFrame || oversampling <= 0 || channel < 0 || channel >= kChannels)
        return;
    Reset();
    Channel& ch = m_channels[channel];
    const int step = kFrame / oversampling;
    const int latency = kFrame - step;
    if (ch.rover == 0)
        ch.rover = latency;
    for (long i = 0; i < count; ++i) {
        ch.inFifo[ch.rover] = input[i];
        output[i] = ch.outFifo[ch.rover - latency];
        ++ch.rover;
        if (ch.rover >= kFrame) {
            ch.rover = latency;
            ProcessFrame(ch, pitchFactor, oversampling, sampleRate);
        }
    }
}

// The per-bin loops run four bins at a time; bin N/2 (513th) goes alone
// through lane 0 of the same code.
void PitchShifter::ProcessFrame(Channel& ch, float pitchFactor, long oversampling, float sampleRate)
{
    using namespace fast_trig;
    const int n = kFrame, half = kFrame / 2;
    const int step = n / static_cast<int>(oversampling);
    const float over = static_cast<float>(oversampling);
    const float binWidth = sampleRate / n;
    const float expected = static_cast<float>(2.0 * kPi * step / n);
    const float pi = static_cast<float>(kPi);
    const V4 lane = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);

    for (int k = 0; k < n; k += 4) {
        const V4 x = _mm_mul_ps(_mm_loadu_ps(ch.inFifo + k), _mm_load_ps(m_analysisWindow + k));
        _mm_store_ps(m_work + 2 * k, _mm_unpacklo_ps(x, _mm_setzero_ps()));
        _mm_store_ps(m_work + 2 * k + 4, _mm_unpackhi_ps(x, _mm_setzero_ps()));
    }
    m_fft.Forward(m_work);

    // Analysis: the true frequency of each bin from its phase advance.
    struct Bins {
        V4 phase, freq, magn;
    };
    const auto analyse = [&](int k, V4 re, V4 im) {
        const V4 magn = _mm_mul_ps(Splat(2.0f), _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im))));
        const V4 phase = Atan2(im, re);
        const V4 bins = _mm_add_ps(Splat(static_cast<float>(k)), lane);
        V4 d = _mm_sub_ps(phase, _mm_loadu_ps(ch.lastPhase + k));
        d = _mm_sub_ps(d, _mm_mul_ps(bins, Splat(expected)));
        // Whole multiples of pi, moved to the even neighbour away from zero.
        __m128i q = _mm_cvttps_epi32(_mm_mul_ps(d, Splat(1.0f / pi)));
        const __m128i neg = _mm_srai_epi32(q, 31);
        q = _mm_add_epi32(q, _mm_sub_epi32(_mm_xor_si128(_mm_and_si128(q, _mm_set1_epi32(1)), neg), neg));
        d = _mm_sub_ps(d, _mm_mul_ps(Splat(pi), _mm_cvtepi32_ps(q)));
        const V4 dev = _mm_mul_ps(d, Splat(over / (2.0f * pi)));
        const V4 freq = _mm_add_ps(_mm_mul_ps(bins, Splat(binWidth)), _mm_mul_ps(dev, Splat(binWidth)));
        return Bins{phase, freq, magn};
    };
    for (int k = 0; k < half; k += 4) {
        const V4 a = _mm_load_ps(m_work + 2 * k), b = _mm_load_ps(m_work + 2 * k + 4);
        const auto r =
            analyse(k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_ps(ch.lastPhase + k, r.phase);
        _mm_store_ps(m_anaFreq + k, r.freq);
        _mm_store_ps(m_anaMagn + k, r.magn);
    }
    {
        const auto r = analyse(half, Splat(m_work[2 * half]), Splat(m_work[2 * half + 1]));
        ch.lastPhase[half] = _mm_cvtss_f32(r.phase);
        m_anaFreq[half] = _mm_cvtss_f32(r.freq);
        m_anaMagn[half] = _mm_cvtss_f32(r.magn);
    }

    std::memset(m_synMagn, 0, sizeof(m_synMagn));
    std::memset(m_synFreq, 0, sizeof(m_synFreq));
    // Each synthesis bin takes the loudest analysis bin mapped onto it.
    alignas(16) int source[kFrame / 2 + 4];
    for (int k = 0; k <= half; k += 4)
        _mm_store_si128(
            reinterpret_cast<__m128i*>(source + k),
            _mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(Splat(static_cast<float>(k)), lane), Splat(pitchFactor))));
    for (int k = 0; k <= half; ++k) {
        const int j = source[k];
        if (j < half) {
            if (m_synMagn[k] < m_anaMagn[j]) {
                m_synMagn[k] = m_anaMagn[j];
                m_synFreq[k] = pitchFactor * m_anaFreq[j];
            }
            if (m_synFreq[k] == 0.0f && k > 0) {
                m_synMagn[k] = m_synMagn[k - 1];
                m_synFreq[k] = m_synFreq[k - 1];
            }
        }
    }

    // Synthesis. The running phase is kept within one turn: it grows by
    // hundreds of radians per frame in the high bins.
    const auto synthesise = [&](int k, V4 synFreq, V4 synMagn, V4* re, V4* im) {
        const V4 bins = _mm_add_ps(Splat(static_cast<float>(k)), lane);
        V4 t = _mm_mul_ps(_mm_sub_ps(synFreq, _mm_mul_ps(bins, Splat(binWidth))), Splat(2.0f * pi / (binWidth * over)));
        t = _mm_add_ps(t, _mm_mul_ps(bins, Splat(expected)));
        const V4 sum = WrapPhase(_mm_add_ps(_mm_loadu_ps(ch.phaseSum + k), t));
        V4 sn, cs;
        SinCos(sum, &sn, &cs);
        *re = _mm_mul_ps(synMagn, cs);
        *im = _mm_mul_ps(synMagn, sn);
        return sum;
    };
    for (int k = 0; k < half; k += 4) {
        V4 re, im;
        _mm_storeu_ps(ch.phaseSum + k, synthesise(k, _mm_load_ps(m_synFreq + k), _mm_load_ps(m_synMagn + k), &re, &im));
        _mm_store_ps(m_work + 2 * k, _mm_unpacklo_ps(re, im));
        _mm_store_ps(m_work + 2 * k + 4, _mm_unpackhi_ps(re, im));
    }
    {
        V4 re, im;
        ch.phaseSum[half] = _mm_cvtss_f32(synthesise(half, Splat(m_synFreq[half]), Splat(m_synMagn[half]), &re, &im));
        m_work[2 * half] = _mm_cvtss_f32(re);
        m_work[2 * half + 1] = _mm_cvtss_f32(im);
    }
    for (int k = n + 2; k < 2 * n; ++k)
        m_work[k] = 0.0f;
    m_fft.Inverse(m_work);

    for (int k = 0; k < n; k += 4) {
        const V4 a = _mm_load_ps(m_work + 2 * k), b = _mm_load_ps(m_work + 2 * k + 4);
        const V4 re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        const V4 w = _mm_mul_ps(_mm_load_ps(m_synthesisWindow + k), Splat(1.0f / over));
        _mm_storeu_ps(ch.outAccum + k, _mm_add_ps(_mm_loadu_ps(ch.outAccum + k), _mm_mul_ps(w, re)));
    }
    for (int k = 0; k < step; ++k)
        ch.outFifo[k] = ch.outAccum[k];
    std::memmove(ch.outAccum, ch.outAccum + step, n * sizeof(float));
    std::memmove(ch.inFifo, ch.inFifo + step, (n - step) * sizeof(float));
}

}  // namespace OvMMPlayer
