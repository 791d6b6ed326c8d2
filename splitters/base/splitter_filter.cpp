/*
 * Runs the container-independent half of a demultiplexing filter: it takes a byte source, has the
 * container code build output pins from it, and moves packets from a worker thread to those pins.
 * The source comes from a connected input pin or from Load, and both ways go through
 * ReleaseOutputPins, BuildPinsGuarded and SetSyncReader in that order. Pause starts the worker,
 * which positions the container, runs a pass, queues the end of the stream and waits for the next
 * command. RoutePacket finds a packet's pin by track number. Output pins can be released only
 * while the filter is stopped.
 */
#include "splitters/base/splitter_filter.h"

#include <algorithm>
#include <new>

#include "splitters/base/async_file_reader.h"

// ---- input pin (splitter form)

CBaseSplitterInputPin::CBaseSplitterInputPin(CBaseSplitterFilter* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin(NAME("CBaseSplitterInputPin"), filter, lock, phr, L"Input", PINDIR_INPUT)
{}

CBaseSplitterInputPin::~CBaseSplitterInputPin()
{
    if (m_reader)
        m_reader->Release();
}

CBaseSplitterFilter* CBaseSplitterInputPin::SplitterFilter() const
{
    return static_cast<CBaseSplitterFilter*>(m_pFilter);
}

STDMETHODIMP CBaseSplitterInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CBaseSplitterInputPin::CheckConnect(IPin* pin)
{
    HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    IAsyncReader* reader = nullptr;
    if (FAILED(pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader))) || !reader)
        return E_NOINTERFACE;
    reader->Release();
    return S_OK;
}

HRESULT CBaseSplitterInputPin::BreakConnect()
{
    // The output pins were built from this reader's data, so they go first. The null test below
    // covers a connection that breaks before a reader was stored.
    SplitterFilter()->ReleaseOutputPins();
    if (m_reader)
        m_reader->Release();
    m_reader = nullptr;
    return S_OK;
}

HRESULT CBaseSplitterInputPin::CompleteConnect(IPin* pin)
{
    CheckPointer(pin, E_POINTER);
    // The new reader is obtained before the old one is released, so a pin without the interface
    // leaves m_reader as it was. m_reader owns the reference that QueryInterface returns.
    if (pin != GetConnected() || !m_reader) {
        IAsyncReader* reader = nullptr;
        if (FAILED(pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader))) || !reader)
            return E_NOINTERFACE;
        if (m_reader)
            m_reader->Release();
        m_reader = reader;
    }
    return SplitterFilter()->CompleteInputConnection();
}

// ---- filter

CBaseSplitterFilter::CBaseSplitterFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* phr, const CLSID& clsid)
    : CBaseFilter(name, outer, this, clsid), CAMThread(phr), m_endFlush(TRUE, phr)
{
    // A set event means that no flush is under way, so the worker's wait on it passes until
    // BeginFlushAll resets it.
    m_endFlush.Set();
    if (phr)
        *phr = S_OK;
    m_input = std::make_unique<CBaseSplitterInputPin>(this, this, phr);
}

CBaseSplitterFilter::~CBaseSplitterFilter()
{
    // The worker uses the pins and the readers, so it has to end first. The three lists cleared
    // next hold bare pointers to pins that m_outputs owns.
    StopDemuxThread();
    m_activePins.clear();
    m_bufferedActive.clear();
    m_bufferedAll.clear();
    m_input.reset();
    m_outputs.clear();
    m_retiredPins.clear();
    if (m_syncReader)
        m_syncReader->Release();
    if (m_sourceReader)
        m_sourceReader->Release();
}

