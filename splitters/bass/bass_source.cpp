/*
 * Makes a DirectShow source filter out of a BassDecoder. Load creates the single output pin, whose
 * constructor opens the decoder; from then on the pin's worker thread announces a segment in
 * OnThreadStartPlay and fills samples in FillBuffer until the stop position or the end of the
 * data. Seeks arrive on other threads through SetPositions, which changes the positions under
 * m_positionLock and then lets Reposition halt the worker, move the decoder and start the worker
 * again. Positions are in 100 ns units here and in milliseconds in the decoder.
 */
#include "splitters/bass/bass_source.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "framework/dshow/ovs_class_ids.h"
#include "splitters/util/media_time_seeking.h"

namespace {
constexpr REFERENCE_TIME kUnknownDuration = 500000;  // 50 ms for a stream of unknown length
// FOURCCMap puts the wave format tag into the first field of the common media subtype GUID, which
// is the form WAVEFORMATEXTENSIBLE expects in SubFormat.
const GUID kPcmSubformat = FOURCCMap(WAVE_FORMAT_PCM);
const GUID kFloatSubformat = FOURCCMap(WAVE_FORMAT_IEEE_FLOAT);
}  // namespace

// Reports failure through phr, which must not be null. A pin whose phr holds a failure may have no
// decoder or a closed one and must be deleted, as Load does.
BassSourceStream::BassSourceStream(const wchar_t* path, BassSource* filter, DWORD networkBuffer, DWORD preBufferDivisor,
                                   HRESULT* phr, const wchar_t* folder)
    : CSourceStream(NAME("BassSourceStream"), phr, filter, L"Output")
{
    if (FAILED(*phr))
        return;
    // The decoder reports a missing library by throwing. The exceptions end here as HRESULTs,
    // since they must not pass through the COM method Load. bad_alloc has to be caught first
    // because it derives from std::exception.
    try {
        m_decoder = std::make_unique<BassDecoder>(networkBuffer, preBufferDivisor, folder);
    } catch (const std::bad_alloc&) {
        *phr = E_OUTOFMEMORY;
        return;
    } catch (const std::exception&) {
        *phr = E_FAIL;
        return;
    }
    if (!m_decoder->Open(path)) {
        *phr = E_FAIL;
        return;
    }
    const QWORD length = m_decoder->GetLength();
    // Milliseconds to 100 ns units: a length of 2000 ms becomes 20000000.
    m_duration = length ? REFERENCE_TIME(length) * 10000 : kUnknownDuration;
    m_stop = m_duration;
}

BassSourceStream::~BassSourceStream() = default;

STDMETHODIMP BassSourceStream::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT BassSourceStream::GetMediaType(CMediaType* mt)
{
    const DWORD channels = m_decoder->Channels();
    const WORD bits = WORD(m_decoder->BytesPerSample() * 8);
    // Bytes of one sample over all channels: 16-bit stereo gives 4, and at 44100 Hz a rate of
    // 176400 bytes per second.
    const WORD blockAlign = WORD(m_decoder->BytesPerSample() * channels);
    // The plain WAVEFORMATEX with the PCM tag describes integer samples in one or two channels;
    // more channels or float samples need the longer structure.
    const bool extensible = channels > 2 || m_decoder->IsFloat();
    mt->InitMediaType();
    mt->SetType(&MEDIATYPE_Audio);
    mt->SetSubtype(&MEDIASUBTYPE_PCM);
    mt->SetFormatType(&FORMAT_WaveFormatEx);
    mt->SetSampleSize(blockAlign);
    mt->SetTemporalCompression(FALSE);
    const ULONG size = extensible ? sizeof(WAVEFORMATEXTENSIBLE) : sizeof(WAVEFORMATEX);
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt->AllocFormatBuffer(size));
    if (!wfx)
        return E_OUTOFMEMORY;
    memset(wfx, 0, size);
    wfx->wFormatTag = extensible ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_PCM;
    wfx->nChannels = WORD(channels);
    wfx->nSamplesPerSec = m_decoder->SampleRate();
    wfx->wBitsPerSample = bits;
    wfx->nBlockAlign = blockAlign;
    wfx->nAvgBytesPerSec = DWORD(blockAlign) * m_decoder->SampleRate();
    if (extensible) {
        auto* ext = reinterpret_cast<WAVEFORMATEXTENSIBLE*>(wfx);
        // Counts only the bytes that follow the WAVEFORMATEX part.
        wfx->cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        ext->Samples.wValidBitsPerSample = bits;
        // Zero assigns the channels to no particular speakers.
        ext->dwChannelMask = 0;
        ext->SubFormat = m_decoder->IsFloat() ? kFloatSubformat : kPcmSubformat;
    }
    return S_OK;
}

