/*
 * Shifts the pitch of audio frame by frame with a phase vocoder, so the output comes with a delay.
 * Run collects samples in each channel's input FIFO and hands back finished ones; when a frame is
 * full, ProcessFrame windows and transforms it, lets the kernels move the bins, transforms back
 * and adds the result onto the overlapping earlier frames. Two channels whose frames fill together
 * share one complex transform, one as the real and the other as the imaginary part. The spectra
 * and work arrays are scratch for both, while FIFOs, positions and phases belong to a channel.
 */
#include "player/filters/audio/pitch_shifter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace OvMMPlayer {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kHalf = vocoder::kHalf;

// Null from a kernel set means it cannot be used here, so the next narrower one is tried; the
// four-lane set comes as a reference and ends the search.
const vocoder::Kernels* WidestKernels()
{
    if (const vocoder::Kernels* sixteen = vocoder::SixteenLaneKernels())
        return sixteen;
    if (const vocoder::Kernels* eight = vocoder::EightLaneKernels())
        return eight;
    return &vocoder::FourLaneKernels();
}
}  // namespace

PitchShifter::PitchShifter(Lanes lanes)
    : m_kernels(lanes == Lanes::Widest ? WidestKernels() : &vocoder::FourLaneKernels()),
      m_channels(new Channel[kChannels])
{
    std::memset(m_re, 0, sizeof(m_re));
    std::memset(m_im, 0, sizeof(m_im));
}

PitchShifter::~PitchShifter() = default;

// Does its work once per object, although both entry points call it each time. Later calls must
// return early, or each block would lose the samples and phases carried over from the last one.
void PitchShifter::Reset()
{
    if (m_initialised)
        return;
    for (int i = 0; i < kFrame; ++i) {
        m_analysisWindow[i] = static_cast<float>((1.0 - std::cos(2.0 * kPi * i / kFrame)) * 0.5);
        m_synthesisWindow[i] = static_cast<float>(m_analysisWindow[i] * 2.0 * (1.0 / 512.0) / 1.1);
    }
    // Zeroed channels have rover 0, which Run takes as not yet started.
    std::memset(m_channels.get(), 0, sizeof(Channel) * kChannels);
    std::memset(m_work, 0, sizeof(m_work));
    m_initialised = true;
}

// kFrame divided by the oversampling gives the step, so zero must not pass. A refused call returns
// with its output buffer untouched.
bool PitchShifter::Accepts(long count, long frameSize, long oversampling, int channel) const
{
    return count <= kFrame && frameSize == kFrame && oversampling > 0 && channel >= 0 && channel < kChannels;
}

void PitchShifter::ProcessChannel(float pitchFactor, long count, long frameSize, long oversampling, float sampleRate,
                                  const float* input, float* output, int channel)
{
    if (!Accepts(count, frameSize, oversampling, channel))
        return;
    Reset();
    Run(&m_channels[channel], nullptr, input, output, nullptr, nullptr, count, pitchFactor, oversampling, sampleRate);
}

void PitchShifter::ProcessChannelPair(float pitchFactor, long count, long frameSize, long oversampling,
                                      float sampleRate, const float* inputA, float* outputA, int channelA,
                                      const float* inputB, float* outputB, int channelB)
{
    if (!Accepts(count, frameSize, oversampling, channelA) || !Accepts(count, frameSize, oversampling, channelB))
        return;
    Reset();
    Channel& a = m_channels[channelA];
    Channel& b = m_channels[channelB];
    const int latency = kFrame - kFrame / static_cast<int>(oversampling);
    // One shared transform needs both frames to fill at the same sample, so the positions must
    // match, with 0 read as the latency a fresh channel starts from. The same channel given twice
    // runs in turn, since both runs advance one state.
    if (channelA == channelB || (a.rover ? a.rover : latency) != (b.rover ? b.rover : latency)) {
        Run(&a, nullptr, inputA, outputA, nullptr, nullptr, count, pitchFactor, oversampling, sampleRate);
        Run(&b, nullptr, inputB, outputB, nullptr, nullptr, count, pitchFactor, oversampling, sampleRate);
        return;
    }
    Run(&a, &b, inputA, outputA, inputB, outputB, count, pitchFactor, oversampling, sampleRate);
}

