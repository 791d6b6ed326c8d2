/*
 * Maps layout codes to FFmpeg channel masks, writes and reads DirectShow PCM types, and turns
 * decoded frames into bytes of the connected format. SetOutput has to come before a conversion,
 * since m_out decides the path and the sizes. A frame then goes one of two ways: through Convert
 * to interleaved float and on to Pack, or, when CopiesAsIs holds, through PackAsIs in one call.
 * Configure builds the resampler at the first frame that needs it and again when the input
 * changes; the m_in fields remember what it was built for.
 */
#include "platform/ovavf/audio_output.h"

#include <uuids.h>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/dshow/mtype.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/pack16.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace ovavf {
namespace {

struct LayoutRow {
    int code;
    uint64_t mask;
    int matrix;
};

// LayoutOfCode takes the first row that matches, so the order of rows is free but a second row
// with the same code would never be reached. Codes 16 to 18 have no row; they end in the false
// return, and WantedOutput then goes by the input's channel count.
const LayoutRow kLayouts[] = {
    {0, AV_CH_LAYOUT_MONO, 0},
    {1, AV_CH_LAYOUT_STEREO, 0},
    {2, AV_CH_LAYOUT_SURROUND, 0},
    {3, AV_CH_LAYOUT_2_1, 0},
    {4, AV_CH_LAYOUT_4POINT0, 0},
    {5, AV_CH_LAYOUT_QUAD, 0},
    {6, AV_CH_LAYOUT_5POINT0_BACK, 0},
    {21, AV_CH_LAYOUT_6POINT0, 0},
    {23, AV_CH_LAYOUT_7POINT0, 0},
    {14, AV_CH_LAYOUT_STEREO, AV_MATRIX_ENCODING_DOLBY},
    {15, AV_CH_LAYOUT_STEREO, AV_MATRIX_ENCODING_DPLII},
    {7, AV_CH_LAYOUT_MONO | AV_CH_LOW_FREQUENCY, 0},
    {8, AV_CH_LAYOUT_2POINT1, 0},
    {9, AV_CH_LAYOUT_3POINT1, 0},
    {10, AV_CH_LAYOUT_2_1 | AV_CH_LOW_FREQUENCY, 0},
    {11, AV_CH_LAYOUT_4POINT1, 0},
    {12, AV_CH_LAYOUT_QUAD | AV_CH_LOW_FREQUENCY, 0},
    {13, AV_CH_LAYOUT_5POINT1_BACK, 0},
    {22, AV_CH_LAYOUT_6POINT1, 0},
    {24, AV_CH_LAYOUT_7POINT1, 0},
    {19, AV_CH_LAYOUT_2POINT1, AV_MATRIX_ENCODING_DOLBY},
    {20, AV_CH_LAYOUT_2POINT1, AV_MATRIX_ENCODING_DPLII},
};

// Zero means an integer depth that Pack has no case for, such as 20 bits; ReadOutputType turns it
// into a refusal.
int CodeOfBits(int bits, bool floating)
{
    if (floating)
        return bits == 64 ? kSampleDouble : kSampleFloat;
    return bits == 8 ? kSample8 : bits == 24 ? kSample24 : bits == 32 ? kSample32 : bits == 16 ? kSample16 : 0;
}

}  // namespace

int AudioOutputFormat::BitsPerSample() const
{
    switch (sampleCode) {
    case kSample8: return 8;
    case kSample24: return 24;
    case kSample32:
    case kSampleFloat: return 32;
    case kSampleDouble: return 64;
    // Pack's default case writes 16-bit samples as well. The two must agree, because buffers are
    // sized with BlockAlign, which rests on this value.
    default: return 16;
    }
}

bool AudioOutputFormat::IsFloat() const
{
    return sampleCode == kSampleFloat || sampleCode == kSampleDouble;
}

// On false neither output is written, so the caller's own values stay.
bool LayoutOfCode(int code, uint64_t* mask, int* matrixEncoding)
{
    for (const LayoutRow& r : kLayouts)
        if (r.code == code) {
            *mask = r.mask;
            *matrixEncoding = r.matrix;
            return true;
        }
    return false;
}

uint64_t DefaultChannelMask(int channels)
{
    AVChannelLayout l;
    av_channel_layout_default(&l, channels);
    // FFmpeg has a default speaker layout only for some channel counts. For the others the order
    // is not native and the union holds no valid mask, so 0 is returned for unknown positions.
    const uint64_t m = l.order == AV_CHANNEL_ORDER_NATIVE ? l.u.mask : 0;
    av_channel_layout_uninit(&l);
    return m;
}

