/*
 * A DirectShow filter that passes the active audio input on and can, on the way, route and mix
 * channels, down-sample to 44100 Hz, adjust the level and correct the pitch. BuildOutputType works
 * out the output format and fills m_routes, OnOutputTypeChanged creates one resampler per output
 * channel, and TransformSample relies on both for each block. The setters store settings that
 * later blocks pick up; the two that alter the output format pause the graph first. Time stamps
 * and the running peak carry over between blocks and restart on a discontinuity or a new segment.
 */
#include "player/filters/audio/audio_switcher.h"

#include <emmintrin.h>
#include <mmreg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr WORD kTagPcm = WAVE_FORMAT_PCM;
constexpr WORD kTagFloat = 3;
constexpr WORD kTagAc3Spdif = 0x92;
constexpr WORD kTagExtensible = 0xFFFE;
// Room for 32768 frames of 8 channels. TransformSample allocates its own memory for larger blocks.
constexpr size_t kWorkFloats = 262144;  // 1 MiB

// Null unless the format block is of the wave type and long enough to read. The pointer leads into
// mt, so it must not outlive mt or a change of its format.
const WAVEFORMATEX* WaveFormat(const CMediaType& mt)
{
    if (mt.formattype != FORMAT_WaveFormatEx || !mt.pbFormat || mt.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
}

const WAVEFORMATEXTENSIBLE* Extensible(const CMediaType& mt)
{
    const WAVEFORMATEX* wf = WaveFormat(mt);
    // The tag alone does not prove the longer structure is there, so the size is checked before
    // the cast.
    if (!wf || wf->wFormatTag != kTagExtensible || mt.cbFormat < sizeof(WAVEFORMATEXTENSIBLE))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wf);
}

// True for the plain PCM tag and for an extensible format with the PCM subtype. S/PDIF data is
// neither PCM nor float here, so TransformSample leaves it to the base class.
bool IsPcm(const CMediaType& mt)
{
    const WAVEFORMATEX* wf = WaveFormat(mt);
    if (!wf)
        return false;
    if (wf->wFormatTag == kTagPcm)
        return true;
    const WAVEFORMATEXTENSIBLE* ex = Extensible(mt);
    return ex && ex->SubFormat == MEDIASUBTYPE_PCM;
}

bool IsFloat(const CMediaType& mt)
{
    const WAVEFORMATEX* wf = WaveFormat(mt);
    if (!wf)
        return false;
    if (wf->wFormatTag == kTagFloat)
        return true;
    const WAVEFORMATEXTENSIBLE* ex = Extensible(mt);
    return ex && ex->SubFormat == MEDIASUBTYPE_IEEE_FLOAT;
}

// The three bytes go to the top of the word and the arithmetic shift brings the sign down with
// them: FF FF FF becomes 0xFFFFFF00 and then -1.
int32_t Read24(const BYTE* p)
{
    return static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24)) >> 8;
}

// The top byte is dropped, so callers clamp to the 24-bit range first.
void Write24(BYTE* p, int32_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
}

// Sum of the masked input channels of one frame, saturated to the sample width.
// 8-bit samples are unsigned around 128: they are summed as signed offsets, so
// that silent inputs mix to silence.
void MixSample(const BYTE* frame, int channels, int bps, bool isFloat, DWORD mask, BYTE* dst)
{
    // Channels past kMaxAudioChannels are left out of the mix.
    const int n = std::min(channels, kMaxAudioChannels);
    if (isFloat && bps == 4) {
        float sum = 0;
        for (int j = 0; j < n; ++j)
            if (mask & (1u << j)) {
                float v;
                memcpy(&v, frame + j * 4, 4);
                sum += v;
            }
        // Two inputs of 0.7 and 0.6 add up to 1.3 and leave as 1.0.
        sum = std::clamp(sum, -1.0f, 1.0f);
        memcpy(dst, &sum, 4);
        return;
    }
    // 64 bits, so several full-scale 32-bit samples can be added before the clamp below.
    int64_t sum = 0;
    for (int j = 0; j < n; ++j) {
        if (!(mask & (1u << j)))
            continue;
        const BYTE* s = frame + j * bps;
        switch (bps) {
        // Samples 200 and 100 count as 72 and -28; their sum 44 is stored as 172.
        case 1: sum += static_cast<int>(*s) - 128; break;
        case 2: {
            int16_t v;
            memcpy(&v, s, 2);
            sum += v;
            break;
        }
        case 3: sum += Read24(s); break;
        default: {
            int32_t v;
            memcpy(&v, s, 4);
            sum += v;
            break;
        }
        }
    }
    switch (bps) {
    case 1: *dst = static_cast<BYTE>(std::clamp<int64_t>(sum, -128, 127) + 128); break;
    case 2: {
        const int16_t v = static_cast<int16_t>(std::clamp<int64_t>(sum, -32768, 32767));
        memcpy(dst, &v, 2);
        break;
    }
    case 3: Write24(dst, static_cast<int32_t>(std::clamp<int64_t>(sum, -8388608, 8388607))); break;
    default: {
        const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        memcpy(dst, &v, 4);
        break;
    }
    }
}