void PitchShifter::Run(Channel* a, Channel* b, const float* inA, float* outA, const float* inB, float* outB, long count,
                       float pitchFactor, long oversampling, float sampleRate)
{
    const int step = kFrame / static_cast<int>(oversampling);
    const int latency = kFrame - step;
    for (Channel* ch : {a, b})
        if (ch && ch->rover == 0) {
            ch->rover = latency;
            ch->accumAt = step;  // the output FIFO is the step values before the window
        }
    // A run up to the end of the frame at a time: each input is taken before
    // the output at the same place is written, as the buffers may be one.
    for (long i = 0; i < count;) {
        // Stops at the frame end. With a frame of 1024 and oversampling 4, step is 256 and latency
        // 768; a fresh channel given 600 samples takes 256, 256 and 88, with a frame processed
        // after each of the first two.
        const long n = std::min<long>(count - i, kFrame - a->rover);
        std::memcpy(a->InFifo() + a->rover, inA + i, n * sizeof(float));
        std::memcpy(outA + i, a->OutFifo(step) + (a->rover - latency), n * sizeof(float));
        a->rover += static_cast<int>(n);
        if (b) {
            std::memcpy(b->InFifo() + b->rover, inB + i, n * sizeof(float));
            std::memcpy(outB + i, b->OutFifo(step) + (b->rover - latency), n * sizeof(float));
            b->rover = a->rover;
        }
        i += n;
        if (a->rover >= kFrame) {
            // The next frame keeps the last latency samples of this one, which Slide leaves at the
            // start of the window, so new input goes in behind them.
            a->rover = latency;
            if (b)
                b->rover = latency;
            ProcessFrame(a, b, pitchFactor, oversampling, sampleRate);
        }
    }
}

// Both always inlined: a call would pass the vectors through memory.
inline __attribute__((always_inline)) void PitchShifter::Put(const unsigned short* order, int k, float re, float im)
{
    m_work[2 * order[k]] = re;
    m_work[2 * order[k] + 1] = im;
}

// Complex values k .. k + 3, as (re, im) pairs two to a vector.
inline __attribute__((always_inline)) void PitchShifter::PutFour(const unsigned short* order, int k, __m128 first,
                                                                 __m128 second)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(m_work + 2 * order[k]), first);
    _mm_storeh_pi(reinterpret_cast<__m64*>(m_work + 2 * order[k + 1]), first);
    _mm_storel_pi(reinterpret_cast<__m64*>(m_work + 2 * order[k + 2]), second);
    _mm_storeh_pi(reinterpret_cast<__m64*>(m_work + 2 * order[k + 3]), second);
}

// X = FFT(a + i b) holds both real signals' spectra:
// A[k] = (X[k] + conj X[N-k]) / 2, B[k] = (X[k] - conj X[N-k]) / 2i.
void PitchShifter::SplitSpectra()
{
    const __m128 half = _mm_set1_ps(0.5f);
    for (int k = 1; k <= kHalf; k += 4) {
        const __m128 x0 = _mm_loadu_ps(m_work + 2 * k), x1 = _mm_loadu_ps(m_work + 2 * k + 4);
        const __m128 xr = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 xi = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(3, 1, 3, 1));
        // X[N-k-3 .. N-k], turned round into k order.
        const __m128 y0 = _mm_loadu_ps(m_work + 2 * (kFrame - k - 3)), y1 = _mm_loadu_ps(m_work + 2 * (kFrame - k - 1));
        // y1 holds the two higher bins, so lane 0 becomes bin N-k, lane 1 bin N-k-1 and so on,
        // each facing its partner in xr.
        const __m128 yr = _mm_shuffle_ps(y1, y0, _MM_SHUFFLE(0, 2, 0, 2));
        const __m128 yi = _mm_shuffle_ps(y1, y0, _MM_SHUFFLE(1, 3, 1, 3));
        _mm_storeu_ps(m_re[0] + k, _mm_mul_ps(half, _mm_add_ps(xr, yr)));
        _mm_storeu_ps(m_im[0] + k, _mm_mul_ps(half, _mm_sub_ps(xi, yi)));
        _mm_storeu_ps(m_re[1] + k, _mm_mul_ps(half, _mm_add_ps(xi, yi)));
        _mm_storeu_ps(m_im[1] + k, _mm_mul_ps(half, _mm_sub_ps(yr, xr)));
    }
    // Bin 0 is its own partner, which leaves its real part to the first signal and its imaginary
    // part to the second. In the loop it would read X[N], past the last bin.
    m_re[0][0] = m_work[0];
    m_im[0][0] = 0.0f;
    m_re[1][0] = m_work[1];
    m_im[1][0] = 0.0f;
}