void FillOutputType(const AudioOutputFormat& f, AM_MEDIA_TYPE* mt)
{
    CMediaType& m = *static_cast<CMediaType*>(mt);
    // WAVEFORMATEX has no room for speaker positions, so more than two channels need the
    // extensible form; the deeper and the float formats take it too, whatever their channel count.
    const bool plain = f.channels <= 2 && (f.sampleCode == kSample16 || f.sampleCode == kSample8);
    const ULONG size = plain ? sizeof(WAVEFORMATEX) : sizeof(WAVEFORMATEXTENSIBLE);
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(m.AllocFormatBuffer(size));
    if (!wfx)
        return;
    memset(wfx, 0, size);
    wfx->wFormatTag = plain ? WAVE_FORMAT_PCM : WAVE_FORMAT_EXTENSIBLE;
    wfx->nChannels = WORD(f.channels);
    wfx->nSamplesPerSec = DWORD(f.sampleRate);
    wfx->wBitsPerSample = WORD(f.BitsPerSample());
    wfx->nBlockAlign = WORD(f.BlockAlign());
    // Relies on nBlockAlign being set just before: 24-bit stereo at 48000 Hz has blocks of 6 bytes
    // and so 288000 bytes a second.
    wfx->nAvgBytesPerSec = wfx->nSamplesPerSec * wfx->nBlockAlign;
    if (!plain) {
        auto* ext = reinterpret_cast<WAVEFORMATEXTENSIBLE*>(wfx);
        wfx->cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        // Valid bits equal the container size because 24-bit samples are packed in three bytes,
        // not padded to four.
        ext->Samples.wValidBitsPerSample = wfx->wBitsPerSample;
        ext->dwChannelMask = DWORD(f.channelMask);
        ext->SubFormat = f.IsFloat() ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    }
    m.SetType(&MEDIATYPE_Audio);
    m.SetSubtype(f.IsFloat() ? &MEDIASUBTYPE_IEEE_FLOAT : &MEDIASUBTYPE_PCM);
    m.SetFormatType(&FORMAT_WaveFormatEx);
    m.SetTemporalCompression(FALSE);
    m.SetSampleSize(wfx->nBlockAlign);
}

bool ReadOutputType(const AM_MEDIA_TYPE& mt, AudioOutputFormat* f)
{
    // The two bytes taken off are cbSize: the older 16-byte PCMWAVEFORMAT ends before it, and
    // cbSize is not read here.
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx ||
        mt.cbFormat < sizeof(WAVEFORMATEX) - 2 || !mt.pbFormat)
        return false;
    const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    bool floating = wfx->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    uint64_t mask = 0;
    if (wfx->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        if (mt.cbFormat < sizeof(WAVEFORMATEXTENSIBLE))
            return false;
        const auto* ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wfx);
        if (ext->SubFormat == MEDIASUBTYPE_IEEE_FLOAT)
            floating = true;
        else if (ext->SubFormat != MEDIASUBTYPE_PCM)
            return false;
        mask = ext->dwChannelMask;
    } else if (wfx->wFormatTag != WAVE_FORMAT_PCM && !floating) {
        return false;
    }
    const int code = CodeOfBits(wfx->wBitsPerSample, floating);
    // A block has to be the samples of all channels with no padding: six channels of 24 bits give
    // 6 * 24 / 8 = 18 bytes. Nothing is written to f before this test, so a refused type leaves it
    // unchanged.
    if (!code || wfx->nChannels == 0 || wfx->nSamplesPerSec == 0 ||
        wfx->nBlockAlign != wfx->nChannels * wfx->wBitsPerSample / 8)
        return false;
    f->sampleRate = int(wfx->nSamplesPerSec);
    f->channels = wfx->nChannels;
    f->sampleCode = code;
    // The mask counts only if it names as many speakers as there are channels; six bits on a
    // stereo type are replaced by the stereo default. matrixEncoding is left alone, since the
    // media type cannot carry it; SetMediaType adds it.
    f->channelMask = mask && __builtin_popcountll(mask) == f->channels ? mask : DefaultChannelMask(f->channels);
    return true;
}

AudioConverter::AudioConverter() = default;

AudioConverter::~AudioConverter()
{
    swr_free(&m_swr);
}

void AudioConverter::SetOutput(const AudioOutputFormat& out)
{
    m_out = out;
    // Without this, an unchanged input would let Configure keep a resampler built for the old
    // output rate and layout.
    swr_free(&m_swr);
    m_inFormat = -1;
}

void AudioConverter::Reset()
{
    DropResampler();
}

void AudioConverter::DropResampler()
{
    swr_free(&m_swr);
    m_inFormat = -1;
}

