// A renderer-like sink that records everything it receives, for filter tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dshow/streams.h"

namespace vaz::dshow::testkit {

struct SinkEvent {
    enum class Kind { Sample, NewSegment, BeginFlush, EndFlush, EndOfStream, MediaType };
    Kind kind = Kind::Sample;
    // Sample: times as set on the sample; NewSegment: the segment.
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool hasTime = false;
    bool hasStop = false;
    bool syncPoint = false;
    bool discontinuity = false;
    bool preroll = false;
    long size = 0;
    uint64_t hash = 0;        // FNV-1a of the sample bytes
    std::vector<BYTE> bytes;  // the sample bytes, only with SetKeepBytes(true)
    double rate = 0;
    GUID majortype = GUID_NULL;  // MediaType: the new type (connection or in-stream change)
    GUID subtype = GUID_NULL;
    ULONG formatSize = 0;
};

// FNV-1a 64 over a byte range; what the sink records as a sample's hash.
uint64_t HashBytes(const BYTE* p, size_t n);

// The sink filter. Accepts every type unless an acceptor is set; sends EC_COMPLETE at end of
// stream while running; exposes IMediaSeeking by passing it upstream, as real renderers do.
class RecordingSink : public CBaseFilter {
public:
    static RecordingSink* Create();  // one reference held by the caller
    ~RecordingSink();

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    void SetAcceptor(std::function<HRESULT(const CMediaType&)> accept);
    // The class id the sink reports (for filters that only feed known sinks).
    void SetClassId(REFCLSID clsid) { m_clsid = clsid; }
    void SetAllocatorRequirements(const ALLOCATOR_PROPERTIES& props);
    // Milliseconds each Receive takes (to let a queue build up or a flush overtake).
    void SetReceiveDelay(DWORD ms) { m_receiveDelay = ms; }
    // Keeps a copy of every sample's bytes in its event (for pixel checks).
    void SetKeepBytes(bool keep) { m_keepBytes = keep; }
    // Off: samples are recorded without their hash (for throughput measurements).
    void SetHashSamples(bool on) { m_hashSamples = on; }
    // On: the sink keeps the last sample until the next arrives or a flush, as decoders do.
    void SetKeepLastSample(bool on) { m_keepLast = on; }
    // On: Receive blocks (before recording) until held is off again, a flush begins or the
    // sink stops, as a renderer waiting for its clock does.
    void SetHold(bool held);
    // Waits until a Receive is blocked by SetHold; false on time-out.
    bool WaitForHeldReceive(DWORD timeoutMs);
    // On: EndFlush raises an access violation (for callers that contain faults downstream).
    void SetFaultInEndFlush(bool on) { m_faultInEndFlush = on; }

    std::vector<SinkEvent> Events();
    std::vector<SinkEvent> Samples();
    size_t CountOf(SinkEvent::Kind kind);
    void Clear();
    // Bounded waits; false on time-out.
    bool WaitForEndOfStream(DWORD timeoutMs);
    bool WaitForSamples(size_t count, DWORD timeoutMs);
    bool WaitForEvent(SinkEvent::Kind kind, size_t count, DWORD timeoutMs);
    // Sizes of the ReceiveMultiple calls, in order.
    std::vector<long> Batches();
    CMediaType ConnectedType();
    IPin* InputPin();

private:
    class Pin;
    friend class Pin;
    RecordingSink();
    void Record(const SinkEvent& e);
    void WaitWhileHeld(const std::function<bool()>& released);
    bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);

    CCritSec m_lock;
    CONDITION_VARIABLE m_changed;
    CRITICAL_SECTION m_waitLock;
    std::vector<SinkEvent> m_events;
    std::vector<long> m_batches;
    Pin* m_pin = nullptr;
    CRendererPosPassThru* m_position = nullptr;
    std::function<HRESULT(const CMediaType&)> m_accept;
    ALLOCATOR_PROPERTIES m_requirements = {};
    bool m_hasRequirements = false;
    volatile DWORD m_receiveDelay = 0;
    bool m_keepBytes = false;
    volatile bool m_hashSamples = true;
    volatile bool m_keepLast = false;
    bool m_held = false;  // under m_waitLock
    int m_heldReceives = 0;
    volatile bool m_faultInEndFlush = false;
};

}  // namespace vaz::dshow::testkit
