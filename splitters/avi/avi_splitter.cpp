/*
 * Turns a parsed AVI file into output pins with one media type each, and answers seek, time format
 * and key frame calls from its chunk index. BuildOutputPins comes first: it stops the rebuild
 * worker, replaces m_file and marks the file as broken when no stream has chunks. In the frame
 * format a position is a chunk number of the first video stream; MediaToFrames and FramesToMedia
 * convert it, while the base class is handed media times. Chunk lists are read under the stream's
 * lock, because the rebuild worker may be appending to them, and the durations have a lock of
 * their own.
 */
#include "splitters/avi/avi_splitter.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <cstdio>

#include "splitters/base/async_url_reader.h"
#include "splitters/util/byte_fields.h"
#include "splitters/util/dshow_utils.h"

namespace {
// CheckConnect compares the owner of the other pin with these three class ids.
const CLSID kVmr7 = {0xB87BEB7B, 0x8D29, 0x423F, {0xAE, 0x4D, 0x65, 0x82, 0xC1, 0x01, 0x75, 0xAC}};
const CLSID kVmr9 = {0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}};
const CLSID kOverlayMixer = {0xCD8743A1, 0x3736, 0x11D0, {0x9E, 0x69, 0x00, 0xC0, 0x4F, 0xD7, 0xC1, 0x5B}};

// Leaves half as much room again over the size the header suggests: 100000 becomes 150000. A
// suggestion of zero selects the fallback.
DWORD SampleSizeOr(DWORD suggested, DWORD fallback)
{
    return suggested ? suggested * 3 / 2 : fallback;
}