// While the input stays the same this returns at once, which matters beyond speed: the resampler
// keeps its delayed samples from one frame to the next.
bool AudioConverter::Configure(const AVFrame* frame)
{
    const int channels = frame->ch_layout.nb_channels;
    const uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    if (m_swr && frame->format == m_inFormat && frame->sample_rate == m_inRate && channels == m_inChannels &&
        mask == m_inMask)
        return true;
    swr_free(&m_swr);
    AVChannelLayout in, out;
    // A mask of 0 stands for a layout without known positions; the usual one for that channel
    // count is assumed.
    if (mask)
        av_channel_layout_from_mask(&in, mask);
    else
        av_channel_layout_default(&in, channels);
    if (m_out.channelMask && __builtin_popcountll(m_out.channelMask) == m_out.channels)
        av_channel_layout_from_mask(&out, m_out.channelMask);
    else
        av_channel_layout_default(&out, m_out.channels);
    int r = swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_FLT, m_out.sampleRate, &in, AVSampleFormat(frame->format),
                                frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // Has to come between the allocation and swr_init, which builds the mixing matrix from the
    // options.
    if (r >= 0 && m_out.matrixEncoding)
        av_opt_set_int(m_swr, "matrix_encoding", m_out.matrixEncoding, 0);
    if (r < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    m_inFormat = frame->format;
    m_inRate = frame->sample_rate;
    m_inChannels = channels;
    m_inMask = mask;
    return true;
}

bool AudioConverter::CopiesAsIs(const AVFrame* frame) const
{
    const int channels = frame->ch_layout.nb_channels;
    const uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    // A layout without a mask does not pass even when the channel count agrees, because the order
    // of its channels is unknown. Matrix encoding does not pass either, as it needs the mixing of
    // libswresample.
    return (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) &&
           frame->sample_rate == m_out.sampleRate && channels == m_out.channels && mask && mask == m_out.channelMask &&
           !m_out.matrixEncoding;
}

namespace {

// Round to nearest in the current mode, as lrint does; the runtime library's
// lrintf/lrint are out-of-line x87 calls that cost more than the decoding.
inline int32_t RoundToInt(float v)
{
    return _mm_cvtss_si32(_mm_set_ss(v));
}
inline int32_t RoundToInt(double v)
{
    return _mm_cvtsd_si32(_mm_set_sd(v));
}

// max first with the limit second: a NaN comes out as the lower limit, as with fmax.
inline float Clamp(float v, float lo, float hi)
{
    return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(lo)), _mm_set_ss(hi)));
}
inline double Clamp(double v, double lo, double hi)
{
    return _mm_cvtsd_f64(_mm_min_sd(_mm_max_sd(_mm_set_sd(v), _mm_set_sd(lo)), _mm_set_sd(hi)));
}

}  // namespace

