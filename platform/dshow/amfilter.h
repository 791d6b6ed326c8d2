// Filter, pin, enumerator, sample and allocator base classes.
#pragma once

#include "platform/dshow/combase.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/reftime.h"
#include "platform/dshow/wxutil.h"

// Filter and pin refer to each other, so both names are needed before either class is complete.
class CBasePin;
class CBaseFilter;

typedef REGPINTYPES AMOVIESETUP_MEDIATYPE, *PAMOVIESETUP_MEDIATYPE, *LPAMOVIESETUP_MEDIATYPE;
// REGFILTERPINS with a const name, so tables can be written with string literals.
struct AMOVIESETUP_PIN {
    // The table holds bare pointers, so names, class ids and type lists must live as long as the
    // table is used.
    const WCHAR* strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    const WCHAR* strConnectsToPin;
    // Number of entries at lpMediaType; the two must be changed together.
    UINT nMediaTypes;
    const AMOVIESETUP_MEDIATYPE* lpMediaType;
};
typedef AMOVIESETUP_PIN *PAMOVIESETUP_PIN, *LPAMOVIESETUP_PIN;
// Compares sizes only. Swapping two fields of equal size, such as bRendered and bOutput, would
// still pass, so the order has to be kept by hand.
static_assert(sizeof(AMOVIESETUP_PIN) == sizeof(REGFILTERPINS), "layout must match REGFILTERPINS");
// One filter with its pin table; GetSetupData returns a pointer to it.
struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    // Number of entries at lpPin.
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};
typedef AMOVIESETUP_FILTER *PAMOVIESETUP_FILTER, *LPAMOVIESETUP_FILTER;

// Holds what the pins of a filter share: the running state, the clock, the graph and the pin
// version. A derived class supplies the pins through GetPinCount and GetPin.
class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
    // Pins read m_State directly, as CBasePin::IsStopped does.
    friend class CBasePin;

public:
    CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid);
    CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid, HRESULT* phr);
    ~CBaseFilter();

    // IBaseFilter and IAMovieSetup each bring their own IUnknown; this gives them one common set
    // of methods, with the actual work in the NonDelegating ones.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClsID) override;

    // IMediaFilter
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    // Stream time = clock time - start time; VFW_E_NO_CLOCK without a clock.
    virtual HRESULT StreamTime(CRefTime& rtStream);
    BOOL IsActive();
    // Reads the state without taking the lock, so another thread may change it right after.
    BOOL IsStopped() { return m_State == State_Stopped; }

    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    HRESULT NotifyEvent(long EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2);
    // Returns the bare pointer without adding a reference, so the caller must not release it. Null
    // outside a graph.
    IFilterGraph* GetFilterGraph() { return m_pGraph; }
    // Asks the graph to reconnect pPin (with pmt when given).
    HRESULT ReconnectPin(IPin* pPin, const AM_MEDIA_TYPE* pmt);

    virtual LONG GetPinVersion() { return m_PinVersion; }
    // To be called when pins are added or removed, since CEnumPins notices a change only through
    // this number. The increment is atomic and needs no lock.
    void IncrementPinVersion() { InterlockedIncrement(&m_PinVersion); }

    // Must agree with GetPin, whose index n runs from 0 to this count less one.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int n) = 0;

    // IAMovieSetup
    STDMETHODIMP Register() override;
    STDMETHODIMP Unregister() override;
    // A filter with registration data overrides this; null says that there is none.
    virtual LPAMOVIESETUP_FILTER GetSetupData() { return nullptr; }

protected:
    FILTER_STATE m_State = State_Stopped;
    // Null until a clock is set, and StreamTime then has no time to give.
    IReferenceClock* m_pClock = nullptr;
    // Clock time at which stream time is 0. With a start of 10,000,000 and a clock at 15,000,000,
    // stream time is 5,000,000, half a second in units of 100 ns.
    CRefTime m_tStart;
    CLSID m_clsid;
    // Points to a lock that belongs to someone else, which must outlive its use here.
    CCritSec* m_pLock;
    WCHAR* m_pName = nullptr;
    IFilterGraph* m_pGraph = nullptr;    // not ref-counted: the graph owns us
    IMediaEventSink* m_pSink = nullptr;  // not ref-counted either
    // Starts at 1 and only its difference from an enumerator's copy matters.
    LONG m_PinVersion = 1;
};