// The one media type of a stream; false when the stream gets no pin.
bool BuildStreamType(const AviStream& s, CMediaType& mt, const char*& label)
{
    const AviStreamHeader& h = s.strh;
    if (h.fccType == AviCode("vids")) {
        label = "Video";
        std::vector<BYTE> bih = s.strf;
        // A short format block is filled up with zeros, so the reads at fixed offsets below stay
        // in range.
        if (bih.size() < sizeof(BITMAPINFOHEADER))
            bih.resize(sizeof(BITMAPINFOHEADER), 0);
        DWORD compression = ReadLe<DWORD>(bih, 16);
        WORD bits = ReadLe<WORD>(bih, 14);
        mt.majortype = MEDIATYPE_Video;
        // Uncompressed video has no usable code of its own, so the bit depth picks the subtype;
        // any other compression value becomes the subtype directly.
        if (compression == BI_RGB || compression == BI_BITFIELDS) {
            switch (bits) {
            case 1: mt.subtype = MEDIASUBTYPE_RGB1; break;
            case 4: mt.subtype = MEDIASUBTYPE_RGB4; break;
            case 8: mt.subtype = MEDIASUBTYPE_RGB8; break;
            case 16: mt.subtype = MEDIASUBTYPE_RGB565; break;
            case 24: mt.subtype = MEDIASUBTYPE_RGB24; break;
            case 32: mt.subtype = MEDIASUBTYPE_ARGB32; break;
            default: mt.subtype = GUID_NULL; break;
            }
        } else {
            mt.subtype = FOURCCMap(compression);
        }
        mt.formattype = FORMAT_VideoInfo;
        // The 48 bytes are the VIDEOINFOHEADER fields that come before its bitmap header. The
        // stream's whole format block follows, so a palette or codec data behind the bitmap header
        // is kept.
        BYTE* f = mt.AllocFormatBuffer(ULONG(48 + bih.size()));
        if (!f)
            return false;
        memset(f, 0, 48);
        memcpy(f + 48, bih.data(), bih.size());
        auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(f);
        // Frame time in 100 ns units: scale 1001 and rate 30000 give 333666. With a rate of zero
        // it stays 0, which also skips the bit rate below.
        if (h.dwRate)
            vih->AvgTimePerFrame = REFERENCE_TIME(uint64_t(h.dwScale) * 10000000 / h.dwRate);
        if (!s.chunks.empty() && vih->AvgTimePerFrame > 0) {
            uint64_t sum = 0;
            for (const ChunkEntry& c : s.chunks)
                sum += c.size;
            // Average bits per chunk times chunks per second. Chunks averaging 5000 bytes at
            // 400000 units each give 40000 * 10000000 / 400000 = 1000000 bits per second.
            vih->dwBitRate = DWORD((sum * 8 / s.chunks.size()) * 10000000 / uint64_t(vih->AvgTimePerFrame));
        }
        LONG w = ReadLe<LONG>(bih, 4), hgt = ReadLe<LONG>(bih, 8);
        // The height may be negative for a top-down picture, hence abs. The fallback allows four
        // bytes per pixel: 640 by 480 gives 1228800.
        mt.SetSampleSize(SampleSizeOr(h.dwSuggestedBufferSize, DWORD(uint64_t(abs(w)) * abs(hgt) * 4)));
        return true;
    }
    if (h.fccType == AviCode("auds")) {
        label = "Audio";
        if (s.BlockAlign() == 0)
            return false;
        std::vector<BYTE> wfx = s.strf;
        // A block of 16 bytes ends before cbSize; the padding makes the whole WAVEFORMATEX
        // readable.
        if (wfx.size() < sizeof(WAVEFORMATEX))
            wfx.resize(sizeof(WAVEFORMATEX), 0);
        auto* w = reinterpret_cast<WAVEFORMATEX*>(wfx.data());
        if (w->wFormatTag == WAVE_FORMAT_PCM) {
            if (s.strf.size() == 16)
                w->cbSize = 0;
            // For PCM the block size follows from the other fields, so the stored value is
            // replaced: 2 channels of 16 bits give 4.
            w->nBlockAlign = WORD(w->nChannels * w->wBitsPerSample / 8);
        }
        mt.majortype = MEDIATYPE_Audio;
        mt.subtype = w->wFormatTag == 0xFFFE ? MEDIASUBTYPE_PCM : FOURCCMap(w->wFormatTag);
        mt.formattype = FORMAT_WaveFormatEx;
        if (!mt.SetFormat(wfx.data(), ULONG(wfx.size())))
            return false;
        // The fallback holds one second at four bytes per sample: 2 channels at 48000 Hz give
        // 384000.
        mt.SetSampleSize(SampleSizeOr(h.dwSuggestedBufferSize, DWORD(w->nChannels * w->nSamplesPerSec * 4)));
        return true;
    }
    if (h.fccType == AviCode("txts") || h.fccType == AviCode("mids")) {
        label = h.fccType == AviCode("txts") ? "Text" : "Midi";
        mt.majortype = h.fccType == AviCode("txts") ? MEDIATYPE_Text : MEDIATYPE_Midi;
        mt.subtype = GUID_NULL;
        mt.formattype = FORMAT_None;
        mt.SetSampleSize(SampleSizeOr(h.dwSuggestedBufferSize, 1048576));
        return true;
    }
    if (h.fccType == AviCode("iavs")) {
        label = "Interleaved";
        std::vector<BYTE> dv = s.strf;
        // DVINFO takes 32 bytes; a shorter block is filled up with zeros.
        if (dv.size() < 32)
            dv.resize(32, 0);
        mt.majortype = MEDIATYPE_Interleaved;
        mt.subtype = FOURCCMap(h.fccHandler);
        mt.formattype = FORMAT_DvInfo;
        if (!mt.SetFormat(dv.data(), ULONG(dv.size())))
            return false;
        mt.SetSampleSize(SampleSizeOr(h.dwSuggestedBufferSize, 1048576));
        return true;
    }
    return false;
}

// Converts from the system's ANSI code page. Copying through c_str ends the result at the first
// null character, so anything stored behind a terminator is dropped. Empty or unconvertible text
// gives an empty string.
CStringW Widen(const std::string& s)
{
    CStringW out;
    int n = MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    if (n > 0) {
        std::wstring w(size_t(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), w.data(), n);
        out = w.c_str();
    }
    return out;
}
}  // namespace

