/*
 * Splits an ASF file into DirectShow output pins and can play it while it is still being written.
 * Load opens the file twice: m_demux delivers packets and m_scan only builds an index, so neither
 * disturbs the other's read position. A worker thread runs the index passes in ScanLoop and moves
 * m_stop forward, which limits how far RunDemux reads ahead; RepositionDemux copies the new index
 * entries before it seeks by time. m_scanLock guards the scan index, and StopScan has to end the
 * worker before the contexts are closed.
 */
#include "splitters/asf/asf_splitter.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "platform/dshow/mtype.h"

namespace {
constexpr REFERENCE_TIME kSecond = 10000000;
constexpr AVRational kMicroseconds = {1, 1000000};
// A second of eight channels of 192 kHz floats, with room to spare.
constexpr int64_t kMaxAudioSample = 16 << 20;

// BuildOutputPins refuses the whole file for these tags, in either case of letters.
bool IsScreenCodec(uint32_t tag)
{
    return tag == MAKEFOURCC('M', 'S', 'S', '1') || tag == MAKEFOURCC('m', 's', 's', '1') ||
           tag == MAKEFOURCC('M', 'S', 'S', '2') || tag == MAKEFOURCC('m', 's', 's', '2');
}

GUID RgbSubtype(int bits)
{
    switch (bits) {
    case 1: return MEDIASUBTYPE_RGB1;
    case 4: return MEDIASUBTYPE_RGB4;
    case 8: return MEDIASUBTYPE_RGB8;
    case 16: return MEDIASUBTYPE_RGB565;
    case 24: return MEDIASUBTYPE_RGB24;
    case 32: return MEDIASUBTYPE_ARGB32;
    default: return GUID_NULL;
    }
}

bool BuildVideoType(const AVCodecParameters* par, CMediaType& mt)
{
    const int extra = std::max(par->extradata_size, 0);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(ULONG(sizeof(VIDEOINFOHEADER) + extra)));
    if (!vih)
        return false;
    memset(vih, 0, sizeof(VIDEOINFOHEADER) + size_t(extra));
    vih->rcSource = vih->rcTarget = RECT{0, 0, par->width, par->height};
    BITMAPINFOHEADER& bmi = vih->bmiHeader;
    // biSize counts the codec's private data too, which follows the header directly; a decoder
    // learns its length from this.
    bmi.biSize = DWORD(sizeof(BITMAPINFOHEADER) + extra);
    bmi.biWidth = par->width;
    bmi.biHeight = par->height;
    bmi.biPlanes = 1;
    bmi.biBitCount = WORD(par->bits_per_coded_sample);
    bmi.biCompression = par->codec_tag;
    bmi.biSizeImage = DWORD(par->height * (bmi.biBitCount / 8) * par->width);
    if (extra)
        memcpy(vih + 1, par->extradata, size_t(extra));
    mt.majortype = MEDIATYPE_Video;
    mt.formattype = FORMAT_VideoInfo;
    mt.SetTemporalCompression(TRUE);
    mt.SetVariableSize();
    // Tags 0 and 3 are BI_RGB and BI_BITFIELDS, not four-character codes, so the bit depth has to
    // choose the subtype. A depth unknown to RgbSubtype fails here, and the stream gets no pin.
    mt.subtype =
        (par->codec_tag == 0 || par->codec_tag == 3) ? RgbSubtype(bmi.biBitCount) : GUID(FOURCCMap(par->codec_tag));
    return mt.subtype != GUID_NULL;
}

