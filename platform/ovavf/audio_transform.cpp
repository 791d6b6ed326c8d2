// Connection and streaming of the audio transform.
#include "platform/ovavf/audio_transform.h"

#include <uuids.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace ovavf {
namespace {

using namespace audio_feature;

// The ids from 2433 to 2443 leave out 2439, so they cannot be computed as the first one plus an
// index.
const FeatureRange kAudioFeatures[] = {
    {kOutputBits, 0, kSampleDouble, kSampleAuto},
    {kAmplify, 0, 1, 0},
    {kAmplifyLevel, 0, 1000, 100},
    {kEqualizer, 0, 1, 0},
    {2433, 0, 1000, 500},
    {2434, 0, 1000, 500},
    {2435, 0, 1000, 500},
    {2436, 0, 1000, 500},
    {2437, 0, 1000, 500},
    {2438, 0, 1000, 500},
    {2440, 0, 1000, 500},
    {2441, 0, 1000, 500},
    {2442, 0, 1000, 500},
    {2443, 0, 1000, 500},
    {kDsp, 0, 1, 0},
    {kChannelLayout, 0, 24, kLayoutKeep},
    {kResample, 0, 1, 0},
    {kResampleRate, 8000, 192000, 48000},
};

// FFmpeg numbers its PCM codecs in one run that ends before the first ADPCM id, so a range test is
// enough.
bool IsPcmCodec(AVCodecID id)
{
    return id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

}  // namespace

CUnknown* WINAPI AudioTransformFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    auto* f = new (std::nothrow) AudioTransformFilter(outer, phr);
    if (!f && phr)
        *phr = E_OUTOFMEMORY;
    return f;
}

AudioTransformFilter::AudioTransformFilter(LPUNKNOWN outer, HRESULT* phr)
    : CodecTransformFilter(kAudioTransformName, outer, CLSID_AudioTransform, kAudioFeatures, std::size(kAudioFeatures))
{
    (void)phr;
    InitializeCriticalSection(&m_dspLock);
}

AudioTransformFilter::~AudioTransformFilter()
{
    // The lock is deleted last, because m_dsp is used under it.
    SetDspModule(nullptr);
    DeleteCriticalSection(&m_dspLock);
}

STDMETHODIMP AudioTransformFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_ITransformControl)
        return GetInterface(static_cast<ITransformControl*>(this), ppv);
    if (riid == IID_IAudioTransformControl)
        return GetInterface(static_cast<IAudioTransformControl*>(this), ppv);
    return CodecTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// ---- connection