// The inverse of the pair: each one-sided spectrum Y stands for the real part
// of its transform, i.e. for the symmetric Z[m] = (Y[m] + conj Y[N-m]) / 2, and
// W = ZA + i ZB transforms to a + i b.
void PitchShifter::JoinSpectra()
{
    const unsigned short* order = m_fft.InputOrder(true);
    const __m128 half = _mm_set1_ps(0.5f);
    for (int m = 1; m <= kHalf; m += 4) {
        const __m128 ar = _mm_loadu_ps(m_re[0] + m), ai = _mm_loadu_ps(m_im[0] + m);
        const __m128 br = _mm_loadu_ps(m_re[1] + m), bi = _mm_loadu_ps(m_im[1] + m);
        const __m128 lowRe = _mm_mul_ps(half, _mm_sub_ps(ar, bi)), lowIm = _mm_mul_ps(half, _mm_add_ps(ai, br));
        PutFour(order, m, _mm_unpacklo_ps(lowRe, lowIm), _mm_unpackhi_ps(lowRe, lowIm));
        // W[N-m-3 .. N-m]: lanes turned round so that the bins rise.
        __m128 highRe = _mm_mul_ps(half, _mm_add_ps(ar, bi)), highIm = _mm_mul_ps(half, _mm_sub_ps(br, ai));
        highRe = _mm_shuffle_ps(highRe, highRe, _MM_SHUFFLE(0, 1, 2, 3));
        highIm = _mm_shuffle_ps(highIm, highIm, _MM_SHUFFLE(0, 1, 2, 3));
        PutFour(order, kFrame - m - 3, _mm_unpacklo_ps(highRe, highIm), _mm_unpackhi_ps(highRe, highIm));
    }
    // Bins 0 and N/2 are their own mirror, so Z there is the plain real part of Y without the
    // half. The loop has also written bin N/2, so this has to come after it.
    Put(order, 0, m_re[0][0], m_re[1][0]);
    Put(order, kHalf, m_re[0][kHalf], m_re[1][kHalf]);
}