// The sample width is chosen once per block, not per sample.
void ToFloat(const BYTE* src, float* dst, size_t n, int bps, bool isFloat)
{
    switch (bps) {
    // 255 becomes 1.0 and 0 becomes about -1.008, since the negative side has one step more.
    // FromFloat clamps that excess.
    case 1:
        for (size_t i = 0; i < n; ++i)
            dst[i] = static_cast<float>((static_cast<int>(src[i]) - 128) / 127.0);
        return;
    case 2: {
        // A float division rounds v / 32767 once, as the double one rounded
        // to float does (checked for every 16-bit value).
        const __m128 scale = _mm_set1_ps(32767.0f);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 2));
            // Pairing each value with itself puts it in the upper half of a 32-bit lane, and the
            // arithmetic shift then extends its sign: 0xFFFE becomes 0xFFFEFFFE and then -2.
            const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
            const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
            _mm_storeu_ps(dst + i, _mm_div_ps(_mm_cvtepi32_ps(lo), scale));
            _mm_storeu_ps(dst + i + 4, _mm_div_ps(_mm_cvtepi32_ps(hi), scale));
        }
        // Samples left over after the groups of eight: of 21, two rounds above take 16 and this
        // loop takes 5.
        for (; i < n; ++i) {
            int16_t v;
            memcpy(&v, src + i * 2, 2);
            dst[i] = static_cast<float>(v) / 32767.0f;
        }
        return;
    }
    case 3:
        for (size_t i = 0; i < n; ++i)
            dst[i] = static_cast<float>(Read24(src + i * 3) / 8388607.0);
        return;
    // 32-bit samples. Floats are copied unchanged, even above 1, while integers are scaled so that
    // INT32_MIN becomes exactly -1.
    default:
        for (size_t i = 0; i < n; ++i) {
            const BYTE* s = src + i * bps;
            if (isFloat) {
                memcpy(&dst[i], s, 4);
            } else {
                int32_t v;
                memcpy(&v, s, 4);
                dst[i] = static_cast<float>(v * (1.0 / 2147483648.0));
            }
        }
        return;
    }
}

void FromFloat(const float* src, BYTE* dst, size_t n, int bps, bool isFloat, double gain)
{
    // The gain comes before the clamp, so a boosted sample is held at full scale instead of
    // wrapping round when it becomes an integer.
    const auto level = [&](size_t i) { return std::clamp(src[i] * gain, -1.0, 1.0); };
    switch (bps) {
    // 0.5 gives 63.5, is cut to 63 and stored as 191. The lowest level, -1, is stored as 1, so 0
    // does not occur for ordinary input.
    case 1:
        for (size_t i = 0; i < n; ++i)
            dst[i] = static_cast<BYTE>(std::clamp(static_cast<int>(level(i) * 127.0) + 128, 0, 255));
        return;
    case 2: {
        // The same steps two doubles at a time. The operand order of max and
        // min keeps NaN, which truncates to INT_MIN and saturates to -32768.
        const __m128d g = _mm_set1_pd(gain), lo = _mm_set1_pd(-1.0), hi = _mm_set1_pd(1.0);
        const __m128d full = _mm_set1_pd(32767.0);
        // Converts the lower two floats of its argument and leaves the results in the lower two
        // integers.
        const auto toInt = [&](__m128 pair) {
            const __m128d x = _mm_min_pd(hi, _mm_max_pd(lo, _mm_mul_pd(_mm_cvtps_pd(pair), g)));
            return _mm_cvttpd_epi32(_mm_mul_pd(x, full));
        };
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m128 a = _mm_loadu_ps(src + i), b = _mm_loadu_ps(src + i + 4);
            // The upper two floats are moved down for the second call, and the two halves are then
            // joined into four integers in their original order.
            const __m128i first = _mm_unpacklo_epi64(toInt(a), toInt(_mm_movehl_ps(a, a)));
            const __m128i second = _mm_unpacklo_epi64(toInt(b), toInt(_mm_movehl_ps(b, b)));
            // Packs eight integers into 16 bits with saturation, which takes the place of the
            // clamp in the loop below.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 2), _mm_packs_epi32(first, second));
        }
        for (; i < n; ++i) {
            const int16_t v = static_cast<int16_t>(std::clamp(static_cast<int>(level(i) * 32767.0), -32768, 32767));
            memcpy(dst + i * 2, &v, 2);
        }
        return;
    }
    case 3:
        for (size_t i = 0; i < n; ++i)
            Write24(dst + i * 3, std::clamp(static_cast<int>(level(i) * 8388607.0), -8388608, 8388607));
        return;
    default:
        for (size_t i = 0; i < n; ++i) {
            const double x = level(i);
            BYTE* d = dst + i * bps;
            if (isFloat) {
                const float f = static_cast<float>(x);
                memcpy(d, &f, 4);
            } else {
                // Computed in double, which holds 2147483647 exactly; a float would round it up to
                // 2147483648, one past the largest sample.
                const int64_t v = std::clamp<int64_t>(static_cast<int64_t>(x * 2147483647.0), INT32_MIN, INT32_MAX);
                const int32_t v32 = static_cast<int32_t>(v);
                memcpy(d, &v32, 4);
            }
        }
        return;
    }
}