HRESULT AudioTransformFilter::CheckInputType(const CMediaType* mt)
{
    // Being able to parse the type is not enough: the FFmpeg library in use must also have a
    // decoder for its codec.
    AudioInputSetup setup;
    if (!DescribeAudioInput(*mt, &setup) || !avcodec_find_decoder(setup.codec))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// The output the features ask for, given this input. With resampling off, the layout kept and the
// depth automatic, 24-bit PCM with six channels at 96000 Hz stays as it is; a compressed format
// with the same rate and channels goes out as 16-bit.
AudioOutputFormat AudioTransformFilter::WantedOutput(const AudioInputSetup& in) const
{
    AudioOutputFormat f;
    f.sampleRate = m_features.Get(kResample) ? m_features.Get(kResampleRate)
                   : in.sampleRate > 0       ? in.sampleRate
                                             : 48000;
    if (!LayoutOfCode(m_features.Get(kChannelLayout), &f.channelMask, &f.matrixEncoding)) {
        f.channels = in.channels > 0 ? in.channels : 2;
        // Only the input's channel count is carried over; the positions are the default ones for
        // that count, or 0 when there are none.
        f.channelMask = DefaultChannelMask(f.channels);
    } else {
        f.channels = __builtin_popcountll(f.channelMask);
    }
    const int code = m_features.Get(kOutputBits);
    if (code == kSample16 || code == kSample24 || code == kSample32 || code == kSampleFloat || code == kSample8 ||
        code == kSampleDouble) {
        f.sampleCode = code;
    } else if (IsPcmCodec(in.codec)) {
        // Automatic: PCM keeps its depth; decoded formats go out as 16-bit.
        const bool floating = in.codec == AV_CODEC_ID_PCM_F32LE || in.codec == AV_CODEC_ID_PCM_F64LE;
        f.sampleCode = floating                 ? kSampleFloat
                       : in.bitsPerSample == 24 ? kSample24
                       : in.bitsPerSample == 32 ? kSample32
                                                : kSample16;
    } else {
        f.sampleCode = kSample16;
    }
    return f;
}

HRESULT AudioTransformFilter::GetMediaType(int position, CMediaType* mt)
{
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    // Position 0 offers this unchanged. Position 1 changes depth and layout but keeps the rate,
    // since CheckTransform refuses a type with another rate.
    AudioOutputFormat f = WantedOutput(m_input);
    if (position == 1) {
        // For renderers that take nothing but 16-bit stereo.
        if (f.sampleCode == kSample16 && f.channels == 2)
            return VFW_S_NO_MORE_ITEMS;
        f.sampleCode = kSample16;
        f.channels = 2;
        f.channelMask = AV_CH_LAYOUT_STEREO;
        f.matrixEncoding = 0;
    } else if (position > 1) {
        return VFW_S_NO_MORE_ITEMS;
    }
    FillOutputType(f, mt);
    return mt->pbFormat ? S_OK : E_OUTOFMEMORY;
}

HRESULT AudioTransformFilter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    HRESULT hr = CheckInputType(in);
    if (FAILED(hr))
        return hr;
    AudioOutputFormat f;
    if (!ReadOutputType(*out, &f))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Any depth and layout we can write; the rate is ours to choose.
    AudioInputSetup setup;
    // The result needs no test, as CheckInputType has just parsed the same type. A local setup is
    // used so that trying a type leaves m_input alone.
    DescribeAudioInput(*in, &setup);
    return f.sampleRate == WantedOutput(setup).sampleRate ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioTransformFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* mt)
{
    if (direction == PINDIR_INPUT) {
        DescribeAudioInput(*mt, &m_input);
        return S_OK;
    }
    AudioOutputFormat f;
    if (!ReadOutputType(*mt, &f))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AudioOutputFormat wanted = WantedOutput(m_input);
    // The media type has no field for matrix surround, so ReadOutputType leaves it at 0. It is put
    // back only if the layout agreed on is the wanted one; Dolby stereo would otherwise be mixed
    // as plain stereo.
    if (f.channels == wanted.channels && f.channelMask == wanted.channelMask)
        f.matrixEncoding = wanted.matrixEncoding;
    m_out = f;
    return S_OK;
}

HRESULT AudioTransformFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
        m_input = AudioInputSetup();
    else
        m_out = AudioOutputFormat();
    return S_OK;
}

HRESULT AudioTransformFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    if (!m_pInput->IsConnected() || m_out.BlockAlign() <= 0)
        return E_UNEXPECTED;
    // A quarter of a second per buffer; larger blocks go out in several samples.
    const long bytes = std::max<long>(long(m_out.sampleRate / 4) * m_out.BlockAlign(), 16384);
    return SetOutputBuffers(allocator, props, 4, bytes, m_out.BlockAlign());
}

// ---- streaming

HRESULT AudioTransformFilter::StartStreaming()
{
    if (!m_decoder.Open(m_input))
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_converter.SetOutput(m_out);
    // Makes UpdateEffects read the features again even if they did not change, because the
    // equalizer depends on the rate and channels of this connection.
    m_effectsVersion = -1;
    UpdateEffects();
    m_deliverResult = S_OK;
    m_discontinuity = true;
    m_haveTime = false;
    m_nextTime = 0;
    ReleaseOutSample();
    m_pending.clear();
    EnterCriticalSection(&m_dspLock);
    m_streaming = true;
    // The result is kept: ProcessSamples and Stop are called only on a module whose Start
    // succeeded.
    if (m_dsp && !m_dspStarted)
        m_dspStarted = m_dsp->Start();
    LeaveCriticalSection(&m_dspLock);
    return S_OK;
}