// ---- output pin

HRESULT CAviSplitterOutputPin::CheckConnect(IPin* pin)
{
    // Streams of these three video types are not connected to the filters listed at the top. The
    // types lock is released before the other filter is asked for its class id, so it is not held
    // during calls into foreign code.
    bool planar = false;
    {
        CAutoLock lock(&m_typesLock);
        for (const CMediaType& mt : m_mts)
            planar = planar || (mt.majortype == MEDIATYPE_Video &&
                                (mt.subtype == FOURCCMap(AviCode("IV32")) || mt.subtype == FOURCCMap(AviCode("IV31")) ||
                                 mt.subtype == FOURCCMap(AviCode("IF09"))));
    }
    if (planar) {
        CLSID clsid = GetFilterClsid(GetPinOwner(pin));
        if (clsid == kVmr7 || clsid == kVmr9 || clsid == kOverlayMixer)
            return E_FAIL;
    }
    return CBaseSplitterOutputPin::CheckConnect(pin);
}

// ---- filter

CAviSplitterFilter::CAviSplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CAviSplitterFilter"), outer, phr, CLSID_MorvaAviSplitter)
{
    m_alternativeCommandLoop = true;
}

CAviSplitterFilter::~CAviSplitterFilter()
{
    // The demultiplexing thread reads the file and the rebuild worker fills its index.
    StopDemuxThread();
    StopRebuildWorker();
    m_file.reset();
}

// Takes its file through Load instead of an upstream pin, so the input pin made by the base is
// removed.
CAviSourceFilter::CAviSourceFilter(LPUNKNOWN outer, HRESULT* phr) : CAviSplitterFilter(outer, phr)
{
    m_clsid = CLSID_MorvaAviSource;
    DeleteInputPin();
}

STDMETHODIMP CAviSplitterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // One pointer serves both interface ids, which works as long as IKeyFrameSetting2 extends
    // IKeyFrameSetting.
    if (riid == __uuidof(IKeyFrameSetting) || riid == __uuidof(IKeyFrameSetting2))
        return GetInterface(static_cast<IKeyFrameSetting2*>(this), ppv);
    if (riid == __uuidof(IKeyFrameInfo))
        return GetInterface(static_cast<IKeyFrameInfo*>(this), ppv);
    return CBaseSplitterFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CAviSplitterFilter::Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt)
{
    // One file per filter: a second Load must not pretend it opened the new one.
    if (m_sourceReader)
        return E_UNEXPECTED;
    return CBaseSplitterFilter::Load(name, mt);
}

HRESULT CAviSplitterFilter::CreateSourceReader(LPCWSTR name, IAsyncReader** reader)
{
    if (_wcsnicmp(name, L"http://", 7) != 0)
        return CBaseSplitterFilter::CreateSourceReader(name, reader);
    HRESULT hr = S_OK;
    auto* r = new (std::nothrow) CAsyncUrlReader(name, &hr);
    if (!r)
        return E_OUTOFMEMORY;
    // Holds a temporary reference during the query. If the query succeeds, the caller's reference
    // keeps the reader alive; if it fails, the release below deletes it.
    r->NonDelegatingAddRef();
    hr = r->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(reader));
    r->NonDelegatingRelease();
    return hr;
}