// The largest magnitude of the block, at most 1; NaN counts as 1.
float BlockPeak(const float* x, size_t n)
{
    // The mask clears the sign bit, which gives the absolute value without a branch.
    const __m128 one = _mm_set1_ps(1.0f), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // min(a, 1) gives 1 where a is NaN.
    const auto capped = [&](__m128 v) { return _mm_min_ps(_mm_and_ps(v, magnitude), one); };
    __m128 peak = _mm_setzero_ps();
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        peak = _mm_max_ps(peak, capped(_mm_loadu_ps(x + i)));
    // A single load zeroes the other three lanes, and the single-lane maximum leaves those of peak
    // alone, so the earlier maxima survive.
    for (; i < n; ++i)
        peak = _mm_max_ss(peak, capped(_mm_load_ss(x + i)));
    // Folds four maxima into one: 0.2, 0.5, 0.9, 0.1 becomes 0.9 and 0.5 in the lower lanes, then
    // 0.9 in the lowest.
    peak = _mm_max_ps(peak, _mm_movehl_ps(peak, peak));
    peak = _mm_max_ss(peak, _mm_shuffle_ps(peak, peak, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(peak);
}

// One or two neighbouring channels of n interleaved float frames to plain runs and back.
void TakeLanes(const float* frames, int channels, int count, size_t n, float* const lane[2])
{
    // frames already points at the first wanted channel and moves on by a whole frame per step.
    // With a count of 1 the second lane is not touched.
    if (count == 2) {
        for (size_t i = 0; i < n; ++i, frames += channels) {
            lane[0][i] = frames[0];
            lane[1][i] = frames[1];
        }
        return;
    }
    for (size_t i = 0; i < n; ++i, frames += channels)
        lane[0][i] = frames[0];
}

void PutLanes(const float* const lane[2], int count, size_t n, float* frames, int channels)
{
    // Writes back the one or two channels that were taken and leaves the rest of each frame alone.
    if (count == 2) {
        for (size_t i = 0; i < n; ++i, frames += channels) {
            frames[0] = lane[0][i];
            frames[1] = lane[1][i];
        }
        return;
    }
    for (size_t i = 0; i < n; ++i, frames += channels)
        frames[0] = lane[0][i];
}

// One channel of interleaved frames to a plain run of samples and back, B bytes each.
template <int B>
void GatherChannel(const BYTE* frames, size_t frameBytes, int64_t count, BYTE* out)
{
    for (int64_t f = 0; f < count; ++f)
        memcpy(out + f * B, frames + f * frameBytes, B);
}

// Frames past got take the first sample.
template <int B>
void ScatterChannel(const BYTE* in, int64_t got, int64_t count, BYTE* frames, size_t frameBytes)
{
    // got may be smaller or larger than count. With 98 samples for 100 frames the last two repeat
    // sample 0; with more samples than frames the surplus is ignored.
    int64_t f = 0;
    for (; f < std::min(got, count); ++f, frames += frameBytes)
        memcpy(frames, in + f * B, B);
    for (; f < count; ++f, frames += frameBytes)
        memcpy(frames, in, B);
}

}  // namespace

CAudioSwitcherFilter::CAudioSwitcherFilter(LPUNKNOWN lpunk, HRESULT* phr)
    : CStreamSwitcherFilter(lpunk, phr, CLSID_AudioSwitcherFilter)
{
    // Allocated without exceptions, so that a failure reaches the creator through phr.
    m_floatBuffer.reset(new (std::nothrow) float[kWorkFloats]);
    m_channelBuffer.reset(new (std::nothrow) float[kWorkFloats]);
    if ((!m_floatBuffer || !m_channelBuffer) && phr)
        *phr = E_OUTOFMEMORY;
}

CAudioSwitcherFilter::~CAudioSwitcherFilter() = default;

STDMETHODIMP CAudioSwitcherFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAudioSwitcherFilter)
        return GetInterface(static_cast<IAudioSwitcherFilter*>(this), ppv);
    return CStreamSwitcherFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CAudioSwitcherFilter::CheckInputType(const CMediaType* pmt)
{
    if (pmt->formattype == FORMAT_WaveFormatEx && pmt->pbFormat && pmt->cbFormat >= sizeof(WAVEFORMATEX)) {
        const auto* wf = reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat);
        // A plain header has no speaker mask, so more than two channels are accepted in extensible
        // form alone. This case has its own error code.
        if (wf->nChannels > 2 && wf->wFormatTag != kTagExtensible)
            return VFW_E_INVALIDMEDIATYPE;
    }
    const WAVEFORMATEX* wf = WaveFormat(*pmt);
    if (pmt->majortype != MEDIATYPE_Audio || !wf)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WORD bits = wf->wBitsPerSample;
    const WORD tag = wf->wFormatTag;
    // The tests for nonzero channels and sample rate matter later: BuildOutputType and
    // TransformSample divide by both. An extensible tag must come with the full-length structure.
    if ((bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
        (tag == kTagPcm || tag == kTagFloat || tag == kTagAc3Spdif || tag == kTagExtensible) && wf->nChannels > 0 &&
        wf->nSamplesPerSec > 0 && (tag != kTagExtensible || Extensible(*pmt)))
        return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

CMediaType CAudioSwitcherFilter::BuildOutputType(CMediaType mtIn, long* cbBuffer)
{
    CStreamSwitcherInputPin* active = GetActiveInput();
    CStreamSwitcherOutputPin* out = GetOutputPin();
    if (!active || !out)
        return mtIn;
    // Decisions follow the active input's current type, while the result starts as a copy of mtIn,
    // which is returned unchanged when there is nothing to convert.
    const CMediaType& inType = active->CurrentMediaType();
    const WAVEFORMATEX* in = WaveFormat(inType);
    // S/PDIF carries a coded bit stream, not samples, so mixing or resampling would destroy it.
    if (!in || in->wFormatTag == kTagAc3Spdif || in->nChannels == 0 || in->wBitsPerSample < 8)
        return mtIn;

    CMediaType mt = mtIn;
    WAVEFORMATEX* wf = reinterpret_cast<WAVEFORMATEX*>(mt.pbFormat);
    if (m_custom && in->nChannels <= kMaxAudioChannels) {
        // There is one route list per input channel count, rebuilt whenever the format is.
        // RouteChannel later reads the same list.
        std::vector<ChannelRoute>& routes = m_routes[in->nChannels - 1];
        routes.clear();
        // Six channels give 0x3F. The full mask is written out for 32, because shifting a 32-bit
        // value by 32 is undefined.
        const DWORD inputBits = in->nChannels >= 32 ? 0xFFFFFFFFu : ((1u << in->nChannels) - 1);
        for (int i = 0; i < kMaxAudioChannels; ++i) {
            // Entry i is the mask of inputs that feed speaker bit i. Stereo input with entries 1,
            // 2 and 3 gives three outputs: the first input, the second input, and both mixed to
            // speaker bit 4. Entries that name no existing input are dropped. The ascending order
            // of i is also the order in which an extensible format expects its channels.
            const DWORD v = m_matrix[in->nChannels - 1][i];
            if (v & inputBits)
                routes.push_back({1u << i, v});
        }
        // With no usable route the input's format stays as it is.
        if (!routes.empty()) {
            WAVEFORMATEXTENSIBLE ex = {};
            ex.Format = *in;
            ex.Format.wFormatTag = kTagExtensible;
            ex.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
            ex.Samples.wValidBitsPerSample = in->wBitsPerSample;
            // The sample type is carried over, because routing changes the number of channels but
            // not how a sample is stored.
            if (in->wFormatTag == kTagFloat)
                ex.SubFormat = MEDIASUBTYPE_IEEE_FLOAT;
            else if (const WAVEFORMATEXTENSIBLE* inEx = Extensible(inType))
                ex.SubFormat = inEx->SubFormat;
            else
                ex.SubFormat = MEDIASUBTYPE_PCM;
            DWORD mask = 0;
            for (const ChannelRoute& r : routes)
                mask |= r.speaker;
            ex.dwChannelMask = mask;
            ex.Format.nChannels = static_cast<WORD>(routes.size());
            // Three routes of 16-bit samples make a 6-byte frame; the byte rate below follows from
            // it.
            ex.Format.nBlockAlign = static_cast<WORD>(ex.Format.nChannels * in->wBitsPerSample / 8);
            ex.Format.nAvgBytesPerSec = ex.Format.nBlockAlign * ex.Format.nSamplesPerSec;
            mt.SetFormat(reinterpret_cast<const BYTE*>(&ex), sizeof(ex));
            // SetFormat may move the format block, so the old pointer can't be used any longer.
            wf = reinterpret_cast<WAVEFORMATEX*>(mt.pbFormat);
        }
    }
    // The frame size stays the same, so the byte rate alone has to follow the new sample rate.
    // TransformSample repeats these limits when it decides whether to resample.
    if (m_resample && wf->nSamplesPerSec > 44100 && wf->wBitsPerSample <= 16) {
        wf->nSamplesPerSec = 44100;
        wf->nAvgBytesPerSec = wf->nBlockAlign * 44100;
    }
    if (mt.bFixedSizeSamples)
        mt.lSampleSize = wf->nBlockAlign;
    if (cbBuffer) {
        // Turns input bytes into frames, adjusts them for the sample rate and turns them back into
        // output bytes. 19200 bytes of 16-bit stereo are 4800 frames; at the same rate with three
        // output channels they need 28800 bytes.
        const int64_t bps = in->wBitsPerSample / 8;
        int64_t size = *cbBuffer / (in->nChannels * bps);
        size = size * wf->nSamplesPerSec / in->nSamplesPerSec;
        size = size * wf->nChannels * bps;
        *cbBuffer = static_cast<long>(std::min<int64_t>(size, LONG_MAX));
    }
    return mt;
}

void CAudioSwitcherFilter::OnOutputTypeChanged(const CMediaType& mtIn, const CMediaType& mtOut)
{
    // A resampler belongs to one channel and one pair of rates, so the old ones are dropped with
    // the old format.
    m_resamplers.clear();
    const WAVEFORMATEX* in = WaveFormat(mtIn);
    const WAVEFORMATEX* out = WaveFormat(mtOut);
    if (in && out) {
        for (int c = 0; c < out->nChannels; ++c)
            m_resamplers.push_back(std::make_unique<OvMMPlayer::ChannelResampler>(
                out->wBitsPerSample / 8, in->nSamplesPerSec, out->nSamplesPerSec, true));
        NotifyEvent(EC_AUDIO_OUTPUT_TYPE_CHANGED, out->wFormatTag, 0);
    }
    // INT64_MIN marks a run without a start; the next block that carries a time stamp supplies
    // one.
    m_runStart = m_runStop = INT64_MIN;
    // The starting peak of 0.1 is also its floor in TransformSample, so normalizing begins at the
    // highest gain, 10, and comes down as louder blocks arrive.
    m_samplePeak = 0.1;
}

bool CAudioSwitcherFilter::GainStageWanted(int outChannels) const
{
    // The pitch condition is repeated inside TransformSample, so the two must change together.
    // Rates within 0.0001 of 1 count as normal speed.
    return m_normalize || m_boost > 1.0f || (m_pitchCorrection && outChannels <= 8 && std::fabs(m_rate - 1.0) > 0.0001);
}

// Writes output channel c of a block, outStride bytes apart. RouteBlock passes a whole output
// frame to fill interleaved data, and the down-sampler passes one sample to get a plain run. c
// must be below the number of routes.
void CAudioSwitcherFilter::RouteChannel(const WAVEFORMATEX& in, const BYTE* src, int frames, int c, BYTE* out,
                                        size_t outStride)
{
    const std::vector<ChannelRoute>& routes = m_routes[in.nChannels - 1];
    const int bps = in.wBitsPerSample / 8;
    // The longer structure is read after the tag has been tested, so in has to be the head of the
    // complete format block, not a copy of its first part.
    const bool isFloat = in.wFormatTag == kTagFloat ||
                         (in.wFormatTag == kTagExtensible &&
                          reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(in).SubFormat == MEDIASUBTYPE_IEEE_FLOAT);
    const int inFrame = in.nChannels * bps;
    const DWORD mask = routes[c].inputs;
    if (bps == 2 && !isFloat) {
        // 16-bit, the common case: the inputs of the mask listed once per block.
        int picked[kMaxAudioChannels], count = 0;
        for (int j = 0; j < std::min<int>(in.nChannels, kMaxAudioChannels); ++j)
            if (mask & (1u << j))
                picked[count++] = j;
        if (count == 1) {
            // One input: nothing to sum or saturate.
            const BYTE* s = src + picked[0] * 2;
            for (int f = 0; f < frames; ++f, s += inFrame, out += outStride)
                memcpy(out, s, 2);
            return;
        }
        for (int f = 0; f < frames; ++f) {
            const BYTE* s = src + static_cast<size_t>(f) * inFrame;
            // An int has ample room for a sum of 16-bit samples from one frame; the clamp brings
            // it back into range.
            int sum = 0;
            for (int p = 0; p < count; ++p) {
                int16_t v;
                memcpy(&v, s + picked[p] * 2, 2);
                sum += v;
            }
            const int16_t r = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
            memcpy(out + f * outStride, &r, 2);
        }
        return;
    }
    // 8, 24 and 32-bit samples and floats take the general path, which looks at the mask again for
    // each frame.
    for (int f = 0; f < frames; ++f)
        MixSample(src + static_cast<size_t>(f) * inFrame, in.nChannels, bps, isFloat, mask, out + f * outStride);
}

void CAudioSwitcherFilter::RouteBlock(const WAVEFORMATEX& in, const BYTE* src, BYTE* dst, int frames, int outChannels)
{
    const int bps = in.wBitsPerSample / 8;
    // Output channels beyond the routes are not written here and keep the silence TransformSample
    // put there.
    const int routed = std::min<int>(outChannels, static_cast<int>(m_routes[in.nChannels - 1].size()));
    for (int c = 0; c < routed; ++c)
        RouteChannel(in, src, frames, c, dst + c * bps, static_cast<size_t>(outChannels) * bps);
}

HRESULT CAudioSwitcherFilter::TransformSample(IMediaSample* pIn, IMediaSample* pOut)
{
    // Shared with ForwardNewSegment, so the rate and the run's start can't change in the middle of
    // a block.
    CAutoLock lock(&m_csTransform);
    CStreamSwitcherInputPin* active = GetActiveInput();
    CStreamSwitcherOutputPin* output = GetOutputPin();
    if (!active || !output)
        return CStreamSwitcherFilter::TransformSample(pIn, pOut);
    const CMediaType& inType = active->CurrentMediaType();
    const CMediaType& outType = output->CurrentMediaType();
    const WAVEFORMATEX* in = WaveFormat(inType);
    const WAVEFORMATEX* out = WaveFormat(outType);
    if (!in || !out || in->nChannels == 0 || in->wBitsPerSample < 8 || in->nSamplesPerSec == 0)
        return CStreamSwitcherFilter::TransformSample(pIn, pOut);

    const int bps = in->wBitsPerSample / 8;
    // Lengths count frames, not bytes. 4800 frames at 48000 Hz give a dur of 1000000, which is 100
    // ms, and a lenout of 4410 at 44100 Hz; at rate 2 sdur is 500000.
    const int64_t len = pIn->GetActualDataLength() / (bps * in->nChannels);
    const int64_t lenout = len * out->nSamplesPerSec / in->nSamplesPerSec;
    const REFERENCE_TIME dur = len * 10000000 / in->nSamplesPerSec;
    const double rate = m_rate > 0 ? m_rate : 1.0;
    const REFERENCE_TIME sdur = static_cast<REFERENCE_TIME>(dur / rate);

    // 1-3: time stamps.
    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(pIn->GetTime(&start, &stop))) {
        start += m_timeShift;
        stop += m_timeShift;
        pOut->SetTime(&start, &stop);
        m_nextStart = start;
        m_nextStop = stop;
        // The first stamped block after a restart fixes where the rescaled run begins.
        if (m_runStart == INT64_MIN) {
            m_runStart = start;
            m_runStop = stop;
        }
    } else {
        // A block without a time stamp continues where the previous one was expected to end.
        REFERENCE_TIME s = m_nextStart, e = m_nextStop;
        pOut->SetTime(&s, &e);
    }
    m_nextStart += dur;
    m_nextStop += dur;
    // The run's clock advances by the duration divided by the playback rate. It keeps counting
    // while m_rescaled is off, so the setting can be switched on in mid-stream.
    if (m_runStart != INT64_MIN) {
        if (m_rescaled) {
            REFERENCE_TIME s = m_runStart, e = m_runStop;
            pOut->SetTime(&s, &e);
        }
        m_runStart += sdur;
        m_runStop += sdur;
    }
    // Tested after the stamps are written: this block keeps its time, and the next stamped one
    // starts a new run with a fresh peak.
    if (pIn->IsDiscontinuity() == S_OK) {
        m_runStart = m_runStop = INT64_MIN;
        m_samplePeak = 0.1;
    }

    // 4: only PCM and float are processed.
    const bool pcm = IsPcm(inType), flt = IsFloat(inType);
    // Anything else is left to the base class, with the time stamps above already set.
    if ((!pcm && !flt) || in->wBitsPerSample > 32)
        return CStreamSwitcherFilter::TransformSample(pIn, pOut);

    BYTE *src = nullptr, *dst = nullptr;
    HRESULT hr = pIn->GetPointer(&src);
    if (FAILED(hr))
        return hr;
    hr = pOut->GetPointer(&dst);
    if (FAILED(hr))
        return hr;
    const int outChannels = out->nChannels;
    const int64_t outBytes = static_cast<int64_t>(outChannels) * lenout * bps;
    if (!src || !dst || len <= 0 || lenout <= 0 || outChannels <= 0)
        return S_FALSE;
    // The output buffer must hold the converted block and the copy before
    // down-sampling.
    if (outBytes > pOut->GetSize() || static_cast<int64_t>(outChannels) * len * bps > pOut->GetSize())
        return S_FALSE;

    // Repeats BuildOutputType's limits and also asks for enough resamplers, since the setting
    // alone does not show that the output format was negotiated for 44100 Hz.
    const bool resample = m_resample && in->nSamplesPerSec > 44100 && out->nSamplesPerSec == 44100 &&
                          in->wBitsPerSample <= 16 && pcm && static_cast<int>(m_resamplers.size()) >= outChannels;
    const int routed = m_custom && in->nChannels <= kMaxAudioChannels
                           ? std::min<int>(outChannels, static_cast<int>(m_routes[in->nChannels - 1].size()))
                           : 0;
    // Down-sampling writes every output byte; else only what the stages
    // below write is cleared (at most the block before down-sampling).
    if (!resample)
        memset(dst, 0, static_cast<size_t>(std::max<int64_t>(outBytes, static_cast<int64_t>(outChannels) * len * bps)));

    // 6: routing; when down-sampling follows, each channel is routed on its
    // way into the resampler instead.
    if (!m_custom) {
        // Without a custom matrix the base class fills the output, and the later stages then work
        // on that data in place.
        hr = CStreamSwitcherFilter::TransformSample(pIn, pOut);
        if (hr != S_OK)
            return hr;
    } else if (!resample && routed > 0) {
        RouteBlock(*in, src, dst, static_cast<int>(len), outChannels);
    }

    // 7: down-sampling, one channel at a time.
    if (resample) {
        // Holds one channel and serves as the resampler's source and target. The input rate is
        // above 44100, so the result is never longer than the source.
        std::vector<BYTE> temp(static_cast<size_t>(len) * bps);
        const size_t frame = static_cast<size_t>(outChannels) * bps;
        for (int c = 0; c < outChannels; ++c) {
            BYTE* const first = dst + c * bps;
            // The channel is read from dst and its shorter result written back to the same
            // channel's positions, so the channels still waiting stay intact. Samples are 1 or 2
            // bytes here, because resampling is limited to 16 bits.
            if (!m_custom)
                (bps == 2 ? GatherChannel<2> : GatherChannel<1>)(first, frame, len, temp.data());
            else if (c < routed)
                RouteChannel(*in, src, static_cast<int>(len), c, temp.data(), bps);
            else
                std::fill(temp.begin(), temp.end(), BYTE{0});
            const int got =
                m_resamplers[c]->Convert(temp.data(), static_cast<int>(len), temp.data(), static_cast<int>(lenout));
            (bps == 2 ? ScatterChannel<2> : ScatterChannel<1>)(temp.data(), got, lenout, first, frame);
        }
    }

    // 8: gain stage.
    m_lastPitch = false;
    m_lastGain = 1.0;
    if (GainStageWanted(outChannels)) {
        const size_t n = static_cast<size_t>(outChannels) * lenout;
        // Owns the memory for an oversized block, while work points at whichever buffer is in use.
        // If this allocation fails, the gain stage is skipped and the block goes out at its own
        // level.
        std::unique_ptr<float[]> big;
        float* work = m_floatBuffer.get();
        if (n > kWorkFloats || !work) {
            big.reset(new (std::nothrow) float[n]);
            work = big.get();
        }
        if (work) {
            ToFloat(dst, work, n, bps, flt);
            double gain = 1.0;
            if (m_normalize) {
                // The peak rises at once with a louder block, so the gain falls before that block
                // is written. A peak of 0.5 doubles the level.
                m_samplePeak = std::max(m_samplePeak, static_cast<double>(BlockPeak(work, n)));
                gain = 1.0 / m_samplePeak;
                // Lets the peak sink by 1.0 for each 20 seconds of sound, 0.005 for a 100 ms
                // block. This happens after the gain is taken, so it affects the next block. The
                // floor of 0.1 limits the gain to 10.
                if (m_recover)
                    m_samplePeak -= dur / 200000000.0;
                if (m_samplePeak < 0.1)
                    m_samplePeak = 0.1;
            }
            // The boost works on a logarithmic scale: 10 doubles the level and 100 triples it. It
            // multiplies the normalizing gain, and FromFloat clamps the product.
            if (m_boost > 1.0f)
                gain *= 1.0 + std::log10(static_cast<double>(m_boost));
            if (m_pitchCorrection && outChannels <= 8 && std::fabs(m_rate - 1.0) > 0.0001) {
                if (!m_pitchShifter)
                    m_pitchShifter.reset(new (std::nothrow) OvMMPlayer::PitchShifter());
                if (m_pitchShifter) {
                    m_pitchShifter->Reset();
                    // Playing at twice the speed doubles the pitch, so the shifter is asked for a
                    // factor of 0.5.
                    const float factor = static_cast<float>(1.0 / m_rate);
                    const size_t perChannel = n / outChannels;
                    std::unique_ptr<float[]> bigChannel;
                    float* ch = m_channelBuffer.get();
                    // Two channels lie side by side in this buffer, hence twice the length of one.
                    if (2 * perChannel > kWorkFloats || !ch) {
                        bigChannel.reset(new (std::nothrow) float[2 * perChannel]);
                        ch = bigChannel.get();
                    }
                    if (ch) {
                        // Channels go in pairs: the shifter transforms two at once.
                        const float rate = static_cast<float>(in->nSamplesPerSec);
                        for (int c = 0; c < outChannels; c += 2) {
                            // An odd channel count leaves the last channel on its own: three
                            // channels make one pair and one single.
                            const int count = std::min(2, outChannels - c);
                            float* const lane[2] = {ch, ch + perChannel};
                            TakeLanes(work + c, outChannels, count, perChannel, lane);
                            // The shifter works in place on chunks of up to 1024 samples; 2500 are
                            // handled as 1024, 1024 and 452.
                            for (size_t i = 0; i < perChannel; i += 1024) {
                                const long chunk = static_cast<long>(std::min<size_t>(1024, perChannel - i));
                                if (count == 2)
                                    m_pitchShifter->ProcessChannelPair(factor, chunk, 1024, 4, rate, lane[0] + i,
                                                                       lane[0] + i, c, lane[1] + i, lane[1] + i, c + 1);
                                else
                                    m_pitchShifter->ProcessChannel(factor, chunk, 1024, 4, rate, lane[0] + i,
                                                                   lane[0] + i, c);
                            }
                            PutLanes(lane, count, perChannel, work + c, outChannels);
                        }
                        m_lastPitch = true;
                        m_lastPitchFactor = factor;
                    }
                }
            }
            // The gain is applied here, after the pitch shift, in the same pass that converts back
            // to the output's sample format.
            FromFloat(work, dst, n, bps, flt, gain);
            m_lastGain = gain;
        }
    }

    // Counts output frames, so a down-sampled block is reported shorter than its input.
    pOut->SetActualDataLength(static_cast<long>(outBytes));
    return S_OK;
}