HRESULT AudioTransformFilter::StopStreaming()
{
    // ProcessSamples runs under the same lock, so Stop cannot be called in the middle of it.
    EnterCriticalSection(&m_dspLock);
    m_streaming = false;
    if (m_dsp && m_dspStarted)
        m_dsp->Stop();
    m_dspStarted = false;
    LeaveCriticalSection(&m_dspLock);
    m_decoder.Close();
    m_converter.Reset();
    ReleaseOutSample();
    m_pending.clear();
    return S_OK;
}

void AudioTransformFilter::UpdateEffects()
{
    const LONG version = m_features.Version();
    if (version == m_effectsVersion)
        return;
    // This version was taken before the values are read, so a change counted after it makes the
    // next call read them again.
    m_effectsVersion = version;
    std::array<double, kEqualizerBands> gains{};
    for (int b = 0; b < kEqualizerBands; ++b)
        gains[b] = AudioEqualizer::BandGainDb(m_features.Get(EqualizerBandFeature(b)));
    m_equalize = m_features.Get(kEqualizer) != 0;
    if (m_equalize)
        m_equalizer.Configure(m_out.sampleRate, m_out.channels, gains);
    // A level of 150 gives a gain of 1.5. Level 100 gives exactly 1.0f, which the comparisons in
    // ProcessFrame and DeliverBlock rely on.
    m_gain = m_features.Get(kAmplify) ? float(m_features.Get(kAmplifyLevel)) / 100.0f : 1.0f;
    m_dspOn = m_features.Get(kDsp) != 0;
}

void AudioTransformFilter::DecodePacket(const InputPacket& packet)
{
    if (packet.discontinuity) {
        // The result of an earlier packet is cleared first, since DeliverPending sends nothing
        // while it holds a failure. The flag is set only after that call, so it marks the first
        // sample after the break and not the last one before it.
        m_deliverResult = S_OK;
        DeliverPending();  // what came before the break goes out with its own times
        m_discontinuity = true;
        m_haveTime = false;
    }
    // The first stamp after a start or a seek is where the sound begins, whatever
    // delay the decoder has before its first frame.
    if (packet.timed && !m_haveTime) {
        m_nextTime = packet.start;
        m_haveTime = true;
    }
    UpdateEffects();
    m_deliverResult = S_OK;
    // A damaged packet costs its samples, never the stream.
    if (packet.size <= 0 || !m_decoder.Decode(packet.data, size_t(packet.size), packet.timed ? packet.start : INT64_MIN,
                                              [this](AVFrame* f) { ProcessFrame(f); }))
        m_discontinuity = true;
}

void AudioTransformFilter::ProcessFrame(AVFrame* frame)
{
    // One packet can decode to several frames; once delivery has failed, the rest are skipped.
    if (FAILED(m_deliverResult))
        return;
    const LONGLONG pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    // Times follow the samples from there: the stamps of variable-rate audio in
    // some containers come from the byte position.
    if (pts != AV_NOPTS_VALUE && !m_haveTime) {
        m_nextTime = pts;
        m_haveTime = true;
    }
    // With no float effect on, float in the output's rate and layout goes
    // straight from the decoder's planes into the output format.
    if (m_gain == 1.0f && !m_equalize && m_converter.CopiesAsIs(frame)) {
        if (frame->nb_samples > 0) {
            // PendingRoom and CommitBlock have to be called as a pair with the same frame count,
            // because CommitBlock works out from it where the room began.
            m_converter.PackAsIs(frame, PendingRoom(frame->nb_samples));
            CommitBlock(frame->nb_samples);
        }
        return;
    }
    m_float.clear();
    if (!m_converter.Convert(frame, &m_float)) {
        m_discontinuity = true;
        return;
    }
    DeliverBlock();
}