HRESULT CAviSplitterFilter::BuildOutputPins(IAsyncReader* reader)
{
    // The worker uses m_file without a lock on the pointer, so it must have ended before the file
    // is replaced.
    StopRebuildWorker();
    if (m_file) {
        std::unique_ptr<CAviFile> old = std::move(m_file);
        // Waits until a thread that still holds the old file's lock has let go. The lock is
        // declared after the pointer, so it is released before the file is deleted.
        CAutoLock lock(old.get());
    }
    m_cursor.clear();
    // Zero makes the next PrepareDemux run a first pass for the new file, and the other two values
    // restart the idle count of ScanStep.
    m_headerDuration = 0;
    m_idlePasses = 0;
    m_lastScanLength = -1;

    HRESULT hr = S_OK;
    auto file = std::unique_ptr<CAviFile>(new (std::nothrow) CAviFile(reader, &hr));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    // Stored only after the file was built successfully; on the failures above, m_file stays empty
    // and methods that test it report that nothing is open.
    m_file = std::move(file);

    CAutoLock flock(m_file.get());
    {
        CAutoLock dlock(&m_durationLock);
        m_start = m_current = m_newStart = 0;
        m_duration = m_stop = m_newStop = m_file->GetTotalDuration();
    }
    // One stream with chunks is enough for the file to count as indexed.
    bool indexed = false;
    for (size_t i = 0; i < m_file->StreamCount(); i++) {
        CAutoLock slock(&m_file->Stream(i)->lock);
        indexed = indexed || !m_file->Stream(i)->chunks.empty();
    }
    m_broken = !indexed;
    if (!indexed)
        m_file->SetStreaming();

    for (size_t i = 0; i < m_file->StreamCount(); i++) {
        AviStream& s = *m_file->Stream(i);
        CAutoLock slock(&s.lock);
        // In an indexed file, a stream without chunks has nothing to play and gets no pin. Without
        // an index, empty lists say nothing, so each stream with a known type is offered.
        if (indexed && s.chunks.empty())
            continue;
        CMediaType mt;
        const char* label = "";
        if (!BuildStreamType(s, mt, label))
            continue;
        CStringW name;
        // An unnamed video stream 0 becomes "Video 0". The strings returned by Widen live until
        // the end of this statement, so the pointers remain valid during Format.
        name.Format(L"%s %d", s.name.empty() ? static_cast<LPCWSTR>(Widen(label)) : static_cast<LPCWSTR>(Widen(s.name)),
                    int(i));
        hr = AcceptStreamType(mt);
        if (FAILED(hr))
            return hr;
        HRESULT pinHr = S_OK;
        auto pin = std::make_unique<CAviSplitterOutputPin>(std::vector<CMediaType>{mt}, name, this, this, &pinHr);
        if (FAILED(pinHr))
            return pinHr;
        // The pin is filed under the stream's index, so numbers do not shift when an earlier
        // stream gets no pin.
        AttachOutputPin(DWORD(i), std::move(pin));
    }

    static const struct {
        const char code[5];
        LPCWSTR key;
    } kTags[] = {{"INAM", L"TITL"}, {"IART", L"AUTH"}, {"ICOP", L"CPYR"}, {"ISBJ", L"DESC"}};
    // Tags absent from the file are skipped, so no empty text is stored for them.
    for (const auto& tag : kTags) {
        auto it = m_file->m_info.find(AviCode(tag.code));
        if (it != m_file->m_info.end())
            StoreText(tag.key, Widen(it->second));
    }
    // One position for each stream the main header declares, all starting at the first chunk.
    m_cursor.assign(m_file->m_avih.dwStreams, 0);
    return OutputPinCount() > 0 ? S_OK : E_FAIL;
}

// Takes no stream lock, so callers lock the returned stream before they read its chunks. The
// pointer belongs to m_file and ends with it. If there is no video stream, index is left
// untouched.
AviStream* CAviSplitterFilter::FirstVideo(size_t* index) const
{
    if (!m_file)
        return nullptr;
    for (size_t i = 0; i < m_file->StreamCount(); i++)
        if (m_file->Stream(i)->IsVideo()) {
            if (index)
                *index = i;
            return m_file->Stream(i);
        }
    return nullptr;
}

// ---- key frames

