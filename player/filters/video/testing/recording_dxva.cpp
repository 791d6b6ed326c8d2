/*
 * Stands in for the video hardware, the renderer and the source around a decoder under test, and
 * records what the decoder submits. The DXVA 2 and DXVA 1 fakes lend out plain memory as
 * compressed buffers; a BeginFrame opens a frame record, Execute copies the filled buffers into it
 * and EndFrame marks it ended. The two renderers offer those fakes to the decoder through their
 * input pins, and SampleFeeder pushes the test's samples in at the other end. Records are written
 * on the decoder's calling threads, so locks guard them. Objects from the Create functions come
 * with one reference that the caller must release.
 */
#include "player/filters/video/testing/recording_dxva.h"

#include <cstring>
#include <new>

#include "player/filters/video/video_format_table.h"

namespace vaz::video::testing {

// Returns the first buffer of this type in the order of submission, so later ones of the same type
// are not seen. The pointer is into this frame's own storage and ends with it, or when executes
// changes.
const SubmittedBuffer* SubmittedFrame::Find(DWORD type) const
{
    for (const auto& e : executes)
        for (const auto& b : e)
            if (b.type == type)
                return &b;
    return nullptr;
}

namespace {

// A render target that only has an identity.
class FakeSurface : public IDirect3DSurface9 {
public:
    // The index is the surface's position in its CreateSurface call; the records use it to say
    // which surface was meant.
    explicit FakeSurface(int index) : index(index) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == __uuidof(IDirect3DSurface9) || riid == __uuidof(IDirect3DResource9)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 1, so the creator's reference needs no AddRef, and the last Release
    // deletes the object.
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG r = InterlockedDecrement(&m_ref);
        if (r == 0)
            delete this;
        return ULONG(r);
    }
    STDMETHODIMP GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
    STDMETHODIMP SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetPrivateData(REFGUID, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP FreePrivateData(REFGUID) override { return E_NOTIMPL; }
    STDMETHODIMP_(DWORD) SetPriority(DWORD) override { return 0; }
    STDMETHODIMP_(DWORD) GetPriority() override { return 0; }
    STDMETHODIMP_(void) PreLoad() override {}
    STDMETHODIMP_(D3DRESOURCETYPE) GetType() override { return D3DRTYPE_SURFACE; }
    STDMETHODIMP GetContainer(REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDesc(D3DSURFACE_DESC*) override { return E_NOTIMPL; }
    STDMETHODIMP LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRect() override { return E_NOTIMPL; }
    STDMETHODIMP GetDC(HDC*) override { return E_NOTIMPL; }
    STDMETHODIMP ReleaseDC(HDC) override { return E_NOTIMPL; }
    const int index;

private:
    virtual ~FakeSurface() = default;
    LONG m_ref = 1;
};

// Copies a list into memory that the caller frees with CoTaskMemFree, as the DXVA 2 query methods
// require. An empty list still allocates one element, so it gives a real pointer with a count of
// 0. The bytes are copied with memcpy, so T must be trivially copyable.
template <typename T>
T* TaskCopy(const std::vector<T>& v)
{
    T* p = static_cast<T*>(CoTaskMemAlloc(sizeof(T) * (v.empty() ? 1 : v.size())));
    if (p && !v.empty())
        memcpy(p, v.data(), sizeof(T) * v.size());
    return p;
}

// One object plays device manager, decoder service, memory configuration and decoder, so all the
// calls a test makes end up in the same record. Its interfaces share a single reference count: a
// decoder still held by the filter keeps the whole fake alive.
class Dxva2Impl : public RecordingDxva2,
                  public IDirect3DDeviceManager9,
                  public IDirectXVideoDecoderService,
                  public IDirectXVideoMemoryConfiguration,
                  public IDirectXVideoDecoder {
public:
    // One buffer of bufferCapacity bytes for each buffer type from 0 to 15. They are not resized
    // later, so pointers given out by GetBuffer stay good for the object's life.
    explicit Dxva2Impl(const Options& o) : m_options(o), m_buffers(16, std::vector<BYTE>(o.bufferCapacity)) {}

    // IUnknown, shared by every interface
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // The casts pick one base for each interface, because the object holds several IUnknown
        // bases at different addresses. IUnknown goes to the device manager base each time, which
        // keeps COM identity comparisons working.
        if (riid == IID_IUnknown || riid == __uuidof(IDirect3DDeviceManager9))
            *ppv = static_cast<IDirect3DDeviceManager9*>(this);
        else if (riid == __uuidof(IDirectXVideoDecoderService) || riid == __uuidof(IDirectXVideoAccelerationService))
            *ppv = static_cast<IDirectXVideoDecoderService*>(this);
        else if (riid == __uuidof(IDirectXVideoMemoryConfiguration))
            *ppv = static_cast<IDirectXVideoMemoryConfiguration*>(this);
        else if (riid == __uuidof(IDirectXVideoDecoder))
            *ppv = static_cast<IDirectXVideoDecoder*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG r = InterlockedDecrement(&m_ref);
        if (r == 0)
            delete this;
        return ULONG(r);
    }

    IDirect3DDeviceManager9* DeviceManager() override { return this; }
    IDirectXVideoMemoryConfiguration* MemoryConfiguration() override { return this; }
    DxvaRecord& Record() override { return m_record; }
    GUID CreatedMode() override { return m_createdMode; }
    UINT CreatedSurfaces() override { return m_createdSurfaces; }
    LONG OpenHandles() override { return m_handles; }
    // The cast relies on the surface coming from CreateSurface of this fake. Null gives -1.
    int SurfaceIndexOf(IDirect3DSurface9* s) override { return s ? static_cast<FakeSurface*>(s)->index : -1; }

    // IDirect3DDeviceManager9
    STDMETHODIMP ResetDevice(IDirect3DDevice9*, UINT) override { return S_OK; }
    // Handles are only counted, so a test can see from OpenHandles whether opens and closes
    // balance. The handle value is the same for each open.
    STDMETHODIMP OpenDeviceHandle(HANDLE* h) override
    {
        InterlockedIncrement(&m_handles);
        *h = reinterpret_cast<HANDLE>(INT_PTR(0x1234));
        return S_OK;
    }
    STDMETHODIMP CloseDeviceHandle(HANDLE) override
    {
        InterlockedDecrement(&m_handles);
        return S_OK;
    }
    STDMETHODIMP TestDevice(HANDLE) override { return S_OK; }
    STDMETHODIMP LockDevice(HANDLE, IDirect3DDevice9**, WINBOOL) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockDevice(HANDLE, WINBOOL) override { return E_NOTIMPL; }
    // The service is this same object, so the reference taken here is one more on the shared
    // count.
    STDMETHODIMP GetVideoService(HANDLE, REFIID riid, void** ppv) override { return QueryInterface(riid, ppv); }

    // IDirectXVideoDecoderService
    STDMETHODIMP CreateSurface(UINT, UINT, UINT backBuffers, D3DFORMAT, D3DPOOL, DWORD, DWORD,
                               IDirect3DSurface9** surfaces, HANDLE*) override
    {
        // The API asks for back buffers besides the first surface, so one more than backBuffers is
        // made: 3 gives the indexes 0 to 3. The caller owns one reference to each.
        for (UINT i = 0; i <= backBuffers; i++)
            surfaces[i] = new FakeSurface(int(i));
        return S_OK;
    }
    STDMETHODIMP GetDecoderDeviceGuids(UINT* count, GUID** guids) override
    {
        *count = UINT(m_options.deviceGuids.size());
        *guids = TaskCopy(m_options.deviceGuids);
        return S_OK;
    }
    STDMETHODIMP GetDecoderRenderTargets(REFGUID, UINT* count, D3DFORMAT** formats) override
    {
        *count = UINT(m_options.renderTargets.size());
        *formats = TaskCopy(m_options.renderTargets);
        return S_OK;
    }
    STDMETHODIMP GetDecoderConfigurations(REFGUID, const DXVA2_VideoDesc*, IUnknown*, UINT* count,
                                          DXVA2_ConfigPictureDecode** configs) override
    {
        *count = UINT(m_options.configs.size());
        *configs = TaskCopy(m_options.configs);
        return S_OK;
    }
    // Notes the mode and the surface count for the test and returns this object as the decoder,
    // with a reference of its own. The description and the configuration are not checked.
    STDMETHODIMP CreateVideoDecoder(REFGUID guid, const DXVA2_VideoDesc*, DXVA2_ConfigPictureDecode*,
                                    IDirect3DSurface9**, UINT count, IDirectXVideoDecoder** decoder) override
    {
        m_createdMode = guid;
        m_createdSurfaces = count;
        *decoder = this;
        AddRef();
        return S_OK;
    }

    // IDirectXVideoMemoryConfiguration
    STDMETHODIMP GetAvailableSurfaceTypeByIndex(DWORD index, DXVA2_SurfaceType* type) override
    {
        // A single type is on offer, so an enumeration ends at index 1.
        if (index > 0)
            return E_INVALIDARG;
        *type = DXVA2_SurfaceType_DecoderRenderTarget;
        return S_OK;
    }
    STDMETHODIMP SetSurfaceType(DXVA2_SurfaceType) override { return S_OK; }

    // IDirectXVideoDecoder
    STDMETHODIMP GetVideoDecoderService(IDirectXVideoDecoderService** s) override
    {
        *s = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetCreationParameters(GUID*, DXVA2_VideoDesc*, DXVA2_ConfigPictureDecode*, IDirect3DSurface9***,
                                       UINT*) override
    {
        return E_NOTIMPL;
    }
    // Hands out the same memory for a type each time, without clearing it: bytes from an earlier
    // frame remain until the decoder overwrites them.
    STDMETHODIMP GetBuffer(UINT type, void** buffer, UINT* size) override
    {
        if (type >= m_buffers.size())
            return E_INVALIDARG;
        *buffer = m_buffers[type].data();
        *size = UINT(m_buffers[type].size());
        return S_OK;
    }
    // Has nothing to do, because the contents are copied out in Execute and the memory stays
    // allocated.
    STDMETHODIMP ReleaseBuffer(UINT) override { return S_OK; }
    STDMETHODIMP BeginFrame(IDirect3DSurface9* target, void*) override
    {
        // The record's lock is also needed by a test that reads Record() while the decoder is
        // still running.
        std::lock_guard<std::mutex> g(m_record.lock);
        SubmittedFrame f;
        f.surface = SurfaceIndexOf(target);
        m_record.frames.push_back(f);
        return S_OK;
    }
    STDMETHODIMP EndFrame(HANDLE*) override
    {
        std::lock_guard<std::mutex> g(m_record.lock);
        if (!m_record.frames.empty())
            m_record.frames.back().ended = true;
        return S_OK;
    }
    // Copies the submitted bytes at once, since the decoder fills the same buffers again for its
    // next call. A frame can have several executes, and they are kept apart in order.
    STDMETHODIMP Execute(const DXVA2_DecodeExecuteParams* params) override
    {
        std::lock_guard<std::mutex> g(m_record.lock);
        // An Execute has to follow a BeginFrame, as there is no frame to attach it to otherwise.
        if (m_record.frames.empty())
            return E_UNEXPECTED;
        std::vector<SubmittedBuffer> exec;
        for (UINT i = 0; i < params->NumCompBuffers; i++) {
            const DXVA2_DecodeBufferDesc& d = params->pCompressedBuffers[i];
            // The type is tested before it is used as an index, and the size against the buffer's
            // real length. A refusal drops the whole call, because exec is added to the frame only
            // after the loop.
            if (d.CompressedBufferType >= m_buffers.size() || d.DataSize > m_buffers[d.CompressedBufferType].size())
                return E_INVALIDARG;
            const BYTE* p = m_buffers[d.CompressedBufferType].data();
            exec.push_back({d.CompressedBufferType, std::vector<BYTE>(p, p + d.DataSize), d.NumMBsInBuffer});
        }
        m_record.frames.back().executes.push_back(std::move(exec));
        return S_OK;
    }

private:
    ~Dxva2Impl() override = default;
    ULONG RecordingAddRef() { return AddRef(); }
    LONG m_ref = 1;
    Options m_options;
    std::vector<std::vector<BYTE>> m_buffers;
    DxvaRecord m_record;
    GUID m_createdMode = GUID_NULL;
    UINT m_createdSurfaces = 0;
    LONG m_handles = 0;
};

}  // namespace

RecordingDxva2* RecordingDxva2::Create(const Options& options)
{
    return new Dxva2Impl(options);
}

// ---- DXVA 1

RecordingAccelerator::RecordingAccelerator(std::vector<DDPIXELFORMAT> formats, DWORD bufferBytes)
    : m_formats(std::move(formats)), m_bufferBytes(bufferBytes), m_buffers(18, std::vector<BYTE>(bufferBytes))
{
    // The answer given to a configuration probe: no encryption and raw bitstream. Execute reads it
    // at the time of the probe, so a change made before then takes effect.
    reply.guidConfigBitstreamEncryption = DXVA_NoEncrypt;
    reply.guidConfigMBcontrolEncryption = DXVA_NoEncrypt;
    reply.guidConfigResidDiffEncryption = DXVA_NoEncrypt;
    reply.bConfigBitstreamRaw = 1;
}

STDMETHODIMP RecordingAccelerator::QueryInterface(REFIID riid, void** ppv)
{
    // The accelerator answers for its own interfaces only. The renderer's pin forwards requests
    // here, so what a caller gets has this object's identity and count, not the pin's.
    if (riid == IID_IUnknown || riid == IID_IAMVideoAccelerator) {
        *ppv = static_cast<IAMVideoAccelerator*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) RecordingAccelerator::Release()
{
    const LONG r = InterlockedDecrement(&m_ref);
    if (r == 0)
        delete this;
    return ULONG(r);
}

STDMETHODIMP RecordingAccelerator::GetVideoAcceleratorGUIDs(LPDWORD count, LPGUID)
{
    *count = 0;
    return S_OK;
}

// Works for both steps of the usual query: with null formats it gives the count, with an array it
// fills at most *count entries. In both cases *count comes back as the full number, so 1 slot for
// 3 formats fills one and reports 3.
STDMETHODIMP RecordingAccelerator::GetUncompFormatsSupported(const GUID*, LPDWORD count, LPDDPIXELFORMAT formats)
{
    if (formats) {
        for (DWORD i = 0; i < *count && i < m_formats.size(); i++)
            formats[i] = m_formats[i];
    }
    *count = DWORD(m_formats.size());
    return S_OK;
}

STDMETHODIMP RecordingAccelerator::GetCompBufferInfo(const GUID*, const AMVAUncompDataInfo*, LPDWORD count,
                                                     LPAMVACompBufferInfo buffers)
{
    // The limit matches the 18 buffers made in the constructor.
    const DWORD n = std::min<DWORD>(*count, 18);
    for (DWORD i = 0; i < n; i++) {
        buffers[i] = {};
        // One buffer per type is why GetBuffer accepts no index but 0.
        buffers[i].dwNumCompBuffers = 1;
        buffers[i].dwBytesToAllocate = m_bufferBytes;
    }
    *count = n;
    return S_OK;
}

STDMETHODIMP RecordingAccelerator::BeginFrame(const AMVABeginFrameInfo* info)
{
    std::lock_guard<std::mutex> g(m_record.lock);
    SubmittedFrame f;
    // DXVA 1 names its target by index, so the record takes it directly, with no surface object to
    // look up.
    f.surface = int(info->dwDestSurfaceIndex);
    m_record.frames.push_back(f);
    return S_OK;
}

STDMETHODIMP RecordingAccelerator::EndFrame(const AMVAEndFrameInfo*)
{
    std::lock_guard<std::mutex> g(m_record.lock);
    if (!m_record.frames.empty())
        m_record.frames.back().ended = true;
    return S_OK;
}

// Returns lasting memory for the type, as the DXVA 2 fake does. The stride is optional and 0,
// since these are plain byte buffers without rows.
STDMETHODIMP RecordingAccelerator::GetBuffer(DWORD type, DWORD index, BOOL, LPVOID* buffer, LONG* stride)
{
    if (type >= m_buffers.size() || index != 0)
        return E_INVALIDARG;
    *buffer = m_buffers[type].data();
    if (stride)
        *stride = 0;
    return S_OK;
}

STDMETHODIMP RecordingAccelerator::ReleaseBuffer(DWORD, DWORD)
{
    return S_OK;
}

// Serves two purposes by function code. The two configuration queries are noted and answered
// without touching a frame; other codes are taken as a submission of buffers for the frame opened
// last.
STDMETHODIMP RecordingAccelerator::Execute(DWORD function, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                           DWORD count, const AMVABUFFERINFO* buffers)
{
    std::lock_guard<std::mutex> g(m_record.lock);
    if (function == kDxva1ProbeQuery || function == kDxva1LockQuery) {
        // Taken while the record's lock is held. Code that needs both locks must keep this order,
        // or two threads could wait for each other.
        std::lock_guard<std::mutex> g2(m_lock);
        m_configFunctions.push_back(function);
        // The reply is copied only for the probe, and only when the caller's space holds all of
        // it; the call succeeds either way.
        if (function == kDxva1ProbeQuery && out && outSize >= sizeof(reply))
            memcpy(out, &reply, sizeof(reply));
        return S_OK;
    }
    // The input must be an array with one description per buffer, as the loop reads desc[i]
    // alongside buffers[i]: a count of 3 needs exactly three descriptions' worth of bytes.
    if (m_record.frames.empty() || inSize != count * sizeof(DXVA_BufferDescription))
        return E_INVALIDARG;
    const auto* desc = static_cast<const DXVA_BufferDescription*>(in);
    std::vector<SubmittedBuffer> exec;
    for (DWORD i = 0; i < count; i++) {
        // Type and size come from the buffer list, the macroblock count from the description. One
        // bad entry refuses the call before anything is recorded.
        if (buffers[i].dwTypeIndex >= m_buffers.size() || buffers[i].dwDataSize > m_bufferBytes)
            return E_INVALIDARG;
        const BYTE* p = m_buffers[buffers[i].dwTypeIndex].data();
        exec.push_back(
            {buffers[i].dwTypeIndex, std::vector<BYTE>(p, p + buffers[i].dwDataSize), desc[i].dwNumMBsInBuffer});
    }
    m_record.frames.back().executes.push_back(std::move(exec));
    return S_OK;
}

// In DXVA 1 this call is what shows a picture, so the order of calls is the display order that a
// test compares.
STDMETHODIMP RecordingAccelerator::DisplayFrame(DWORD index, IMediaSample* sample)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_displayed.push_back(index);
    // The zeros are what gets recorded when the sample has no time to give. Index and time are
    // added under one lock, so equal positions in the two lists belong to the same picture.
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    m_displayedTimes.push_back(start);
    return S_OK;
}

// Returns a copy made under the lock, so a test can look at it while pictures are still arriving.
std::vector<DWORD> RecordingAccelerator::DisplayedSurfaces()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_displayed;
}

std::vector<REFERENCE_TIME> RecordingAccelerator::DisplayedTimes()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_displayedTimes;
}