void AudioTransformFilter::DeliverBlock()
{
    const int frames = int(m_float.size() / size_t(m_out.channels));
    if (frames <= 0)
        return;
    // Gain comes before the equalizer, and clipping only in Pack: a sample raised to 1.5 can still
    // be brought below 1.0 by a band that cuts.
    if (m_gain != 1.0f)
        for (float& v : m_float)
            v *= m_gain;
    if (m_equalize)
        m_equalizer.Process(m_float.data(), frames);
    AudioConverter::Pack(m_float.data(), m_float.size(), m_out.sampleCode, PendingRoom(frames));
    CommitBlock(frames);
}

// Returns where the next block is to be packed: behind the data in the held output sample if it
// fits there, otherwise at the end of m_pending. Only one of the two holds data at a time, and
// CommitBlock tells which by m_outSample.
uint8_t* AudioTransformFilter::PendingRoom(int frames)
{
    // Twice the frames, because the DSP module works in place and may return up to double the
    // count. 1024 frames of 16-bit stereo ask for 8192 bytes.
    const size_t room = size_t(frames) * m_out.BlockAlign() * 2;
    if (m_outSample && m_outFill + room > m_outSize)
        DeliverPending();
    // Only the first block sets the start; the times of later ones are counted from it.
    if (PendingBytes() == 0)
        m_pendingStart = m_nextTime;
    // Packed straight into the output sample: no copy, and less of the
    // decoder's data pushed out of the cache.
    if (m_pending.empty() && !m_outSample && SUCCEEDED(m_deliverResult)) {
        IMediaSample* sample = nullptr;
        BYTE* bits = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (SUCCEEDED(hr) && (FAILED(sample->GetPointer(&bits)) || !bits)) {
            sample->Release();
            hr = E_FAIL;
        }
        if (FAILED(hr)) {
            // The caller still gets room to write, in m_pending. With a failure recorded,
            // DeliverPending drops those bytes without sending them.
            m_deliverResult = hr;
        } else {
            m_outSample = sample;
            m_outBits = bits;
            m_outSize = size_t(sample->GetSize());
        }
    }
    if (m_outSample && m_outFill + room <= m_outSize)
        return m_outBits + m_outFill;
    ReleaseOutSample();  // an empty one: what it held went out above
    const size_t at = m_pending.size();
    m_pending.resize(at + room);
    return m_pending.data() + at;
}

void AudioTransformFilter::CommitBlock(int frames)
{
    const int block = m_out.BlockAlign(), channels = m_out.channels;
    const size_t room = size_t(frames) * block * 2;
    // PendingRoom has already grown m_pending by room, so the block starts that far before its
    // end; the sample's fill level has not moved yet.
    const size_t at = m_outSample ? m_outFill : m_pending.size() - room;
    uint8_t* packed = m_outSample ? m_outBits + at : m_pending.data() + at;
    if (m_dspOn && !m_out.IsFloat()) {
        EnterCriticalSection(&m_dspLock);
        if (m_dsp && m_dspStarted) {
            const int n = m_dsp->ProcessSamples(reinterpret_cast<short*>(packed), frames, m_out.BitsPerSample(),
                                                channels, m_out.sampleRate);
            // Keeps the module's count inside the room reserved for it. What is kept, and the time
            // that follows from it, go by this count and not by the decoded one.
            frames = std::clamp(n, 0, frames * 2);
        }
        LeaveCriticalSection(&m_dspLock);
    }
    if (m_outSample)
        m_outFill = at + size_t(frames) * block;
    else
        m_pending.resize(at + size_t(frames) * block);
    // Counted from the start of the pending data and not added up block by block, so rounding does
    // not pile up. At 44100 Hz 1024 frames are 232199 units of 100 ns and 2048 frames are 464399,
    // one more than twice the first.
    m_nextTime = m_pendingStart + LONGLONG(PendingBytes() / size_t(block)) * 10000000 / m_out.sampleRate;
    // Small frames are gathered to a tenth of a second. At 48000 Hz that is 4800 frames, so blocks
    // of 1024 go out with the fifth.
    if (PendingBytes() >= size_t(m_out.sampleRate / 10) * size_t(block))
        DeliverPending();
}

