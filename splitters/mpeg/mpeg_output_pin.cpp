#include "splitters/mpeg/mpeg_output_pin.h"

#include <uuids.h>

#include <algorithm>
#include <vector>

#include "platform/dshow/mtype.h"
#include "splitters/base/splitter_file_ex.h"
#include "splitters/util/dshow_utils.h"
#include "framework/dshow/nal_unit_reader.h"

namespace {
const CLSID kDmoWrapperFilter = {0x94297043, 0xBD82, 0x4DFD, {0xB0, 0xDE, 0x81, 0x77, 0x73, 0x9C, 0x6D, 0x20}};

bool IsAdtsSync(BYTE a, BYTE b)
{
    return a == 0xFF && (b & 0xF6) == 0xF0;
}

void DropFront(Packet& p, size_t n)
{
    size_t count = p.GetCount();
    if (n >= count) {
        p.SetCount(0);
        return;
    }
    BYTE* d = p.GetData();
    memmove(d, d + n, count - n);
    p.SetCount(count - n);
}

// Offset of the next 00 00 00 01 at or after `from` that lies more than 4 bytes before the end.
size_t FindLongStartCode(const BYTE* d, size_t n, size_t from)
{
    for (size_t i = from; i + 4 < n; i++)
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 0 && d[i + 3] == 1)
            return i;
    return SIZE_MAX;
}

// Offset of 00 00 01 xx at or after `from` with xx in codes (more than 4 bytes before the end).
size_t FindVc1Code(const BYTE* d, size_t n, size_t from, bool frames)
{
    for (size_t i = from; i + 4 < n; i++)
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1 && (d[i + 3] == 0x0F || (frames && d[i + 3] == 0x0D)))
            return i;
    return SIZE_MAX;
}
}  // namespace

CMpegSplitterOutputPin::CMpegSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name, CBaseFilter* filter,
                                               CCritSec* lock, HRESULT* phr)
    : CBaseSplitterOutputPin(mts, name, filter, lock, phr)
{}

CMpegSplitterOutputPin::~CMpegSplitterOutputPin() = default;

HRESULT CMpegSplitterOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        CAutoLock lock(&m_pinLock);
        m_prevStart = kNoTime;
        m_offset = 0;
    }
    return CBaseSplitterOutputPin::DeliverNewSegment(start, stop, rate);
}

HRESULT CMpegSplitterOutputPin::DeliverEndFlush()
{
    {
        CAutoLock lock(&m_pinLock);
        m_pending.reset();
        m_units.clear();
    }
    return CBaseSplitterOutputPin::DeliverEndFlush();
}

STDMETHODIMP CMpegSplitterOutputPin::Connect(IPin* pin, const AM_MEDIA_TYPE* mt)
{
    bool dmo = false;
    PIN_INFO info = {};
    if (pin && SUCCEEDED(pin->QueryPinInfo(&info)) && info.pFilter) {
        CLSID clsid = GetFilterClsid(info.pFilter);
        dmo = clsid == kDmoWrapperFilter;
        info.pFilter->Release();
    }
    if (dmo && m_readerClassFlag)
        *m_readerClassFlag = true;
    HRESULT hr = CBaseSplitterOutputPin::Connect(pin, mt);
    if (m_readerClassFlag)
        *m_readerClassFlag = false;
    return hr;
}

PacketPtr CMpegSplitterOutputPin::TakeFrame(Packet& from, size_t begin, size_t end)
{
    auto f = std::make_unique<Packet>();
    f->TrackNumber = from.TrackNumber;
    f->bDiscontinuity = from.bDiscontinuity;
    f->bSyncPoint = from.bSyncPoint;
    f->rtStart = from.rtStart;
    f->rtStop = from.rtStop;
    f->pmt = from.pmt;
    from.bDiscontinuity = FALSE;
    from.bSyncPoint = FALSE;
    from.rtStart = from.rtStop = kNoTime;
    from.pmt = nullptr;
    if (end > begin)
        f->SetData(from.GetData() + begin, end - begin);
    return f;
}