int64_t CAviSplitterFilter::ChooseKeyFrame(const AviStream& s, REFERENCE_TIME t, LONG direction) const
{
    // The caller must hold the stream's lock. The result is a chunk number, or -1 when no choice
    // can be made.
    int64_t c = s.ChunkAtTime(t);
    if (c < 0)
        return -1;
    const ChunkEntry& e = s.chunks[size_t(c)];
    // Key frame 0 is accepted only for time 0, and a stream with fewer than five key frames gives
    // no answer at all.
    if ((t != 0 && e.keyFrameNumber == 0) || s.keyFrames.size() < 5)
        return -1;
    int64_t k = e.keyFrameNumber;
    // With key frames at 100 and 200, a time in chunk 130 yields k = 100 and next = 200.
    auto next = s.keyFrames.upper_bound(uint32_t(k));
    // Behind the last key frame there is nothing to move forward to, so even a positive direction
    // gets the one before.
    if (next == s.keyFrames.end() || direction < 0)
        return k;
    int64_t n = *next;
    if (direction > 0)
        return n;
    // Direction 0 takes the nearer one: chunk 130 is 30 from 100 and 70 from 200, so it gives 100.
    // At chunk 150 the distances are equal and the later one, 200, wins.
    return (c - k) < (n - c) ? k : n;
}

