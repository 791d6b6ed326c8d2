// DXVA 2 and DXVA 1 objects of our own that stand in for a graphics driver:
// they take everything a decoder submits and keep a copy, so tests can read
// back every buffer of every frame. A renderer filter offers them the way
// the enhanced video renderer and the overlay mixer do.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <dxva2api.h>
#include <evr.h>
#include <mfidl.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/dshow/streams.h"
#include "player/filters/video/dxva_types.h"

namespace vaz::video::testing {

struct SubmittedBuffer {
    DWORD type = 0;  // DXVA 2 numbering, or the DXVA 1 type index
    std::vector<BYTE> bytes;
    UINT macroblocks = 0;
};

// A submitted buffer's bytes from offset as a structure; zeros when it is shorter.
template <typename T>
T Read(const SubmittedBuffer* b, size_t offset = 0)
{
    T v = {};
    if (b && b->bytes.size() >= offset + sizeof(T))
        memcpy(&v, b->bytes.data() + offset, sizeof(T));
    return v;
}

struct SubmittedFrame {
    int surface = -1;  // index of the render target
    std::vector<std::vector<SubmittedBuffer>> executes;
    bool ended = false;
    const SubmittedBuffer* Find(DWORD type) const;
};

// Everything both stand-ins record.
struct DxvaRecord {
    std::mutex lock;
    std::vector<SubmittedFrame> frames;
    std::vector<SubmittedFrame> Frames()
    {
        std::lock_guard<std::mutex> g(lock);
        return frames;
    }
};

// The DXVA 2 side: device manager, decoder service, memory configuration,
// decoder and render targets; one object answers for all of them.
class RecordingDxva2 {
public:
    struct Options {
        std::vector<GUID> deviceGuids;
        std::vector<D3DFORMAT> renderTargets = {D3DFORMAT(MAKEFOURCC('N', 'V', '1', '2'))};
        std::vector<DXVA2_ConfigPictureDecode> configs;
        UINT bufferCapacity = 1 << 20;

        // A driver of one mode with one configuration.
        static Options OneMode(const GUID& mode, UINT bitstreamRaw, UINT residDiffAccelerator = 0)
        {
            Options o;
            o.deviceGuids = {mode};
            DXVA2_ConfigPictureDecode c = {};
            c.ConfigBitstreamRaw = bitstreamRaw;
            c.ConfigResidDiffAccelerator = residDiffAccelerator;
            o.configs = {c};
            return o;
        }
    };
    static RecordingDxva2* Create(const Options& options);  // one reference
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual IDirect3DDeviceManager9* DeviceManager() = 0;
    virtual IDirectXVideoMemoryConfiguration* MemoryConfiguration() = 0;
    virtual DxvaRecord& Record() = 0;
    virtual GUID CreatedMode() = 0;      // the mode CreateVideoDecoder got
    virtual UINT CreatedSurfaces() = 0;  // surfaces it got
    virtual int SurfaceIndexOf(IDirect3DSurface9* surface) = 0;
    virtual LONG OpenHandles() = 0;

protected:
    virtual ~RecordingDxva2() = default;
};

// The DXVA 1 side: the renderer pin's IAMVideoAccelerator.
class RecordingAccelerator : public IAMVideoAccelerator {
public:
    explicit RecordingAccelerator(std::vector<DDPIXELFORMAT> formats, DWORD bufferBytes = 1 << 20);
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetVideoAcceleratorGUIDs(LPDWORD count, LPGUID guids) override;
    STDMETHODIMP GetUncompFormatsSupported(const GUID* guid, LPDWORD count, LPDDPIXELFORMAT formats) override;
    STDMETHODIMP GetInternalMemInfo(const GUID*, const AMVAUncompDataInfo*, LPAMVAInternalMemInfo) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCompBufferInfo(const GUID* guid, const AMVAUncompDataInfo* info, LPDWORD count,
                                   LPAMVACompBufferInfo buffers) override;
    STDMETHODIMP GetInternalCompBufferInfo(LPDWORD, LPAMVACompBufferInfo) override { return E_NOTIMPL; }
    STDMETHODIMP BeginFrame(const AMVABeginFrameInfo* info) override;
    STDMETHODIMP EndFrame(const AMVAEndFrameInfo* info) override;
    STDMETHODIMP GetBuffer(DWORD type, DWORD index, BOOL readOnly, LPVOID* buffer, LONG* stride) override;
    STDMETHODIMP ReleaseBuffer(DWORD type, DWORD index) override;
    STDMETHODIMP Execute(DWORD function, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD count,
                         const AMVABUFFERINFO* buffers) override;
    STDMETHODIMP QueryRenderStatus(DWORD, DWORD, DWORD) override { return S_OK; }
    STDMETHODIMP DisplayFrame(DWORD index, IMediaSample* sample) override;