HRESULT BassSourceStream::DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props)
{
    if (!alloc || !props)
        return E_POINTER;
    props->cBuffers = 1;
    props->cbBuffer = 4096;
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = alloc->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    // The allocator may settle on other values than those asked for; a smaller buffer is refused.
    return actual.cbBuffer < props->cbBuffer ? E_FAIL : S_OK;
}

HRESULT BassSourceStream::OnThreadStartPlay()
{
    REFERENCE_TIME start, stop;
    double rate;
    {
        CAutoLock lock(&m_positionLock);
        // The first sample after each start is marked as a break in the stream.
        m_discontinuity = true;
        start = m_start;
        stop = m_stop;
        rate = m_rate;
    }
    // Sent from copies, after the lock is released, so that no downstream call runs while the
    // position lock is held.
    return DeliverNewSegment(start, stop, rate);
}

HRESULT BassSourceStream::FillBuffer(IMediaSample* sample)
{
    // Held for the whole fill, so the decoder and both times cannot be changed by a seek in the
    // middle of a sample.
    CAutoLock lock(&m_positionLock);
    const bool live = m_decoder->IsLive();
    // S_FALSE makes the base class send the end of the stream. A live stream ignores the stop
    // position, since its duration is only a placeholder.
    if (m_mediaTime >= m_stop && !live)
        return S_FALSE;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data)
        return E_POINTER;
    // The read is bounded by the actual size of the sample, whatever the allocator gave.
    const DWORD room = std::min<DWORD>(kReadSize, DWORD(sample->GetSize()));
    DWORD n = m_decoder->GetData(data, room);
    if (n == 0) {
        if (!live)
            return S_FALSE;
        // A live stream that has nothing yet plays silence.
        n = room;
        // 8-bit PCM is unsigned with its middle at 0x80; for the wider formats silence is zero.
        memset(data, m_decoder->BytesPerSample() == 1 ? 0x80 : 0, n);
    }
    // For example 4096 bytes at 176400 bytes per second last 232199 units, about 23 ms.
    const REFERENCE_TIME span = REFERENCE_TIME(QWORD(n) * 10000000 / m_decoder->BytesPerSecond());
    sample->SetActualDataLength(long(n));
    // Two clocks run side by side: the stream time starts again at 0 with a seek, while the media
    // time is the position within the source. After a seek to 30 s the next sample has stream time
    // 0 and media time 30 s.
    REFERENCE_TIME start = m_streamTime, stop = m_streamTime + span;
    sample->SetTime(&start, &stop);
    REFERENCE_TIME mediaStart = m_mediaTime, mediaStop = m_mediaTime + span;
    sample->SetMediaTime(&mediaStart, &mediaStop);
    m_streamTime += span;
    m_mediaTime += span;
    // Decoded PCM needs no earlier sample, so playback can begin at any of them.
    sample->SetSyncPoint(TRUE);
    if (m_discontinuity) {
        sample->SetDiscontinuity(TRUE);
        m_discontinuity = false;
    }
    return S_OK;
}

STDMETHODIMP BassSourceStream::GetCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    *caps = kCapabilities;
    return S_OK;
}

STDMETHODIMP BassSourceStream::CheckCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    return (kCapabilities != 0 || *caps == 0) ? S_OK : S_FALSE;
}

STDMETHODIMP BassSourceStream::IsFormatSupported(const GUID* format)
{
    return MediaTimeIsFormatSupported(format);
}

STDMETHODIMP BassSourceStream::QueryPreferredFormat(GUID* format)
{
    return MediaTimePreferredFormat(format);
}

STDMETHODIMP BassSourceStream::GetTimeFormat(GUID* format)
{
    return QueryPreferredFormat(format);
}