std::vector<DWORD> RecordingAccelerator::ConfigFunctions()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_configFunctions;
}

// ---- renderer

namespace {
// {3C3F0A52-8C1B-4F0E-9B7A-5E2D6F1A4B21}
const GUID CLSID_DxvaTestRenderer = {0x3c3f0a52, 0x8c1b, 0x4f0e, {0x9b, 0x7a, 0x5e, 0x2d, 0x6f, 0x1a, 0x4b, 0x21}};
// {3C3F0A53-8C1B-4F0E-9B7A-5E2D6F1A4B21}
const GUID CLSID_SampleFeeder = {0x3c3f0a53, 0x8c1b, 0x4f0e, {0x9b, 0x7a, 0x5e, 0x2d, 0x6f, 0x1a, 0x4b, 0x21}};
}  // namespace

// The input pin through which the decoder finds the DXVA 2 fake and delivers its pictures. It
// answers IMFGetService, which is how a decoder asks a renderer for its device manager.
class DxvaRenderer::Pin : public CBaseInputPin, public IMFGetService {
public:
    Pin(DxvaRenderer* r, HRESULT* phr)
        : CBaseInputPin(NAME("DXVA test renderer"), r, &r->m_filterLock, phr, L"In"), m_r(r)
    {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMFGetService)
            return GetInterface(static_cast<IMFGetService*>(this), ppv);
        return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP GetService(REFGUID service, REFIID riid, LPVOID* ppv) override
    {
        // Requests for another service are told apart from requests for an unknown interface by
        // their error codes.
        if (service != MR_VIDEO_ACCELERATION_SERVICE)
            return MF_E_UNSUPPORTED_SERVICE;
        if (riid == __uuidof(IDirect3DDeviceManager9) || riid == __uuidof(IDirectXVideoMemoryConfiguration)) {
            return riid == __uuidof(IDirect3DDeviceManager9)
                       ? m_r->m_dxva->DeviceManager()->QueryInterface(riid, ppv)
                       : m_r->m_dxva->MemoryConfiguration()->QueryInterface(riid, ppv);
        }
        return E_NOINTERFACE;
    }
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        // Takes video types in DXVA modes only, so a connection shows that the decoder offered
        // hardware output.
        return mt->majortype == MEDIATYPE_Video && IsDxvaModeSupported(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The renderer has no allocator to lend, so the decoder's output pin has to bring its own,
    // with samples that carry surfaces.
    STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    STDMETHODIMP Receive(IMediaSample* sample) override
    {
        // The base class refuses samples while flushing or stopped and fills the properties read
        // below, so it must run first. Any result but S_OK goes back without a record.
        HRESULT hr = CBaseInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        ShownPicture p;
        sample->GetTime(&p.start, &p.stop);
        p.typeFlags = SampleProps()->dwTypeSpecificFlags;
        // The surface index is asked from the sample itself. A sample without this interface is
        // still recorded, with the surface field left at its initial value.
        IDxvaSurfaceIndex* si = nullptr;
        if (SUCCEEDED(sample->QueryInterface(__uuidof(IDxvaSurfaceIndex), reinterpret_cast<void**>(&si)))) {
            p.surface = si->GetSurfaceIndex();
            si->Release();
        }
        std::lock_guard<std::mutex> g(m_r->m_lock);
        m_r->m_shown.push_back(p);
        return S_OK;
    }

private:
    DxvaRenderer* m_r;
};

DxvaRenderer::DxvaRenderer(RecordingDxva2* dxva)
    : CBaseFilter(NAME("DXVA test renderer"), nullptr, &m_filterLock, CLSID_DxvaTestRenderer), m_dxva(dxva)
{
    // The renderer keeps its own reference, so the fake outlives the pin that reaches it through
    // m_dxva.
    m_dxva->AddRef();
    HRESULT hr = S_OK;
    m_pin = new Pin(this, &hr);
}

DxvaRenderer::~DxvaRenderer()
{
    // A base-class pin passes its reference counting on to its filter, so the filter deletes it
    // directly. It goes before the fake that it uses.
    delete m_pin;
    m_dxva->Release();
}

DxvaRenderer* DxvaRenderer::Create(RecordingDxva2* dxva)
{
    auto* r = new DxvaRenderer(dxva);
    // The filter starts with a count of zero; this makes the reference that the caller owns.
    r->NonDelegatingAddRef();
    return r;
}

CBasePin* DxvaRenderer::GetPin(int n)
{
    return n == 0 ? m_pin : nullptr;
}

std::vector<ShownPicture> DxvaRenderer::Shown()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_shown;
}