HRESULT CAudioSwitcherFilter::ForwardEndFlush()
{
    // After a flush different sound follows, and the old peak would hold its gain down.
    m_samplePeak = 0.1;
    return CStreamSwitcherFilter::ForwardEndFlush();
}

HRESULT CAudioSwitcherFilter::ForwardNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    {
        // The lock covers the state that TransformSample reads and is released before the message
        // is posted and the segment is passed on.
        CAutoLock lock(&m_csTransform);
        m_samplePeak = 0.1;
        // The segment's rate replaces one set earlier through SetPlaybackRate.
        m_rate = dRate;
        m_runStart = m_runStop = INT64_MIN;
    }
    // A seek's restart: the window that asked before the seek hears of it.
    if (m_notifyWindow && m_notifyMessage)
        PostMessageW(m_notifyWindow, m_notifyMessage, 0, 0);
    return CStreamSwitcherFilter::ForwardNewSegment(tStart, tStop, dRate);
}

STDMETHODIMP CAudioSwitcherFilter::Enable(long lIndex, DWORD dwFlags)
{
    HRESULT hr = CStreamSwitcherFilter::Enable(lIndex, dwFlags);
    // A newly selected stream should not start with the level learnt from the previous one.
    if (hr == S_OK)
        m_samplePeak = 0.1;
    return hr;
}