STDMETHODIMP BassSourceStream::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP BassSourceStream::SetTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP BassSourceStream::GetDuration(LONGLONG* duration)
{
    CheckPointer(duration, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *duration = m_duration;
    return S_OK;
}

STDMETHODIMP BassSourceStream::GetStopPosition(LONGLONG* stop)
{
    CheckPointer(stop, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *stop = m_stop;
    return S_OK;
}

STDMETHODIMP BassSourceStream::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                 const GUID* sourceFormat)
{
    return MediaTimeConvert(target, targetFormat, source, sourceFormat);
}

STDMETHODIMP BassSourceStream::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    const DWORD currentPositioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopPositioning = stopFlags & AM_SEEKING_PositioningBitsMask;
    // Stop flags may hold positioning bits only, and a start can be absolute or relative but not
    // incremental. The check comes before any change, so a refused call leaves the positions as
    // they were.
    if ((stopFlags & ~DWORD(AM_SEEKING_PositioningBitsMask)) ||
        (currentFlags && currentPositioning != AM_SEEKING_AbsolutePositioning &&
         currentPositioning != AM_SEEKING_RelativePositioning))
        return E_INVALIDARG;
    bool reposition = false;
    {
        CAutoLock lock(&m_positionLock);
        // The start is settled before the stop, because an incremental stop counts from the new
        // start: a start of 30 s and a stop of 10 s give 40 s.
        if (current && currentPositioning == AM_SEEKING_AbsolutePositioning)
            m_start = *current;
        else if (current && currentPositioning == AM_SEEKING_RelativePositioning)
            m_start += *current;
        if (stop && stopPositioning == AM_SEEKING_AbsolutePositioning)
            m_stop = *stop;
        else if (stop && stopPositioning == AM_SEEKING_IncrementalPositioning)
            m_stop = m_start + *stop;
        else if (stop && stopPositioning == AM_SEEKING_RelativePositioning)
            m_stop += *stop;
        if (stopPositioning == AM_SEEKING_AbsolutePositioning || stopPositioning == AM_SEEKING_IncrementalPositioning)
            reposition = true;
        if (currentPositioning) {
            m_streamTime = 0;
            m_mediaTime = m_start;
            reposition = true;
        }
    }
    // Called after the block above has released the lock, as Reposition requires.
    if (reposition)
        Reposition();
    return S_OK;
}

void BassSourceStream::Reposition()
{
    // Not under the position lock: the streaming thread may wait for it in
    // FillBuffer while it is being stopped. Flushing first frees a thread
    // blocked on a buffer a paused renderer holds.
    if (!ThreadExists()) {
        CAutoLock lock(&m_positionLock);
        // 100 ns units to milliseconds: 30000000 becomes 3000.
        m_decoder->SetPosition(QWORD(m_start / 10000));
        return;
    }
    DeliverBeginFlush();
    // Waits until the worker has left its delivery loop, so no sample from the old position
    // follows the flush.
    Stop();
    {
        CAutoLock lock(&m_positionLock);
        m_decoder->SetPosition(QWORD(m_start / 10000));
    }
    // Ends the flush before the worker runs again; downstream would refuse the new samples
    // otherwise.
    DeliverEndFlush();
    // The restarted worker passes through OnThreadStartPlay, which announces the new segment and
    // marks the discontinuity.
    Run();
}

// Gives the start last set by a seek, not the media time that advances with the samples. Both
// pointers are required.
STDMETHODIMP BassSourceStream::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    CheckPointer(current, E_POINTER);
    CheckPointer(stop, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *current = m_start;
    *stop = m_stop;
    return S_OK;
}

STDMETHODIMP BassSourceStream::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    CAutoLock lock(&m_positionLock);
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = m_duration;
    return S_OK;
}

STDMETHODIMP BassSourceStream::SetRate(double rate)
{
    CAutoLock lock(&m_positionLock);
    // Only stored here; downstream hears of it with the next segment, which OnThreadStartPlay
    // sends.
    m_rate = rate;
    return S_OK;
}

STDMETHODIMP BassSourceStream::GetRate(double* rate)
{
    CheckPointer(rate, E_POINTER);
    CAutoLock lock(&m_positionLock);
    *rate = m_rate;
    return S_OK;
}

STDMETHODIMP BassSourceStream::GetPreroll(LONGLONG* preroll)
{
    return NoPreroll(preroll);
}

BassSource::BassSource(LPUNKNOWN outer, HRESULT* phr) : CSource(NAME("BassSource"), outer, CLSID_MorvaBassSource)
{
    if (phr)
        *phr = S_OK;
}

BassSource::~BassSource() = default;

STDMETHODIMP BassSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP BassSource::Load(LPCOLESTR path, const AM_MEDIA_TYPE*)
{
    CheckPointer(path, E_POINTER);
    CAutoLock lock(&m_cStateLock);
    // One filter serves one file: once a pin exists, further loads are refused.
    if (m_iPins > 0)
        return VFW_E_ALREADY_CONNECTED;
    HRESULT hr = S_OK;
    // The pin's base class adds it to the filter while it is being constructed, and the filter
    // then owns it. An empty m_folder is passed as null, which makes the decoder use the folder of
    // its own module.
    auto* stream = new (std::nothrow) BassSourceStream(path, this, kNetworkBuffer, kPreBufferDivisor, &hr,
                                                       m_folder.IsEmpty() ? nullptr : m_folder.GetString());
    if (!stream)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        // Deleting the pin also takes it off the filter, so a later Load is not refused by the pin
        // count.
        delete stream;
        return hr;
    }
    m_stream = stream;
    // Stored only after success, so a failed Load leaves no path behind.
    m_path = path;
    return S_OK;
}

STDMETHODIMP BassSource::GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE*)
{
    CheckPointer(path, E_POINTER);
    // The caller gets its own copy and must free it with CoTaskMemFree.
    return AMGetWideString(m_path, path);
}
