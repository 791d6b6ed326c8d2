/*
 * Plays a scripted Windows Media reader. CreateFakeWmReader hands out a FakeReader with its own
 * copy of g_script, and that object serves the reader, profile and header interfaces from it.
 * Opening reports on a short-lived thread; Start launches a play thread that sends the samples
 * lying before the time last given to DeliverTime. Results go to g_log, which the readers share
 * under its lock. The order for a test is SetFakeWmScript, create, open, Start, then DeliverTime
 * with rising times.
 */
#include "splitters/wm/testing/fake_wm_reader.h"

#include <cstring>
#include <memory>

namespace testing_support {

namespace {
FakeWmScript g_script;
FakeWmLog g_log;

#define NOT_IMPL(sig)                                                                                                  \
    STDMETHODIMP sig override                                                                                          \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }

// One stream's configuration, with its own copy of the scripted stream, so it may outlive the
// reader. The count starts at 1 for the caller of GetStream, and the last Release deletes the
// object.
class FakeStreamConfig : public IWMStreamConfig, public IWMMediaProps {
public:
    explicit FakeStreamConfig(const FakeWmStream& s) : m_stream(s) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Both bases derive from IUnknown, so the cast has to name one; using the same one each
        // time gives the single identity COM demands.
        if (riid == IID_IUnknown || riid == IID_IWMStreamConfig)
            *ppv = static_cast<IWMStreamConfig*>(this);
        else if (riid == IID_IWMMediaProps)
            *ppv = static_cast<IWMMediaProps*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG n = --m_refs;
        if (n == 0)
            delete this;
        return ULONG(n);
    }
    NOT_IMPL(GetStreamType(GUID*))
    STDMETHODIMP GetStreamNumber(WORD* n) override { return *n = m_stream.number, S_OK; }
    NOT_IMPL(SetStreamNumber(WORD))
    STDMETHODIMP GetStreamName(WCHAR* name, WORD* length) override
    {
        // Lengths count the terminator: a name of three characters needs room for 4, and 4 is
        // reported back.
        if (*length <= m_stream.name.size())
            return E_INVALIDARG;
        wcscpy(name, m_stream.name.c_str());
        *length = WORD(m_stream.name.size() + 1);
        return S_OK;
    }
    NOT_IMPL(SetStreamName(LPCWSTR_WMSDK_TYPE_SAFE))
    NOT_IMPL(GetConnectionName(WCHAR*, WORD*))
    NOT_IMPL(SetConnectionName(LPCWSTR_WMSDK_TYPE_SAFE))
    NOT_IMPL(GetBitrate(DWORD*))
    NOT_IMPL(SetBitrate(DWORD))
    NOT_IMPL(GetBufferWindow(DWORD*))
    NOT_IMPL(SetBufferWindow(DWORD))
    NOT_IMPL(GetType(GUID*))
    STDMETHODIMP GetMediaType(WM_MEDIA_TYPE* type, DWORD* size) override
    {
        // A null type only asks for the size. Structure and format bytes share one block, so an
        // 18-byte format needs sizeof(WM_MEDIA_TYPE) + 18.
        const DWORD needed = DWORD(sizeof(WM_MEDIA_TYPE) + m_stream.type.cbFormat);
        if (!type)
            return *size = needed, S_OK;
        if (*size < needed)
            return E_INVALIDARG;
        memcpy(type, static_cast<const AM_MEDIA_TYPE*>(&m_stream.type), sizeof(WM_MEDIA_TYPE));
        // The raw copy brought along the script's own pointers. Both are replaced: no reference
        // was added for pUnk, and pbFormat has to point into the caller's block.
        type->pUnk = nullptr;
        type->pbFormat = reinterpret_cast<BYTE*>(type + 1);
        if (m_stream.type.cbFormat)
            memcpy(type->pbFormat, m_stream.type.pbFormat, m_stream.type.cbFormat);
        *size = needed;
        return S_OK;
    }
    NOT_IMPL(SetMediaType(WM_MEDIA_TYPE*))

private:
    virtual ~FakeStreamConfig() = default;
    FakeWmStream m_stream;
    std::atomic<LONG> m_refs{1};
};