// One end of a connection: the peer, the agreed media type and the current segment. A derived
// class must at least supply CheckMediaType, BeginFlush and EndFlush.
class CBasePin : public CUnknown, public IPin, public IQualityControl {
public:
    CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
             PIN_DIRECTION dir);
    ~CBasePin();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // A pin lives as long as its filter; references go to the filter.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    // As references are counted on the filter, a client holding just a pin keeps the whole filter
    // alive, and a pin is not destroyed by its own last release.
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    // IPin
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override = 0;
    STDMETHODIMP EndFlush() override = 0;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // IQualityControl
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;
    STDMETHODIMP SetSink(IQualityControl* piqc) override;

    // m_Connected alone decides this; there is no separate flag to keep in step.
    BOOL IsConnected() const { return m_Connected != nullptr; }
    // Adds no reference, unlike the COM method ConnectedTo, so the result is good only while the
    // connection lasts.
    IPin* GetConnected() const { return m_Connected; }
    // A pin has no state of its own and asks its filter, without taking a lock.
    BOOL IsStopped() const { return m_pFilter->m_State == State_Stopped; }
    // The pin's own string, which the caller must not free; QueryId is the call that gives out a
    // copy.
    LPWSTR Name() const { return m_pName; }
    BOOL CanReconnectWhenActive() const { return m_bCanReconnectWhenActive; }
    void SetReconnectWhenActive(bool b) { m_bCanReconnectWhenActive = b; }
    // A reference to the pin's own type and not a copy, so writing through it changes the
    // connection's type.
    CMediaType& CurrentMediaType() { return m_mt; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    double CurrentRate() const { return m_dRate; }

    virtual LONG GetMediaTypeVersion() { return m_TypeVersion; }
    // Makes existing CEnumMediaTypes objects report themselves out of sync; needed when the list
    // behind GetMediaType changes.
    void IncrementTypeVersion() { InterlockedIncrement(&m_TypeVersion); }

    // Overridables of the connection process.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT CheckConnect(IPin* pPin);
    // The place to give back what CheckConnect or CompleteConnect acquired. The base version has
    // nothing to undo, while both the output and the input pin class override it.
    virtual HRESULT BreakConnect() { return NOERROR; }
    virtual HRESULT CompleteConnect(IPin* pReceivePin) { return NOERROR; }
    // A pin that offers types of its own must override this, as the default offers none and fails
    // at any position.
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) { return E_UNEXPECTED; }

    // Streaming state changes from the filter.
    virtual HRESULT Active() { return NOERROR; }
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME tStart) { return NOERROR; }

    HRESULT DisconnectInternal();

protected:
    virtual HRESULT AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt);
    HRESULT AttemptConnection(IPin* pReceivePin, const CMediaType* pmt);
    HRESULT TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum);

    WCHAR* m_pName = nullptr;
    // Null exactly while the pin is unconnected.
    IPin* m_Connected = nullptr;
    PIN_DIRECTION m_dir;
    CCritSec* m_pLock;
    bool m_bRunTimeError = false;
    bool m_bCanReconnectWhenActive = false;
    bool m_bTryMyTypesFirst = false;
    // Not checked before use in IsStopped, so a pin needs a filter from construction on.
    CBaseFilter* m_pFilter;
    // Null until SetSink names a receiver for quality messages.
    IQualityControl* m_pQSink = nullptr;
    LONG m_TypeVersion = 1;
    CMediaType m_mt;
    CRefTime m_tStart;
    // The largest time value stands for an open end, so before the first NewSegment the segment
    // runs from 0 at normal rate without a stop.
    CRefTime m_tStop = MAXLONGLONG;
    double m_dRate = 1.0;
};

