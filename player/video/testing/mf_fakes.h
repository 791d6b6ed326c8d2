// Small stand-ins of the EVR's own parts for driving the EVR presenter
// without the renderer: a mixer that fills the presenter's surfaces with one
// colour per frame, a clock that tells a set time, an event sink that records,
// and the service lookup that hands them out.
#pragma once

#include <windows.h>

#include <d3d9.h>
#include <evr.h>
#include <mfidl.h>
#include <mftransform.h>
#include <strmif.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace video_testing {

// A ref-counted base; one object, one interface.
template <class I>
class FakeBase : public I {
public:
    // Answers IUnknown and the one interface named by Iid(); any other request clears the output
    // and fails.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == Iid()) {
            *ppv = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The decremented value is kept in a local, because the member is gone after the delete.
        const ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    // Virtual so that the delete in Release destroys the derived fake with its members.
    virtual ~FakeBase() = default;

protected:
    virtual REFIID Iid() const = 0;

private:
    // The creator owns this first reference. A fake made with new goes away when that is released;
    // one on the stack must keep it until its scope ends, or Release would delete it.
    std::atomic<ULONG> m_refs{1};
};

// One entry of the list that GetOutputAvailableType offers; its place in the vector is the type
// index.
struct MixerOutputType {
    GUID subtype;
    UINT32 interlace;  // MFVideoInterlaceMode
    UINT32 width, height;
    // The rate is a fraction, 25/1 unless given; 24000 over 1001 would be 23.976 frames a second.
    UINT32 rateNumerator = 25, rateDenominator = 1;
};

// Times are in the sample's units of 100 ns, so a frame at 25 per second lasts 400000.
struct MixerFrame {
    LONGLONG time;
    LONGLONG duration;
    D3DCOLOR colour;
};

// Only the output side of the transform works: listing types, setting one and pulling frames.
// Calls about inputs, streams or attributes answer E_NOTIMPL, so a presenter that depends on them
// fails visibly.
class FakeMixer : public FakeBase<IMFTransform> {
public:
    explicit FakeMixer(std::vector<MixerOutputType> types) : m_types(std::move(types)) {}

    // Frames the next pulls hand out, in order; then "need more input".
    void AddFrames(const std::vector<MixerFrame>& frames);
    // Counts completed pulls only: neither an empty queue nor a failed fill raises it.
    int OutputsGiven() const { return m_outputs; }
    bool OutputTypeSet() const { return m_outputSet; }

    STDMETHODIMP GetStreamLimits(DWORD*, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStreamCount(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStreamIDs(DWORD, DWORD*, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStreamInfo(DWORD, MFT_INPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStreamInfo(DWORD, MFT_OUTPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributes(IMFAttributes**) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStreamAttributes(DWORD, IMFAttributes**) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStreamAttributes(DWORD, IMFAttributes**) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteInputStream(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP AddInputStreams(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputAvailableType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) override;
    STDMETHODIMP SetInputType(DWORD, IMFMediaType*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputType(DWORD stream, IMFMediaType* type, DWORD flags) override;
    STDMETHODIMP GetInputCurrentType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputCurrentType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStatus(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputBounds(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessEvent(DWORD, IMFMediaEvent*) override { return E_NOTIMPL; }
    // Accepted and ignored, so flush and streaming messages succeed but leave the queued frames in
    // place.
    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE, ULONG_PTR) override { return S_OK; }
    STDMETHODIMP ProcessInput(DWORD, IMFSample*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessOutput(DWORD flags, DWORD count, MFT_OUTPUT_DATA_BUFFER* buffers, DWORD* status) override;

protected:
    REFIID Iid() const override { return IID_IMFTransform; }

private:
    // Filled by the constructor and not changed afterwards, so it is read without the lock.
    std::vector<MixerOutputType> m_types;
    std::mutex m_lock;
    // The front is the next frame out; guarded by m_lock.
    std::vector<MixerFrame> m_frames;
    std::atomic<int> m_outputs{0};
    bool m_outputSet = false;
};

// Time stands still until the test stores a new value, which makes the presenter's timing
// decisions repeatable.
class FakeClock : public FakeBase<IMFClock> {
public:
    // Atomic because the test may set it while a presenter thread reads it; it is reported
    // unchanged as the clock time.
    std::atomic<LONGLONG> time{0};

    STDMETHODIMP GetClockCharacteristics(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCorrelatedTime(DWORD, LONGLONG* clockTime, MFTIME* systemTime) override;
    STDMETHODIMP GetContinuityKey(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetState(DWORD, MFCLOCK_STATE*) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperties(MFCLOCK_PROPERTIES*) override { return E_NOTIMPL; }

protected:
    REFIID Iid() const override { return IID_IMFClock; }
};

// Keeps events in the order they arrive. The second parameter of Notify is dropped.
class RecordingEventSink : public FakeBase<IMediaEventSink> {
public:
    STDMETHODIMP Notify(long code, LONG_PTR first, LONG_PTR second) override;
    // (code, first parameter) of every event but the latency reports.
    std::vector<std::pair<long, LONG_PTR>> Events();
    int LatencyReports() const { return m_latency; }

protected:
    REFIID Iid() const override { return IID_IMediaEventSink; }

private:
    std::mutex m_lock;
    // Guarded by m_lock; the latency count below is atomic and needs no lock.
    std::vector<std::pair<long, LONG_PTR>> m_events;
    std::atomic<int> m_latency{0};
};

// Hands out the mixer for the mixer service, and the sink and the clock for
// the render service; a null member makes its lookup fail.
class FakeServiceLookup : public FakeBase<IMFTopologyServiceLookup> {
public:
    FakeServiceLookup(IMFTransform* mixer, IMediaEventSink* sink, IMFClock* clock)
        : m_mixer(mixer), m_sink(sink), m_clock(clock)
    {}
    STDMETHODIMP LookupService(MF_SERVICE_LOOKUP_TYPE, DWORD, REFGUID service, REFIID riid, LPVOID* objects,
                               DWORD* count) override;

protected:
    REFIID Iid() const override { return IID_IMFTopologyServiceLookup; }

private:
    // Held without a reference, so the fakes must outlive this lookup; LookupService adds a
    // reference only for the caller.
    IMFTransform* m_mixer;
    IMediaEventSink* m_sink;
    IMFClock* m_clock;
};

}  // namespace video_testing