// Reader, profile and header information on one object with one reference count. Client calls meet
// the play thread in m_clock, m_quit and m_wake.
class FakeReader : public IWMReader, public IWMReaderAdvanced2, public IWMProfile, public IWMHeaderInfo {
public:
    explicit FakeReader(const FakeWmScript& script)
        : m_script(script), m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IWMReader)
            *ppv = static_cast<IWMReader*>(this);
        else if (riid == IID_IWMReaderAdvanced || riid == IID_IWMReaderAdvanced2)
            *ppv = static_cast<IWMReaderAdvanced2*>(this);
        else if (riid == IID_IWMProfile)
            *ppv = static_cast<IWMProfile*>(this);
        else if (riid == IID_IWMHeaderInfo)
            *ppv = static_cast<IWMHeaderInfo*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG n = --m_refs;
        if (n == 0)
            delete this;
        return ULONG(n);
    }

    // IWMReader
    STDMETHODIMP Open(const WCHAR*, IWMReaderCallback* callback, void*) override { return BeginOpen(callback); }
    STDMETHODIMP Close() override
    {
        // The play thread is joined first, so no sample callback can follow the closed status.
        EndPlay();
        Status(WMT_CLOSED, S_OK);
        return S_OK;
    }
    NOT_IMPL(GetOutputCount(DWORD*))
    NOT_IMPL(GetOutputProps(DWORD, IWMOutputMediaProps**))
    NOT_IMPL(SetOutputProps(DWORD, IWMOutputMediaProps*))
    NOT_IMPL(GetOutputFormatCount(DWORD, DWORD*))
    NOT_IMPL(GetOutputFormat(DWORD, DWORD, IWMOutputMediaProps**))
    STDMETHODIMP Start(QWORD start, QWORD, float rate, void*) override
    {
        // A run still going is ended first, since its thread reads the fields set below.
        EndPlay();
        {
            std::lock_guard<std::mutex> lock(g_log.lock);
            g_log.startRates.push_back(rate);
            g_log.startTimes.push_back(start);
        }
        m_start = start;
        // With the clock at 0 no sample is due yet; delivery begins once DeliverTime moves it.
        m_clock = 0;
        m_quit = false;
        m_thread = CreateThread(nullptr, 0, Play, this, 0, nullptr);
        return S_OK;
    }
    STDMETHODIMP Stop() override
    {
        EndPlay();
        {
            std::lock_guard<std::mutex> lock(g_log.lock);
            g_log.stops++;
        }
        Status(WMT_STOPPED, S_OK);
        return S_OK;
    }
    NOT_IMPL(Pause())
    NOT_IMPL(Resume())

    // IWMReaderAdvanced
    STDMETHODIMP SetUserProvidedClock(WINBOOL on) override { return m_userClock = on, S_OK; }
    NOT_IMPL(GetUserProvidedClock(WINBOOL*))
    STDMETHODIMP DeliverTime(QWORD time) override
    {
        // Clock first, then the event: the woken thread compares m_clock with the value it last
        // used, and an unchanged time sends it back to waiting.
        m_clock = time;
        SetEvent(m_wake);
        return S_OK;
    }
    NOT_IMPL(SetManualStreamSelection(WINBOOL))
    NOT_IMPL(GetManualStreamSelection(WINBOOL*))
    NOT_IMPL(SetStreamsSelected(WORD, WORD*, WMT_STREAM_SELECTION*))
    STDMETHODIMP GetStreamSelected(WORD number, WMT_STREAM_SELECTION* selection) override
    {
        for (const FakeWmStream& s : m_script.streams)
            if (s.number == number)
                return *selection = s.selected ? WMT_ON : WMT_OFF, S_OK;
        return E_INVALIDARG;
    }
    NOT_IMPL(SetReceiveSelectionCallbacks(WINBOOL))
    NOT_IMPL(GetReceiveSelectionCallbacks(WINBOOL*))
    STDMETHODIMP SetReceiveStreamSamples(WORD, WINBOOL) override { return S_OK; }
    NOT_IMPL(GetReceiveStreamSamples(WORD, WINBOOL*))
    NOT_IMPL(SetAllocateForOutput(DWORD, WINBOOL))
    NOT_IMPL(GetAllocateForOutput(DWORD, WINBOOL*))
    STDMETHODIMP SetAllocateForStream(WORD, WINBOOL) override { return S_OK; }
    NOT_IMPL(GetAllocateForStream(WORD, WINBOOL*))
    NOT_IMPL(GetStatistics(WM_READER_STATISTICS*))
    NOT_IMPL(SetClientInfo(WM_READER_CLIENTINFO*))
    NOT_IMPL(GetMaxOutputSampleSize(DWORD, DWORD*))
    STDMETHODIMP GetMaxStreamSampleSize(WORD number, DWORD* size) override
    {
        for (const FakeWmStream& s : m_script.streams)
            if (s.number == number)
                return *size = s.maxSampleSize, S_OK;
        return E_INVALIDARG;
    }
    NOT_IMPL(NotifyLateDelivery(QWORD))
    // IWMReaderAdvanced2
    NOT_IMPL(SetPlayMode(WMT_PLAY_MODE))
    NOT_IMPL(GetPlayMode(WMT_PLAY_MODE*))
    NOT_IMPL(GetBufferProgress(DWORD*, QWORD*))
    NOT_IMPL(GetDownloadProgress(DWORD*, QWORD*, QWORD*))
    NOT_IMPL(GetSaveAsProgress(DWORD*))
    NOT_IMPL(SaveFileAs(const WCHAR*))
    NOT_IMPL(GetProtocolName(WCHAR*, DWORD*))
    NOT_IMPL(StartAtMarker(WORD, QWORD, float, void*))
    NOT_IMPL(GetOutputSetting(DWORD, LPCWSTR, WMT_ATTR_DATATYPE*, BYTE*, WORD*))
    NOT_IMPL(SetOutputSetting(DWORD, LPCWSTR, WMT_ATTR_DATATYPE, const BYTE*, WORD))
    NOT_IMPL(Preroll(QWORD, QWORD, float))
    NOT_IMPL(SetLogClientID(WINBOOL))
    NOT_IMPL(GetLogClientID(WINBOOL*))
    NOT_IMPL(StopBuffering())
    STDMETHODIMP OpenStream(IStream* stream, IWMReaderCallback* callback, void*) override
    {
        STATSTG stat = {};
        if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
            return E_INVALIDARG;
        return BeginOpen(callback);
    }

    // IWMProfile
    NOT_IMPL(GetVersion(WMT_VERSION*))
    NOT_IMPL(GetName(WCHAR*, DWORD*))
    NOT_IMPL(SetName(const WCHAR*))
    NOT_IMPL(GetDescription(WCHAR*, DWORD*))
    NOT_IMPL(SetDescription(const WCHAR*))
    STDMETHODIMP GetStreamCount(DWORD* count) override { return *count = DWORD(m_script.streams.size()), S_OK; }
    STDMETHODIMP GetStream(DWORD index, IWMStreamConfig** config) override
    {
        // The index is the position in the script, not the stream number.
        if (index >= m_script.streams.size())
            return E_INVALIDARG;
        *config = new FakeStreamConfig(m_script.streams[index]);
        return S_OK;
    }
    NOT_IMPL(GetStreamByNumber(WORD, IWMStreamConfig**))
    NOT_IMPL(RemoveStream(IWMStreamConfig*))
    NOT_IMPL(RemoveStreamByNumber(WORD))
    NOT_IMPL(AddStream(IWMStreamConfig*))
    NOT_IMPL(ReconfigStream(IWMStreamConfig*))
    NOT_IMPL(CreateNewStream(REFGUID, IWMStreamConfig**))
    NOT_IMPL(GetMutualExclusionCount(DWORD*))
    NOT_IMPL(GetMutualExclusion(DWORD, IWMMutualExclusion**))
    NOT_IMPL(RemoveMutualExclusion(IWMMutualExclusion*))
    NOT_IMPL(AddMutualExclusion(IWMMutualExclusion*))
    NOT_IMPL(CreateNewMutualExclusion(IWMMutualExclusion**))

    // IWMHeaderInfo
    NOT_IMPL(GetAttributeCount(WORD, WORD*))
    NOT_IMPL(GetAttributeByIndex(WORD, WORD*, WCHAR*, WORD*, WMT_ATTR_DATATYPE*, BYTE*, WORD*))
    STDMETHODIMP GetAttributeByName(WORD*, LPCWSTR name, WMT_ATTR_DATATYPE* type, BYTE* value, WORD* length) override
    {
        // No other attribute exists here, and a scripted duration of 0 makes this one fail as
        // absent.
        if (wcscmp(name, L"Duration") != 0 || !m_script.duration)
            return E_FAIL;
        *type = WMT_TYPE_QWORD;
        if (value && *length >= 8)
            memcpy(value, &m_script.duration, 8);
        *length = 8;
        return S_OK;
    }
    NOT_IMPL(SetAttribute(WORD, LPCWSTR, WMT_ATTR_DATATYPE, const BYTE*, WORD))
    NOT_IMPL(GetMarkerCount(WORD*))
    NOT_IMPL(GetMarker(WORD, WCHAR*, WORD*, QWORD*))
    NOT_IMPL(AddMarker(LPCWSTR_WMSDK_TYPE_SAFE, QWORD))
    NOT_IMPL(RemoveMarker(WORD))
    NOT_IMPL(GetScriptCount(WORD*))
    NOT_IMPL(GetScript(WORD, WCHAR*, WORD*, WCHAR*, WORD*, QWORD*))
    NOT_IMPL(AddScript(LPCWSTR_WMSDK_TYPE_SAFE, LPCWSTR_WMSDK_TYPE_SAFE, QWORD))
    NOT_IMPL(RemoveScript(WORD))

