#include "splitters/mpeg/mpeg_splitter.h"

#include <uuids.h>

#include <algorithm>

#include "framework/dshow/ovs_class_ids.h"
#include "splitters/mpeg/mpeg_output_pin.h"

namespace {
const CLSID kWmAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
constexpr REFERENCE_TIME kSecond = 10000000;
// Untimed PES packets gathered onto one sample at most (a stream without stamps is not one sample).
constexpr size_t kGatherLimit = 1 << 20;
// The pieces of one transport PES packet gathered at most: a pid that never starts a packet
// again would gather the rest of the file. Beyond it the pieces go on as a new, untimed sample.
constexpr size_t kTsGatherLimit = 4 << 20;

// "X:\BDMV\STREAM\00012.m2ts" gives "X:\BDMV\STREAM\..\CLIPINF\00012.clpi".
CStringW ClipInfoPath(const CStringW& part)
{
    int slash = std::max(part.ReverseFind(L'\\'), part.ReverseFind(L'/'));
    CStringW folder = slash >= 0 ? part.Left(slash) : CStringW(L".");
    CStringW base = part.Mid(slash + 1);
    int dot = base.ReverseFind(L'.');
    if (dot >= 0)
        base = base.Left(dot);
    return folder + L"\\..\\CLIPINF\\" + base + L".clpi";
}
}  // namespace

CMpegSplitterFilter::CMpegSplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CMpegSplitterFilter"), outer, phr, CLSID_MorvaMpegSource)
{}

CMpegSourceFilter::CMpegSourceFilter(LPUNKNOWN outer, HRESULT* phr) : CMpegSplitterFilter(outer, phr)
{
    DeleteInputPin();
}

CMpegSplitterFilter::~CMpegSplitterFilter()
{
    // The demultiplexing thread reads through the file: it must be gone first.
    StopDemuxThread();
    StopWorker();
    CAutoLock lock(&m_fileLock);
    m_file.reset();
}

STDMETHODIMP CMpegSplitterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMStreamSelect) {
        *ppv = static_cast<IAMStreamSelect*>(&m_streamSelect);
        m_streamSelect.AddRef();
        return S_OK;
    }
    return CBaseSplitterFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMpegSplitterFilter::GetClassID(CLSID* clsid)
{
    CheckPointer(clsid, E_POINTER);
    *clsid = m_reportReaderClass ? kWmAsfReader : CLSID_MorvaMpegSource;
    return S_OK;
}

bool CMpegSplitterFilter::CollectPartList(LPCWSTR path, std::vector<PartListEntry>& parts)
{
    REFERENCE_TIME total = 0;
    ClipInfoFile playlist;
    return SUCCEEDED(playlist.LoadPlaylist(path, total, parts)) && !parts.empty();
}

HRESULT CMpegSplitterFilter::BuildOutputPins(IAsyncReader* reader)
{
    CheckPointer(reader, E_POINTER);
    {
        CAutoLock lock(&m_fileLock);
        m_file.reset();
    }
    // A new source must not inherit the stream table of the previous one.
    m_clipInfo.Reset();
    CStringW part = GetActivePartPath(reader);
    if (!part.IsEmpty())
        m_clipInfo.LoadClipInfo(ClipInfoPath(part));

    HRESULT hr = S_OK;
    auto file = std::unique_ptr<CMpegSplitterFile>(
        new (std::nothrow) CMpegSplitterFile(reader, &hr, m_clipInfo.IsDiscClip(), m_clipInfo));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    if (m_clipInfo.IsDiscClip())
        for (const ClipStream& s : m_clipInfo.Streams())
            if (s.codingType == 0x90)
                file->RegisterGraphicsSubtitle(s.pid, s.languageCode);

    m_current = m_newStart = 0;
    {
        CAutoLock lock(&m_durationLock);
        m_duration = m_stop = m_newStop = 0;
    }
    for (int group = 0; group < kGroupCount; group++) {
        for (const MpegStreamEntry& s : file->m_streams[group]) {
            CStringW name;
            name.Format(L"%s pes(0x%02x)", StreamGroupName(group), s.pesid);
            HRESULT pinHr = S_OK;
            auto pin =
                std::make_unique<CMpegSplitterOutputPin>(std::vector<CMediaType>{s.mt}, name, this, this, &pinHr);
            if (FAILED(pinHr))
                continue;
            if (group == kSubpicGroup)
                pin->SetMaxJump(INT64_MAX);
            pin->SetReaderClassFlag(&m_reportReaderClass);
            if (SUCCEEDED(AttachOutputPin(s.TrackNumber(), std::move(pin))))
                break;
        }
    }
    {
        CAutoLock lock(&m_fileLock);
        m_file = std::move(file);
        if (m_file->IsRandomAccess() && m_file->m_rate)
            UpdateDuration(m_file->GetLength());
    }
    return OutputPinCount() ? S_OK : E_FAIL;
}