STDMETHODIMP CBaseSplitterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = nullptr;
    if (riid == IID_IFileSourceFilter) {
        // The filter offers to open files itself only in the form without an input pin; with one,
        // the data comes from the connected reader.
        if (m_input)
            return E_NOINTERFACE;
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    }
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    if (riid == IID_IAMOpenProgress)
        return GetInterface(static_cast<IAMOpenProgress*>(this), ppv);
    if (riid == __uuidof(IAMMediaContent))
        return GetInterface(static_cast<IAMMediaContent*>(this), ppv);
    if (riid == __uuidof(IAMExtendedSeeking))
        return GetInterface(static_cast<IAMExtendedSeeking*>(this), ppv);
    if (riid == __uuidof(IKeyFrameInfo))
        return GetInterface(static_cast<IKeyFrameInfo*>(this), ppv);
    if (riid == __uuidof(IBufferInfo))
        return GetInterface(static_cast<IBufferInfo*>(this), ppv);
    if (riid == IID_IPropertyBag)
        return GetInterface(static_cast<IPropertyBag*>(this), ppv);
    if (riid == IID_IPropertyBag2 || riid == __uuidof(IDSMPropertyBag))
        return GetInterface(static_cast<IDSMPropertyBag*>(this), ppv);
    if (riid == __uuidof(IDSMResourceBag))
        return GetInterface(static_cast<IDSMResourceBag*>(this), ppv);
    if (riid == __uuidof(IDSMChapterBag))
        return GetInterface(static_cast<IDSMChapterBag*>(this), ppv);
    if (riid == __uuidof(IBrokenFile))
        return GetInterface(static_cast<IBrokenFile*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CBaseSplitterFilter::GetPinCount()
{
    return static_cast<int>(m_outputs.size()) + (m_input ? 1 : 0);
}

CBasePin* CBaseSplitterFilter::GetPin(int n)
{
    CAutoLock lock(this);
    // Outputs come first and the input pin last: with three outputs, 0 to 2 are outputs and 3 is
    // the input, or null if there is none.
    int outputs = static_cast<int>(m_outputs.size());
    if (n >= 0 && n < outputs)
        return m_outputs[n].get();
    if (n == outputs)
        return m_input.get();
    return nullptr;
}

// ---- state

void CBaseSplitterFilter::StopDemuxThread()
{
    CAutoLock lock(this);
    if (ThreadExists()) {
        // CallWorker returns only once the worker replies. The filter lock is held meanwhile, so
        // code on the worker thread must not wait for it, or neither side moves on.
        CallWorker(kCmdExit);
        Close();  // the thread has ended; nothing of it runs on
    }
}

STDMETHODIMP CBaseSplitterFilter::Stop()
{
    CAutoLock lock(this);
    // Flushing comes first because a worker blocked in a delivery could not answer the exit
    // command. The flush ends only when the thread is gone, so no old data can follow it.
    BeginFlushAll();
    StopDemuxThread();
    HRESULT hrFlush = EndFlushAll();
    HRESULT hr = CBaseFilter::Stop();
    if (hrFlush == E_FAIL)
        return E_FAIL;
    return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP CBaseSplitterFilter::Pause()
{
    CAutoLock lock(this);
    // The state is read before the base class changes it, since only the step out of Stopped may
    // start a worker; pausing a running filter keeps the one it has. The base call also activates
    // the pins before the worker starts.
    FILTER_STATE was = m_State;
    HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr))
        return hr;
    if (was == State_Stopped)
        Create();
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(this);
    // From Stopped, the base class calls Pause itself, and that starts the worker.
    HRESULT hr = CBaseFilter::Run(start);
    return FAILED(hr) ? hr : S_OK;
}

// ---- pins

HRESULT CBaseSplitterFilter::ReleaseOutputPins()
{
    SetDuration(0);
    m_retiredPins.clear();
    CAutoLock lock(this);
    if (m_State != State_Stopped)
        return VFW_E_NOT_STOPPED;
    for (auto& pin : m_outputs) {
        if (IPin* peer = pin->GetConnected()) {
            peer->Disconnect();
            pin->Disconnect();
        }
        // A pin forwards its reference count to the filter, so an outside holder does not keep the
        // pin object alive. Retired pins therefore stay in memory until the next call.
        m_retiredPins.push_back(std::move(pin));
    }
    m_outputs.clear();
    IncrementPinVersion();
    // Where both locks are held, m_pinMapLock is taken before m_pendingTypeLock, as in
    // RenumberOutputPin; the reverse order could deadlock.
    CAutoLock mapLock(&m_pinMapLock);
    CAutoLock typeLock(&m_pendingTypeLock);
    m_pinMap.clear();
    m_pendingTypes.clear();
    RemoveAllValues();
    RemoveResources(0);
    RemoveAllChapters();
    m_fontInstaller.RemoveFonts();
    if (m_syncReader)
        m_syncReader->Release();
    m_syncReader = nullptr;
    return S_OK;
}