private:
    virtual ~FakeReader()
    {
        // The play thread uses the callbacks and the event, so it has to end before they are
        // released and closed.
        EndPlay();
        if (m_callback)
            m_callback->Release();
        if (m_advancedCallback)
            m_advancedCallback->Release();
        CloseHandle(m_wake);
    }

    HRESULT BeginOpen(IWMReaderCallback* callback)
    {
        m_callback = callback;
        m_callback->AddRef();
        // Samples, allocations and clock ticks go through this second interface, so a callback
        // that is to receive samples has to offer it.
        callback->QueryInterface(IID_IWMReaderCallbackAdvanced, reinterpret_cast<void**>(&m_advancedCallback));
        // The runtime answers on a thread of its own.
        HANDLE t = CreateThread(
            nullptr, 0,
            [](void* self) -> DWORD {
                auto* r = static_cast<FakeReader*>(self);
                r->Status(WMT_OPENED, r->m_script.openResult);
                // Gives back the reference taken when the thread was created, which kept the
                // reader alive for the status. If the client has let go meanwhile, the reader is
                // destroyed here.
                r->Release();
                return 0;
            },
            (AddRef(), this), 0, nullptr);
        CloseHandle(t);
        return S_OK;
    }

    void Status(WMT_STATUS status, HRESULT hr)
    {
        // Runs on whichever thread reports: the opening thread, the play thread, or the caller of
        // Stop or Close.
        if (!m_script.silent && m_callback)
            m_callback->OnStatus(status, hr, WMT_TYPE_DWORD, nullptr, nullptr);
    }

    void EndPlay()
    {
        // A run that reached its end by itself still has its handle and is joined here too; null
        // means there is nothing to end.
        if (!m_thread)
            return;
        // The flag goes up before the event, so the woken thread sees it. The wait has no time
        // limit: the caller must not be the play thread, nor hold a lock that a running callback
        // needs.
        m_quit = true;
        SetEvent(m_wake);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }

    static DWORD WINAPI Play(void* self)
    {
        static_cast<FakeReader*>(self)->PlayLoop();
        return 0;
    }

    void PlayLoop()
    {
        Status(WMT_STARTED, S_OK);
        size_t next = 0;
        // Skips to the first sample at or after the start: with times 0, 100 and 200 and a start
        // of 150, play begins at 200.
        while (next < m_script.samples.size() && m_script.samples[next].time < m_start)
            next++;
        while (!m_quit) {
            // One snapshot serves the whole pass, so the samples sent, the time reported and the
            // change waited for agree.
            const QWORD clock = m_clock;
            // Strictly earlier than the clock: a sample at 100 is held back at clock 100 and goes
            // out at 101.
            while (!m_quit && next < m_script.samples.size() && m_script.samples[next].time < clock) {
                const FakeWmSample& s = m_script.samples[next++];
                INSSBuffer* buffer = nullptr;
                HRESULT hr = m_advancedCallback->AllocateForStream(s.stream, s.size, &buffer, nullptr);
                // A failed allocation is counted and its sample dropped; play goes on with the
                // next.
                if (FAILED(hr) || !buffer) {
                    std::lock_guard<std::mutex> lock(g_log.lock);
                    g_log.allocationFailures++;
                    continue;
                }
                BYTE* data = nullptr;
                buffer->GetBuffer(&data);
                // next has already moved on, so the first scripted sample is filled with 1, the
                // second with 2, and the 256th with 0 as the byte wraps.
                memset(data, BYTE(next), s.size);
                buffer->SetLength(s.size);
                hr = m_advancedCallback->OnStreamSample(s.stream, s.time, s.duration, s.flags, buffer, nullptr);
                buffer->Release();
                // Taken after the callback has returned, so the callback may lock the log itself.
                // A failed result is recorded but does not stop play.
                std::lock_guard<std::mutex> lock(g_log.lock);
                g_log.sampleResults.push_back(hr);
            }
            // Also true at once for an empty script or a start past the last sample, which reports
            // the end without waiting for a clock.
            if (next >= m_script.samples.size()) {
                Status(WMT_EOF, S_OK);
                break;
            }
            // Tells the client that the samples due before this time have been handled, which it
            // may answer with a later DeliverTime.
            if (m_userClock && clock)
                m_advancedCallback->OnTime(clock, nullptr);
            // Wait for the clock to move on (or to be stopped).
            while (!m_quit && m_clock == clock)
                WaitForSingleObject(m_wake, 50);
        }
    }

    FakeWmScript m_script;
    std::atomic<LONG> m_refs{1};
    IWMReaderCallback* m_callback = nullptr;
    IWMReaderCallbackAdvanced* m_advancedCallback = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_wake;
    std::atomic<bool> m_quit{false};
    std::atomic<QWORD> m_clock{0};
    // Needs no atomic: it is set only while no play thread exists.
    QWORD m_start = 0;
    bool m_userClock = false;
};
}  // namespace

// Call this before CreateFakeWmReader. Earlier readers should have stopped playing by then, as
// they would write into the emptied log.
void SetFakeWmScript(const FakeWmScript& script)
{
    g_script = script;
    std::lock_guard<std::mutex> lock(g_log.lock);
    g_log.startRates.clear();
    g_log.startTimes.clear();
    g_log.sampleResults.clear();
    g_log.stops = 0;
    g_log.allocationFailures = 0;
}

// Hands out the log itself, not a copy; take its lock to read it while a reader plays.
FakeWmLog& FakeWmReaderLog()
{
    return g_log;
}

// Has the signature of WMCreateReader, but ignores the outer object and the rights. The new
// reader's count starts at 1, and that reference is the caller's.
HRESULT WINAPI CreateFakeWmReader(IUnknown*, DWORD, IWMReader** reader)
{
    *reader = new FakeReader(g_script);
    return S_OK;
}

}  // namespace testing_support
