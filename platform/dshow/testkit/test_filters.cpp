/*
 * Implements a deterministic push source and a copying transform for graph tests. The source's
 * worker thread opens a run with a new segment, then fills one buffer per frame until the frame
 * count or the stop position is reached. The seeking object and the worker share positions under
 * m_seekLock, and a seek during streaming goes through a flush and a rerun of the delivery loop.
 * The transform copies sample bytes and an attached media type, sizes its output from the input
 * allocator, and reports a dropped sample by returning S_FALSE.
 */
#include "platform/dshow/testkit/test_filters.h"

#include <cstring>

namespace vaz::dshow::testkit {

// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C10}
const GUID MEDIASUBTYPE_VazTestA = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x10}};
// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C11}
const GUID MEDIASUBTYPE_VazTestB = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x11}};
// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C04}
static const GUID CLSID_PushSource = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x04}};
// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C05}
static const GUID CLSID_CopyTransform = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x05}};
// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C06}
static const GUID FORMAT_VazTest = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x06}};

CMediaType MakeTestType(const GUID& subtype, DWORD formatTag)
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_VazTest);
    mt.SetVariableSize();
    // The tag takes the first four of the eight bytes and the rest stay zero, so types with equal
    // subtypes but different tags still differ in their format block.
    BYTE format[8] = {};
    memcpy(format, &formatTag, sizeof(formatTag));
    mt.SetFormat(format, sizeof(format));
    return mt;
}

void FillFrame(BYTE* p, long size, LONGLONG frame)
{
    // The seed depends only on the frame number, wrapped to 32 bits, so a frame has the same bytes
    // after a seek as in a straight run. Frame 0 seeds 12345; the first step gives 87628868, whose
    // top byte is 5, so that frame starts with 5.
    uint32_t x = static_cast<uint32_t>(frame * 2654435761u + 12345u);
    for (long i = 0; i < size; i++) {
        x = x * 1664525u + 1013904223u;
        // The low bits of a generator modulo a power of two repeat after short periods, hence the
        // top byte.
        p[i] = static_cast<BYTE>(x >> 24);
    }
}