STDMETHODIMP CAudioSwitcherFilter::GetInputChannelMask(DWORD* pMask)
{
    CheckPointer(pMask, E_POINTER);
    *pMask = 0;
    CStreamSwitcherInputPin* active = GetActiveInput();
    if (!active || !active->IsConnected())
        return E_UNEXPECTED;
    // Works on a copy, so the format stays valid while it is read even if the pin changes its
    // type. A format without a speaker mask leaves the result at 0 and still succeeds.
    const CMediaType type = active->MediaTypeCopy();
    if (const WAVEFORMATEXTENSIBLE* ex = Extensible(type))
        *pMask = ex->dwChannelMask;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::GetChannelMatrix(bool* pCustom,
                                                    DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels])
{
    CheckPointer(matrix, E_POINTER);
    // The flag is optional, but the matrix is required.
    if (pCustom)
        *pCustom = m_custom;
    memcpy(matrix, m_matrix, sizeof(m_matrix));
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetChannelMatrix(bool custom,
                                                    const DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels])
{
    CheckPointer(matrix, E_POINTER);
    // An unchanged matrix costs no interruption while the graph is active. In the stopped state
    // the settings are written and the input selected again in any case.
    if (!IsStopped() && custom == m_custom && memcmp(matrix, m_matrix, sizeof(m_matrix)) == 0)
        return S_OK;
    GraphPause pause(this);
    CStreamSwitcherInputPin* active = GetActiveInput();
    // The input is taken away before the matrix changes and selected again once the new one is
    // complete, so it is not active with a half-written matrix.
    SelectActiveInput(nullptr);
    m_custom = custom;
    memcpy(m_matrix, matrix, sizeof(m_matrix));
    SelectActiveInput(active);
    return S_OK;
}