GUID DxvaRenderer::ConnectedSubtype()
{
    // The subtype is the DXVA mode agreed on; GUID_NULL means that nothing is connected.
    return m_pin->IsConnected() ? m_pin->CurrentMediaType().subtype : GUID_NULL;
}

// ---- DXVA 1 renderer

namespace {
// {3C3F0A54-8C1B-4F0E-9B7A-5E2D6F1A4B21}
const GUID CLSID_Dxva1TestRenderer = {0x3c3f0a54, 0x8c1b, 0x4f0e, {0x9b, 0x7a, 0x5e, 0x2d, 0x6f, 0x1a, 0x4b, 0x21}};
}  // namespace

// The input pin of the DXVA 1 renderer. It lends out the accelerator during the connection and
// then plays the renderer's half of the handshake with the decoder's output pin.
class Dxva1Renderer::Pin : public CBaseInputPin {
public:
    Pin(Dxva1Renderer* r, HRESULT* phr)
        : CBaseInputPin(NAME("DXVA 1 test renderer"), r, &r->m_filterLock, phr, L"In"), m_r(r)
    {}
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // Forwarded to the accelerator, since DXVA 1 decoders ask the renderer's pin for this
        // interface.
        if (riid == IID_IAMVideoAccelerator)
            return m_r->m_accel->QueryInterface(riid, ppv);
        return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
    }
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        return mt->majortype == MEDIATYPE_Video && IsDxvaModeSupported(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Runs the handshake in the order that the decoder's notify interface expects: surface limits,
    // the surface count, then the creation data. A failed step skips the later ones and fails the
    // connection.
    HRESULT CompleteConnect(IPin* pin) override
    {
        HRESULT hr = CBaseInputPin::CompleteConnect(pin);
        if (FAILED(hr))
            return hr;
        IAMVideoAcceleratorNotify* notify = nullptr;
        hr = pin->QueryInterface(IID_IAMVideoAcceleratorNotify, reinterpret_cast<void**>(&notify));
        if (FAILED(hr))
            return hr;
        // The connected subtype names the decoding mode; the base class has set m_mt before this
        // point.
        const GUID mode = m_mt.subtype;
        AMVAUncompBufferInfo info = {};
        hr = notify->GetUncompSurfacesInfo(&mode, &info);
        // Grants the largest number of surfaces that the decoder asked for, so a shortage of
        // surfaces does not arise here.
        if (SUCCEEDED(hr))
            hr = notify->SetUncompSurfacesInfo(info.dwMaxNumSurfaces);
        DWORD size = 0;
        void* data = nullptr;
        if (SUCCEEDED(hr))
            hr = notify->GetCreateVideoAcceleratorData(&mode, &size, &data);
        // The data is copied only when its size is exactly that of DXVA_ConnectMode; with another
        // size m_connectMode keeps its earlier contents.
        if (SUCCEEDED(hr) && size == sizeof(DXVA_ConnectMode))
            memcpy(&m_r->m_connectMode, data, sizeof(DXVA_ConnectMode));
        // The decoder allocated the data and this side frees it. Freeing null is allowed, so this
        // line serves the failed paths too.
        CoTaskMemFree(data);
        notify->Release();
        // Kept for the test, which otherwise sees just the failed connection.
        m_r->m_notifyResult = hr;
        return hr;
    }
    // Nothing is recorded here, because DXVA 1 pictures are shown through DisplayFrame of the
    // accelerator.
    STDMETHODIMP Receive(IMediaSample*) override { return S_OK; }

private:
    Dxva1Renderer* m_r;
};