void CMpegSplitterFilter::UpdateDuration(int64_t length)
{
    CAutoLock lock(&m_durationLock);
    m_duration = m_stop = m_newStop = kSecond * length / m_file->m_rate;
}

bool CMpegSplitterFilter::PrepareDemux()
{
    if (!m_file)
        return false;
    m_startOffset = 0;
    StopWorker();
    m_watchEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (m_watchEvent)
        m_watchThread = CreateThread(nullptr, 0, WatchProc, this, 0, nullptr);
    return true;
}

DWORD WINAPI CMpegSplitterFilter::WatchProc(LPVOID self)
{
    auto* f = static_cast<CMpegSplitterFilter*>(self);
    while (WaitForSingleObject(f->m_watchEvent, 100) == WAIT_TIMEOUT) {
        CAutoLock lock(&f->m_fileLock);
        if (!f->m_file || !f->m_file->IsRandomAccess() || !f->m_file->m_rate)
            continue;
        // Ask the reader directly: the file object belongs to the demultiplexing thread.
        LONGLONG total = 0, available = 0;
        IAsyncReader* reader = f->m_sourceReader ? f->m_sourceReader : (f->m_input ? f->m_input->Reader() : nullptr);
        if (reader && SUCCEEDED(reader->Length(&total, &available)) && available > 0)
            f->UpdateDuration(available);
    }
    return 0;
}

bool CMpegSplitterFilter::StopWorker()
{
    if (m_watchEvent) {
        SetEvent(m_watchEvent);
        // The thread reads filter state; it must be gone before anything is freed.
        if (m_watchThread) {
            WaitForSingleObject(m_watchThread, INFINITE);
            CloseHandle(m_watchThread);
        }
        CloseHandle(m_watchEvent);
        m_watchThread = nullptr;
        m_watchEvent = nullptr;
    }
    return true;
}

void CMpegSplitterFilter::RepositionDemux(REFERENCE_TIME rt)
{
    m_gathering.clear();  // pieces of the old position
    CMpegSplitterFile* f = m_file.get();
    MpegStreamList* primary = f ? f->PrimaryStreamList() : nullptr;
    if (!primary)
        return;
    int64_t L = f->GetLength();
    if (f->IsStreaming()) {
        f->Seek(std::max<int64_t>(L - 102400, 0));
        m_startOffset = f->m_rtMin + f->NextTimestamp(primary->front().TrackNumber());
        return;
    }
    REFERENCE_TIME D;
    {
        CAutoLock lock(&m_durationLock);
        D = m_duration;
    }
    if (rt <= kSecond || D <= 0) {
        f->Seek(0);
        return;
    }
    auto at = [&](REFERENCE_TIME t) { return int64_t(double(L) * double(t) / double(D)); };
    // A time stamp further away than this is not looked for: a long damaged stretch
    // (zeros, noise) would otherwise be read to its end at every seek.
    const int64_t scanLimit = std::max<int64_t>(8 << 20, int64_t(f->m_rate) * 4);
    int64_t estimate = at(rt);
    REFERENCE_TIME rtmax = rt - kSecond, rtmin = rtmax - kSecond / 2;
    int64_t best = INT64_MAX;
    if (m_startOffset == 0) {
        for (int group : {kVideoGroup, kAudioGroup}) {
            for (const MpegStreamEntry& s : f->m_streams[group]) {
                CBaseSplitterOutputPin* pin = FindOutputPin(s.TrackNumber());
                if (!pin || !pin->IsConnected())
                    continue;
                f->Seek(estimate);
                REFERENCE_TIME prevDt = 0;
                for (int round = 0; round < 10; round++) {
                    REFERENCE_TIME t = f->NextTimestamp(s.TrackNumber(), scanLimit);
                    if (t < 0)
                        break;
                    REFERENCE_TIME dt = t - rtmax;
                    if (dt > 0 && dt == prevDt)
                        dt = kSecond;
                    if ((rtmin <= t && t <= rtmax) || (prevDt > 0 && dt < 0)) {
                        best = std::min(best, f->GetPos());
                        break;
                    }
                    f->Seek(f->GetPos() - int64_t(double(L) * double(dt) / double(D)));
                    prevDt = dt;
                }
            }
        }
    }
    if (best != INT64_MAX) {
        f->Seek(best);
        return;
    }
    rt -= kSecond;
    f->Seek(at(rt));
    const REFERENCE_TIME next = f->NextTimestamp(primary->front().TrackNumber(), scanLimit);
    if (next >= 0)
        m_startOffset = f->m_rtMin + next - rt;
    f->Seek(at(rt));
}