namespace {

// Samples from .. from + n of planar float, interleaved. Stereo, by far the
// most common, goes four samples at a time; the strided stores of the plain
// loop cost more than the rest of the conversion.
void Interleave(const float* const* planes, int channels, int from, int n, float* dst)
{
    int i = 0;
    if (channels == 2) {
        const float* l = planes[0] + from;
        const float* r = planes[1] + from;
        for (; i + 4 <= n; i += 4) {
            // From l0..l3 and r0..r3 the low unpack makes l0 r0 l1 r1 and the high one l2 r2 l3
            // r3. With n = 7 this runs once and the plain loop below does the last three.
            const __m128 a = _mm_loadu_ps(l + i), b = _mm_loadu_ps(r + i);
            _mm_storeu_ps(dst + 2 * i, _mm_unpacklo_ps(a, b));
            _mm_storeu_ps(dst + 2 * i + 4, _mm_unpackhi_ps(a, b));
        }
    }
    for (; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            dst[size_t(i) * channels + c] = planes[c][from + i];
}

}  // namespace

bool AudioConverter::Convert(const AVFrame* frame, FloatSamples* out)
{
    if (m_out.channels <= 0 || frame->sample_rate <= 0)
        return false;
    // Float in the output's rate and layout: libswresample would only copy
    // (and interleave), so that is done here without it. It holds nothing then.
    if (CopiesAsIs(frame)) {
        DropResampler();
        const int channels = m_out.channels, n = frame->nb_samples;
        // Samples already in out are kept. dst is taken only after the resize, since growing may
        // move the buffer.
        const size_t at = out->size();
        out->resize(at + size_t(n) * channels);
        float* dst = out->data() + at;
        if (frame->format == AV_SAMPLE_FMT_FLT)
            memcpy(dst, frame->extended_data[0], size_t(n) * channels * sizeof(float));
        else
            Interleave(reinterpret_cast<const float* const*>(frame->extended_data), channels, 0, n, dst);
        return true;
    }
    if (!Configure(frame))
        return false;
    // An upper bound that includes what the resampler holds. The buffer grows to it and is then
    // cut to the n samples really written; a negative n brings it back to its old size.
    const int room = swr_get_out_samples(m_swr, frame->nb_samples);
    if (room <= 0)
        return true;
    const size_t at = out->size();
    out->resize(at + size_t(room) * m_out.channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out->data() + at);
    const int n = swr_convert(m_swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    out->resize(at + size_t(n > 0 ? n : 0) * m_out.channels);
    return n >= 0;
}

void AudioConverter::PackAsIs(const AVFrame* frame, uint8_t* out)
{
    DropResampler();
    const int channels = m_out.channels, n = frame->nb_samples;
    if (frame->format == AV_SAMPLE_FMT_FLT) {
        Pack(reinterpret_cast<const float*>(frame->extended_data[0]), size_t(n) * channels, m_out.sampleCode, out);
        return;
    }
    const auto* planes = reinterpret_cast<const float* const*>(frame->extended_data);
    if (channels == 2 && m_out.sampleCode == kSample16) {
        // The usual case in one pass, interleaved in registers.
        Pack16().stereo(planes[0], planes[1], size_t(n), reinterpret_cast<int16_t*>(out));
        return;
    }
    // Interleaved a small slice at a time: the packing reads it from the
    // first-level cache, and the decoder's own data stays there.
    float slice[256];
    // Whole frames per slice: six channels give 256 / 6 = 42 frames, or 252 floats, so each turn
    // starts on a block boundary of the output.
    const int step = std::max<int>(1, int(std::size(slice)) / channels);
    const size_t bytes = size_t(m_out.BlockAlign());
    for (int at = 0; at < n; at += step) {
        const int count = std::min(step, n - at);
        Interleave(planes, channels, at, count, slice);
        Pack(slice, size_t(count) * channels, m_out.sampleCode, out + size_t(at) * bytes);
    }
}

void AudioConverter::Drain(FloatSamples* out)
{
    if (!m_swr)
        return;
    const int room = swr_get_out_samples(m_swr, 0);
    if (room <= 0)
        return;
    const size_t at = out->size();
    out->resize(at + size_t(room) * m_out.channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out->data() + at);
    // A null input tells libswresample that no more will come, so it gives out its delayed
    // samples.
    const int n = swr_convert(m_swr, &dst, room, nullptr, 0);
    out->resize(at + size_t(n > 0 ? n : 0) * m_out.channels);
}

// count is in single samples, not frames. Integer formats scale by 2 to the power of bits - 1, so
// 1.0 lands one step above the highest value and is clipped to it.
void AudioConverter::Pack(const float* in, size_t count, int sampleCode, uint8_t* out)
{
    switch (sampleCode) {
    case kSampleFloat: memcpy(out, in, count * sizeof(float)); return;
    case kSampleDouble:
        for (size_t i = 0; i < count; ++i)
            reinterpret_cast<double*>(out)[i] = in[i];
        return;
    case kSample8:
        // 8-bit PCM is unsigned with silence at 128: 0.25 becomes 32 and is stored as 160.
        for (size_t i = 0; i < count; ++i)
            out[i] = uint8_t(RoundToInt(Clamp(in[i] * 128.0f, -128.0f, 127.0f)) + 128);
        return;
    case kSample24:
        for (size_t i = 0; i < count; ++i) {
            const int32_t v = RoundToInt(Clamp(double(in[i]) * 8388608.0, -8388608.0, 8388607.0));
            // Lowest byte first: 1.5 / 32768 scales to 384, or 0x180, and is stored as 0x80, 0x01,
            // 0x00.
            out[3 * i] = uint8_t(v);
            out[3 * i + 1] = uint8_t(v >> 8);
            out[3 * i + 2] = uint8_t(v >> 16);
        }
        return;
    case kSample32:
        // Double is needed for the upper limit: float cannot hold 2147483647 and would round it up
        // to 2147483648, which the conversion to int32 turns into the lowest value.
        for (size_t i = 0; i < count; ++i)
            reinterpret_cast<int32_t*>(out)[i] =
                RoundToInt(Clamp(double(in[i]) * 2147483648.0, -2147483648.0, 2147483647.0));
        return;
    default: Pack16().interleaved(in, count, reinterpret_cast<int16_t*>(out)); return;
    }
}

}  // namespace ovavf