// Enumerates a filter's pins; goes out of sync when the filter's pin version changes.
class CEnumPins : public IEnumPins {
public:
    CEnumPins(CBaseFilter* pFilter, CEnumPins* pEnumPins);
    virtual ~CEnumPins();
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    // An enumerator made at version 1 is stale once IncrementPinVersion has raised the filter to
    // 2. The test is for any difference, not for a larger number.
    BOOL AreWeOutOfSync() { return m_pFilter->GetPinVersion() != m_Version; }
    // Starts with one reference, which belongs to the creator; CMediaSample in contrast starts at
    // 0.
    LONG m_cRef = 1;
    int m_Position = 0;
    // Has no default value, so the constructor must copy the filter's current version.
    LONG m_Version;
    // Used for each version check, so the filter has to stay alive as long as the enumerator.
    CBaseFilter* m_pFilter;
};

// Enumerates a pin's preferred types through GetMediaType.
class CEnumMediaTypes : public IEnumMediaTypes {
public:
    CEnumMediaTypes(CBasePin* pPin, CEnumMediaTypes* pEnumMediaTypes);
    virtual ~CEnumMediaTypes();
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    // The same check as in CEnumPins, against the pin's type version.
    BOOL AreWeOutOfSync() { return m_pPin->GetMediaTypeVersion() != m_Version; }
    LONG m_cRef = 1;
    // Index of the next type to ask GetMediaType for.
    int m_Position = 0;
    LONG m_Version;
    CBasePin* m_pPin;
};

// The sample points to its allocator, and the allocator's free list in turn needs the complete
// sample class.
class CBaseAllocator;

// Describes one buffer: where it lies, how much is filled, and its times, flags and type. It moves
// between the allocator's free list and its users, and so counts its references itself instead of
// using CUnknown.
class CMediaSample : public IMediaSample2 {
    // GetBuffer sets the protected m_cRef when it hands the sample out.
    friend class CBaseAllocator;

public:
    // Without an allocator the last Release deletes the sample. The buffer may be left out here
    // and set later with SetPointer.
    CMediaSample(LPCTSTR pName, CBaseAllocator* pAllocator, HRESULT* phr, LPBYTE pBuffer = nullptr, LONG length = 0);
    virtual ~CMediaSample();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // The last release hands the sample back to its allocator.
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT SetPointer(BYTE* ptr, LONG cBytes);

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    // The capacity of the buffer; GetActualDataLength is the part in use and cannot be set above
    // it, so 65 is refused for a 64-byte buffer.
    STDMETHODIMP_(LONG) GetSize() override;
    // Has three outcomes: both times, a start only with the end given as start + 1 and
    // VFW_S_NO_STOP_TIME, or an error when no time is set.
    STDMETHODIMP GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    // A null start clears the times, which GetBuffer relies on when it recycles a sample.
    STDMETHODIMP SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL bIsSyncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL bIsPreroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG lActual) override;
    // S_FALSE with a null pointer means no type is attached; otherwise the caller gets a copy to
    // free with DeleteMediaType.
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;

    // IMediaSample2: the documented AM_SAMPLE2_PROPERTIES block, possibly truncated.
    STDMETHODIMP GetProperties(DWORD cbProperties, BYTE* pbProperties) override;
    // cbProperties limits what is taken over: 32 bytes cover flags, length and times but leave the
    // stream id as it was. A length above the capacity is refused.
    STDMETHODIMP SetProperties(DWORD cbProperties, const BYTE* pbProperties) override;

    // Most values equal the public AM_SAMPLE flags, so those bits mean the same in m_dwFlags and
    // in dwSampleFlags.
    enum {
        Sample_SyncPoint = AM_SAMPLE_SPLICEPOINT,
        Sample_Preroll = AM_SAMPLE_PREROLL,
        Sample_Discontinuity = AM_SAMPLE_DATADISCONTINUITY,
        Sample_TypeChanged = AM_SAMPLE_TYPECHANGED,
        Sample_TimeValid = AM_SAMPLE_TIMEVALID,
        // Has no AM_SAMPLE counterpart in this list; it tells whether the media times are set.
        Sample_MediaTimeValid = 0x20,
        Sample_TimeDiscontinuity = AM_SAMPLE_TIMEDISCONTINUITY,
        Sample_StopValid = AM_SAMPLE_STOPVALID,
        // The nine low bits, of which the stop-time flag, 0x100, is the highest.
        Sample_ValidFlags = 0x1FF
    };

    // Decides whether the time fields below count; with no bits set, their zeros mean not set and
    // not time 0.
    DWORD m_dwFlags = 0;
    DWORD m_dwTypeSpecificFlags = 0;
    // Points into memory that the sample does not own; with CMemAllocator it is a slice of the
    // common block, just behind the prefix.
    LPBYTE m_pBuffer;
    // Bytes in use, from 0 up to m_cbBuffer.
    LONG m_lActual;
    LONG m_cbBuffer;
    CBaseAllocator* m_pAllocator;
    // Link of the free list, with a meaning only while the sample is on it. There is one link, so
    // a sample can be on one list at a time.
    CMediaSample* m_pNext = nullptr;
    REFERENCE_TIME m_Start = 0;
    REFERENCE_TIME m_End = 0;
    LONGLONG m_MediaStart = 0;
    LONGLONG m_MediaEnd = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;
    DWORD m_dwStreamId = AM_STREAM_MEDIA;

