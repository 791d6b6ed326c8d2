#pragma once
// Phase-vocoder pitch shifter for up to 8 channels of float samples, used to
// keep the pitch when the playback rate changes (factor = 1 / rate). Output is
// delayed by frame size - frame size / oversampling samples.
#include <xmmintrin.h>

#include <memory>

#include "player/filters/audio/fft.h"
#include "player/filters/audio/vocoder_kernels.h"

namespace OvMMPlayer {

class PitchShifter {
public:
    static constexpr int kFrame = vocoder::kFrame;
    static constexpr int kChannels = 8;

    // Four lanes always; Widest takes sixteen with AVX-512, else eight with AVX2 and FMA.
    enum class Lanes { Widest, Four };
    explicit PitchShifter(Lanes lanes = Lanes::Widest);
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
    // Two channels at once, the same as ProcessChannel on each. While both
    // are at the same place in their frames (they always are when they are
    // always given together), one complex transform carries both real signals.
    void ProcessChannelPair(float pitchFactor, long count, long frameSize, long oversampling, float sampleRate,
                            const float* inputA, float* outputA, int channelA, const float* inputB, float* outputB,
                            int channelB);
    bool UsesCodecLibraryFft() const { return m_fft.UsesLibrary(); }
    int LaneCount() const { return m_kernels->lanes; }

private:
    // The input FIFO and the output accumulator are windows of N values that
    // slide along longer buffers, so that a frame moves no samples; only when a
    // window reaches the end of its buffer does it go back to the start. The
    // output FIFO is the step values just before the accumulator's window.
    static constexpr int kSlide = 4 * kFrame;
    struct Channel {
        alignas(32) float inBuffer[kSlide];
        alignas(32) float lastPhase[vocoder::kPaddedBins];
        alignas(32) float phaseSum[vocoder::kPaddedBins];
        alignas(32) float accumBuffer[kSlide];
        int inAt, accumAt;  // window starts
        int rover;
        float* InFifo() { return inBuffer + inAt; }
        float* Accum() { return accumBuffer + accumAt; }
        const float* OutFifo(int step) const { return accumBuffer + accumAt - step; }
        void Slide(int step);
    };
    bool Accepts(long count, long frameSize, long oversampling, int channel) const;
    // Moves count samples through the channels' FIFOs, a frame whenever one fills.
    void Run(Channel* a, Channel* b, const float* inA, float* outA, const float* inB, float* outB, long count,
             float pitchFactor, long oversampling, float sampleRate);
    // b may be null: one channel.
    void ProcessFrame(Channel* a, Channel* b, float pitchFactor, long oversampling, float sampleRate);
    void SplitSpectra();
    void JoinSpectra();
    // Complex input value k of the next transform, at the place order gives.
    void Put(const unsigned short* order, int k, float re, float im);
    void PutFour(const unsigned short* order, int k, __m128 first, __m128 second);

    const vocoder::Kernels* m_kernels;
    alignas(32) float m_analysisWindow[kFrame];
    alignas(32) float m_synthesisWindow[kFrame];
    // 32-byte aligned for a codec library transform with wide vector code.
    alignas(32) float m_work[2 * kFrame];
    // Real and imaginary parts of the spectra of up to two channels.
    alignas(32) float m_re[2][vocoder::kPaddedBins];
    alignas(32) float m_im[2][vocoder::kPaddedBins];
    alignas(32) float m_anaMagn[vocoder::kPaddedBins];
    alignas(32) float m_anaFreq[vocoder::kPaddedBins];
    alignas(32) float m_synMagn[vocoder::kPaddedBins];
    alignas(32) float m_synFreq[vocoder::kPaddedBins];
    std::unique_ptr<Channel[]> m_channels;
    bool m_initialised = false;
    Fft1024 m_fft;
};

}  // namespace OvMMPlayer