bool CMpegSplitterFilter::RunDemux()
{
    CMpegSplitterFile* f = m_file.get();
    REFERENCE_TIME offset = m_startOffset ? m_startOffset : f->m_rtMin;
    while (!CommandPending()) {
        int64_t left = f->GetLength() - f->GetPos();
        if (f->IsStreaming()) {
            if (left < 512000) {
                Sleep(1);
                continue;
            }
        } else if (left <= 0) {
            RouteAllGathered();
            break;
        }
        if (f->m_kind == MpegFileKind::TransportStream && !f->IsStreaming() && GatherTsContinuations())
            continue;
        HRESULT hr = DemuxStep(offset);
        if (hr == S_FALSE) {
            // Only a live stream may still bring what is missing; in a file a damaged stretch
            // is crossed at once (a sleep per failed packet stalled a zeroed megabyte for seconds).
            if (f->IsStreaming())
                Sleep(1);
        } else if (FAILED(hr)) {
            RouteAllGathered();
            break;
        }
    }
    return true;
}

HRESULT CMpegSplitterFilter::RouteGathered(DWORD track)
{
    auto it = m_gathering.find(track);
    if (it == m_gathering.end())
        return S_OK;
    PacketPtr p = std::move(it->second);
    m_gathering.erase(it);
    m_gatheredBytes[track] = p->GetCount();
    bool noOutput = false;
    HRESULT hr = RoutePacket(std::move(p), noOutput, true);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CMpegSplitterFilter::RouteAllGathered()
{
    HRESULT hr = S_OK;
    while (!m_gathering.empty() && SUCCEEDED(hr))
        hr = RouteGathered(m_gathering.begin()->first);
    m_gathering.clear();
    return hr;
}

HRESULT CMpegSplitterFilter::DeliverPes(DWORD track, const CBaseSplitterFileEx::PesHeader* h, int64_t bytes,
                                        REFERENCE_TIME offset)
{
    bool transport = m_file->m_kind == MpegFileKind::TransportStream;
    bool timed = h && h->fpts;
    // A continuation goes onto the packet it continues, one sample downstream instead of one
    // per piece: in a transport stream the pieces of one PES packet, elsewhere the untimed PES
    // packets after a timed one. Gathering begins only for a track with a pin.
    bool continuation = transport ? !h : !timed;
    auto it = continuation ? m_gathering.find(track) : m_gathering.end();
    if (it == m_gathering.end() && !FindOutputPin(track))
        return S_OK;
    bytes = std::min(bytes, m_file->GetRemaining());
    if (bytes <= 0)
        return S_OK;
    if (it != m_gathering.end() && it->second->GetCount() + size_t(bytes) <= (transport ? kTsGatherLimit : kGatherLimit)) {
        Packet& g = *it->second;
        size_t at = g.GetCount();
        g.SetCount(at + size_t(bytes));
        if (m_file->ReadByteRun(g.GetData() + at, bytes) != S_OK) {
            g.SetCount(at);
            return S_FALSE;
        }
        return S_OK;
    }
    HRESULT hr = RouteGathered(track);
    if (FAILED(hr))
        return hr;
    auto p = std::make_unique<Packet>();
    p->TrackNumber = track;
    p->bSyncPoint = timed;
    p->bAppendable = !timed;
    p->rtStart = timed ? h->pts - offset : kNoTime;
    p->rtStop = timed ? p->rtStart + 1 : kNoTime;
    auto last = m_gatheredBytes.find(track);
    p->Reserve(std::max(size_t(bytes), last == m_gatheredBytes.end() ? 0 : last->second));
    p->SetCount(size_t(bytes));
    if (m_file->ReadByteRun(p->GetData(), bytes) != S_OK)
        return S_FALSE;
    m_gathering[track] = std::move(p);
    return S_OK;
}

bool CMpegSplitterFilter::GatherTsContinuations()
{
    // Most packets of a transport stream continue a PES packet: the general step would read
    // each one's header and payload through a dozen calls.
    CMpegSplitterFile* f = m_file.get();
    const int size = f->m_tsPacketSize;
    if (size == 0 || m_gathering.empty())
        return false;
    const BYTE* d = nullptr;
    const int64_t n = f->Buffered(d);
    int64_t at = 0;
    DWORD track = 0;
    Packet* g = nullptr;
    CBaseSplitterFileEx::TsHeader h;
    // A payload start, a lost sync or a packet reaching past the buffer goes to the general step.
    // Commands wait for the end of the buffer (what was gathered meanwhile is dropped by a seek).
    while (at + size <= n && d[at] == 0x47) {
        const int used = CBaseSplitterFileEx::ParseTsHeader(d + at, h);
        if (used < 0 || h.payloadstart)
            break;
        if (h.payload && h.pid >= 16 && h.pid < 0x1FFF && !h.scrambling) {
            if (!g || track != h.pid) {
                auto it = m_gathering.find(h.pid);
                if (it == m_gathering.end())
                    break;
                track = h.pid;
                g = it->second.get();
            }
            if (h.bytes > 0) {
                const size_t old = g->GetCount();
                if (old + size_t(h.bytes) > kTsGatherLimit)
                    break;  // the general step hands the full packet on
                g->SetCount(old + size_t(h.bytes));
                // Most payloads fill their packet: a copy of known size is inlined, where the
                // runtime's memcpy spends about as long on the call as on the 184 bytes.
                if (h.bytes == 184)
                    memcpy(g->GetData() + old, d + at + used, 184);
                else
                    memcpy(g->GetData() + old, d + at + used, size_t(h.bytes));
            }
        }
        at += size;
    }
    if (at > 0)
        f->Seek(f->GetPos() + at);
    return at > 0;
}

HRESULT CMpegSplitterFilter::DemuxStep(REFERENCE_TIME offset)
{
    CMpegSplitterFile* f = m_file.get();
    using F = CBaseSplitterFileEx;
    switch (f->m_kind) {
    case MpegFileKind::ProgramStream:
    case MpegFileKind::PesStream: {
        BYTE code = 0;
        if (!f->FindMpegStartCode(code, 65536))
            return S_FALSE;
        if (code == 0xBA) {
            F::PackHeader h;
            return f->ReadPackHeader(h) ? S_OK : S_FALSE;
        }
        if (code == 0xBB) {
            F::SystemHeader h;
            return f->ReadSystemHeader(h) ? S_OK : S_FALSE;
        }
        if (code < 0xBD || code > 0xEF)
            return S_OK;
        F::PesHeader h;
        if (!f->ReadPesHeader(h, code) || h.len == 0)
            return S_FALSE;
        if (h.type == 2 && h.scrambling)
            return E_FAIL;
        int64_t pos = f->GetPos();
        DWORD track = f->RegisterStream(0, code, h.len);
        HRESULT hr = DeliverPes(track, &h, int64_t(h.len) - (f->GetPos() - pos), offset);
        f->Seek(pos + h.len);
        return FAILED(hr) ? hr : S_OK;
    }
    case MpegFileKind::TransportStream: {
        F::TsHeader h;
        int64_t before = f->GetPos();
        if (!f->ReadTsHeader(h)) {
            if (f->GetPos() <= before)
                f->Seek(before + 1);
            return S_FALSE;
        }
        int64_t pos = f->GetPos();
        if (h.payload && h.payloadstart) {
            f->ParseProgramTables(h);
            f->Seek(pos);
        }
        HRESULT hr = S_OK;
        if (h.payload && h.pid >= 16 && h.pid < 0x1FFF && !h.scrambling) {
            DWORD track = h.pid;
            BYTE code = 0;
            F::PesHeader p;
            bool pes = h.payloadstart && f->FindMpegStartCode(code, 4) && f->ReadPesHeader(p, code);
            if (pes) {
                if (p.type == 2 && p.scrambling)
                    return E_FAIL;
                int64_t used = f->GetPos() - pos;
                track = f->RegisterStream(h.pid, code, DWORD(std::max<int64_t>(h.bytes - used, 0)));
            } else {
                f->Seek(pos);
            }
            hr = DeliverPes(track, pes ? &p : nullptr, h.bytes - (f->GetPos() - pos), offset);
        }
        f->Seek(h.next);
        return FAILED(hr) ? hr : S_OK;
    }
    case MpegFileKind::PvaStream: {
        F::PvaHeader h;
        if (!f->ReadPvaHeader(h))
            return S_FALSE;
        int64_t pos = f->GetPos();
        F::PesHeader p = {};
        p.fpts = h.fpts;
        p.pts = h.pts;
        HRESULT hr = DeliverPes(h.streamid, &p, h.length, offset);
        f->Seek(pos + h.length);
        return FAILED(hr) ? hr : S_OK;
    }
    default: return E_FAIL;
    }
}
