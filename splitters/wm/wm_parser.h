// ASF/Windows Media demultiplexed by the Windows Media Format runtime's
// reader: compressed stream samples written straight into the downstream
// allocator's buffers, on one queued output pin per selected stream, driven
// by a clock of our own.
#pragma once

#include <wmsdkidl.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "platform/dshow/amfilter.h"
#include "platform/dshow/outputq.h"
#include "platform/mfc/afxstr.h"

// {D6839DF3-34B3-42A7-9288-D94EEE378822}
MIDL_INTERFACE("D6839DF3-34B3-42A7-9288-D94EEE378822")
IEncapsulatedAccess : public IUnknown
{
    // Hands over the held sample reference and forgets it.
    virtual HRESULT STDMETHODCALLTYPE TakeSample(IMediaSample * *sample) = 0;
};
// Ties the identifier to the type so that __uuidof works on compilers that need this macro. It
// must stay equal to the string above.
__CRT_UUID_DECL(IEncapsulatedAccess, 0xD6839DF3, 0x34B3, 0x42A7, 0x92, 0x88, 0xD9, 0x4E, 0xEE, 0x37, 0x88, 0x22)

using WMCreateReaderFactory = HRESULT WINAPI(IUnknown*, DWORD, IWMReader**);

class WMFDemuxFilter;

// The callback handed to the reader. The reader holds it until it is
// closed; holding the filter itself there would keep the filter alive
// forever, so this forwards to it until the filter goes.
class WMReaderCallbackProxy : public IWMReaderCallback, public IWMReaderCallbackAdvanced {
public:
    explicit WMReaderCallbackProxy(WMFDemuxFilter* filter) : m_filter(filter) {}
    // Called by the filter's destructor after the reader is closed. From then on the callbacks
    // return fixed results without reaching the filter.
    void Detach();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP OnStatus(WMT_STATUS status, HRESULT hr, WMT_ATTR_DATATYPE type, BYTE* value, void* context) override;
    // Receives uncompressed output. BuildPins asks for compressed samples on each stream it gives
    // a pin, so the data comes through OnStreamSample.
    STDMETHODIMP OnSample(DWORD, QWORD, QWORD, DWORD, INSSBuffer*, void*) override { return S_FALSE; }
    STDMETHODIMP OnStreamSample(WORD stream, QWORD time, QWORD duration, DWORD flags, INSSBuffer* buffer,
                                void* context) override;
    STDMETHODIMP OnTime(QWORD time, void* context) override;
    STDMETHODIMP OnStreamSelection(WORD, WORD*, WMT_STREAM_SELECTION*, void*) override { return S_OK; }
    STDMETHODIMP OnOutputPropsChanged(DWORD, WM_MEDIA_TYPE*, void*) override { return S_OK; }
    STDMETHODIMP AllocateForStream(WORD stream, DWORD size, INSSBuffer** buffer, void* context) override;
    STDMETHODIMP AllocateForOutput(DWORD, DWORD, INSSBuffer**, void*) override { return E_NOTIMPL; }

private:
    // Private, so that the object can't be put on the stack or deleted directly and goes through
    // Release alone.
    virtual ~WMReaderCallbackProxy() = default;
    // Starts at 1 for the filter, which releases that reference in its destructor.
    LONG m_refs = 1;
    // Cleared once the reader is closed, when no more calls come.
    std::atomic<WMFDemuxFilter*> m_filter;
};

// Wraps a downstream media sample as the buffer the reader writes into, so that the data needs no
// copy. It lives from AllocateForStream until the reader lets go of it, usually longer than it
// holds the sample.
class EncapsulateSample : public CUnknown, public INSSBuffer, public IEncapsulatedAccess {
public:
    explicit EncapsulateSample(IMediaSample* sample);
    ~EncapsulateSample() override;
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP GetLength(DWORD* length) override;
    STDMETHODIMP SetLength(DWORD length) override;
    STDMETHODIMP GetMaxLength(DWORD* length) override;
    STDMETHODIMP GetBuffer(BYTE** buffer) override;
    STDMETHODIMP GetBufferAndLength(BYTE** buffer, DWORD* length) override;
    STDMETHODIMP TakeSample(IMediaSample** sample) override;

private:
    // An owned reference, null after TakeSample; the buffer methods check for that.
    IMediaSample* m_sample;
};