void AudioTransformFilter::ReleaseOutSample()
{
    if (m_outSample)
        m_outSample->Release();
    m_outSample = nullptr;
    m_outBits = nullptr;
    m_outSize = m_outFill = 0;
}

// Sends what is pending and leaves nothing behind, even after a failure. A held output sample goes
// out whole in one turn; data in m_pending is copied into as many samples as it needs.
void AudioTransformFilter::DeliverPending()
{
    const int block = m_out.BlockAlign();
    const int frames = block > 0 ? int(PendingBytes() / size_t(block)) : 0;
    // Exchanging 0 for 0 changes nothing and serves as an atomic 64-bit read. It is read once, so
    // the samples of one call share the same shift.
    const LONGLONG shift = InterlockedCompareExchange64(&m_timeShift, 0, 0);
    int done = 0;
    while (done < frames && SUCCEEDED(m_deliverResult)) {
        IMediaSample* out = m_outSample;
        int n = frames;
        // From here out owns the reference, and the Release after Deliver gives it back;
        // ReleaseOutSample must not find it again.
        m_outSample = nullptr;
        if (!out) {
            HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
            if (FAILED(hr)) {
                m_deliverResult = hr;
                break;
            }
            BYTE* bits = nullptr;
            out->GetPointer(&bits);
            // With room for 12000 frames, 20000 pending ones go out as 12000 and then 8000.
            n = std::min(frames - done, int(out->GetSize() / block));
            if (!bits || n <= 0) {
                out->Release();
                m_deliverResult = E_FAIL;
                break;
            }
            memcpy(bits, m_pending.data() + size_t(done) * block, size_t(n) * block);
        }
        // Both times come from the running frame count, so the stop of one sample is exactly the
        // start of the next.
        REFERENCE_TIME start = m_pendingStart + LONGLONG(done) * 10000000 / m_out.sampleRate + shift;
        REFERENCE_TIME stop = m_pendingStart + LONGLONG(done + n) * 10000000 / m_out.sampleRate + shift;
        out->SetTime(&start, &stop);
        out->SetMediaTime(nullptr, nullptr);
        out->SetSyncPoint(TRUE);
        out->SetDiscontinuity(m_discontinuity);
        out->SetPreroll(FALSE);
        out->SetActualDataLength(n * block);
        m_discontinuity = false;
        const HRESULT hr = m_pOutput->Deliver(out);
        out->Release();
        done += n;
        if (hr != S_OK)
            m_deliverResult = hr;
    }
    // Gives back a sample that was not sent because m_deliverResult was already a failure and the
    // loop did not run.
    ReleaseOutSample();
    m_pending.clear();
}

// The order follows the data: the decoder's last frames pass through the converter, so its
// resampler can be emptied only after them. The final DeliverPending sends the rest that is
// shorter than a tenth of a second.
void AudioTransformFilter::DrainDecoder()
{
    if (!m_decoder.IsOpen())
        return;
    m_deliverResult = S_OK;
    m_decoder.Drain([this](AVFrame* f) { ProcessFrame(f); });
    // DeliverBlock takes all of m_float, and the last frame's samples may still be in it; they
    // would be sent twice.
    m_float.clear();
    m_converter.Drain(&m_float);
    DeliverBlock();
    DeliverPending();
}

// Unlike DrainDecoder, this throws away what is held at each stage, so no sound from before a seek
// follows it. Clearing m_haveTime lets the next time stamp set the clock anew.
void AudioTransformFilter::FlushDecoder()
{
    m_decoder.Flush();
    m_converter.Reset();
    m_equalizer.Reset();
    ReleaseOutSample();
    m_pending.clear();
    m_haveTime = false;
}

}  // namespace ovavf