class PushSource::Stream : public CSourceStream {
public:
    Stream(PushSource* filter, HRESULT* phr)
        : CSourceStream(NAME("Push source stream"), phr, filter, L"Out"), m_owner(filter), m_seeking(this, phr)
    {}

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMediaSeeking)
            return m_seeking.NonDelegatingQueryInterface(riid, ppv);
        return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0)
            return E_INVALIDARG;
        if (iPosition > 0)
            return VFW_S_NO_MORE_ITEMS;
        *pmt = MakeTestType(m_owner->m_config.subtype, 1);
        return S_OK;
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        CMediaType mine = MakeTestType(m_owner->m_config.subtype, 1);
        // Equality includes the format block, so tag 2 is refused even with the right subtype.
        return *pmt == mine ? S_OK : S_FALSE;
    }

    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        if (request->cBuffers < m_owner->m_config.buffers)
            request->cBuffers = m_owner->m_config.buffers;
        if (request->cbBuffer < m_owner->m_config.frameSize)
            request->cbBuffer = m_owner->m_config.frameSize;
        ALLOCATOR_PROPERTIES actual;
        HRESULT hr = alloc->SetProperties(request, &actual);
        if (FAILED(hr))
            return hr;
        // The allocator may settle on other values than requested, and FillFrame writes a whole
        // frame without looking at the buffer size.
        return actual.cbBuffer < m_owner->m_config.frameSize ? E_FAIL : S_OK;
    }

    HRESULT OnThreadCreate() override
    {
        m_owner->m_threadStarts++;
        return S_OK;
    }

    HRESULT OnThreadStartPlay() override
    {
        CRefTime start, stop;
        double rate;
        {
            // The lock gives one consistent set of position and rate. It is released before the
            // segment is delivered, so no downstream call runs under it.
            CAutoLock lock(&m_seekLock);
            start = m_seeking.Start();
            stop = m_seeking.Stop();
            rate = m_seeking.Rate();
            // Division rounds down to the frame that contains the start. With 400000 per frame, a
            // start of 1000000 gives frame 2, which FillBuffer then stamps -200000 to 200000
            // relative to the segment.
            m_frame = start / m_owner->m_config.frameDuration;
            m_discontinuity = true;
        }
        return DeliverNewSegment(start, stop, rate);
    }

    HRESULT FillBuffer(IMediaSample* sample) override
    {
        const Config& c = m_owner->m_config;
        CAutoLock lock(&m_seekLock);
        REFERENCE_TIME segmentStart = m_seeking.Start();
        REFERENCE_TIME t0 = m_frame * c.frameDuration;
        // S_FALSE makes the base class loop end the stream. Only a frame's beginning is tested
        // against the stop: with a stop of 1000000 the frame at 800000 is still sent at full
        // length.
        if (m_frame >= c.frames || t0 >= m_seeking.Stop())
            return S_FALSE;
        BYTE* p = nullptr;
        sample->GetPointer(&p);
        FillFrame(p, c.frameSize, m_frame);
        sample->SetActualDataLength(c.frameSize);
        REFERENCE_TIME start = t0 - segmentStart, stop = start + c.frameDuration;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(m_frame % c.keyFrameInterval == 0);
        sample->SetDiscontinuity(m_discontinuity);
        m_discontinuity = false;
        // The type goes on this one sample; the configured subtype stays as it was. The default of
        // -1 matches no frame counted from zero.
        if (m_frame == c.typeChangeAtFrame) {
            CMediaType mt = MakeTestType(MEDIASUBTYPE_VazTestB, 2);
            sample->SetMediaType(&mt);
        }
        m_frame++;
        return S_OK;
    }

    // A new start position: flush downstream, restart the thread so it sends the new segment.
    HRESULT Seek()
    {
        // With no worker there is nothing to flush; the next run reads the new position in
        // OnThreadStartPlay.
        if (!ThreadExists())
            return S_OK;
        // The order matters. Begin-flush frees a worker blocked downstream, which Stop would
        // otherwise wait for. End-flush follows Stop so that no frame from the old position
        // arrives after it. Run then leads to OnThreadStartPlay, which sends the new segment.
        DeliverBeginFlush();
        Stop();
        DeliverEndFlush();
        Run();
        return S_OK;
    }

private:
    class Seeking : public CSourceSeeking {
    public:
        Seeking(Stream* stream, HRESULT* phr)
            : CSourceSeeking(NAME("Push source seeking"), stream->GetOwner(), phr, &stream->m_seekLock),
              m_stream(stream)
        {
            const Config& c = stream->m_owner->m_config;
            // The defaults give 20 * 400000 = 8000000, or 0.8 s, and the stop starts out at the
            // end of the stream.
            m_rtDuration = c.frames * c.frameDuration;
            m_rtStop = m_rtDuration;
        }
        REFERENCE_TIME Start() const { return m_rtStart; }
        REFERENCE_TIME Stop() const { return m_rtStop; }
        double Rate() const { return m_dRateSeeking; }

    protected:
        HRESULT ChangeStart() override { return m_stream->Seek(); }
        // No flush is needed: FillBuffer reads the stop position again for each frame.
        HRESULT ChangeStop() override { return S_OK; }
        // An accepted rate reaches downstream with the next new segment.
        HRESULT ChangeRate() override { return m_dRateSeeking > 0 ? S_OK : E_INVALIDARG; }

    private:
        Stream* m_stream;
    };

    // Declaration order counts: m_seeking's constructor reads the configuration through m_owner
    // and takes the address of m_seekLock, so both must come before it.
    PushSource* m_owner;
    CCritSec m_seekLock;
    Seeking m_seeking;
    LONGLONG m_frame = 0;
    bool m_discontinuity = true;
};