bool BuildAudioType(const AVCodecParameters* par, CMediaType& mt)
{
    const int extra = std::max(par->extradata_size, 0);
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(ULONG(sizeof(WAVEFORMATEX) + extra)));
    if (!wfx)
        return false;
    memset(wfx, 0, sizeof(WAVEFORMATEX) + size_t(extra));
    wfx->wFormatTag = WORD(par->codec_tag);
    wfx->nChannels = WORD(par->ch_layout.nb_channels);
    wfx->nSamplesPerSec = DWORD(par->sample_rate);
    wfx->nAvgBytesPerSec = DWORD(par->bit_rate / 8);
    wfx->nBlockAlign = WORD(par->block_align);
    wfx->wBitsPerSample = WORD(par->bits_per_coded_sample);
    wfx->cbSize = WORD(extra);
    if (extra)
        memcpy(wfx + 1, par->extradata, size_t(extra));
    // PCM block alignment is computed, not taken from the file: 16 bits in 2 channels give 4
    // bytes.
    if (wfx->wFormatTag == WAVE_FORMAT_PCM) {
        if (wfx->cbSize == 16)
            wfx->cbSize = 0;
        wfx->nBlockAlign = WORD(wfx->wBitsPerSample * wfx->nChannels / 8);
    }
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = par->codec_tag == WAVE_FORMAT_EXTENSIBLE ? MEDIASUBTYPE_PCM : GUID(FOURCCMap(par->codec_tag));
    mt.formattype = FORMAT_WaveFormatEx;
    // Both factors come from the file: a damaged header must not overflow the size into
    // an allocator request no buffer can meet.
    const int64_t size = std::min<int64_t>(
        std::max<int64_t>(int64_t(wfx->nChannels) * wfx->nSamplesPerSec * 4, wfx->nBlockAlign), kMaxAudioSample);
    // 48000 Hz in 2 channels gives 384000 bytes, a second of 4-byte samples; a larger block
    // alignment wins, and 16 MiB is the ceiling.
    mt.SetSampleSize(ULONG(size));
    if (size == 0)
        mt.SetVariableSize();
    return true;
}
}  // namespace

CASFSplitterFilter::CASFSplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CASFSplitterFilter"), outer, phr, CLSID_MorvaAsfSplitter)
{}

CASFSplitterFilter::~CASFSplitterFilter()
{
    // The demultiplexing thread reads through the contexts: it must be gone first.
    StopDemuxThread();
    StopScan();
    m_demux.Close();
    m_scan.Close();
}

CASFSourceFilter::CASFSourceFilter(LPUNKNOWN outer, HRESULT* phr) : CASFSplitterFilter(outer, phr)
{
    m_clsid = CLSID_MorvaAsfSource;
    DeleteInputPin();
}

STDMETHODIMP CASFSplitterFilter::Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt)
{
    CheckPointer(name, E_POINTER);
    // The value 1 is a flag passed as a pointer and must never be dereferenced. It turns on stream
    // mode, which skips the first index pass in BuildOutputPins.
    m_streamMode = mt == reinterpret_cast<const AM_MEDIA_TYPE*>(1);
    m_fileName = name;
    // The counts belong to the old contexts; kept, they would make AdoptScanIndex leave out the
    // first entries of the new file.
    m_adopted.clear();
    if (!m_demux.Open(name) || !m_scan.Open(name)) {
        m_demux.Close();
        m_scan.Close();
        m_fileName.Empty();
        return E_FAIL;
    }
    HRESULT hr = ReleaseOutputPins();
    if (SUCCEEDED(hr))
        hr = BuildOutputPins(nullptr);
    if (FAILED(hr)) {
        m_fileName.Empty();
        return hr;
    }
    SortChapters();
    m_syncReader = nullptr;
    return S_OK;
}

// Gives the latest time to which a stream is indexed, in 100 ns units, or -1 with no entries: a
// last entry at 2500 ms gives 25000000. It takes no lock itself, so the caller must hold
// m_scanLock.
REFERENCE_TIME CASFSplitterFilter::IndexedEnd()
{
    REFERENCE_TIME end = -1;
    AVFormatContext* ctx = m_scan.Context();
    for (unsigned i = 0; ctx && i < ctx->nb_streams; i++) {
        AVStream* st = ctx->streams[i];
        const int count = avformat_index_get_entries_count(st);
        if (count <= 0)
            continue;
        const AVIndexEntry* last = avformat_index_get_entry(st, count - 1);
        const int64_t us = av_rescale_q_rnd(last->timestamp, st->time_base, kMicroseconds, AV_ROUND_NEAR_INF);
        end = std::max<REFERENCE_TIME>(end, us * 10);
    }
    return end;
}