void CMpegSplitterOutputPin::TakeStamps(Packet& into, Packet& from)
{
    if (from.rtStart != kNoTime) {
        into.rtStart = from.rtStart;
        into.rtStop = from.rtStop;
        from.rtStart = from.rtStop = kNoTime;
    }
    if (from.bDiscontinuity) {
        into.bDiscontinuity = TRUE;
        from.bDiscontinuity = FALSE;
    }
    if (from.bSyncPoint) {
        into.bSyncPoint = TRUE;
        from.bSyncPoint = FALSE;
    }
    if (from.pmt) {
        DeleteMediaType(into.pmt);
        into.pmt = from.pmt;
        from.pmt = nullptr;
    }
}

HRESULT CMpegSplitterOutputPin::SendPacket(PacketPtr p)
{
    CAutoLock lock(&m_pinLock);
    if (p->rtStart != kNoTime) {
        REFERENCE_TIME t = p->rtStart + m_offset;
        if (m_prevStart != kNoTime && (t - m_prevStart > m_maxJump || m_prevStart - t > m_maxJump))
            m_offset += m_prevStart - t;
        p->rtStart += m_offset;
        p->rtStop += m_offset;
        m_prevStart = p->rtStart;
    }
    if (p->pmt && !(CMediaType(*p->pmt) == m_mt))
        SetMediaType(static_cast<CMediaType*>(p->pmt));

    const GUID& sub = m_mt.subtype;
    if (sub == FOURCCMap(0xFF))
        return SendAdts(std::move(p));
    if (sub == FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')) || sub == FOURCCMap(MAKEFOURCC('a', 'v', 'c', '1')))
        return SendAvc(std::move(p));
    if (sub == FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1')) || sub == FOURCCMap(MAKEFOURCC('w', 'v', 'c', '1')))
        return SendVc1(std::move(p));
    if (sub == MEDIASUBTYPE_DTS || sub == FOURCCMap(0x2001))
        return CBaseSplitterOutputPin::SendPacket(std::move(p));
    if (sub == MEDIASUBTYPE_HdmvLpcmAudio) {
        // A payload shorter than its own header carries no samples.
        DropFront(*p, 4);
        return CBaseSplitterOutputPin::SendPacket(std::move(p));
    }
    m_pending.reset();
    m_units.clear();
    return CBaseSplitterOutputPin::SendPacket(std::move(p));
}

HRESULT CMpegSplitterOutputPin::SendAdts(PacketPtr p)
{
    if (m_pending && m_pending->GetCount() == 1 && (*m_pending)[0] == 0xFF &&
        !(p->GetCount() > 0 && ((*p)[0] & 0xF6) == 0xF0))
        m_pending.reset();
    bool taken = false;
    if (!m_pending) {
        const BYTE* d = p->GetData();
        size_t n = p->GetCount(), i = 0;
        while (i < n && !(d[i] == 0xFF && (i + 1 == n || (d[i + 1] & 0xF6) == 0xF0)))
            i++;
        if (i >= n)
            return S_OK;
        DropFront(*p, i);
        m_pending = std::move(p);
        m_adtsStamps.clear();
        if (m_pending->rtStart != kNoTime)
            m_adtsStamps.push_back({0, m_pending->rtStart, m_pending->rtStop});
        taken = true;
    } else {
        if (p->rtStart != kNoTime)
            m_adtsStamps.push_back({m_pending->GetCount(), p->rtStart, p->rtStop});
        m_pending->Append(p->GetData(), p->GetCount());
    }
    // The stamps wait beside the bytes: a packet's stamp belongs to the first frame that
    // begins in it, not to whatever frame is cut next.
    m_pending->rtStart = m_pending->rtStop = kNoTime;
    while (m_pending && m_pending->GetCount() >= 10) {
        const BYTE* s = m_pending->GetData();
        size_t n = m_pending->GetCount();
        size_t frame = ((s[3] & 3u) << 11) | (size_t(s[4]) << 3) | (s[5] >> 5);
        size_t header = (s[1] & 1) ? 7 : 9;
        long payload = long(frame) - long(header);
        if (payload >= 1 && n - header < size_t(payload))
            break;
        if (payload < 1 || (n >= frame + 2 && !IsAdtsSync(s[frame], s[frame + 1]))) {
            m_pending.reset();
            break;
        }
        PacketPtr f = TakeFrame(*m_pending, header, frame);
        // Of packets begun before this frame, the latest one's stamp.
        for (; !m_adtsStamps.empty() && m_adtsStamps.front().at == 0; m_adtsStamps.pop_front()) {
            f->rtStart = m_adtsStamps.front().start;
            f->rtStop = m_adtsStamps.front().stop;
        }
        f->bSyncPoint = f->rtStart != kNoTime;
        DropFront(*m_pending, frame);
        for (AdtsStamp& stamp : m_adtsStamps)
            stamp.at = stamp.at > frame ? stamp.at - frame : 0;
        HRESULT hr = CBaseSplitterOutputPin::SendPacket(std::move(f));
        if (hr != S_OK)
            return hr;
    }
    if (m_pending && !taken) {
        if (!m_pending->bDiscontinuity)
            m_pending->bDiscontinuity = p->bDiscontinuity;
        if (!m_pending->bSyncPoint)
            m_pending->bSyncPoint = p->bSyncPoint;
        if (p->pmt) {
            DeleteMediaType(m_pending->pmt);
            m_pending->pmt = p->pmt;
            p->pmt = nullptr;
        }
    }
    return S_OK;
}

Bytes CMpegSplitterOutputPin::LengthPrefixed(const BYTE* d, size_t n)
{
    Bytes units;
    NalUnitReader r;
    r.Init(d, n, 0);
    while (r.ReadNext()) {
        size_t b = r.DataPos(), e = r.DataEnd();
        while (e > b && d[e - 1] == 0)  // the zero byte of a following long start code
            e--;
        if (e <= b)
            continue;
        size_t len = e - b;
        BYTE prefix[4] = {BYTE(len >> 24), BYTE(len >> 16), BYTE(len >> 8), BYTE(len)};
        units.insert(units.end(), prefix, prefix + 4);
        units.insert(units.end(), d + b, d + e);
    }
    return units;
}

HRESULT CMpegSplitterOutputPin::DeliverEndOfStream()
{
    HRESULT hr = S_OK;
    {
        CAutoLock lock(&m_pinLock);
        const GUID& sub = m_mt.subtype;
        bool avc = sub == FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')) || sub == FOURCCMap(MAKEFOURCC('a', 'v', 'c', '1'));
        bool vc1 = sub == FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1')) || sub == FOURCCMap(MAKEFOURCC('w', 'v', 'c', '1'));
        if (avc && m_pending && m_pending->GetCount() > 4) {
            PacketPtr last = TakeFrame(*m_pending, 0, 0);
            Bytes units = LengthPrefixed(m_pending->GetData(), m_pending->GetCount());
            last->SetData(units.data(), units.size());
            m_units.push_back(std::move(last));
        }
        if (avc && !m_units.empty()) {
            PacketPtr unit = std::move(m_units.front());
            m_units.pop_front();
            for (; !m_units.empty(); m_units.pop_front())
                unit->Append(m_units.front()->GetData(), m_units.front()->GetCount());
            hr = CBaseSplitterOutputPin::SendPacket(std::move(unit));
        } else if (vc1 && m_pending && m_pending->GetCount()) {
            hr = CBaseSplitterOutputPin::SendPacket(std::move(m_pending));
        }
        m_pending.reset();
        m_units.clear();
    }
    if (hr != S_OK && FAILED(hr))
        return hr;
    return CBaseSplitterOutputPin::DeliverEndOfStream();
}

HRESULT CMpegSplitterOutputPin::HoldPending(PacketPtr& p)
{
    if (m_pending && m_pending->GetCount() + p->GetCount() > kMaxPending)
        m_pending.reset();
    if (!m_pending) {
        m_pending = std::make_unique<Packet>();
        m_pending->TrackNumber = p->TrackNumber;
        m_pending->bDiscontinuity = p->bDiscontinuity;
        m_pending->bSyncPoint = p->bSyncPoint;
        m_pending->rtStart = p->rtStart;
        m_pending->rtStop = p->rtStop;
        p->bDiscontinuity = p->bSyncPoint = FALSE;
        p->rtStart = p->rtStop = kNoTime;
        m_scanFrom = 0;
        m_scanSawFrame = false;
    }
    m_pending->Append(p->GetData(), p->GetCount());
    return S_OK;
}

HRESULT CMpegSplitterOutputPin::SendAvc(PacketPtr p)
{
    HoldPending(p);
    const BYTE* d = m_pending->GetData();
    size_t n = m_pending->GetCount();
    const size_t unchecked = n >= 4 ? n - 4 : 0;  // a start code there may still be completed
    // The pending bytes begin with the start code of the group being gathered, or hold none.
    const bool atCode = n > 4 && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1;
    size_t cur = atCode ? 0 : FindLongStartCode(d, n, m_scanFrom);
    if (cur == SIZE_MAX) {
        m_scanFrom = unchecked;
        return S_OK;
    }
    size_t from = atCode ? std::max<size_t>(m_scanFrom, 4) : cur + 4;
    for (;;) {
        size_t next = FindLongStartCode(d, n, from);
        if (next == SIZE_MAX)
            break;
        Bytes units = LengthPrefixed(d + cur, next - cur);
        PacketPtr group = TakeFrame(*m_pending, 0, 0);
        group->SetData(units.data(), units.size());
        m_units.push_back(std::move(group));
        TakeStamps(*m_pending, *p);
        cur = next;
        from = cur + 4;
    }
    m_scanFrom = std::max(from, unchecked) - cur;
    DropFront(*m_pending, cur);
    if (m_units.size() > kMaxUnits) {
        // No delimiter and no stamp for this long: what is held goes on as one sample.
        PacketPtr unit = std::move(m_units.front());
        m_units.pop_front();
        for (; !m_units.empty(); m_units.pop_front())
            unit->Append(m_units.front()->GetData(), m_units.front()->GetCount());
        return CBaseSplitterOutputPin::SendPacket(std::move(unit));
    }

    for (auto it = m_units.begin(); it != m_units.end();) {
        if (it == m_units.begin()) {
            ++it;
            continue;
        }
        const Packet& u = **it;
        int type = u.GetCount() > 4 ? u.GetData()[4] & 0x1F : 0;
        if (type == 9)
            m_sawDelimiter = true;
        if (type == 9 || (!m_sawDelimiter && u.rtStart != kNoTime)) {
            PacketPtr unit = std::move(m_units.front());
            m_units.pop_front();
            while (m_units.begin() != it) {
                unit->Append(m_units.front()->GetData(), m_units.front()->GetCount());
                m_units.pop_front();
            }
            HRESULT hr = CBaseSplitterOutputPin::SendPacket(std::move(unit));
            if (hr != S_OK)
                return hr;
        }
        ++it;
    }
    return S_OK;
}

HRESULT CMpegSplitterOutputPin::SendVc1(PacketPtr p)
{
    HoldPending(p);
    const BYTE* d = m_pending->GetData();
    size_t n = m_pending->GetCount();
    const size_t unchecked = n >= 4 ? n - 4 : 0;
    // The pending bytes begin with the code of the chunk being gathered, or hold none.
    const bool atCode = n > 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && (d[3] == 0x0F || d[3] == 0x0D);
    size_t cur = atCode ? 0 : FindVc1Code(d, n, m_scanFrom, true);
    if (cur == SIZE_MAX) {
        m_scanFrom = unchecked;
        return S_OK;
    }
    bool sawFrame = d[cur + 3] == 0x0D;
    size_t from = cur + 4;
    if (atCode && m_scanFrom > from) {
        from = m_scanFrom;
        sawFrame = m_scanSawFrame;
    }
    for (;;) {
        // A frame start code ends the chunk only once the chunk has its own frame.
        size_t next;
        for (;;) {
            next = FindVc1Code(d, n, from, true);
            if (next == SIZE_MAX || d[next + 3] == 0x0F || sawFrame)
                break;
            sawFrame = true;
            from = next + 4;
        }
        if (next == SIZE_MAX)
            break;
        PacketPtr frame = TakeFrame(*m_pending, cur, next);
        TakeStamps(*m_pending, *p);
        HRESULT hr = CBaseSplitterOutputPin::SendPacket(std::move(frame));
        if (hr != S_OK) {
            DropFront(*m_pending, next);
            m_scanFrom = 0;
            return hr;
        }
        cur = next;
        sawFrame = d[cur + 3] == 0x0D;
        from = cur + 4;
    }
    m_scanFrom = std::max(from, unchecked) - cur;
    m_scanSawFrame = sawFrame;
    DropFront(*m_pending, cur);
    return S_OK;
}
