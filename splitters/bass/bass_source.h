// An audio file or network stream decoded by the BASS library, delivered as
// PCM on one pin that seeks itself.
#pragma once

#include <memory>

#include "platform/dshow/source.h"
#include "splitters/bass/bass_decoder.h"

class BassSource;

// FillBuffer runs on the worker thread that CSourceStream starts, while the IMediaSeeking calls
// arrive on the caller's thread, so a seek can come in during decoding.
class BassSourceStream : public CSourceStream, public IMediaSeeking {
public:
    // Absolute, forward and backward seeking (0x7), stop position (0x10) and duration (0x20). The
    // bit for the current position, 0x8, is left out to match GetCurrentPosition, which returns
    // E_NOTIMPL.
    static constexpr DWORD kCapabilities = 0x37;
    // In bytes. For 16-bit stereo at 44100 Hz this is 512 frames, about 11.6 ms.
    static constexpr DWORD kReadSize = 2048;

    BassSourceStream(const wchar_t* path, BassSource* filter, DWORD networkBuffer, DWORD preBufferDivisor, HRESULT* phr,
                     const wchar_t* folder = nullptr);
    ~BassSourceStream() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetMediaType(CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

private:
    void Reposition();

    std::unique_ptr<BassDecoder> m_decoder;
    CCritSec m_positionLock;
    double m_rate = 1.0;
    REFERENCE_TIME m_duration = 0;
    REFERENCE_TIME m_start = 0, m_stop = 0;
    // A seek restarts sample times at 0 while the reported position moves to the target: the test
    // seeks to 10000000, reads that back and still sees a first sample that starts at 0.
    REFERENCE_TIME m_streamTime = 0, m_mediaTime = 0;
    bool m_discontinuity = false;
};

// One object plays one file: a second Load answers VFW_E_ALREADY_CONNECTED, and a Load that fails
// leaves the filter without a pin.
class BassSource : public CSource, public IFileSourceFilter {
public:
    static constexpr DWORD kNetworkBuffer = 5000;
    // The library is handed 133 for this pair: 5000 * 100 / 3750 = 133.3, cut to an integer. The
    // test spells that value out, so a change to either constant shows there.
    static constexpr DWORD kPreBufferDivisor = 3750;

    BassSource(LPUNKNOWN outer, HRESULT* phr);
    ~BassSource() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Load(LPCOLESTR path, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* mt) override;

    // Tests: where "bass.dll" is looked for instead of this module's folder.
    void SetLibraryFolder(const wchar_t* folder) { m_folder = folder; }

private:
    CStringW m_path;
    CStringW m_folder;
    BassSourceStream* m_stream = nullptr;
};