HRESULT CASFSplitterFilter::BuildOutputPins(IAsyncReader*)
{
    AVFormatContext* ctx = m_demux.Context();
    if (!ctx)
        return E_POINTER;
    m_current = m_newStart = 0;
    // libavformat counts in microseconds, DirectShow in 100 ns units; 0 stands for an unknown
    // duration.
    const REFERENCE_TIME duration = ctx->duration > 0 ? ctx->duration * 10 : 0;
    SetDuration(duration);
    m_stop = m_newStop = 0;
    for (unsigned i = 0; i < ctx->nb_streams; i++) {
        const AVCodecParameters* par = ctx->streams[i]->codecpar;
        CMediaType mt;
        const wchar_t* name = nullptr;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            if (IsScreenCodec(par->codec_tag))
                return E_FAIL;
            if (!BuildVideoType(par, mt))
                continue;
            name = L"Video";
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (!BuildAudioType(par, mt))
                continue;
            name = L"Audio";
        } else if (par->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            mt.majortype = MEDIATYPE_Text;
            mt.subtype = GUID_NULL;
            mt.formattype = FORMAT_None;
            mt.SetSampleSize(0x100000);
            name = L"Subtitle";
        } else {
            continue;
        }
        HRESULT pinHr = S_OK;
        auto pin = std::make_unique<CBaseSplitterOutputPin>(std::vector<CMediaType>{mt}, name, this, this, &pinHr);
        // Keyed by the libavformat stream index, which RunDemux puts into TrackNumber. Skipped
        // streams leave gaps in the numbering.
        if (SUCCEEDED(pinHr))
            AttachOutputPin(i, std::move(pin));
    }
    {
        CAutoLock lock(&m_scanLock);
        for (unsigned i = 0; i < ctx->nb_streams; i++)
            if (avformat_index_get_entries_count(ctx->streams[i]) == 0)
                m_broken = true;
        // Up to a second of indexing here gives a first stop position before the worker starts: if
        // 12 s of 60 s get indexed, m_stop is 12 s.
        const int pass = m_streamMode ? -1 : m_scan.IndexPass(1000);
        const REFERENCE_TIME indexed = pass >= 0 ? IndexedEnd() : -1;
        // Fully indexed: everything up to the duration can be read.
        m_stop = m_newStop = (pass == 1 || indexed < 0) ? duration : indexed;
    }
    return OutputPinCount() > 0 ? S_OK : E_FAIL;
}

bool CASFSplitterFilter::PrepareDemux()
{
    StopScan();
    // Set before the thread exists, since the worker clears it when its loop ends; set afterwards,
    // it could stay true with no scan running.
    m_scanning = true;
    if (!m_scanWorker.Create())
        m_scanning = false;
    // A worker that cannot be created is no failure: only the background indexing is lost.
    return true;
}

bool CASFSplitterFilter::StopWorker()
{
    StopScan();
    return true;
}

void CASFSplitterFilter::StopScan()
{
    if (m_scanWorker.ThreadExists()) {
        // A pass lasts at most 30 ms: waiting without a limit is safe, and the
        // worker must be gone before the contexts are.
        m_scanWorker.CallWorker(0);
        m_scanWorker.Close();
    }
    m_scanning = false;
}

DWORD CASFSplitterFilter::ScanWorker::ThreadProc()
{
    m_filter->ScanLoop();
    m_filter->m_scanning = false;
    // The loop may have ended by itself, yet StopScan will still send a request. Waiting for it
    // here and replying keeps CallWorker from blocking forever.
    GetRequest();
    Reply(S_OK);
    return 0;
}

void CASFSplitterFilter::ScanLoop()
{
    REFERENCE_TIME duration = 0;
    GetDuration(&duration);
    // Nothing left to index once the first pass saw all of it.
    bool complete = duration > 0 && m_stop >= duration && !m_streamMode;
    // The timed wait is both the pause between passes and the stop check. It leaves the request
    // pending for GetRequest in ThreadProc.
    while (!complete && WaitForSingleObject(m_scanWorker.GetRequestHandle(), 10) == WAIT_TIMEOUT) {
        // Taken after the wait, so that a seek can get at the index between two passes.
        CAutoLock lock(&m_scanLock);
        const int pass = m_scan.IndexPass(30);
        if (pass < 0) {
            // The end of a cut file (or a read error): all there is was indexed.
            m_stop = m_newStop = duration > 0 ? duration : std::max(IndexedEnd(), m_stop);
            break;
        }
        // A cut file never completes its data object: once it stops growing the next pass
        // indexes to its end.
        if (pass == 0)
            m_scan.StoppedGrowing();
        const REFERENCE_TIME indexed = IndexedEnd();
        if (pass == 1) {
            m_stop = m_newStop = duration > 0 ? duration : std::max(indexed, m_stop);
            complete = true;
        } else if (indexed > m_stop) {
            // A header without a duration caps nothing.
            m_stop = m_newStop = duration > 0 ? std::min(indexed, duration) : indexed;
        }
        if (duration > 0 && m_start >= duration)
            break;
    }
}

