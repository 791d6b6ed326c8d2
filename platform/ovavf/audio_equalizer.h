// Ten peaking bands over interleaved float samples, one filter state per channel.
#pragma once

#include <array>
#include <vector>

#include "platform/ovavf/ovavf_interfaces.h"

namespace ovavf {

class AudioEqualizer {
public:
    // gains in dB per band; bands at or above 45% of the rate are left out.
    void Configure(int sampleRate, int channels, const std::array<double, kEqualizerBands>& gainsDb);
    void Reset();  // forgets the filter history (after a seek)
    bool IsFlat() const { return m_active.empty(); }
    void Process(float* samples, int frames);

    // Band value of the feature (0..1000, 500 flat) to dB.
    static double BandGainDb(int value);

private:
    struct Coefficients {
        float b0, b1, b2, a1, a2;
    };
    int m_channels = 0;
    std::vector<Coefficients> m_active;
    std::vector<std::array<float, 4>> m_state;  // per channel x band: x1 x2 y1 y2
};

}  // namespace ovavf
