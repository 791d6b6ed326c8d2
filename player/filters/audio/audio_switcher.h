/*
 * Joins a stream-switcher filter to a COM control interface, so that one object both processes
 * media samples and takes the player's settings. The overrides of the switcher base form the
 * streaming side: checking the input type, building the output type, transforming samples, and
 * handling flushes and new segments. The interface methods form the control side. The two sides
 * share the members at the end of the class, some of which inline getters return without taking a
 * lock.
 */
#pragma once
// The player's audio filter ("Audio Relay"): picks the active audio input and
// processes each PCM or float block: channel routing by a user matrix,
// down-sampling to 44.1 kHz, normalising, boost, pitch correction for changed
// playback rates, a time shift and rate-rescaled time stamps.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/dshow/audio_switcher_iid.h"
#include "player/filters/audio/channel_resampler.h"
#include "player/filters/audio/pitch_shifter.h"
#include "player/filters/audio/stream_switcher.h"

// {18C16B08-6497-420E-AD14-22D21C2CEAB7}; the filter is not registered.
inline constexpr CLSID CLSID_AudioSwitcherFilter = {
    0x18C16B08, 0x6497, 0x420E, {0xAD, 0x14, 0x22, 0xD2, 0x1C, 0x2C, 0xEA, 0xB7}};

// The name the filter has in a graph.
inline constexpr wchar_t kAudioRelayName[] = L"Audio Relay";

// Lies above EC_USER (0x8000), the range DirectShow leaves to applications, so it cannot collide
// with a system event code.
inline constexpr long EC_AUDIO_OUTPUT_TYPE_CHANGED = 0x8200;
// Sizes both matrix dimensions and the route table. It is part of the interface's parameter types,
// so callers must be rebuilt when it changes. A channel mask in a DWORD has room for it, as 18 is
// below 32.
inline constexpr int kMaxAudioChannels = 18;

// The order of the methods fixes their vtable slots; inserting or moving one breaks callers built
// against the old order.
struct IAudioSwitcherFilter : public IUnknown {
    STDMETHOD(GetInputChannelMask)(DWORD* pMask) = 0;
    // Takes a pointer to the whole array, so the compiler checks both dimensions. The caller must
    // supply all 18 x 18 DWORDs, 1296 bytes.
    STDMETHOD(GetChannelMatrix)(bool* pCustom, DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels]) = 0;
    STDMETHOD(SetChannelMatrix)(bool custom, const DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels]) = 0;
    STDMETHOD_(int, GetInputChannelCount)() = 0;
    STDMETHOD_(bool, GetResampleTo44100)() = 0;
    STDMETHOD(SetResampleTo44100)(bool resample) = 0;
    STDMETHOD_(REFERENCE_TIME, GetTimeShift)() = 0;
    // The shift is signed and in units of 100 ns, so 500 ms is 5,000,000.
    STDMETHOD(SetTimeShift)(REFERENCE_TIME shift) = 0;
    STDMETHOD(GetLevelSettings)(bool* pNormalize, bool* pRecover, float* pBoost) = 0;
    STDMETHOD(SetLevelSettings)(bool normalize, bool recover, float boost) = 0;
    STDMETHOD(GetPitchCorrection)(bool* pOn) = 0;
    STDMETHOD(SetPitchCorrection)(bool on) = 0;
    STDMETHOD(SetPlaybackRate)(float rate) = 0;
    STDMETHOD(SetRescaledTimestamps)(bool on) = 0;
    STDMETHOD(ResetTimestamps)() = 0;
    STDMETHOD(SetNotifyWindow)(HWND window, UINT message) = 0;
};

class CAudioSwitcherFilter : public CStreamSwitcherFilter, public IAudioSwitcherFilter {
public:
    struct ChannelRoute {
        DWORD speaker;  // one bit set
        // A mask of 0x5, for example, selects input channels 0 and 2 for this speaker.
        DWORD inputs;   // bit j = input channel j
    };

    CAudioSwitcherFilter(LPUNKNOWN lpunk, HRESULT* phr);
    ~CAudioSwitcherFilter();

    // Supplies the single set of IUnknown methods both bases need, forwarding to the owner so that
    // they share one reference count.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckInputType(const CMediaType* pmt) override;
    HRESULT TransformSample(IMediaSample* pIn, IMediaSample* pOut) override;
    // The input type is passed by value, so it can be edited into the output type without altering
    // the caller's copy.
    CMediaType BuildOutputType(CMediaType mtIn, long* cbBuffer) override;
    void OnOutputTypeChanged(const CMediaType& mtIn, const CMediaType& mtOut) override;
    HRESULT ForwardEndFlush() override;
    HRESULT ForwardNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;
    STDMETHODIMP Enable(long lIndex, DWORD dwFlags) override;

