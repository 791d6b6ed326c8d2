// Winsock before the Windows headers.
#include "splitters/shoutcast/shoutcast_socket.h"

#include "splitters/shoutcast/shoutcast_source.h"

#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "platform/dshow/mtype.h"
#include "framework/dshow/ovs_class_ids.h"

namespace {
// The two limits work as a pair: FillBuffer delivers while more than kStartSpan is queued, and
// once the queue falls to that it waits for more than kRefillSpan. A single limit would flip
// between playing and buffering around one value.
constexpr REFERENCE_TIME kStartSpan = 1000000;    // 0.1 s queued: deliver at once
constexpr REFERENCE_TIME kRefillSpan = 30000000;  // 3 s queued after (re)buffering
const GUID kMp3Subtype = FOURCCMap(WAVE_FORMAT_MPEGLAYER3);
}  // namespace

// Connects once just to learn the format, so that GetMediaType can answer before the graph runs.
// ConnectTo leaves a redirect's target in m_url, and ReceiveLoop later connects there with the
// same socket object. Failure is reported through phr, and Load then deletes the object.
CShoutcastStream::CShoutcastStream(const wchar_t* name, CShoutcastSource* filter, HRESULT* phr)
    : CSourceStream(NAME("CShoutcastStream"), phr, filter, L"Output"), m_socket(std::make_unique<CShoutcastSocket>())
{
    if (FAILED(*phr))
        return;
    CStringW url = name ? name : L"";
    if (url.Find(L"://") < 0)
        url = L"http://" + url;
    if (!m_url.CrackUrl(url) || m_url.GetScheme() != ATL_URL_SCHEME_HTTP) {
        *phr = E_FAIL;
        return;
    }
    if (!*m_url.GetUrlPath())
        m_url.SetUrlPath(L"/");
    if (m_url.GetPortNumber() == 0)
        m_url.SetPortNumber(80);
    AfxSocketInit();
    CStringW redirected;
    const bool ok = m_socket->Create() && m_socket->ConnectTo(m_url, redirected);
    // Closed on success too: the socket thread creates its own connection from this object later.
    m_socket->Close();
    if (!ok) {
        *phr = E_FAIL;
        return;
    }
    m_urlText = redirected.IsEmpty() ? url : redirected;
    m_bitRate = m_socket->m_bitRate;
    m_sampleRate = m_socket->m_sampleRate;
    m_channels = m_socket->m_channels;
}

CShoutcastStream::~CShoutcastStream()
{
    m_socket->Close();
    EmptyQueue();
}

HRESULT CShoutcastStream::GetMediaType(int position, CMediaType* mt)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    CAutoLock lock(m_pFilter->pStateLock());
    mt->InitMediaType();
    mt->SetType(&MEDIATYPE_Audio);
    mt->SetSubtype(&kMp3Subtype);
    mt->SetFormatType(&FORMAT_WaveFormatEx);
    // MP3 decoders (Wine's among them) take only the layer-3 wave format: the
    // plain wave header followed by its 12 extra bytes.
    auto* wfx = reinterpret_cast<MPEGLAYER3WAVEFORMAT*>(mt->AllocFormatBuffer(sizeof(MPEGLAYER3WAVEFORMAT)));
    if (!wfx)
        return E_OUTOFMEMORY;
    memset(wfx, 0, sizeof(*wfx));
    wfx->wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    wfx->wfx.nChannels = WORD(m_channels);
    wfx->wfx.nSamplesPerSec = DWORD(m_sampleRate);
    wfx->wfx.nAvgBytesPerSec = DWORD(m_bitRate / 8);
    wfx->wfx.nBlockAlign = 1;
    wfx->wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    wfx->wID = MPEGLAYER3_ID_MPEG;
    wfx->fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    // Bytes in one unpadded frame: 144 * 128000 / 44100 gives 417. Rates below 32000 Hz hold half
    // as many samples in a frame, hence 72.
    wfx->nBlockSize = WORD((m_sampleRate >= 32000 ? 144 : 72) * m_bitRate / m_sampleRate);
    wfx->nFramesPerBlock = 1;
    return S_OK;
}

HRESULT CShoutcastStream::CheckMediaType(const CMediaType* mt)
{
    if (mt && mt->majortype == MEDIATYPE_Audio && mt->subtype == kMp3Subtype && mt->formattype == FORMAT_WaveFormatEx)
        return S_OK;
    return E_INVALIDARG;
}