    DxvaRecord& Record() { return m_record; }
    std::vector<DWORD> DisplayedSurfaces();
    std::vector<REFERENCE_TIME> DisplayedTimes();
    std::vector<DWORD> ConfigFunctions();  // dwFunction of every configuration query
    DXVA_ConfigPictureDecode reply = {};   // what the probe query answers

private:
    virtual ~RecordingAccelerator() = default;
    LONG m_ref = 1;
    std::vector<DDPIXELFORMAT> m_formats;
    DWORD m_bufferBytes;
    std::vector<std::vector<BYTE>> m_buffers;
    DxvaRecord m_record;
    std::mutex m_lock;
    std::vector<DWORD> m_displayed;
    std::vector<REFERENCE_TIME> m_displayedTimes;
    std::vector<DWORD> m_configFunctions;
};

// What the renderer saw of one delivered picture.
struct ShownPicture {
    int surface = -1;
    REFERENCE_TIME start = 0, stop = 0;
    DWORD typeFlags = 0;
};

// A video renderer that takes the DXVA 2 mode subtypes and offers the
// recording objects through IMFGetService on its pin.
class DxvaRenderer : public CBaseFilter {
public:
    static DxvaRenderer* Create(RecordingDxva2* dxva);  // one reference
    std::vector<ShownPicture> Shown();
    GUID ConnectedSubtype();

private:
    class Pin;
    explicit DxvaRenderer(RecordingDxva2* dxva);
    ~DxvaRenderer() override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    CCritSec m_filterLock;
    RecordingDxva2* m_dxva;
    Pin* m_pin;
    std::mutex m_lock;
    std::vector<ShownPicture> m_shown;
};

// A renderer of the DXVA 1 kind: its pin offers IAMVideoAccelerator and, while
// connecting, asks the decoder's output pin for surfaces and the accelerator data.
class Dxva1Renderer : public CBaseFilter {
public:
    static Dxva1Renderer* Create(RecordingAccelerator* accel);  // one reference
    HRESULT NotifyResult() const { return m_notifyResult; }
    DXVA_ConnectMode ConnectMode() const { return m_connectMode; }

private:
    class Pin;
    explicit Dxva1Renderer(RecordingAccelerator* accel);
    ~Dxva1Renderer() override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    CCritSec m_filterLock;
    RecordingAccelerator* m_accel;
    Pin* m_pin;
    HRESULT m_notifyResult = E_FAIL;
    DXVA_ConnectMode m_connectMode = {};
};

// An output pin that offers one media type and delivers what the test hands it.
class SampleFeeder : public CBaseFilter {
public:
    static SampleFeeder* Create(const CMediaType& mt, long bufferSize);  // one reference
    // Delivers one sample; times INT64_MIN mean none.
    HRESULT Feed(const BYTE* data, long size, REFERENCE_TIME start, REFERENCE_TIME stop);
    HRESULT NewSegment();
    HRESULT EndOfStream();

private:
    class Pin;
    SampleFeeder(const CMediaType& mt, long bufferSize);
    ~SampleFeeder() override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    CCritSec m_filterLock;
    Pin* m_pin;
};

}  // namespace vaz::video::testing