protected:
    // 0 while the sample is unused. GetBuffer sets it to 1, and code that creates a sample
    // directly has to call AddRef first.
    volatile LONG m_cRef = 0;
};

// It inherits CCritSec, so the allocator is its own lock and methods take it with CAutoLock on
// this. Derived classes decide how buffers are made and freed.
class CBaseAllocator : public CUnknown, public IMemAllocatorCallbackTemp, public CCritSec {
    friend class CMediaSample;

public:
    CBaseAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, BOOL bEvent = TRUE,
                   BOOL fEnableReleaseCallback = FALSE);
    ~CBaseAllocator();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

    // IMemAllocatorCallbackTemp
    STDMETHODIMP SetNotify(IMemAllocatorNotifyCallbackTemp* pNotify) override;
    STDMETHODIMP GetFreeCount(LONG* plBuffersFree) override;

    // Read without the lock, so the answer may be out of date by the time it is used.
    BOOL IsCommitted() const { return m_bCommitted; }

protected:
    // Free list threaded through CMediaSample::m_pNext.
    class CSampleList {
    public:
        // The list has no lock of its own; the allocator's must be held around its use.
        CMediaSample* Head() const { return m_List; }
        CMediaSample* Next(CMediaSample* p) const { return p->m_pNext; }
        int GetCount() const { return m_nOnList; }
        // Puts the sample in front, so the one returned last is handed out first. The sample must
        // not be on the list already, or its link would point to itself or back into the list.
        void Add(CMediaSample* p)
        {
            p->m_pNext = m_List;
            m_List = p;
            m_nOnList++;
        }
        // Returns null on an empty list and leaves the count alone; GetBuffer takes null as the
        // sign to wait.
        CMediaSample* RemoveHead()
        {
            CMediaSample* p = m_List;
            if (p) {
                m_List = p->m_pNext;
                m_nOnList--;
            }
            return p;
        }
        void Remove(CMediaSample* p);

    private:
        CMediaSample* m_List = nullptr;
        int m_nOnList = 0;
    };

    // Called when the last buffer is back after a decommit; must free the buffers.
    virtual void Free() = 0;
    // Allocates the buffers for the current properties; S_FALSE when nothing changed.
    virtual HRESULT Alloc();
    // Wakes a GetBuffer waiting for a free sample (under the lock).
    void NotifySample();

    // Samples nobody uses. m_lAllocated less this count is the number still out.
    CSampleList m_lFree;
    // GetBuffer waits on it under the allocator's lock: a semaphore's wait and release are
    // each a wineserver round trip under Wine, at every sample while downstream holds them all.
    CONDITION_VARIABLE m_freeChanged = CONDITION_VARIABLE_INIT;
    // Changed only under the lock; while it is 0, ReleaseBuffer and Decommit skip the wake call.
    LONG m_lWaiting = 0;  // GetBuffer calls asleep
    // Number asked for, while m_lAllocated is the number that exists. After a change from 2 to 4
    // buffers they read 4 and 2 until the next Commit.
    LONG m_lCount = 0;
    LONG m_lAllocated = 0;
    // Usable bytes of one buffer, without the prefix; CMemAllocator spaces its buffers by m_lSize
    // + m_lPrefix.
    LONG m_lSize = 0;
    LONG m_lAlignment = 0;
    LONG m_lPrefix = 0;
    // Set by SetProperties and cleared once CMemAllocator::Alloc has built the full set, so a
    // failed attempt is repeated.
    BOOL m_bChanged = FALSE;
    BOOL m_bCommitted = FALSE;
    // Set between a Decommit and the return of the last buffer. It is never set together with
    // m_bCommitted, and a Commit in this phase turns one into the other.
    BOOL m_bDecommitInProgress = FALSE;
    // Holds a reference of its own, released when it is replaced or the allocator is destroyed.
    IMemAllocatorNotifyCallbackTemp* m_pNotify = nullptr;
    BOOL m_fEnableReleaseCallback;
};

