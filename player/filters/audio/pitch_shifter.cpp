#include "player/filters/audio/pitch_shifter.h"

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

void PitchShifter::ProcessFrame(Channel& ch, float pitchFactor, long oversampling, float sampleRate)
{
    const int n = kFrame, half = kFrame / 2;
    const int step = n / oversampling;
    const float binWidth = sampleRate / n;
    const float expected = static_cast<float>(2.0 * kPi * step / n);
    const float pi = static_cast<float>(kPi);

    for (int k = 0; k < n; ++k) {
        m_work[2 * k] = ch.inFifo[k] * m_analysisWindow[k];
        m_work[2 * k + 1] = 0.0f;
    }
    m_fft.Forward(m_work);

    for (int k = 0; k <= half; ++k) {
        const float re = m_work[2 * k], im = m_work[2 * k + 1];
        const float magn = 2.0f * std::sqrt(re * re + im * im);
        const float phase = std::atan2(im, re);
        float d = phase - ch.lastPhase[k];
        ch.lastPhase[k] = phase;
        d -= static_cast<float>(k) * expected;
        long q = static_cast<long>(d / pi);
        q = q >= 0 ? q + (q & 1) : q - (q & 1);
        d -= pi * static_cast<float>(q);
        m_anaFreq[k] = static_cast<float>(k) * binWidth + (oversampling * d / (2.0f * pi)) * binWidth;
        m_anaMagn[k] = magn;
    }

    std::memset(m_synMagn, 0, sizeof(m_synMagn));
    std::memset(m_synFreq, 0, sizeof(m_synFreq));
    for (int k = 0; k <= half; ++k) {
        const long j = static_cast<long>(static_cast<float>(k) / pitchFactor);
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

    for (int k = 0; k <= half; ++k) {
        float t = m_synFreq[k] - static_cast<float>(k) * binWidth;
        t /= binWidth;
        t = 2.0f * pi * t / oversampling;
        t += static_cast<float>(k) * expected;
        ch.phaseSum[k] += t;
        m_work[2 * k] = m_synMagn[k] * std::cos(ch.phaseSum[k]);
        m_work[2 * k + 1] = m_synMagn[k] * std::sin(ch.phaseSum[k]);
    }
    for (int k = n + 2; k < 2 * n; ++k)
        m_work[k] = 0.0f;
    m_fft.Inverse(m_work);

    for (int k = 0; k < n; ++k)
        ch.outAccum[k] += m_synthesisWindow[k] / oversampling * m_work[2 * k];
    for (int k = 0; k < step; ++k)
        ch.outFifo[k] = ch.outAccum[k];
    std::memmove(ch.outAccum, ch.outAccum + step, n * sizeof(float));
    std::memmove(ch.inFifo, ch.inFifo + step, (n - step) * sizeof(float));
}

}  // namespace OvMMPlayer
