/*
 * Equalizes interleaved float audio in place with a chain of peaking filters, one per band that
 * has an audible gain. Configure computes the filters and clears their history; Process carries
 * that history from call to call, so block size does not affect the sound. Both use the same
 * vectors without a lock and must not overlap.
 */
#include "platform/ovavf/audio_equalizer.h"

#include <cmath>

namespace ovavf {

// Maps 0..1000 to -12..+12 dB: 500 gives 0, 750 gives 6. Values outside are not clamped.
double AudioEqualizer::BandGainDb(int value)
{
    return (value - 500) * 12.0 / 500.0;
}

void AudioEqualizer::Configure(int sampleRate, int channels, const std::array<double, kEqualizerBands>& gainsDb)
{
    m_channels = channels;
    m_active.clear();
    const double pi = 3.14159265358979323846;
    // Octave-wide bands.
    const double q = std::sqrt(2.0);
    for (int b = 0; b < kEqualizerBands; ++b) {
        // Skips flat bands and those too near half the sample rate; at 22050 Hz the limit is
        // 9922.5 Hz.
        if (std::fabs(gainsDb[b]) < 0.01 || kEqualizerCentres[b] >= 0.45 * sampleRate)
            continue;
        // Divided by 40, not 20, because the gain at the centre is a squared.
        const double a = std::pow(10.0, gainsDb[b] / 40.0);
        const double w = 2 * pi * kEqualizerCentres[b] / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha / a;
        Coefficients c;
        c.b0 = float((1 + alpha * a) / a0);
        c.b1 = float(-2 * std::cos(w) / a0);
        c.b2 = float((1 - alpha * a) / a0);
        c.a1 = c.b1;
        c.a2 = float((1 - alpha / a) / a0);
        m_active.push_back(c);
    }
    m_state.assign(m_active.size() * size_t(channels), {});
}

void AudioEqualizer::Reset()
{
    for (auto& s : m_state)
        s = {};
}

void AudioEqualizer::Process(float* samples, int frames)
{
    const size_t bands = m_active.size();
    if (!bands || m_channels <= 0)
        return;
    for (int i = 0; i < frames; ++i) {
        float* frame = samples + size_t(i) * m_channels;
        for (int ch = 0; ch < m_channels; ++ch) {
            float x = frame[ch];
            for (size_t b = 0; b < bands; ++b) {
                const Coefficients& c = m_active[b];
                // With 3 active bands, channel 1, band 2 uses slot 5. Slots hold the last two
                // inputs, then the last two outputs.
                auto& s = m_state[size_t(ch) * bands + b];
                const float y = c.b0 * x + c.b1 * s[0] + c.b2 * s[1] - c.a1 * s[2] - c.a2 * s[3];
                s[1] = s[0];
                s[0] = x;
                s[3] = s[2];
                s[2] = y;
                x = y;
            }
            frame[ch] = x;
        }
    }
}

}  // namespace ovavf
