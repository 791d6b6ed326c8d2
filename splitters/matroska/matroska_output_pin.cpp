// The output pin of a Matroska track: blocks without a duration wait for the
// next block's start; laced blocks go out one frame per packet.
#include "splitters/matroska/matroska_splitter.h"

namespace {
// Compared with the connected media type in SendFrames; for this subtype alone the block's
// additional data is sent as well.
const GUID kWavPackSubtype = FOURCCMap(0x5756);
}  // namespace

LONG _MKVPacket::ClassTypeId()
{
    // The id is drawn on the first call and stays the same afterwards. SendPacket relies on it to
    // recognise these packets before it casts.
    static const LONG id = NextPacketTypeId();
    return id;
}

// Counts the bytes of the frames only; additional data in group.more is not included.
size_t _MKVPacket::GetDataSize() const
{
    size_t total = 0;
    for (const MatroskaReader::Bytes& f : group.block.frames)
        total += f.size();
    return total;
}

CMatroskaSplitterOutputPin::CMatroskaSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name,
                                                       CBaseFilter* filter, CCritSec* lock,
                                                       REFERENCE_TIME defaultDuration, HRESULT* phr)
    : CBaseSplitterOutputPin(mts, name, filter, lock, phr), m_defaultDuration(defaultDuration)
{}

CMatroskaSplitterOutputPin::~CMatroskaSplitterOutputPin() = default;

HRESULT CMatroskaSplitterOutputPin::SendFrames(std::unique_ptr<_MKVPacket> p)
{
    const auto& frames = p->group.block.frames;
    // A block without frames (damaged or empty) is passed over; the stream goes on.
    if (frames.empty())
        return S_OK;
    // Must stay below the check for empty frames, as it divides by their number. The time is
    // shared evenly and rounded down: a span of 100 over 3 frames gives 33 each, ending at 99.
    const REFERENCE_TIME delta = (p->rtStop - p->rtStart) / REFERENCE_TIME(frames.size());
    REFERENCE_TIME s = p->rtStart;
    // Both flags, like the media type, go with the first frame only and are cleared for the
    // others.
    BOOL discontinuity = p->bDiscontinuity, sync = p->bSyncPoint;
    HRESULT hr = S_OK;
    for (size_t i = 0; i < frames.size(); i++) {
        // Each frame goes from the block straight into its sample.
        hr = SendData(frames[i].data(), frames[i].size(), {s, s + delta, discontinuity, sync, i == 0 ? p->pmt : nullptr});
        if (hr != S_OK)
            return hr;
        s += delta;
        discontinuity = sync = FALSE;
    }
    if (m_mt.subtype == kWavPackSubtype)
        for (const MatroskaReader::BlockMore& more : p->group.more) {
            hr = SendData(more.additional.data(), more.additional.size(), {p->rtStart, p->rtStop});
            if (hr != S_OK)
                break;
        }
    return hr;
}

HRESULT CMatroskaSplitterOutputPin::SendPacket(PacketPtr p)
{
    if (!p->IsKindOf(_MKVPacket::ClassTypeId()))
        return CBaseSplitterOutputPin::SendPacket(std::move(p));
    // Held through the sending too, so a flush cannot clear the queue in between.
    CAutoLock lock(&m_pendingLock);
    m_pending.emplace_back(static_cast<_MKVPacket*>(p.release()));
    // The second packet supplies the end of the first: starts of 0 and 400000 give a stop of
    // 400000. If the next start is not later, the stop becomes start + 1 so that the span stays
    // positive.
    if (m_pending.size() == 2 && !m_pending[0]->group.duration.IsSet()) {
        _MKVPacket& first = *m_pending[0];
        // Only marks the packet as ready for the loop below; the timing comes from rtStop.
        first.group.duration = 1;
        first.rtStop = first.rtStart < m_pending[1]->rtStart ? m_pending[1]->rtStart : first.rtStart + 1;
    }
    // Stops at the first packet without a duration, so packets leave in the order they came.
    while (!m_pending.empty() && m_pending.front()->group.duration.IsSet()) {
        std::unique_ptr<_MKVPacket> next = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        HRESULT hr = SendFrames(std::move(next));
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CMatroskaSplitterOutputPin::DeliverEndOfStream()
{
    {
        CAutoLock lock(&m_pendingLock);
        for (size_t i = 0; i < m_pending.size(); i++) {
            _MKVPacket& p = *m_pending[i];
            if (i + 1 < m_pending.size() && !p.group.duration.IsSet())
                p.rtStop = m_pending[i + 1]->rtStart;
            // No block follows the last one, so the track's default duration ends it. Without one,
            // it keeps the rtStop it came with.
            if (i + 1 == m_pending.size() && m_defaultDuration > 0)
                p.rtStop = p.rtStart + m_defaultDuration;
        }
        std::vector<std::unique_ptr<_MKVPacket>> pending;
        // The queue is emptied before sending, so a failure midway leaves no old packets in it.
        pending.swap(m_pending);
        for (auto& p : pending) {
            HRESULT hr = SendFrames(std::move(p));
            if (hr != S_OK)
                return hr;
        }
    }
    return CBaseOutputPin::DeliverEndOfStream();
}

HRESULT CMatroskaSplitterOutputPin::DeliverEndFlush()
{
    {
        CAutoLock lock(&m_pendingLock);
        // A block kept over a flush would take its stop time from a block of the new position.
        m_pending.clear();
    }
    return CBaseSplitterOutputPin::DeliverEndFlush();
}