// Presents an upstream IAsyncReader as a read-only stream that the reader can open. It adds a
// current position to an interface that reads at absolute offsets; the methods that write, copy or
// lock return E_NOTIMPL.
class StreamOnAsyncReader : public CUnknown, public IStream {
public:
    StreamOnAsyncReader(IAsyncReader* reader, LONGLONG position = 0);
    ~StreamOnAsyncReader() override;
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override;
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override;
    STDMETHODIMP Clone(IStream** stream) override;

private:
    IAsyncReader* m_reader;
    // Moves by the bytes actually read, and each clone has its own.
    LONGLONG m_position;
};

// One compressed stream with a single fixed media type. The filter fills it from the reader's
// callbacks and a COutputQueue delivers on a separate thread; its seeking methods pass on to the
// filter, which holds positions for all pins.
class WMFOutputPin : public CBaseOutputPin, public IMediaSeeking {
public:
    WMFOutputPin(WMFDemuxFilter* filter, LPCWSTR name, const AM_MEDIA_TYPE* mt, DWORD maxSampleSize, HRESULT* phr);
    ~WMFOutputPin() override;
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Deliver(IMediaSample* sample) override;
    HRESULT DeliverEndOfStream() override;
    HRESULT DeliverBeginFlush() override;
    HRESULT DeliverEndFlush() override;
    using CBaseOutputPin::GetDeliveryBuffer;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    // Left out because GetPositions and this pin know just the start of the segment, not the time
    // being played.
    STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    const CMediaType& StreamType() const { return m_type; }
    // Set by Active and DeliverEndFlush, cleared by the Deliver that sends the segment.
    bool m_newSegment = true;
    // Set by Active but not by a flush; OnStreamSample uses it to decide whether audio keeps the
    // reader's discontinuity flag.
    bool m_firstSample = true;

private:
    friend class WMFDemuxFilter;
    CMediaType m_type;
    // Largest sample the reader announced for the stream, in bytes; it sets the size of the
    // allocator's buffers.
    DWORD m_maxSampleSize;
    // Not counted: the filter owns its pins and deletes them in CloseReader.
    WMFDemuxFilter* m_owner;
    // Exists between Active and Inactive on a connected pin. While it is null, Deliver releases
    // samples and the other delivery methods do nothing.
    std::unique_ptr<COutputQueue> m_queue;
};

// Upstream connection for content that doesn't come from a file name. Data is pulled through
// IAsyncReader, not pushed, so the end-of-stream and flush calls have nothing to do.
class StreamInput : public CBasePin {
public:
    StreamInput(WMFDemuxFilter* filter, CCritSec* lock, HRESULT* phr);
    HRESULT CheckMediaType(const CMediaType* mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT CompleteConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }

private:
    WMFDemuxFilter* m_owner;
};