STDMETHODIMP CAviSplitterFilter::SetKeyFrameSeek(LONG value)
{
    m_keyFrameSeek = value;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::GetKeyFrameSeek(LONG* value)
{
    if (!value)
        return E_INVALIDARG;
    *value = m_keyFrameSeek;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::ClearSeekMoved()
{
    m_seekMoved = false;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::SetSeekDirection(LONG direction)
{
    m_seekDirection = direction;
    return S_OK;
}

// Returns S_OK even when no key frame was found, so callers have to test the chunk number for -1.
// Times up to zero give chunk 0 without looking at the file.
STDMETHODIMP CAviSplitterFilter::FindKeyFrame(LONG direction, REFERENCE_TIME time, LONGLONG* chunk)
{
    if (!chunk)
        return E_INVALIDARG;
    if (time <= 0) {
        *chunk = 0;
        return S_OK;
    }
    *chunk = -1;
    AviStream* s = FirstVideo();
    if (s) {
        CAutoLock lock(&s->lock);
        *chunk = ChooseKeyFrame(*s, time, direction);
    }
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::CountKeyFrames(UINT* count)
{
    CheckPointer(count, E_POINTER);
    if (!m_file)
        return E_UNEXPECTED;
    // The file came without an index, so a count could still change while chunks are being added.
    if (m_broken)
        return E_NOTIMPL;
    *count = 0;
    AviStream* s = FirstVideo();
    if (!s)
        return S_OK;
    CAutoLock lock(&s->lock);
    UINT n = 0;
    for (const ChunkEntry& c : s->chunks)
        n += c.fKeyFrame ? 1 : 0;
    *count = n;
    // S_FALSE tells the caller that every chunk is a key frame, which also holds for a stream
    // without chunks (0 equals 0).
    return n == s->chunks.size() ? S_FALSE : S_OK;
}

// On entry count holds the room in times, on return the number of entries written. With room for
// 10 and 3 key frames it becomes 3; with more key frames than room, the list is cut off without an
// error.
STDMETHODIMP CAviSplitterFilter::ListKeyFrames(const GUID* format, REFERENCE_TIME* times, UINT* count)
{
    CheckPointer(count, E_POINTER);
    if (!m_file)
        return E_UNEXPECTED;
    if (m_broken)
        return E_NOTIMPL;
    if (!format || !times)
        return E_POINTER;
    bool frames = *format == TIME_FORMAT_FRAME;
    if (!frames && *format != TIME_FORMAT_MEDIA_TIME)
        return E_INVALIDARG;
    UINT room = *count, filled = 0;
    AviStream* s = FirstVideo();
    if (s) {
        CAutoLock lock(&s->lock);
        // In the frame format the entry is the chunk number itself; otherwise it is the chunk's
        // start time, worked out from its number and the bytes before it.
        for (size_t i = 0; i < s->chunks.size() && filled < room; i++)
            if (s->chunks[i].fKeyFrame)
                times[filled++] = frames ? REFERENCE_TIME(i) : s->ChunkTime(uint32_t(i), s->chunks[i].sizeBefore);
    }
    *count = filled;
    return S_OK;
}

// ---- time formats

STDMETHODIMP CAviSplitterFilter::IsFormatSupported(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == TIME_FORMAT_MEDIA_TIME || *format == TIME_FORMAT_FRAME ? S_OK : S_FALSE;
}

STDMETHODIMP CAviSplitterFilter::QueryPreferredFormat(GUID* format)
{
    CheckPointer(format, E_POINTER);
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::GetTimeFormat(GUID* format)
{
    CheckPointer(format, E_POINTER);
    *format = m_timeFormat;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::IsUsingTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == m_timeFormat ? S_OK : S_FALSE;
}

STDMETHODIMP CAviSplitterFilter::SetTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    // Compared with S_OK because the answer for an unsupported format, S_FALSE, is a success code
    // that FAILED would let through.
    if (IsFormatSupported(format) != S_OK)
        return E_FAIL;
    m_timeFormat = *format;
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::GetDuration(LONGLONG* duration)
{
    CheckPointer(duration, E_POINTER);
    if (!m_file)
        return VFW_E_NOT_CONNECTED;
    // The length in frames is the number of chunks indexed so far, so it can grow while a rebuild
    // runs.
    if (m_timeFormat == TIME_FORMAT_FRAME) {
        AviStream* s = FirstVideo();
        if (!s)
            return E_UNEXPECTED;
        CAutoLock lock(&s->lock);
        *duration = LONGLONG(s->chunks.size());
        return S_OK;
    }
    return CBaseSplitterFilter::GetDuration(duration);
}

// Fails only when there is no video stream. The chunk number comes from ChunkAtTime and can be
// negative when no chunk matches, as ChooseKeyFrame also expects.
HRESULT CAviSplitterFilter::MediaToFrames(LONGLONG media, LONGLONG* frames)
{
    AviStream* s = FirstVideo();
    if (!s)
        return E_FAIL;
    CAutoLock lock(&s->lock);
    *frames = s->ChunkAtTime(media);
    return S_OK;
}

HRESULT CAviSplitterFilter::FramesToMedia(LONGLONG frames, LONGLONG* media)
{
    AviStream* s = FirstVideo();
    if (!s)
        return E_FAIL;
    CAutoLock lock(&s->lock);
    // Valid frames run from 0 to the count minus one. The position just behind the last frame is
    // refused, so ApplySeekPositions handles the end on its own.
    if (frames < 0 || frames >= LONGLONG(s->chunks.size()))
        return E_FAIL;
    *media = s->ChunkTime(uint32_t(frames), s->chunks[size_t(frames)].sizeBefore);
    return S_OK;
}

STDMETHODIMP CAviSplitterFilter::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                   const GUID* sourceFormat)
{
    CheckPointer(target, E_POINTER);
    // A null format stands for the one currently set, so passing null twice simply copies the
    // value.
    GUID to = targetFormat ? *targetFormat : m_timeFormat;
    GUID from = sourceFormat ? *sourceFormat : m_timeFormat;
    if (to == from) {
        *target = source;
        return S_OK;
    }
    if (from == TIME_FORMAT_MEDIA_TIME && to == TIME_FORMAT_FRAME)
        return MediaToFrames(source, target);
    if (from == TIME_FORMAT_FRAME && to == TIME_FORMAT_MEDIA_TIME)
        return FramesToMedia(source, target);
    return E_FAIL;
}

STDMETHODIMP CAviSplitterFilter::GetStopPosition(LONGLONG* stop)
{
    HRESULT hr = CBaseSplitterFilter::GetStopPosition(stop);
    // The base answers in media time; the value is passed by copy, so the same variable can take
    // the frame number.
    if (SUCCEEDED(hr) && m_timeFormat == TIME_FORMAT_FRAME)
        hr = MediaToFrames(*stop, stop);
    return hr;
}

STDMETHODIMP CAviSplitterFilter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    HRESULT hr = CBaseSplitterFilter::GetPositions(current, stop);
    if (SUCCEEDED(hr) && m_timeFormat == TIME_FORMAT_FRAME) {
        // Either pointer may be null when the caller wants one position only.
        if (current && FAILED(MediaToFrames(*current, current)))
            return E_FAIL;
        if (stop && FAILED(MediaToFrames(*stop, stop)))
            return E_FAIL;
    }
    return hr;
}

HRESULT CAviSplitterFilter::ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                               DWORD stopFlags)
{
    // In media time the base can do all the work. In frames, the present positions are turned into
    // frame numbers, the request is resolved against them, and the result goes to the base as
    // media time. At 25 frames per second, frame 110 becomes 44000000.
    if (m_timeFormat != TIME_FORMAT_FRAME)
        return CBaseSplitterFilter::ApplySeekPositions(caller, current, currentFlags, stop, stopFlags);
    const DWORD kBits = AM_SEEKING_PositioningBitsMask;
    LONGLONG curFrames = 0, stopFrames = 0;
    if (FAILED(MediaToFrames(m_current, &curFrames)) || FAILED(MediaToFrames(m_stop, &stopFrames)))
        return E_FAIL;
    LONGLONG newCur = curFrames, newStop = stopFrames;
    ResolveSeekPositions(curFrames, stopFrames, current, currentFlags, stop, stopFlags, newCur, newStop);
    // These start as the present positions, so a side that is not being moved keeps its value.
    LONGLONG curMedia = m_current, stopMedia = m_stop;
    if (current && (currentFlags & kBits) != AM_SEEKING_NoPositioning && FAILED(FramesToMedia(newCur, &curMedia)))
        return E_FAIL;
    if (stop && (stopFlags & kBits) != AM_SEEKING_NoPositioning) {
        LONGLONG count = 0;
        GetDuration(&count);
        // With 1000 chunks the last frame is 999, so a stop of 1000 has no chunk to convert and
        // the full duration is used. The base is called directly because this class would answer
        // in frames.
        if (newStop >= count) {
            CBaseSplitterFilter::GetDuration(&stopMedia);
        } else if (FAILED(FramesToMedia(newStop, &stopMedia))) {
            return E_FAIL;
        }
    }
    // The positions are already resolved, so the flags must say absolute; a relative flag would
    // make the base add the offset a second time. The bits outside the positioning mask are passed
    // on unchanged.
    DWORD cf = current ? (currentFlags & ~kBits) | AM_SEEKING_AbsolutePositioning : 0;
    DWORD sf = stop ? (stopFlags & ~kBits) | AM_SEEKING_AbsolutePositioning : 0;
    // A side that asked for no positioning keeps its flags, or the base would take the filled-in
    // value for a seek.
    if (current && (currentFlags & kBits) == AM_SEEKING_NoPositioning)
        cf = currentFlags;
    if (stop && (stopFlags & kBits) == AM_SEEKING_NoPositioning)
        sf = stopFlags;
    // The caller's variables are overwritten, so from here on they hold media times instead of
    // frame numbers.
    if (current)
        *current = curMedia;
    if (stop)
        *stop = stopMedia;
    return CBaseSplitterFilter::ApplySeekPositions(caller, current, cf, stop, sf);
}

// While m_seekMoved is set, an absolute request gets its position replaced by m_start. Relative
// requests and calls without a current position are left alone, and ClearSeekMoved switches this
// off.
void CAviSplitterFilter::AdjustSeekPositions(REFERENCE_TIME, REFERENCE_TIME, DWORD_PTR, LONGLONG* current,
                                             DWORD currentFlags, LONGLONG*, DWORD)
{
    if (m_seekMoved && current && (currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning)
        *current = m_start;
}