PushSource::PushSource(const Config& config) : CSource(NAME("Push source"), nullptr, CLSID_PushSource), m_config(config)
{
    HRESULT hr = S_OK;
    // The stream's base constructor registers the pin with this filter, which deletes it; m_stream
    // is just a typed pointer to it. The configuration must be set by now, because the seeking
    // object reads it.
    m_stream = new Stream(this, &hr);
}

PushSource* PushSource::Create(const Config& config)
{
    auto* s = new PushSource(config);
    s->AddRef();
    return s;
}

void PushSource::SetSubtype(const GUID& subtype)
{
    CAutoLock lock(&m_cStateLock);
    m_config.subtype = subtype;
    // Marks type enumerators handed out earlier as out of date, so a caller does not go on
    // offering the old subtype.
    m_stream->IncrementTypeVersion();
}

CopyTransform::CopyTransform() : CTransformFilter(NAME("Copy transform"), nullptr, CLSID_CopyTransform) {}

CopyTransform* CopyTransform::Create()
{
    auto* t = new CopyTransform();
    t->AddRef();
    return t;
}

HRESULT CopyTransform::CheckInputType(const CMediaType* mtIn)
{
    return mtIn->majortype == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CopyTransform::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    // Same major type: an in-stream subtype change passes through.
    return mtIn->majortype == mtOut->majortype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CopyTransform::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop)
{
    IMemAllocator* in = InputAllocator();
    ALLOCATOR_PROPERTIES inProps = {};
    if (in)
        in->GetProperties(&inProps);
    if (pprop->cBuffers < 2)
        pprop->cBuffers = 2;
    if (pprop->cbBuffer < inProps.cbBuffer)
        pprop->cbBuffer = inProps.cbBuffer;
    // Reached with a zero size when neither the request nor the input allocator names one. An
    // input allocator of 1024 bytes and an empty request give 1024 instead.
    if (pprop->cbBuffer < 1)
        pprop->cbBuffer = 65536;
    HRESULT hr = pAllocator->SetProperties(pprop, &m_actual);
    return FAILED(hr) ? hr : S_OK;
}

IMemAllocator* CopyTransform::InputAllocator()
{
    // Creates the pins if they do not exist yet, so m_pInput can be used below.
    GetPin(0);
    IMemAllocator* a = nullptr;
    if (SUCCEEDED(m_pInput->GetAllocator(&a)))
        a->Release();  // the pin keeps its reference
    // The pointer is borrowed: callers must not release it, and it lasts only as long as the pin
    // holds the allocator.
    return a;
}

HRESULT CopyTransform::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    *pMediaType = m_pInput->CurrentMediaType();
    return S_OK;
}

HRESULT CopyTransform::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    // One read for both the test and the modulo, so a concurrent SetDropEvery(0) cannot cause a
    // division by zero. With 3, samples 3, 6 and 9 are dropped.
    int every = m_dropEvery;
    if (every > 0 && (++m_count % every) == 0)
        return S_FALSE;
    BYTE* src = nullptr;
    BYTE* dst = nullptr;
    pIn->GetPointer(&src);
    pOut->GetPointer(&dst);
    long n = pIn->GetActualDataLength();
    if (n > pOut->GetSize())
        return E_FAIL;
    memcpy(dst, src, static_cast<size_t>(n));
    pOut->SetActualDataLength(n);
    // An in-stream type change travels on.
    AM_MEDIA_TYPE* mt = nullptr;
    // The base class does not carry the input's type-change flag over to the output sample, so the
    // type has to be attached here. GetMediaType returns an allocated copy, which is freed after
    // use.
    if (pIn->GetMediaType(&mt) == S_OK && mt) {
        pOut->SetMediaType(mt);
        DeleteMediaType(mt);
    }
    return S_OK;
}

HRESULT CopyTransform::StartStreaming()
{
    m_starts++;
    // Pause calls this under m_csReceive, so the reset cannot collide with a running Transform.
    m_count = 0;
    return S_OK;
}

HRESULT CopyTransform::StopStreaming()
{
    m_stops++;
    return S_OK;
}

}  // namespace vaz::dshow::testkit