// Ties the reader to the graph. Three locks divide the work: m_filterLock for state changes,
// m_stateLock for awaited operations and status callbacks, and m_positionLock for start, stop,
// rate and the controlling pin. The last is held just for short reads and writes, so callbacks can
// take it at any point.
class WMFDemuxFilter : public CBaseFilter,
                       public IWMReaderCallback,
                       public IWMReaderCallbackAdvanced,
                       public IFileSourceFilter {
public:
    // Waits for the runtime's status callbacks end after this long.
    static constexpr DWORD kOperationTimeoutMs = 10000;
    // The reader calls that AwaitOperation can wait for; OnStatus matches each with one status.
    // Starting isn't among them, because nothing waits for it.
    enum Operation : int { kNone = 0, kOpen = 1, kStop = 2, kClose = 3 };

    WMFDemuxFilter(LPUNKNOWN outer, HRESULT* phr);
    ~WMFDemuxFilter() override;
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Tests: the reader factory used instead of the runtime's (null restores it).
    static void SetReaderFactory(WMCreateReaderFactory* factory);
    // Applies to all filters in the process and takes effect at the next wait.
    static void SetOperationTimeout(DWORD ms);
    CCritSec* FilterLock() { return &m_filterLock; }

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // IFileSourceFilter
    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* mt) override;

    // IWMStatusCallback / IWMReaderCallback
    STDMETHODIMP OnStatus(WMT_STATUS status, HRESULT hr, WMT_ATTR_DATATYPE type, BYTE* value, void* context) override;
    STDMETHODIMP OnSample(DWORD, QWORD, QWORD, DWORD, INSSBuffer*, void*) override { return S_FALSE; }
    // IWMReaderCallbackAdvanced
    STDMETHODIMP OnStreamSample(WORD stream, QWORD time, QWORD duration, DWORD flags, INSSBuffer* buffer,
                                void* context) override;
    STDMETHODIMP OnTime(QWORD time, void* context) override;
    STDMETHODIMP OnStreamSelection(WORD, WORD*, WMT_STREAM_SELECTION*, void*) override { return S_OK; }
    STDMETHODIMP OnOutputPropsChanged(DWORD, WM_MEDIA_TYPE*, void*) override { return S_OK; }
    STDMETHODIMP AllocateForStream(WORD stream, DWORD size, INSSBuffer** buffer, void* context) override;
    STDMETHODIMP AllocateForOutput(DWORD, DWORD, INSSBuffer**, void*) override { return E_NOTIMPL; }

    HRESULT OpenStream(IStream* stream);
    // Also deletes the output pins, so pointers to them are invalid afterwards. May be called with
    // no reader open, as the destructor and Load do.
    void CloseReader();
    HRESULT SetPositionsFrom(WMFOutputPin* pin, LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags);
    bool ClaimSeekingPin(WMFOutputPin* pin);
    void ReleaseSeekingPin(WMFOutputPin* pin);
    // In 100 ns units, and 0 if the header gave no duration.
    REFERENCE_TIME Duration() const { return m_duration; }
    // Negative while no stop is set; callers have to handle that before they use the value as a
    // time.
    REFERENCE_TIME StopPosition();
    REFERENCE_TIME StartPosition();
    double Rate();
    void SetRateFrom(WMFOutputPin* pin, double rate);
    // The rate the reader is started at: within -10..-1 or 1..10.
    static double ReaderRate(double rate);

private:
    HRESULT Open(const wchar_t* name, IStream* stream);
    HRESULT BuildPins();
    // Must not be called with m_stateLock held, since the callback that ends the wait takes it.
    HRESULT AwaitOperation(Operation op, const std::function<HRESULT()>& start);
    HRESULT StartReader();
    HRESULT StopReader();
    void DeliverEndOfStreamOnce();
    WMFOutputPin* PinOf(WORD stream);

    CStringW m_fileName;
    CCritSec m_filterLock;
    // Held through the reference it was created with. The reader gets this object instead of the
    // filter.
    WMReaderCallbackProxy* m_callback;
    std::unique_ptr<StreamInput> m_input;
    // Set together with m_advanced, which is another interface of the same object; each holds a
    // reference of its own.
    IWMReader* m_reader = nullptr;
    IWMReaderAdvanced2* m_advanced = nullptr;
    // Keyed by stream number, which is how the callbacks name a stream. The pins are owned here
    // through raw pointers.
    std::map<WORD, WMFOutputPin*> m_pins;
    // Kept in step with the size of m_pins by BuildPins and CloseReader.
    LONG m_pinCount = 0;
    CCritSec m_stateLock;
    // Manual reset: it stays signalled until the next AwaitOperation resets it, so a callback that
    // beats the wait isn't lost.
    HANDLE m_operationEvent;
    // The Operation in progress, or kNone. Guarded by m_stateLock, as is the result below.
    int m_awaited = kNone;
    HRESULT m_operationResult = S_OK;
    // Atomic because the reader's threads test and set it while Pause or a seek clears it.
    std::atomic<bool> m_endOfStream{false};
    // The media time last granted to the reader, in 100 ns units; it is set at WMT_STARTED and
    // moved on by OnTime.
    REFERENCE_TIME m_clock = 0;
    REFERENCE_TIME m_duration = 0;
    CCritSec m_positionLock;
    REFERENCE_TIME m_start = 0;
    // -1 stands for no stop: the streams then run to the end of the content.
    REFERENCE_TIME m_stop = -1;
    double m_rate = 1.0;
    // The pin whose seek and rate calls count, or null while the place is free.
    WMFOutputPin* m_seekingPin = nullptr;
};