    // IAudioSwitcherFilter
    STDMETHODIMP GetInputChannelMask(DWORD* pMask) override;
    STDMETHODIMP GetChannelMatrix(bool* pCustom, DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels]) override;
    STDMETHODIMP SetChannelMatrix(bool custom, const DWORD (*matrix)[kMaxAudioChannels][kMaxAudioChannels]) override;
    STDMETHODIMP_(int) GetInputChannelCount() override;
    STDMETHODIMP_(bool) GetResampleTo44100() override { return m_resample; }
    STDMETHODIMP SetResampleTo44100(bool resample) override;
    STDMETHODIMP_(REFERENCE_TIME) GetTimeShift() override { return m_timeShift; }
    STDMETHODIMP SetTimeShift(REFERENCE_TIME shift) override;
    STDMETHODIMP GetLevelSettings(bool* pNormalize, bool* pRecover, float* pBoost) override;
    STDMETHODIMP SetLevelSettings(bool normalize, bool recover, float boost) override;
    STDMETHODIMP GetPitchCorrection(bool* pOn) override;
    STDMETHODIMP SetPitchCorrection(bool on) override;
    STDMETHODIMP SetPlaybackRate(float rate) override;
    STDMETHODIMP SetRescaledTimestamps(bool on) override;
    STDMETHODIMP ResetTimestamps() override;
    STDMETHODIMP SetNotifyWindow(HWND window, UINT message) override;

    // For tests and diagnostics.
    double SamplePeak() const { return m_samplePeak; }
    double LastGain() const { return m_lastGain; }
    bool LastBlockPitchCorrected() const { return m_lastPitch; }
    float LastPitchFactor() const { return m_lastPitchFactor; }
    bool IsReady() const { return m_floatBuffer && m_channelBuffer; }

private:
    bool GainStageWanted(int outChannels) const;
    // Lengths are in frames, not bytes: 480 frames of 16-bit stereo take 1920 bytes. In such an
    // interleaved block, channel 1 starts at byte 2 and has a stride of 4.
    void RouteBlock(const WAVEFORMATEX& in, const BYTE* src, BYTE* dst, int frames, int outChannels);
    // Output channel c of the matrix (c below the route count), a sample every outStride bytes.
    void RouteChannel(const WAVEFORMATEX& in, const BYTE* src, int frames, int c, BYTE* out, size_t outStride);

    CCritSec m_csTransform;
    std::vector<ChannelRoute> m_routes[kMaxAudioChannels];
    bool m_custom = false;
    DWORD m_matrix[kMaxAudioChannels][kMaxAudioChannels] = {};
    // Volatile forces a real read or write at each access, but does not make several settings
    // change as one.
    volatile bool m_resample = false;
    volatile REFERENCE_TIME m_timeShift = 0;
    std::vector<std::unique_ptr<OvMMPlayer::ChannelResampler>> m_resamplers;
    // Starts above zero, so a division by the peak is defined before any sample is measured; 1 /
    // 0.1 gives 10.
    double m_samplePeak = 0.1;
    volatile bool m_normalize = false;
    volatile bool m_recover = false;
    volatile float m_boost = 1.0f;
    // Zero is a valid stream time, so the start value is one no ordinary time stamp has.
    REFERENCE_TIME m_runStart = INT64_MIN;
    REFERENCE_TIME m_runStop = INT64_MIN;
    volatile bool m_rescaled = false;
    volatile bool m_pitchCorrection = true;
    // Wider than the float the setter takes: 1.1f arrives as about 1.10000002, so an exact
    // comparison with 1.1 fails. Cancelling the pitch rise of rate 1.25 takes a factor of 0.8.
    volatile double m_rate = 1.0;
    std::unique_ptr<OvMMPlayer::PitchShifter> m_pitchShifter;
    REFERENCE_TIME m_nextStart = 0;
    REFERENCE_TIME m_nextStop = 1;
    // Neither array records its length, so code that fills them must keep to the allocated size
    // itself.
    std::unique_ptr<float[]> m_floatBuffer;
    std::unique_ptr<float[]> m_channelBuffer;
    // Null until a window is set. Posting to a null handle would put the message in the calling
    // thread's own queue.
    HWND m_notifyWindow = nullptr;
    UINT m_notifyMessage = 0;
    double m_lastGain = 1.0;
    bool m_lastPitch = false;
    float m_lastPitchFactor = 1.0f;
};