// Seeks in one of three ways, tried in turn: to a stream's first time stamp when t lies at or
// before it, through the index to a point at or before t, and, where such a seek fails, to the
// start of the file with m_drop set, so that RunDemux discards what comes too early.
void CASFSplitterFilter::RepositionDemux(REFERENCE_TIME t)
{
    AVFormatContext* ctx = m_demux.Context();
    if (!ctx)
        return;
    av_find_default_stream_index(ctx);
    bool handled = false;
    for (unsigned i = 0; i < ctx->nb_streams; i++) {
        AVStream* st = ctx->streams[i];
        if (st->start_time == AV_NOPTS_VALUE)
            continue;
        const REFERENCE_TIME start = av_rescale_q(st->start_time, st->time_base, kMicroseconds) * 10;
        if (start >= t && av_seek_frame(ctx, int(i), st->start_time, AVSEEK_FLAG_BACKWARD) >= 0) {
            // The position moves up to the stream's own start: a t of 0 with a start of 0.5 s
            // becomes 5000000.
            m_current = m_start = start;
            handled = true;
        }
    }
    if (handled)
        return;
    m_drop = false;
    AdoptScanIndex();
    // Each stream's seek moves the one read position: reading resumes where the
    // earliest of them landed, so every stream starts at or before t.
    int earliest = -1;
    int64_t earliestPos = INT64_MAX;
    for (unsigned i = 0; i < ctx->nb_streams; i++) {
        AVStream* st = ctx->streams[i];
        // t is in 100 ns units: 25000000 is 2500000 microseconds, or 2500 in a millisecond time
        // base.
        const int64_t ts = av_rescale_q(t / 10, kMicroseconds, st->time_base);
        if (av_seek_frame(ctx, int(i), ts, AVSEEK_FLAG_BACKWARD) < 0) {
            // Read again from the first packet and drop what lies before t.
            m_drop = true;
            // A byte seek needs no index entry. The packet state must be forgotten along with the
            // old position.
            av_seek_frame(ctx, -1, 0, AVSEEK_FLAG_BYTE);
            avpriv_asf_reset_packet_state(ctx);
            return;
        }
        const int64_t pos = m_demux.Tell();
        if (pos < earliestPos) {
            earliestPos = pos;
            earliest = int(i);
        }
    }
    // The last seek of the loop set the position, so a repeat is needed only if another stream
    // landed earlier.
    if (earliest >= 0 && earliest != int(ctx->nb_streams) - 1) {
        AVStream* st = ctx->streams[earliest];
        av_seek_frame(ctx, earliest, av_rescale_q(t / 10, kMicroseconds, st->time_base), AVSEEK_FLAG_BACKWARD);
    }
}

void CASFSplitterFilter::AdoptScanIndex()
{
    // The scan thread indexes its own context; the demux context seeks with
    // those entries instead of searching the file for time stamps.
    CAutoLock lock(&m_scanLock);
    AVFormatContext* from = m_scan.Context();
    AVFormatContext* to = m_demux.Context();
    // Entries are paired by stream number, which means nothing if the two contexts found different
    // streams.
    if (!from || !to || from->nb_streams != to->nb_streams)
        return;
    m_adopted.resize(from->nb_streams, 0);
    for (unsigned i = 0; i < from->nb_streams; i++) {
        // The scan appends in file order: only the entries added since the last seek are new.
        const int count = avformat_index_get_entries_count(from->streams[i]);
        // n is a reference into m_adopted, so the progress is kept for the next seek: with 40
        // copied and 55 present, only 40 to 54 are added.
        for (int& n = m_adopted[i]; n < count; n++) {
            const AVIndexEntry* e = avformat_index_get_entry(from->streams[i], n);
            av_add_index_entry(to->streams[i], e->pos, e->timestamp, e->size, e->min_distance, e->flags);
        }
    }
}