void PitchShifter::ProcessFrame(Channel* a, Channel* b, float pitchFactor, long oversampling, float sampleRate)
{
    const int n = kFrame;
    const int step = n / static_cast<int>(oversampling);
    const float over = static_cast<float>(oversampling);
    // The first two are the width of a bin in Hz and the phase bin 1 gains over one step: with
    // oversampling 4 that is 2 pi / 4.
    const vocoder::FrameParams params{sampleRate / n, static_cast<float>(2.0 * kPi * step / n), over, pitchFactor};

    // The transform's input goes straight to where its permute would put it.
    const unsigned short* order = m_fft.InputOrder(false);
    for (int k = 0; k < n; k += 4) {
        const __m128 w = _mm_load_ps(m_analysisWindow + k);
        const __m128 x = _mm_mul_ps(_mm_load_ps(a->InFifo() + k), w);
        const __m128 y = b ? _mm_mul_ps(_mm_load_ps(b->InFifo() + k), w) : _mm_setzero_ps();
        PutFour(order, k, _mm_unpacklo_ps(x, y), _mm_unpackhi_ps(x, y));
    }
    m_fft.ForwardPlaced(m_work);
    if (b) {
        SplitSpectra();
    } else {
        for (int k = 0; k < kHalf; k += 4) {
            const __m128 x0 = _mm_load_ps(m_work + 2 * k), x1 = _mm_load_ps(m_work + 2 * k + 4);
            _mm_store_ps(m_re[0] + k, _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_store_ps(m_im[0] + k, _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        m_re[0][kHalf] = m_work[2 * kHalf];
        m_im[0][kHalf] = m_work[2 * kHalf + 1];
    }

    Channel* const channels[2] = {a, b};
    for (int c = 0; c < (b ? 2 : 1); ++c) {
        // The magnitude and frequency arrays are reused, so one channel goes through all three
        // kernels before the next starts.
        m_kernels->analyse(params, m_re[c], m_im[c], channels[c]->lastPhase, m_anaMagn, m_anaFreq);
        m_kernels->map(params, m_anaMagn, m_anaFreq, m_synMagn, m_synFreq);
        m_kernels->synthesise(params, m_synMagn, m_synFreq, channels[c]->phaseSum, m_re[c], m_im[c]);
    }

    if (b) {
        JoinSpectra();
    } else {
        const unsigned short* inverseOrder = m_fft.InputOrder(true);
        for (int k = 0; k < kHalf; k += 4) {
            const __m128 re = _mm_load_ps(m_re[0] + k), im = _mm_load_ps(m_im[0] + k);
            PutFour(inverseOrder, k, _mm_unpacklo_ps(re, im), _mm_unpackhi_ps(re, im));
        }
        Put(inverseOrder, kHalf, m_re[0][kHalf], m_im[0][kHalf]);
        // m_work still holds the forward transform, so the upper bins must be cleared. Left empty,
        // they make the real part of the result the wanted signal at full level, without the
        // halving JoinSpectra needs.
        for (int k = kHalf + 1; k < n; ++k)
            Put(inverseOrder, k, 0.0f, 0.0f);
    }
    m_fft.InversePlaced(m_work);

    // Overlap-add; the window's last step values are new (nothing added to them
    // yet, i.e. zero), so they are stored rather than added to.
    const __m128 scale = _mm_set1_ps(1.0f / over);
    for (int k = 0; k < n; k += 4) {
        const __m128 w0 = _mm_load_ps(m_work + 2 * k), w1 = _mm_load_ps(m_work + 2 * k + 4);
        const __m128 w = _mm_mul_ps(_mm_load_ps(m_synthesisWindow + k), scale);
        const __m128 re = _mm_mul_ps(w, _mm_shuffle_ps(w0, w1, _MM_SHUFFLE(2, 0, 2, 0)));
        // With a step of 256 in 1024 this starts at k = 768. Storing means the buffer past the
        // window need not be cleared after Slide copies it back.
        const bool fresh = k >= n - step;
        _mm_store_ps(a->Accum() + k, fresh ? re : _mm_add_ps(_mm_load_ps(a->Accum() + k), re));
        if (b) {
            const __m128 im = _mm_mul_ps(w, _mm_shuffle_ps(w0, w1, _MM_SHUFFLE(3, 1, 3, 1)));
            _mm_store_ps(b->Accum() + k, fresh ? im : _mm_add_ps(_mm_load_ps(b->Accum() + k), im));
        }
    }
    for (Channel* ch : channels)
        if (ch)
            ch->Slide(step);
}

// The accumulator's first step values are done: they become the output FIFO,
// and both windows move on by step.
void PitchShifter::Channel::Slide(int step)
{
    accumAt += step;
    // The window moves along the buffer and is copied back to the start only when it no longer
    // fits, which spares a move per frame.
    if (accumAt + kFrame > kSlide) {
        // The copied values are the step finished ones, still to be read by Run, and the kFrame -
        // step partly summed ones that the next frame adds to. Setting accumAt to step keeps room
        // for the FIFO before the window.
        std::memcpy(accumBuffer, OutFifo(step), kFrame * sizeof(float));
        accumAt = step;
    }
    inAt += step;
    if (inAt + kFrame > kSlide) {
        std::memcpy(inBuffer, InFifo(), (kFrame - step) * sizeof(float));
        inAt = 0;
    }
}

}  // namespace OvMMPlayer
