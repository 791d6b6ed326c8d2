// Output pin of the MPEG splitter: smooths time-stamp jumps and re-frames PES
// payloads for decoders (whole ADTS frames, length-prefixed H.264 access
// units, VC-1 frames, HDMV LPCM without its header).
#pragma once

#include <atomic>
#include <deque>
#include <list>

#include "splitters/base/splitter_output_pin.h"

using Bytes = std::vector<BYTE>;

class CMpegSplitterOutputPin : public CBaseSplitterOutputPin {
public:
    CMpegSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                           HRESULT* phr);
    ~CMpegSplitterOutputPin() override;

    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT DeliverEndFlush() override;
    // Hands on the last access unit or frame still held back.
    HRESULT DeliverEndOfStream() override;
    STDMETHODIMP Connect(IPin* pin, const AM_MEDIA_TYPE* mt) override;
    HRESULT SendPacket(PacketPtr p) override;

    void SetMaxJump(REFERENCE_TIME jump) { m_maxJump = jump; }
    // Raised while this pin connects to the DMO wrapper.
    void SetReaderClassFlag(std::atomic<bool>* flag) { m_readerClassFlag = flag; }

private:
    HRESULT SendAdts(PacketPtr p);
    HRESULT SendAvc(PacketPtr p);
    HRESULT SendVc1(PacketPtr p);
    // The length-prefixed NAL units of one start-code group.
    static Bytes LengthPrefixed(const BYTE* d, size_t n);
    // Moves flags, times and type of `from` into a fresh packet holding bytes [begin, end) of `from`.
    PacketPtr TakeFrame(Packet& from, size_t begin, size_t end);
    void TakeStamps(Packet& into, Packet& from);

    // A packet's stamp and where its bytes begin in the pending ADTS bytes.
    struct AdtsStamp {
        size_t at;
        REFERENCE_TIME start, stop;
    };

    // Bytes held back without a frame or access unit found in them, at most: a stream without
    // start codes is dropped instead of gathered.
    static constexpr size_t kMaxPending = 16u << 20;
    // Access units held back waiting for a delimiter or a stamp, at most.
    static constexpr size_t kMaxUnits = 1024;
    // Where to search the pending bytes again (AVC, VC-1): the bytes before it were searched.
    // The next search goes on from there instead of from the start (quadratic on long runs).
    HRESULT HoldPending(PacketPtr& p);

    CCritSec m_pinLock;
    PacketPtr m_pending;
    size_t m_scanFrom = 0;
    bool m_scanSawFrame = false;
    std::deque<AdtsStamp> m_adtsStamps;
    std::list<PacketPtr> m_units;
    REFERENCE_TIME m_prevStart = kNoTime;
    REFERENCE_TIME m_offset = 0;
    REFERENCE_TIME m_maxJump = 50000000;
    bool m_sawDelimiter = false;
    std::atomic<bool>* m_readerClassFlag = nullptr;
};