Dxva1Renderer::Dxva1Renderer(RecordingAccelerator* accel)
    : CBaseFilter(NAME("DXVA 1 test renderer"), nullptr, &m_filterLock, CLSID_Dxva1TestRenderer), m_accel(accel)
{
    m_accel->AddRef();
    HRESULT hr = S_OK;
    m_pin = new Pin(this, &hr);
}

Dxva1Renderer::~Dxva1Renderer()
{
    // The pin goes first, as it reaches the accelerator through this filter.
    delete m_pin;
    m_accel->Release();
}

Dxva1Renderer* Dxva1Renderer::Create(RecordingAccelerator* accel)
{
    auto* r = new Dxva1Renderer(accel);
    r->NonDelegatingAddRef();
    return r;
}

CBasePin* Dxva1Renderer::GetPin(int n)
{
    return n == 0 ? m_pin : nullptr;
}

// ---- feeder

class SampleFeeder::Pin : public CBaseOutputPin {
public:
    Pin(SampleFeeder* f, const CMediaType& mt, long bufferSize, HRESULT* phr)
        : CBaseOutputPin(NAME("Sample feeder"), f, &f->m_filterLock, phr, L"Out"), m_type(mt), m_bufferSize(bufferSize)
    {}
    // Only the exact type given by the test is accepted, so the decoder cannot be connected with a
    // variation of it.
    HRESULT CheckMediaType(const CMediaType* mt) override { return *mt == m_type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED; }
    HRESULT GetMediaType(int position, CMediaType* mt) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = m_type;
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES* p) override
    {
        // Keeps a larger count if the decoder asked for one, with at least two buffers so that one
        // can be filled while another is still held. The buffer size is the feeder's own, whatever
        // was requested.
        p->cBuffers = std::max<long>(p->cBuffers, 2);
        p->cbBuffer = m_bufferSize;
        ALLOCATOR_PROPERTIES actual = {};
        return a->SetProperties(p, &actual);
    }