// Runs until a command arrives, routing a packet fails, or reading ends or fails. Every way out
// returns true, so the result says nothing about errors.
bool CASFSplitterFilter::RunDemux()
{
    AVFormatContext* ctx = m_demux.Context();
    if (!ctx)
        return true;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt)
        return true;
    HRESULT hr = S_OK;
    while (SUCCEEDED(hr) && !CommandPending()) {
        REFERENCE_TIME duration = 0;
        GetDuration(&duration);
        // With more than a second still unindexed, reading pauses once the queues hold more than
        // the distance to m_stop: at 10 s of 60 s with 12 s indexed, that is 2 s. The sleep is
        // short so that a pending command is soon noticed.
        if (m_stop + kSecond < duration && GetMaxQueuedDuration() > m_stop - m_current) {
            Sleep(5);
            continue;
        }
        const int r = m_demux.ReadPacket(pkt);
        // Tested before the general error check, because kReadMore is negative too.
        if (r == AsfDemuxer::kReadMore) {
            // Nothing was consumed: wait for the file to grow, unless it has stopped growing
            // (a cut file): then the rest is read to its end.
            if (!m_demux.StoppedGrowing())
                Sleep(5);
            continue;
        }
        if (r < 0)
            break;
        m_demux.Grew();
        // ASF time stamps are milliseconds: 1500 becomes 15000000.
        const REFERENCE_TIME start = pkt->dts == AV_NOPTS_VALUE ? kNoTime : pkt->dts * 10000;
        // With m_drop set, packets before m_start are left out; one without a time stamp passes,
        // as it cannot be judged.
        if (!(m_drop && start != kNoTime && start < m_start)) {
            auto p = std::make_unique<Packet>();
            p->TrackNumber = DWORD(pkt->stream_index);
            p->bSyncPoint = (pkt->flags & AV_PKT_FLAG_KEY) ? TRUE : FALSE;
            p->rtStart = start;
            p->rtStop = start == kNoTime ? kNoTime : start + 1;
            p->SetData(pkt->data, size_t(pkt->size));
            bool noOutput = false;
            hr = RoutePacket(std::move(p), noOutput, true);
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    return true;
}

HRESULT CASFSplitterFilter::ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                               DWORD stopFlags)
{
    // Positions counted in frames cannot be converted here, so a seek with them is refused; calls
    // that move neither end pass through.
    if (m_timeFormat == TIME_FORMAT_FRAME &&
        ((currentFlags & AM_SEEKING_PositioningBitsMask) || (stopFlags & AM_SEEKING_PositioningBitsMask)))
        return E_FAIL;
    return CBaseSplitterFilter::ApplySeekPositions(caller, current, currentFlags, stop, stopFlags);
}

STDMETHODIMP CASFSplitterFilter::IsFormatSupported(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == TIME_FORMAT_MEDIA_TIME || *format == TIME_FORMAT_FRAME ? S_OK : S_FALSE;
}

STDMETHODIMP CASFSplitterFilter::GetTimeFormat(GUID* format)
{
    CheckPointer(format, E_POINTER);
    *format = m_timeFormat;
    return S_OK;
}

STDMETHODIMP CASFSplitterFilter::IsUsingTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == m_timeFormat ? S_OK : S_FALSE;
}

STDMETHODIMP CASFSplitterFilter::SetTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    if (IsFormatSupported(format) != S_OK)
        return E_FAIL;
    m_timeFormat = *format;
    return S_OK;
}

STDMETHODIMP CASFSplitterFilter::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                   const GUID* sourceFormat)
{
    if (!target || !m_demux.Context())
        return E_POINTER;
    // A null format means the current one. Equal formats copy the value, and a real conversion is
    // refused.
    const GUID& to = targetFormat ? *targetFormat : m_timeFormat;
    const GUID& from = sourceFormat ? *sourceFormat : m_timeFormat;
    if (to != from)
        return E_FAIL;
    *target = source;
    return S_OK;
}

STDMETHODIMP CASFSplitterFilter::GetStopPosition(LONGLONG* stop)
{
    CheckPointer(stop, E_POINTER);
    // The two formats differ, so this returns E_FAIL, or E_POINTER with no file open, and the
    // target is left as it was.
    if (m_timeFormat == TIME_FORMAT_FRAME)
        return ConvertTimeFormat(stop, &TIME_FORMAT_FRAME, m_stop, &TIME_FORMAT_MEDIA_TIME);
    *stop = m_stop;
    return S_OK;
}

STDMETHODIMP CASFSplitterFilter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (m_timeFormat == TIME_FORMAT_FRAME) {
        // Takes the place of a null current, which ConvertTimeFormat would report as a null
        // target.
        LONGLONG ignored = 0;
        return ConvertTimeFormat(current ? current : &ignored, &TIME_FORMAT_FRAME, m_current, &TIME_FORMAT_MEDIA_TIME);
    }
    return CBaseSplitterFilter::GetPositions(current, stop);
}