// Returns 0 when there is no active input or its format can't be read.
STDMETHODIMP_(int) CAudioSwitcherFilter::GetInputChannelCount()
{
    CStreamSwitcherInputPin* active = GetActiveInput();
    const CMediaType type = active ? active->MediaTypeCopy() : CMediaType();
    const WAVEFORMATEX* wf = WaveFormat(type);
    return wf ? wf->nChannels : 0;
}

STDMETHODIMP CAudioSwitcherFilter::SetResampleTo44100(bool resample)
{
    if (resample == m_resample)
        return S_OK;
    // The output's sample rate depends on this flag, so the graph is held for the rest of the
    // call. An unchanged setting returns before that.
    GraphPause pause(this);
    m_resample = resample;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetTimeShift(REFERENCE_TIME shift)
{
    // Added to the time stamps of later blocks, in units of 100 ns; a negative shift moves the
    // sound earlier.
    m_timeShift = shift;
    return S_OK;
}

// A caller may pass null for a setting it does not need.
STDMETHODIMP CAudioSwitcherFilter::GetLevelSettings(bool* pNormalize, bool* pRecover, float* pBoost)
{
    if (pNormalize)
        *pNormalize = m_normalize;
    if (pRecover)
        *pRecover = m_recover;
    if (pBoost)
        *pBoost = m_boost;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetLevelSettings(bool normalize, bool recover, float boost)
{
    // Switching the normalizer on or off discards the old peak, so it does not decide the first
    // gain afterwards. A change of recover or boost alone keeps it.
    if (normalize != m_normalize)
        m_samplePeak = 0.1;
    m_normalize = normalize;
    m_recover = recover;
    m_boost = boost;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::GetPitchCorrection(bool* pOn)
{
    CheckPointer(pOn, E_POINTER);
    *pOn = m_pitchCorrection;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetPitchCorrection(bool on)
{
    m_pitchCorrection = on;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetPlaybackRate(float rate)
{
    // Holds until the next segment, whose rate takes its place in ForwardNewSegment.
    m_rate = rate;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetRescaledTimestamps(bool on)
{
    // Chooses which clock stamps the output; the run's clock itself goes on either way.
    m_rescaled = on;
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::ResetTimestamps()
{
    // The next stamped block becomes the start of a new run. The message is posted, not sent, so
    // this call does not wait for the window.
    m_runStart = m_runStop = INT64_MIN;
    if (m_notifyWindow && m_notifyMessage)
        PostMessageW(m_notifyWindow, m_notifyMessage, 0, 0);
    return S_OK;
}

STDMETHODIMP CAudioSwitcherFilter::SetNotifyWindow(HWND window, UINT message)
{
    // Both are needed: with a null window or a message of 0 nothing is posted.
    m_notifyWindow = window;
    m_notifyMessage = message;
    return S_OK;
}