// Allocator of one contiguous block carved into m_lCount aligned buffers.
class CMemAllocator : public CBaseAllocator {
public:
    CMemAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CMemAllocator();
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;

protected:
    // Does nothing here, so a decommit followed by a commit with the same properties costs no new
    // allocation.
    void Free() override;
    // Deletes the samples on the free list and then the block, so no buffer may be out when it is
    // called.
    void ReallyFree();
    HRESULT Alloc() override;
    // Start of the block, with the first buffer's prefix at this address. Null before the first
    // successful Alloc and after ReallyFree.
    LPBYTE m_pBuffer = nullptr;
};

// Creates a CMemAllocator with one reference.
HRESULT CreateMemoryAllocator(IMemAllocator** ppAllocator);

// The sending end of a connection. Beyond the base pin it holds the allocator its samples come
// from and the peer's IMemInputPin that receives them.
class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);

    HRESULT CompleteConnect(IPin* pReceivePin) override;
    virtual HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** pAlloc);
    // Must be supplied by the derived pin. It should read back what SetProperties reports as
    // actual, because the allocator may round: 100 bytes at alignment 16 become 112.
    virtual HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* ppropInputRequest) = 0;
    virtual HRESULT GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                      DWORD dwFlags);
    virtual HRESULT Deliver(IMediaSample* pSample);
    virtual HRESULT InitAllocator(IMemAllocator** ppAlloc);
    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    // Neither this nor ConnectedIMemInputPin adds a reference, and both can return null.
    IMemAllocator* Allocator() const { return m_pAllocator; }
    IMemInputPin* ConnectedIMemInputPin() const { return m_pInputPin; }

protected:
    IMemAllocator* m_pAllocator = nullptr;
    // The same peer as m_Connected, seen through the interface that takes samples.
    IMemInputPin* m_pInputPin = nullptr;
};

// The receiving end of a connection. IPin and IMemInputPin both derive from IUnknown, so the class
// declares the common methods again and extends the interface query.
class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CBaseInputPin();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;

    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;

    // S_OK while samples may be processed, S_FALSE while flushing, an error when stopped or failed.
    virtual HRESULT CheckStreaming();
    HRESULT PassNotify(Quality& q);
    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFlushing() const { return m_bFlushing; }
    // Points to the pin's own member, so whatever is written there later shows through a pointer
    // kept from before.
    AM_SAMPLE2_PROPERTIES* SampleProps() { return &m_SampleProps; }

protected:
    IMemAllocator* m_pAllocator = nullptr;
    BYTE m_bReadOnly = FALSE;
    // While set, CheckStreaming reports S_FALSE, so a flush is told apart from a failure.
    BYTE m_bFlushing = FALSE;
    // All zero until properties of a sample have been stored, which means no flags, no times and
    // no buffer.
    AM_SAMPLE2_PROPERTIES m_SampleProps = {};
};