private:
    CMediaType m_type;
    long m_bufferSize;
};

SampleFeeder::SampleFeeder(const CMediaType& mt, long bufferSize)
    : CBaseFilter(NAME("Sample feeder"), nullptr, &m_filterLock, CLSID_SampleFeeder)
{
    HRESULT hr = S_OK;
    m_pin = new Pin(this, mt, bufferSize, &hr);
}

SampleFeeder::~SampleFeeder()
{
    delete m_pin;
}

SampleFeeder* SampleFeeder::Create(const CMediaType& mt, long bufferSize)
{
    auto* f = new SampleFeeder(mt, bufferSize);
    f->NonDelegatingAddRef();
    return f;
}

CBasePin* SampleFeeder::GetPin(int n)
{
    return n == 0 ? m_pin : nullptr;
}

// Sends one sample downstream and returns the decoder's result. A start of INT64_MIN sends it
// without a time, as for a stream where only some samples are stamped.
HRESULT SampleFeeder::Feed(const BYTE* data, long size, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    IMediaSample* sample = nullptr;
    // Waits until a buffer is free, and fails when the pin has no allocator or the allocator is
    // not committed, so the graph must be paused or running.
    HRESULT hr = m_pin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* p = nullptr;
    sample->GetPointer(&p);
    // Tested before the copy. The sample is released on this path too, or its buffer would never
    // return to the allocator.
    if (size > sample->GetSize()) {
        sample->Release();
        return E_INVALIDARG;
    }
    memcpy(p, data, size_t(size));
    // Sets the length really used; otherwise the decoder could read old bytes behind the data.
    sample->SetActualDataLength(size);
    if (start != INT64_MIN)
        sample->SetTime(&start, &stop);
    hr = m_pin->Deliver(sample);
    // Gives back this side's reference only; a decoder that kept the sample has its own.
    sample->Release();
    return hr;
}

HRESULT SampleFeeder::NewSegment()
{
    // An open-ended segment from 0 at normal speed, so sample times need no shift.
    return m_pin->DeliverNewSegment(0, INT64_MAX, 1.0);
}

HRESULT SampleFeeder::EndOfStream()
{
    // Tells the decoder that no more samples follow, so that it can deliver pictures it still
    // holds.
    return m_pin->DeliverEndOfStream();
}

}  // namespace vaz::video::testing