HRESULT CShoutcastStream::DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props)
{
    if (!alloc || !props)
        return E_POINTER;
    props->cBuffers = 2;
    // A read is at most kBufferSize long, so one packet fits one sample whole; an allocator that
    // grants less is refused below.
    props->cbBuffer = kBufferSize;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = alloc->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < props->cbBuffer ? E_FAIL : S_OK;
}

// Measures from start to start, so the last packet's own length is left out and a single packet
// counts as 0. Two packets of 5761 bytes at 128 kbps span 3600625 units, about 0.36 s.
REFERENCE_TIME CShoutcastStream::QueuedSpan()
{
    return m_queue.empty() ? 0 : m_queue.back().start - m_queue.front().start;
}

void CShoutcastStream::EmptyQueue()
{
    CAutoLock lock(&m_queueLock);
    m_queue.clear();
}

// Percentage of the refill reached: 1.5 s queued gives 50. It reads 100 whenever no refill is
// under way, which includes the time before the first run.
int CShoutcastStream::BufferFill()
{
    CAutoLock lock(&m_queueLock);
    if (!m_buffering)
        return 100;
    if (m_queue.empty())
        return 0;
    return int(std::min<REFERENCE_TIME>(QueuedSpan() * 100 / kRefillSpan, 100));
}

CStringW CShoutcastStream::Title()
{
    CAutoLock lock(&m_queueLock);
    return m_title;
}

// Runs on the pin's worker thread and turns one queued packet into one sample. A low queue sends
// it into a polling wait that ends on a full refill, a finished connection or m_exit. S_FALSE
// makes the base class end the stream.
HRESULT CShoutcastStream::FillBuffer(IMediaSample* sample)
{
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data)
        return S_FALSE;
    bool ready = false;
    {
        // The lock is held only for the look at the queue; holding it through the wait would keep
        // the socket thread from adding packets.
        CAutoLock lock(&m_queueLock);
        ready = QueuedSpan() > kStartSpan;
        if (!ready)
            m_buffering = true;
    }
    if (!ready) {
        if (m_exit)
            return S_FALSE;
        for (;;) {
            {
                CAutoLock lock(&m_queueLock);
                if (QueuedSpan() > kRefillSpan)
                    break;
                // A stream the server has ended plays out what is left, then ends.
                if (m_connectionEnded) {
                    if (m_queue.empty())
                        return S_FALSE;
                    break;
                }
            }
            if (m_exit)
                return S_FALSE;
            Sleep(50);
        }
        sample->SetDiscontinuity(TRUE);
        DeliverBeginFlush();
        DeliverEndFlush();
        DeliverNewSegment(0, -1, 1.0);
        CAutoLock lock(&m_queueLock);
        // Cleared only after the flush and new segment, so BufferFill reports the refill until
        // delivery resumes.
        m_buffering = false;
    }
    {
        CAutoLock lock(&m_queueLock);
        if (!m_queue.empty()) {
            Packet p = std::move(m_queue.front());
            m_queue.pop_front();
            const long n = std::min<long>(long(p.data.size()), sample->GetSize());
            memcpy(data, p.data.data(), size_t(n));
            sample->SetActualDataLength(n);
            sample->SetTime(&p.start, &p.stop);
            // The title changes when its audio is delivered, not when it was received seconds
            // earlier.
            m_title = p.title;
        } else {
            sample->SetActualDataLength(0);
        }
    }
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

DWORD WINAPI CShoutcastStream::SocketThread(void* self)
{
    static_cast<CShoutcastStream*>(self)->ReceiveLoop();
    return 0;
}

// Body of the socket thread: connects again, then queues one packet for each read until a read
// returns 0 or less, or m_exit is set. It does not reconnect; a failed connection just leaves an
// empty queue marked as ended.
void CShoutcastStream::ReceiveLoop()
{
    // Tells OnThreadCreate that the thread is running.
    m_exit = false;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    AfxSocketInit();
    CStringW redirected;
    if (m_socket->Create() && m_socket->ConnectTo(m_url, redirected)) {
        // Reads take at most kBufferSize, whatever interval the server names for its metadata.
        std::vector<BYTE> buffer(static_cast<size_t>(kBufferSize));
        REFERENCE_TIME t = 0;
        while (!m_exit) {
            bool full = false;
            {
                CAutoLock lock(&m_queueLock);
                // Tested before the read, so the queue can pass the cap by one packet.
                full = QueuedSpan() > kMaxQueued;
            }
            if (full) {
                // While paused nothing is taken off: stop reading at the cap.
                Sleep(50);
                continue;
            }
            const int n = m_socket->Receive(buffer.data(), kBufferSize);
            if (n <= 0)
                break;
            Packet p;
            p.data.assign(buffer.begin(), buffer.begin() + n);
            p.start = t;
            // Bytes to 100 ns units: 4000 bytes at 128000 bit/s last 2500000, or 0.25 s. The cast
            // comes first because the product exceeds 32 bits. Each packet starts where the last
            // one stopped, so the times have no gaps.
            t += REFERENCE_TIME(n) * 80000000 / m_socket->m_bitRate;
            p.stop = t;
            p.title = m_socket->m_title.IsEmpty() ? m_socket->m_url : m_socket->m_title;
            CAutoLock lock(&m_queueLock);
            m_queue.push_back(std::move(p));
        }
    }
    m_socket->Close();
    // Set after the last packet is queued: FillBuffer takes this flag with an empty queue to mean
    // that nothing more will come.
    m_connectionEnded = true;
}

