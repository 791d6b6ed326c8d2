// Output pin of the container filters: one per elementary stream, with its
// own packet queue and delivery thread so that one slow downstream filter
// blocks only its own stream.
#pragma once

#include <atomic>
#include <vector>

#include "platform/dshow/amfilter.h"
#include "splitters/base/bags.h"
#include "splitters/base/buffering.h"
#include "splitters/base/packet.h"

class CBaseSplitterFilter;

class CBaseSplitterOutputPin : public CBaseOutputPin,
                               public IDSMPropertyBagImpl,
                               protected CAMThread,
                               public IMediaSeeking,
                               public IBitRateInfo,
                               public IBufferedPin {
public:
    enum Command : DWORD { kCmdExit = 0 };

    CBaseSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                           HRESULT* phr);
    CBaseSplitterOutputPin(LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr);
    ~CBaseSplitterOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT CheckMediaType(const CMediaType* mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override;

    HRESULT DeliverBeginFlush() override;
    HRESULT DeliverEndFlush() override;
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    virtual HRESULT SendPacket(PacketPtr p);
    virtual HRESULT EnqueuePacket(PacketPtr p);  // null: end of stream
    virtual bool IsSparseStream();

    HRESULT SetPinName(LPCWSTR name);
    bool IsDownstreamActive();
    bool DeliveryThreadExists() const { return ThreadExists(); }
    int QueueCount() override { return m_queue.GetCount(); }
    int QueueBytes() override { return m_queue.GetSize(); }
    void QueueState(int& count, int& bytes) override { m_queue.GetState(count, bytes); }
    REFERENCE_TIME QueueDuration() { return m_queue.GetDuration(); }
    void SetDeliveryThreadPriority(int priority) override;
    void SetBufferCount(int count) { m_buffers = count; }

    // IMediaSeeking: everything goes to the filter; SetPositions names this pin as the caller.
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // IBitRateInfo
    STDMETHODIMP_(DWORD) GetRecentBitRate() override { return m_currentBitRate; }
    STDMETHODIMP_(DWORD) GetMeanBitRate() override { return m_averageBitRate; }

protected:
    DWORD ThreadProc() override;
    CBaseSplitterFilter* SplitterFilter() const;
    IMediaSeeking* FilterSeeking() const;
    void NudgeScriptRenderer();
    // Makes the allocator's buffers 1.5 times size; flushes downstream only when it
    // holds samples that keep the allocator from changing.
    HRESULT GrowAllocator(LONG size);
    void StopDeliveryThread();
    void WakeDeliveryThread();
    void UpdateBitRate(size_t size, REFERENCE_TIME start);
    // What SendData needs of a packet besides its bytes.
    struct SampleStamp {
        REFERENCE_TIME start = kNoTime, stop = kNoTime;
        BOOL discontinuity = FALSE, syncPoint = FALSE;
        const AM_MEDIA_TYPE* mediaType = nullptr;
    };
    // SendPacket's delivery of bytes a container holds elsewhere (a frame of a block),
    // copied once, into the sample.
    HRESULT SendData(const BYTE* data, size_t size, SampleStamp stamp);
    // SendPacket on the delivery thread; what it throws ends this stream with an error.
    HRESULT SendPacketGuarded(PacketPtr p);

    CCritSec m_typesLock;  // the offered types; changed by a format change on the delivery thread
    std::vector<CMediaType> m_mts;
    int m_buffers = 1;
    CPacketQueue m_queue;
    // Delivery result: S_FALSE from a flush's start to its end, or the failure that stopped
    // delivery. Changed under the queue lock where a packet must not slip in (flush start).
    std::atomic<HRESULT> m_hrDeliver{S_OK};
    // Set by the graph thread for the time of a flush; read by both streaming threads.
    std::atomic<bool> m_flushing{false};
    // Held by the delivery thread while it takes and sends a packet; the end of a flush waits for it.
    CCritSec m_deliverLock;
    // Moved on by the demultiplexing thread when it queues into a queue the delivery thread
    // found empty (m_idle, under the queue lock), and by the end of the thread; the delivery
    // thread sleeps on it with WaitOnAddress. Under Wine an event costs a wineserver round
    // trip to raise and another to wait on, for every sample; an address wait costs none.
    volatile LONG m_queuedCount = 0;
    bool m_idle = true;
    std::atomic<bool> m_stopping{false};  // set while Inactive or the destructor ends the delivery thread
    // The downstream pin faulted in a call: it is never called again, and this pin delivers nothing.
    std::atomic<bool> m_downstreamFaulted{false};

    ULONGLONG m_totalBytes = 0;
    REFERENCE_TIME m_totalTime = 0;
    ULONGLONG m_bytesSinceLast = 0;
    REFERENCE_TIME m_lastDeliverTime = kNoTime;
    DWORD m_currentBitRate = 0;
    DWORD m_averageBitRate = 0;
};
