#pragma once
// Phase-vocoder pitch shifter for up to 8 channels of float samples, used to
// keep the pitch when the playback rate changes (factor = 1 / rate). Output is
// delayed by frame size - frame size / oversampling samples.
#include <memory>

#include "player/filters/audio/fft.h"

namespace OvMMPlayer {

class PitchShifter {
public:
    static constexpr int kFrame = 1024;
    static constexpr int kChannels = 8;

    PitchShifter();
    ~PitchShifter();
    PitchShifter(const PitchShifter&) = delete;
    PitchShifter& operator=(const PitchShifter&) = delete;

    // Only the first call builds the windows and clears the state; the
    // channel state then survives seeks and rate changes.
    void Reset();
    // frameSize must be 1024 and count at most 1024 (else nothing happens);
    // input and output may be the same buffer.
    void ProcessChannel(float pitchFactor, long count, long frameSize, long oversampling, float sampleRate,
                        const float* input, float* output, int channel);
    bool UsesCodecLibraryFft() const { return m_fft.UsesLibrary(); }

private:
    struct Channel {
        float inFifo[kFrame];
        float outFifo[kFrame];
        float lastPhase[kFrame / 2 + 1];
        float phaseSum[kFrame / 2 + 1];
        float outAccum[2 * kFrame];
        int rover;
    };
    void ProcessFrame(Channel& ch, float pitchFactor, long oversampling, float sampleRate);

    alignas(16) float m_analysisWindow[kFrame];
    alignas(16) float m_synthesisWindow[kFrame];
    // 32-byte aligned for a codec library transform with wide vector code.
    alignas(32) float m_work[2 * kFrame];
    alignas(16) float m_anaMagn[kFrame];
    alignas(16) float m_anaFreq[kFrame];
    alignas(16) float m_synMagn[kFrame];
    alignas(16) float m_synFreq[kFrame];
    std::unique_ptr<Channel[]> m_channels;
    bool m_initialised = false;
    Fft1024 m_fft;
};

}  // namespace OvMMPlayer