CStringW CBaseSplitterFilter::GetActivePartPath(IAsyncReader* reader)
{
    IFileHandle* fh = nullptr;
    if (reader && SUCCEEDED(reader->QueryInterface(__uuidof(IFileHandle), reinterpret_cast<void**>(&fh))) && fh) {
        CStringW path = fh->GetCurrentPath();
        fh->Release();
        return path;
    }
    return m_fileName;
}

CBaseSplitterOutputPin* CBaseSplitterFilter::FindOutputPin(DWORD track)
{
    CAutoLock lock(&m_pinMapLock);
    auto it = m_pinMap.find(track);
    return it == m_pinMap.end() ? nullptr : it->second;
}

HRESULT CBaseSplitterFilter::AttachOutputPin(DWORD track, std::unique_ptr<CBaseSplitterOutputPin> pin)
{
    if (!pin)
        return E_INVALIDARG;
    CAutoLock lock(&m_pinMapLock);
    // The map holds a bare pointer and m_outputs the ownership, so the pointer is read before the
    // move. A second pin for the same track takes over the map entry, while the first stays in
    // m_outputs.
    m_pinMap[track] = pin.get();
    m_outputs.push_back(std::move(pin));
    IncrementPinVersion();
    return S_OK;
}

HRESULT CBaseSplitterFilter::RenumberOutputPin(DWORD from, DWORD to, const AM_MEDIA_TYPE* mt)
{
    CAutoLock lock(&m_pinMapLock);
    auto it = m_pinMap.find(from);
    if (it == m_pinMap.end())
        return E_FAIL;
    CBaseSplitterOutputPin* pin = it->second;
    // The peer is asked before the map changes, so a refusal leaves the old number in force. An
    // accepted type waits under the new number until RoutePacket puts it on that track's next
    // packet.
    if (mt && pin->IsConnected() && pin->GetConnected()->QueryAccept(mt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_pinMap.erase(it);
    m_pinMap[to] = pin;
    if (mt) {
        CAutoLock typeLock(&m_pendingTypeLock);
        m_pendingTypes[to] = CMediaType(*mt);
    }
    return S_OK;
}

REFERENCE_TIME CBaseSplitterFilter::GetMaxQueuedDuration()
{
    CAutoLock lock(&m_pinMapLock);
    REFERENCE_TIME longest = 0;
    for (auto& entry : m_pinMap)
        if (entry.second->IsConnected())
            longest = std::max(longest, entry.second->QueueDuration());
    return longest;
}

HRESULT CBaseSplitterFilter::BeginFlushAll()
{
    // Flag and event change before any pin is flushed: the flag stops ResetActivePins from sending
    // new segments, and the event holds back a pass that a command has started.
    m_flushing = true;
    m_endFlush.Reset();
    for (auto& pin : m_outputs)
        pin->DeliverBeginFlush();
    return S_OK;
}

HRESULT CBaseSplitterFilter::EndFlushAll()
{
    HRESULT hr = S_OK;
    // One pin's failure does not keep the others from leaving the flush. The event is set last, so
    // a waiting pass starts only after all of them were told.
    for (auto& pin : m_outputs)
        if (pin->DeliverEndFlush() == E_FAIL)
            hr = E_FAIL;
    m_flushing = false;
    m_endFlush.Set();
    return hr;
}

void CBaseSplitterFilter::WaitForQueueSpace(const std::function<bool()>& full)
{
    // Read before the wish is made: a wake after it moves the value, so the wait returns.
    const LONG seen = m_spaceSeq;
    m_spaceWanted = true;
    if (!full()) {
        m_spaceWanted = false;  // space came before the wish was seen
        return;
    }
    // Returns at once if the counter no longer equals seen, and may also wake for no reason. A
    // return therefore does not prove that there is space, and the caller has to test again.
    WaitOnAddress(&m_spaceSeq, const_cast<LONG*>(&seen), sizeof(seen), INFINITE);
}

bool CBaseSplitterFilter::ShouldWakeForSpace(CBaseSplitterOutputPin* pin, int count, int bytes, int bytesBefore)
{
    // One pin whose bytesBefore was over the limit, or a non-sparse pin that is running dry, is
    // enough. Otherwise both totals over all outputs must be down at the low-water marks.
    if (bytesBefore > Buffering::kPinByteLimit || (!pin->IsSparseStream() && IsDryingUp(count, bytes)))
        return true;
    // The output list does not change while the pins deliver (only while stopped).
    int totalCount = 0, totalBytes = 0;
    for (auto& p : m_outputs) {
        int c = 0, b = 0;
        p->QueueState(c, b);
        totalCount += c;
        totalBytes += b;
    }
    return totalCount <= Buffering::kLowWaterCount && totalBytes <= Buffering::kLowWaterBytes;
}

bool CBaseSplitterFilter::WantsMoreData()
{
    return ::WantsMoreData(m_bufferedActive, m_bufferedAll, m_priority);
}

void CBaseSplitterFilter::ResetActivePins(bool newSegment)
{
    m_activePins.clear();
    m_bufferedActive.clear();
    m_bufferedAll.clear();
    for (auto& pin : m_outputs)
        m_bufferedAll.push_back(pin.get());
    for (auto& pin : m_outputs) {
        // A flush that has begun meanwhile makes this pass obsolete, so the remaining pins are
        // neither listed as active nor sent a segment.
        if (newSegment && m_flushing)
            break;
        if (pin->IsConnected() && pin->IsDownstreamActive()) {
            m_activePins.push_back(pin.get());
            m_bufferedActive.push_back(pin.get());
            if (newSegment)
                pin->DeliverNewSegment(m_start, m_stop, m_rate);
        }
    }
}

void CBaseSplitterFilter::DropActivePin(CBaseSplitterOutputPin* pin)
{
    // The pin must be in both lists, because erasing at end() is undefined. ResetActivePins fills
    // the two together, and RoutePacket looks the pin up before it drops it.
    m_activePins.erase(std::find(m_activePins.begin(), m_activePins.end(), pin));
    m_bufferedActive.erase(std::find(m_bufferedActive.begin(), m_bufferedActive.end(), pin));
}

void CBaseSplitterFilter::SetDuration(REFERENCE_TIME duration)
{
    CAutoLock lock(&m_durationLock);
    m_duration = duration;
}

// ---- routing

HRESULT CBaseSplitterFilter::RoutePacket(PacketPtr p, bool& noOutput, bool queue)
{
    // Both early exits return S_FALSE; noOutput tells a track without a connected pin from one
    // whose pin is not active in this pass.
    noOutput = false;
    CBaseSplitterOutputPin* pin = FindOutputPin(p->TrackNumber);
    if (!pin || !pin->IsConnected()) {
        noOutput = true;
        return S_FALSE;
    }
    auto active = std::find(m_activePins.begin(), m_activePins.end(), pin);
    if (active == m_activePins.end())
        return S_FALSE;

    // m_current keeps the absolute time, while the packet becomes relative to the segment start:
    // with m_start at 50000000, a packet at 52000000 leaves as 2000000 and one at 49000000 as
    // -1000000. Untimed packets are not shifted.
    if (p->rtStart != kNoTime) {
        m_current = p->rtStart;
        p->rtStart -= m_start;
        p->rtStop -= m_start;
    }
    {
        CAutoLock lock(&m_pendingTypeLock);
        auto it = m_pendingTypes.find(p->TrackNumber);
        if (it != m_pendingTypes.end()) {
            p->SetMediaType(&it->second);
            m_pendingTypes.erase(it);
        }
    }
    // The track, and the flag further down, are copied out because p is moved from before they are
    // needed again.
    DWORD track = p->TrackNumber;
    bool sent = std::find(m_discontinuitySent.begin(), m_discontinuitySent.end(), track) != m_discontinuitySent.end();
    if (!sent)
        p->bDiscontinuity = TRUE;
    bool discontinuity = p->bDiscontinuity != FALSE;

    if (queue) {
        HRESULT hr = pin->EnqueuePacket(std::move(p));
        // A pin that refuses a packet is dropped for the rest of the pass. The result reaches the
        // caller only when no active pin is left, so one dead branch does not stop the others.
        if (hr != S_OK) {
            DropActivePin(pin);
            return m_activePins.empty() ? hr : S_OK;
        }
    } else {
        pin->SendPacket(std::move(p));
    }
    if (discontinuity && !sent)
        m_discontinuitySent.push_back(track);
    return S_OK;
}

bool CBaseSplitterFilter::QueueEndOfStreamAll()
{
    if (m_alternativeCommandLoop) {
        if (!CommandPending())
            for (CBaseSplitterOutputPin* pin : m_activePins)
                pin->EnqueuePacket(nullptr);
        return true;
    }
    // A null packet marks the end of the stream. It is withheld while a command is waiting, as the
    // pass is then being cut off. This loop tests before each pin, the branch above just once.
    for (CBaseSplitterOutputPin* pin : m_activePins)
        if (!CommandPending())
            pin->EnqueuePacket(nullptr);
    return true;
}

// ---- demultiplexing thread

void CBaseSplitterFilter::ServeCommandsOnly()
{
    // A caller in CallWorker blocks until it gets a reply, so the thread must keep answering after
    // a failure. Commands other than exit are acknowledged without effect.
    for (;;) {
        DWORD cmd = GetRequest();
        Reply(S_OK);
        if (cmd == kCmdExit)
            return;
    }
}

bool CBaseSplitterFilter::RunPass()
{
    // A damaged file must not end the process: an allocation its sizes ask for, or any other
    // failure thrown out of a container's parser, ends this stream instead.
    try {
        do {
            // When RunDemux returns false the demultiplexing runs again, and the first packet of
            // each track is once more marked as a discontinuity.
            m_discontinuitySent.clear();
        } while (!RunDemux());
        return true;
    } catch (...) {
        return false;
    }
}

DWORD CBaseSplitterFilter::ThreadProc()
{
    if (m_syncReader)
        m_syncReader->SetAbortEvent(GetRequestHandle());
    bool prepared = false;
    HRESULT failure = VFW_E_INVALID_FILE_FORMAT;
    try {
        prepared = PrepareDemux();
    } catch (...) {
        failure = E_OUTOFMEMORY;
    }
    if (!prepared) {
        // Nothing will be delivered (a damaged file that opened but has no data where the
        // demultiplexer starts): every pin ends its stream, so each renderer finishes, and
        // the graph hears why.
        m_activePins.clear();
        for (auto& pin : m_outputs)
            if (pin->IsConnected() && pin->IsDownstreamActive())
                m_activePins.push_back(pin.get());
        QueueEndOfStreamAll();
        NotifyEvent(EC_ERRORABORT, failure, 0);
        ServeCommandsOnly();
        StopWorker();
        return 0;
    }
    // The first pass runs without a request, so -1 stands for no command and gets no reply. Any
    // command other than exit starts a new pass.
    for (DWORD cmd = static_cast<DWORD>(-1);; cmd = GetRequest()) {
        if (cmd == kCmdExit)
            break;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        m_priority = 0;
        // The targets are copied before the reply, because the caller goes on after it and may set
        // new ones.
        m_start = m_newStart;
        m_stop = m_newStop;
        RepositionDemux(m_start);
        m_current = m_start;  // where the pass starts, also when the container kept the request
        if (cmd != static_cast<DWORD>(-1)) {
            Reply(S_OK);  // the seeking caller goes on while this pass runs
            // ... and ends its flush; the pass starts after that. (The first pass waits for
            // nothing: a seek arriving meanwhile flushes and then waits for this thread.) A
            // next command (a Stop flushes before it asks) ends the wait too.
            const HANDLE waits[2] = {m_endFlush, GetRequestHandle()};
            WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        }

        ResetActivePins(true);
        if (!RunPass()) {
            // What was read is delivered; the rest of the file is not, and the graph hears why.
            QueueEndOfStreamAll();
            NotifyEvent(EC_ERRORABORT, E_OUTOFMEMORY, 0);
            ServeCommandsOnly();
            StopWorker();
            return 0;
        }
        QueueEndOfStreamAll();
    }
    // The sender of the exit command is still waiting for this reply; on the error paths
    // ServeCommandsOnly gives it instead.
    Reply(S_OK);
    StopWorker();
    return 0;
}

// ---- opening

void CBaseSplitterFilter::SetSyncReader(IAsyncReader* reader)
{
    if (m_syncReader)
        m_syncReader->Release();
    m_syncReader = nullptr;
    if (reader)
        reader->QueryInterface(__uuidof(ISyncReader), reinterpret_cast<void**>(&m_syncReader));
}

HRESULT CBaseSplitterFilter::CompleteInputConnection()
{
    IAsyncReader* reader = m_input ? m_input->Reader() : nullptr;
    if (!reader)
        return VFW_E_NOT_CONNECTED;
    // ReleaseOutputPins drops m_syncReader, so the new one can be set only after it, and is set
    // only once the pins are built.
    HRESULT hr = ReleaseOutputPins();
    if (SUCCEEDED(hr))
        hr = BuildPinsGuarded(reader);
    if (FAILED(hr))
        return hr;
    SortChapters();
    SetSyncReader(reader);
    return S_OK;
}

HRESULT CBaseSplitterFilter::BuildPinsGuarded(IAsyncReader* reader)
{
    // A COM call: what a container's parser throws on a damaged file refuses the file.
    try {
        return BuildOutputPins(reader);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CBaseSplitterFilter::CreateSourceReader(LPCWSTR name, IAsyncReader** reader)
{
    std::vector<PartListEntry> parts;
    HRESULT hr = S_OK;
    CAsyncFileReader* r = CollectPartList(name, parts) ? new (std::nothrow) CAsyncFileReader(parts, &hr)
                                                       : new (std::nothrow) CAsyncFileReader(name, &hr);
    if (!r)
        return E_OUTOFMEMORY;
    // A new object starts without references. This temporary one keeps it alive through the query,
    // and the release below deletes it if construction or the query failed.
    r->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = r->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(reader));
    r->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CBaseSplitterFilter::Load(LPCOLESTR name, const AM_MEDIA_TYPE*)
{
    CheckPointer(name, E_POINTER);
    m_fileName = name;
    IAsyncReader* reader = nullptr;
    HRESULT hr = CreateSourceReader(name, &reader);
    if (SUCCEEDED(hr))
        hr = ReleaseOutputPins();
    if (SUCCEEDED(hr))
        hr = BuildPinsGuarded(reader);
    // The reference from CreateSourceReader is given back here on failure; on success it passes to
    // m_sourceReader without another AddRef.
    if (FAILED(hr)) {
        m_fileName.Empty();
        if (reader)
            reader->Release();
        return hr;
    }
    SortChapters();
    SetSyncReader(reader);
    if (m_sourceReader)
        m_sourceReader->Release();
    m_sourceReader = reader;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE*)
{
    CheckPointer(name, E_POINTER);
    // AMGetWideString allocates the copy with CoTaskMemAlloc, and the caller has to free it.
    return AMGetWideString(m_fileName, name);
}