HRESULT CShoutcastStream::OnThreadCreate()
{
    // Drops what an earlier run left, including a packet queued while OnThreadDestroy was stopping
    // the thread.
    EmptyQueue();
    m_exit = true;
    m_connectionEnded = false;
    m_socketThread = CreateThread(nullptr, 0, SocketThread, this, 0, nullptr);
    if (!m_socketThread)
        return E_FAIL;
    // Waits until ReceiveLoop has cleared m_exit. Returning sooner would let FillBuffer read the
    // true set above as a stop, or let the thread overwrite a later stop request. The wait also
    // ends if the thread itself has ended.
    while (m_exit && WaitForSingleObject(m_socketThread, 10) == WAIT_TIMEOUT) {}
    return S_OK;
}

HRESULT CShoutcastStream::OnThreadDestroy()
{
    EmptyQueue();
    m_exit = true;
    if (m_socketThread) {
        // A cancel that lands before the thread blocks is lost: repeat it.
        do
            m_socket->CancelBlockingCall();
        while (WaitForSingleObject(m_socketThread, 100) == WAIT_TIMEOUT);
        CloseHandle(m_socketThread);
        m_socketThread = nullptr;
    }
    return S_OK;
}

HRESULT CShoutcastStream::Inactive()
{
    // Must come before the base call, which waits for the worker thread: a FillBuffer caught in
    // its refill wait looks at m_exit, not at the worker's commands.
    m_exit = true;
    return CSourceStream::Inactive();
}

CShoutcastSource::CShoutcastSource(LPUNKNOWN outer, HRESULT* phr)
    : CSource(NAME("CShoutcastSource"), outer, CLSID_MorvaShoutcastSource)
{
    if (phr)
        *phr = S_OK;
}

CShoutcastSource::~CShoutcastSource() = default;

STDMETHODIMP CShoutcastSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    if (riid == IID_IAMOpenProgress)
        return GetInterface(static_cast<IAMOpenProgress*>(this), ppv);
    if (riid == __uuidof(IAMMediaContent))
        return GetInterface(static_cast<IAMMediaContent*>(this), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

// Connects to the server before it returns, with the state lock held. A filter takes one stream in
// its lifetime; after a failed load it has no pin and can be tried again.
STDMETHODIMP CShoutcastSource::Load(LPCOLESTR name, const AM_MEDIA_TYPE*)
{
    CAutoLock lock(&m_cStateLock);
    if (m_iPins > 0)
        return VFW_E_ALREADY_CONNECTED;
    HRESULT hr = S_OK;
    auto* stream = new (std::nothrow) CShoutcastStream(name, this, &hr);
    if (!stream)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        // The base class destructor takes the pin off the filter again.
        delete stream;
        return hr;
    }
    m_fileName = stream->Url();
    return S_OK;
}

STDMETHODIMP CShoutcastSource::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE*)
{
    CheckPointer(name, E_POINTER);
    // The copy is allocated for the caller, who frees it with CoTaskMemFree.
    return AMGetWideString(m_fileName, name);
}

STDMETHODIMP CShoutcastSource::QueryProgress(LONGLONG* total, LONGLONG* current)
{
    CShoutcastStream* stream = Stream();
    if (!stream)
        return E_UNEXPECTED;
    if (total)
        *total = 100;
    if (current)
        *current = stream->BufferFill();
    return S_OK;
}

STDMETHODIMP CShoutcastSource::get_Title(BSTR* title)
{
    // A stream without a title yields an empty string and S_OK; a null result from SysAllocString
    // means that memory ran out.
    CheckPointer(title, E_POINTER);
    CShoutcastStream* stream = Stream();
    if (!stream)
        return E_UNEXPECTED;
    *title = SysAllocString(stream->Title());
    return *title ? S_OK : E_OUTOFMEMORY;
}
