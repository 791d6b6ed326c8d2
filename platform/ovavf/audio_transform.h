// "MORVA Audio/Transform": decodes every audio type our splitters hand out to PCM
// with libavcodec, converts rate and speaker layout with libswresample, applies the
// equalizer and the amplifier, and passes blocks through the player's DSP module.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/ovavf/audio_codec_map.h"
#include "platform/ovavf/audio_decoder.h"
#include "platform/ovavf/audio_equalizer.h"
#include "platform/ovavf/audio_output.h"
#include "platform/ovavf/codec_transform.h"

namespace ovavf {

class AudioTransformFilter : public CodecTransformFilter, public IAudioTransformControl {
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    ~AudioTransformFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // CTransformFilter
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* mt) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

    // IAudioTransformControl
    HRESULT STDMETHODCALLTYPE GetStreamInfo(AudioStreamInfo* info, int input) override;
    HRESULT STDMETHODCALLTYPE SetDspModule(OvMMPlayer::IWinamp2dspBridge* module) override;
    UINT STDMETHODCALLTYPE GetStreamCount() override;
    HRESULT STDMETHODCALLTYPE GetStreamName(int index, LPWSTR buffer, int size) override;
    int STDMETHODCALLTYPE GetCurrentStream() override;
    HRESULT STDMETHODCALLTYPE SelectStream(int index) override;
    HRESULT STDMETHODCALLTYPE SetTimeShift(LONGLONG shift) override;

private:
    AudioTransformFilter(LPUNKNOWN outer, HRESULT* phr);

    // CodecTransformFilter
    void DecodePacket(const InputPacket& packet) override;
    void DrainDecoder() override;
    void FlushDecoder() override;
    void DescribeOutput(LPWSTR buffer, int capacity) override;

    // The output the features ask for, given the input.
    AudioOutputFormat WantedOutput(const AudioInputSetup& in) const;
    void ProcessFrame(AVFrame* frame);
    // Effects, packing, DSP and delivery of m_float (interleaved, output layout).
    void DeliverBlock();
    // Blocks are gathered into output samples of about a tenth of a second (one
    // delivery per decoded frame costs more than the decoding): room for frames
    // more behind what is pending, twice that for a DSP module that lengthens
    // the block. CommitBlock then takes the block packed there through the DSP
    // module and delivers what has gathered.
    uint8_t* PendingRoom(int frames);
    void CommitBlock(int frames);
    void DeliverPending();
    size_t PendingBytes() const { return m_outFill + m_pending.size(); }
    void ReleaseOutSample();
    void UpdateEffects();

    AudioInputSetup m_input;
    AudioOutputFormat m_out;
    AudioDecoder m_decoder;
    AudioConverter m_converter;
    AudioEqualizer m_equalizer;
    LONG m_effectsVersion = -1;
    bool m_equalize = false;
    bool m_dspOn = false;  // the feature, read once per change: blocks ask per frame
    float m_gain = 1.0f;

    // Streaming state (under the receive lock).
    FloatSamples m_float;
    // Packed output not yet delivered: straight in the output sample being
    // filled, or, for a block larger than an output buffer, gathered here and
    // split over several samples.
    IMediaSample* m_outSample = nullptr;
    BYTE* m_outBits = nullptr;
    size_t m_outSize = 0, m_outFill = 0;
    PackedSamples m_pending;
    LONGLONG m_pendingStart = 0;
    bool m_haveTime = false;
    LONGLONG m_nextTime = 0;  // 100-ns units, before the time shift
    volatile LONGLONG m_timeShift = 0;

    // DSP module (under m_dspLock).
    CRITICAL_SECTION m_dspLock;
    OvMMPlayer::IWinamp2dspBridge* m_dsp = nullptr;
    bool m_dspStarted = false;
    bool m_streaming = false;
};

}  // namespace ovavf
