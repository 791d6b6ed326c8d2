#pragma once
// The per-bin loops of the pitch shifter's phase vocoder (analysis, the pitch
// mapping, synthesis), four lanes with SSE2, eight with AVX2 and FMA or
// sixteen with AVX-512, picked once by what the processor has. Spectra are kept as separate real and
// imaginary parts of kPaddedBins values; bins past N/2 are padding.
//
// Only templates below the tables: the eight-lane file includes this after
// its target switch (see fast_trig.h).
#include "player/filters/audio/fast_trig.h"

namespace OvMMPlayer::vocoder {

constexpr int kFrame = 1024;
constexpr int kHalf = kFrame / 2;
constexpr int kPaddedBins = 528;  // N/2 + 1 bins in whole sixteen-lane vectors
constexpr float kPi = 3.14159265358979323846f;

struct FrameParams {
    float binWidth;     // sample rate / N
    float expected;     // phase advance of bin 1 per step: 2 pi step / N
    float over;         // oversampling
    float pitchFactor;  // > 0
};

struct Kernels {
    // Magnitude and true frequency of each bin; lastPhase moves on.
    void (*analyse)(const FrameParams& p, const float* re, const float* im, float* lastPhase, float* magn, float* freq);
    // Each synthesis bin takes the loudest analysis bin mapped onto it.
    void (*map)(const FrameParams& p, const float* anaMagn, const float* anaFreq, float* synMagn, float* synFreq);
    // The spectrum of the synthesis bins; phaseSum moves on.
    void (*synthesise)(const FrameParams& p, const float* synMagn, const float* synFreq, float* phaseSum, float* re,
                       float* im);
    int lanes;
};

const Kernels& FourLaneKernels();
// Null when the processor (or the system) has no AVX2 and FMA.
const Kernels* EightLaneKernels();
// Null without AVX-512 F and DQ.
const Kernels* SixteenLaneKernels();

template <class O>
void Analyse(const FrameParams& p, const float* re, const float* im, float* lastPhase, float* magn, float* freq)
{
    using F = typename O::F;
    using I = typename O::I;
    for (int k = 0; k < kPaddedBins; k += O::kLanes) {
        const F r = O::Load(re + k), i = O::Load(im + k);
        const F m = O::Mul(O::Set(2.0f), O::Sqrt(O::MulAdd(r, r, O::Mul(i, i))));
        const F phase = fast_trig::Atan2<O>(i, r);
        const F bins = O::Add(O::Set(static_cast<float>(k)), O::Iota());
        F d = O::Sub(phase, O::Load(lastPhase + k));
        d = O::MulAdd(bins, O::Set(-p.expected), d);
        // Whole multiples of pi, moved to the even neighbour away from zero.
        I q = O::TruncToInt(O::Mul(d, O::Set(1.0f / kPi)));
        const I neg = O::IShiftRightArith(q, 31);
        q = O::IAdd(q, O::ISub(O::IXor(O::IAnd(q, O::ISet(1)), neg), neg));
        d = O::MulAdd(O::Set(-kPi), O::ToFloat(q), d);
        const F dev = O::Mul(d, O::Set(p.over / (2.0f * kPi)));
        O::Store(lastPhase + k, phase);
        O::Store(freq + k, O::MulAdd(bins, O::Set(p.binWidth), O::Mul(dev, O::Set(p.binWidth))));
        O::Store(magn + k, m);
    }
}

// The running phase is kept within one turn: it grows by hundreds of radians
// per frame in the high bins.
template <class O>
void Synthesise(const FrameParams& p, const float* synMagn, const float* synFreq, float* phaseSum, float* re, float* im)
{
    using F = typename O::F;
    const float scale = 2.0f * kPi / (p.binWidth * p.over);
    for (int k = 0; k < kPaddedBins; k += O::kLanes) {
        const F bins = O::Add(O::Set(static_cast<float>(k)), O::Iota());
        F t = O::Mul(O::MulAdd(bins, O::Set(-p.binWidth), O::Load(synFreq + k)), O::Set(scale));
        t = O::MulAdd(bins, O::Set(p.expected), t);
        const F sum = fast_trig::WrapPhase<O>(O::Add(O::Load(phaseSum + k), t));
        F sn, cs;
        fast_trig::SinCos<O>(sum, &sn, &cs);
        const F magn = O::Load(synMagn + k);
        O::Store(phaseSum + k, sum);
        O::Store(re + k, O::Mul(magn, cs));
        O::Store(im + k, O::Mul(magn, sn));
    }
}

}  // namespace OvMMPlayer::vocoder
