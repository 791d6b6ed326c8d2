/*
 * Shows the frames of the EVR's mixer through Direct3D 9 and answers the interfaces the EVR
 * expects of its presenter. CreateRenderer builds the wrapped EVR and hands it this object; the
 * EVR then gives its mixer, event sink and clock through InitServicePointers, which starts the
 * presentation thread last. A media type message makes NegotiateOutputType agree on a type with
 * the mixer and build the sample pool, and input messages pull frames into it. The clock callbacks
 * set m_state and wake the thread. Queries read m_mediaType under m_presenterLock, because
 * negotiation replaces it.
 */
#include "player/video/evr_custom_presenter.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "framework/dshow/graph_utils.h"
#include "framework/system/system_queries.h"
#include "player/video/evr_media_types.h"
#include "player/video/evr_renderer_wrapper.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/safe_release.h"

const CLSID CLSID_EVRCustomPresenter = {0x7612b889, 0xe070, 0x4bcc, {0xb8, 0x08, 0x91, 0xcb, 0x79, 0x41, 0x74, 0xab}};
const GUID SurfaceIndexAttribute = {0x30c8e9f6, 0x0415, 0x4b81, {0xa3, 0x15, 0x01, 0x0a, 0xc6, 0xa9, 0xda, 0x19}};

namespace {

// Integer part in the high 16 bits, the fraction x 65536 in the low ones.
MFOffset ToMFOffset(float value)
{
    MFOffset offset;
    offset.value = short(value);
    // Scales what the truncation left over: 1.5 gives value 1 and fract 0.5 x 65536 = 32768.
    offset.fract = WORD(std::lround((value - float(offset.value)) * 65536.0f));
    return offset;
}

MFVideoArea MakeVideoArea(float x, float y, DWORD width, DWORD height)
{
    MFVideoArea area;
    area.OffsetX = ToMFOffset(x);
    area.OffsetY = ToMFOffset(y);
    area.Area = SIZE{LONG(width), LONG(height)};
    return area;
}

}  // namespace

// MulDiv rounds to the nearest whole number, so the limit is a whole multiple of normal speed: 60
// Hz with 24000/1001 gives 60 x 1001 / 24000 = 2.5, returned as 3, and 60 Hz with 25/1 gives 2.4,
// returned as 2. A zero in any of the three values means the limit is unknown and is treated as no
// limit.
float MaxRateFor(int refreshRate, UINT32 numerator, UINT32 denominator)
{
    if (numerator == 0 || denominator == 0 || refreshRate == 0)
        return FLT_MAX;
    return float(MulDiv(refreshRate, int(denominator), int(numerator)));
}

HRESULT CreateEVRAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out)
{
    // The class is compared before the pointer is looked at, so a caller can try several factories
    // in turn and a foreign identifier leaves its output as it was.
    if (clsid != CLSID_EVRCustomPresenter)
        return E_FAIL;
    if (!out)
        return E_POINTER;
    HRESULT hr = S_OK;
    auto* presenter = new (std::nothrow) EVRCustomPresenter(window, &hr);
    if (!presenter)
        return E_OUTOFMEMORY;
    ISubtitlePresenter* made = presenter;
    // This reference becomes the caller's. When construction reported a failure it is the only
    // one, so the Release below destroys the half-built object, and the destructor has to cope
    // with members that are still null.
    made->AddRef();
    *out = made;
    if (FAILED(hr)) {
        made->Release();
        *out = nullptr;
    }
    return hr;
}

EVRCustomPresenter::EVRCustomPresenter(HWND window, HRESULT* result)
    : D3D9AllocatorPresenter(window, result, TEXT("EVRCustomPresenter"))
{
    // The base class creates the Direct3D device; without it there is nothing to give to the
    // device manager below.
    if (FAILED(*result))
        return;
    // The entry points are looked up at run time, so a system without these libraries gets a
    // failed construction instead of a program that does not start.
    m_dxva2 = LoadLibraryW(L"dxva2.dll");
    m_evr = LoadLibraryW(L"evr.dll");
    if (m_dxva2)
        m_createDeviceManager =
            reinterpret_cast<CreateDeviceManagerFn>(GetProcAddress(m_dxva2, "DXVA2CreateDirect3DDeviceManager9"));
    if (m_evr) {
        m_createSurfaceBuffer = GetProcAddress(m_evr, "MFCreateDXSurfaceBuffer");
        m_createSample = reinterpret_cast<CreateSampleFn>(GetProcAddress(m_evr, "MFCreateVideoSampleFromSurface"));
        m_createMediaType = reinterpret_cast<CreateMediaTypeFn>(GetProcAddress(m_evr, "MFCreateVideoMediaType"));
    }
    // Wine's evr.dll (and mfplat.dll) export MFCreateVideoMediaType as an
    // unimplemented stub: calling it ends the process. There the type is
    // built from the format's values as attributes.
    if (RunsUnderWine())
        m_createMediaType = CreateVideoTypeFromAttributes;
    // Each of these is required. The check comes after the Wine replacement above, so the type
    // function may come from either source.
    if (!m_createDeviceManager || !m_createSurfaceBuffer || !m_createSample || !m_createMediaType) {
        *result = E_FAIL;
        return;
    }
    // Optional, unlike the two libraries above: without it the thread characteristics functions
    // stay null and construction goes on.
    m_avrt = LoadLibraryW(L"AVRT.dll");
    if (m_avrt) {
        m_avSet = reinterpret_cast<AvSetFn>(GetProcAddress(m_avrt, "AvSetMmThreadCharacteristicsW"));
        m_avRevert = reinterpret_cast<AvRevertFn>(GetProcAddress(m_avrt, "AvRevertMmThreadCharacteristics"));
    }
    *result = m_createDeviceManager(&m_resetToken, &m_deviceManager);
    // The manager is of no use to the mixer until it has a device. ResetDevice takes the token
    // that came with the manager, so the token is kept for later device resets.
    if (SUCCEEDED(*result))
        *result = m_deviceManager->ResetDevice(m_device, m_resetToken);
    // The size of the sample pool; at most four of the five samples are with the mixer or
    // scheduled at a time.
    m_surfaceCount = 5;
}

EVRCustomPresenter::~EVRCustomPresenter()
{
    // The thread works with the clock, the mixer and the sample lists, so it has to end before any
    // of them is released.
    StopPresentationThread();
    SafeRelease(m_mediaType);
    SafeRelease(m_clock);
    SafeRelease(m_deviceManager);
    ClearSampleLists();
    SafeRelease(m_mixer);
    SafeRelease(m_eventSink);
    // The libraries stay loaded: samples and types they made may outlive us
    // in the renderer.
}

STDMETHODIMP EVRCustomPresenter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IMFVideoPresenter derives from IMFClockStateSink, so one pointer serves both. The casts here
    // matter: every base has its own vtable, and a pointer to the wrong one would call the wrong
    // methods.
    if (riid == IID_IMFClockStateSink || riid == IID_IMFVideoPresenter)
        return GetInterface(static_cast<IMFVideoPresenter*>(this), ppv);
    if (riid == IID_IMFTopologyServiceLookupClient)
        return GetInterface(static_cast<IMFTopologyServiceLookupClient*>(this), ppv);
    if (riid == IID_IMFVideoDeviceID)
        return GetInterface(static_cast<IMFVideoDeviceID*>(this), ppv);
    if (riid == IID_IMFGetService)
        return GetInterface(static_cast<IMFGetService*>(this), ppv);
    if (riid == IID_IMFAsyncCallback)
        return GetInterface(static_cast<IMFAsyncCallback*>(this), ppv);
    if (riid == IID_IMFVideoDisplayControl)
        return GetInterface(static_cast<IMFVideoDisplayControl*>(this), ppv);
    if (riid == IID_IQualProp)
        return GetInterface(static_cast<IQualProp*>(this), ppv);
    if (riid == IID_IMFRateSupport)
        return GetInterface(static_cast<IMFRateSupport*>(this), ppv);
    // The manager is a separate COM object, so the caller gets the manager's own interface and
    // reference, and cannot get back to the presenter from it.
    if (riid == IID_IDirect3DDeviceManager9)
        return m_deviceManager ? m_deviceManager->QueryInterface(riid, ppv) : E_NOINTERFACE;
    return D3D9AllocatorPresenter::NonDelegatingQueryInterface(riid, ppv);
}

// ---- presenter interface

HRESULT STDMETHODCALLTYPE EVRCustomPresenter::CreateRenderer(IUnknown** renderer)
{
    if (!renderer)
        return E_POINTER;
    *renderer = nullptr;
    HRESULT hr = S_OK;
    // The wrapper gets the address of m_alphaBitmap, so a bitmap set on the renderer lands in this
    // presenter. The presenter therefore has to outlive the wrapper's use of it.
    auto* wrapper = new (std::nothrow) EVRRendererWrapper(nullptr, nullptr, &hr, &m_alphaBitmap);
    if (!wrapper)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete wrapper;
        return hr;
    }
    IBaseFilter* filter = nullptr;
    // This query gives the wrapper its first reference. Up to here a failure deletes the object
    // directly; from here on it is given up through filter->Release().
    hr = wrapper->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    if (FAILED(hr)) {
        delete wrapper;
        return hr;
    }
    IMFVideoRenderer* videoRenderer = nullptr;
    IMFGetService* services = nullptr;
    hr = filter->QueryInterface(IID_IMFGetService, reinterpret_cast<void**>(&services));
    if (SUCCEEDED(hr)) {
        hr = services->GetService(MR_VIDEO_RENDER_SERVICE, IID_IMFVideoRenderer,
                                  reinterpret_cast<void**>(&videoRenderer));
        services->Release();
    }
    // Wine's EVR does not give IMFVideoRenderer as a service (E_NOINTERFACE);
    // the filter answers it by QueryInterface.
    if (FAILED(hr))
        hr = filter->QueryInterface(IID_IMFVideoRenderer, reinterpret_cast<void**>(&videoRenderer));
    if (SUCCEEDED(hr)) {
        IMFVideoPresenter* presenter = nullptr;
        // The query adds a reference for the duration of the call, given back right after
        // InitializeRenderer.
        hr = NonDelegatingQueryInterface(IID_IMFVideoPresenter, reinterpret_cast<void**>(&presenter));
        if (SUCCEEDED(hr)) {
            hr = videoRenderer->InitializeRenderer(nullptr, presenter);  // the EVR keeps its default mixer
            presenter->Release();
        }
        videoRenderer->Release();
    }
    // The hook is tried even when the steps above failed, which is why the failure path below has
    // to undo it. A pin without IMemInputPin just leaves m_pinHooked false, and SetTime then takes
    // the time from its caller.
    if (IPin* pin = FindFirstPin(filter, PINDIR_INPUT)) {  // no reference of its own
        IMemInputPin* memInput = nullptr;
        if (SUCCEEDED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memInput)))) {
            m_pinHooked = HookRendererInputPin(pin, memInput);
            memInput->Release();
        }
    }
    if (FAILED(hr)) {
        // The hook goes before the filter that owns the pin is released.
        if (m_pinHooked)
            UnhookRendererInputPin();
        m_pinHooked = false;
        filter->Release();
        return hr;
    }
    *renderer = filter;
    return hr;
}

HRESULT STDMETHODCALLTYPE EVRCustomPresenter::SetTime(SubtitleTime time)
{
    if (m_pinHooked)
        return S_OK;  // the presentation thread gives the time
    return D3D9AllocatorPresenter::SetTime(time);
}

void EVRCustomPresenter::OnDeviceReset()
{
    // The manager learns of the device first, so whoever reacts to the event below already finds
    // the current device there. ResetDevice also makes the handles opened on the earlier device
    // invalid, which tells their holders to open new ones.
    if (m_deviceManager)
        m_deviceManager->ResetDevice(m_device, m_resetToken);
    SendEvent(EC_DISPLAY_CHANGED, 0, 0);
    D3D9AllocatorPresenter::OnDeviceReset();
}

void EVRCustomPresenter::SendEvent(long code, LONG_PTR first, LONG_PTR second)
{
    // The sink is there only between InitServicePointers and ReleaseServicePointers; outside that
    // span events are dropped.
    if (m_eventSink)
        m_eventSink->Notify(code, first, second);
}

// ---- IMFVideoDeviceID, IMFTopologyServiceLookupClient, IMFGetService

STDMETHODIMP EVRCustomPresenter::GetDeviceID(IID* iid)
{
    // The EVR compares this identifier with the mixer's and refuses the pair when they differ, so
    // it has to name the Direct3D 9 device.
    if (!iid)
        return E_POINTER;
    *iid = IID_IDirect3DDevice9;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::InitServicePointers(IMFTopologyServiceLookup* lookup)
{
    if (!lookup)
        return E_POINTER;
    // Lookups that fail leave the member null; users skip it.
    DWORD count = 1;
    // The count goes in as the number of pointers wanted and comes back as the number given, so it
    // is set to 1 again before each lookup.
    lookup->LookupService(MF_SERVICE_LOOKUP_GLOBAL, 0, MR_VIDEO_MIXER_SERVICE, IID_IMFTransform,
                          reinterpret_cast<void**>(&m_mixer), &count);
    count = 1;
    lookup->LookupService(MF_SERVICE_LOOKUP_GLOBAL, 0, MR_VIDEO_RENDER_SERVICE, IID_IMediaEventSink,
                          reinterpret_cast<void**>(&m_eventSink), &count);
    count = 1;
    lookup->LookupService(MF_SERVICE_LOOKUP_GLOBAL, 0, MR_VIDEO_RENDER_SERVICE, IID_IMFClock,
                          reinterpret_cast<void**>(&m_clock), &count);
    // Started only after all three lookups, so the thread sees the pointers in their final state.
    // This also moves m_state away from ThreadsDown, which lets the type and rate queries answer.
    StartPresentationThread();
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::ReleaseServicePointers()
{
    // Stopped first, because the thread may be using the pointers released below. Afterwards
    // m_state is ThreadsDown and the queries answer MF_E_SHUTDOWN.
    StopPresentationThread();
    SafeRelease(m_mixer);
    SafeRelease(m_eventSink);
    SafeRelease(m_clock);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetService(REFGUID service, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    if (service == MR_VIDEO_RENDER_SERVICE)
        return NonDelegatingQueryInterface(riid, ppv);
    // The mixer asks for this service to find the device on which it has to create its surfaces.
    if (service == MR_VIDEO_ACCELERATION_SERVICE)
        return m_deviceManager ? m_deviceManager->QueryInterface(IID_IDirect3DDeviceManager9, ppv) : E_NOINTERFACE;
    return E_NOINTERFACE;
}

// ---- IMFClockStateSink

STDMETHODIMP EVRCustomPresenter::OnClockStart(MFTIME, LONGLONG)
{
    // The state is set before the event, so the thread finds Running when it wakes. The other
    // order could wake it while the old state still holds.
    m_state = PresenterState::Running;
    SetEvent(m_goEvent);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::OnClockStop(MFTIME)
{
    // Only the state changes; samples already scheduled stay queued until the clock starts again
    // or a flush drops them.
    m_state = PresenterState::Stopped;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::OnClockPause(MFTIME)
{
    m_state = PresenterState::Paused;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::OnClockRestart(MFTIME)
{
    m_state = PresenterState::Running;
    SetEvent(m_goEvent);
    return S_OK;
}

// ---- IMFVideoPresenter

STDMETHODIMP EVRCustomPresenter::ProcessMessage(MFVP_MESSAGE_TYPE message, ULONG_PTR parameter)
{
    // The result is S_OK whatever became of the message. A negotiation that finds no type shows
    // later, when GetCurrentMediaType answers MF_E_NOT_INITIALIZED.
    switch (message) {
    case MFVP_MESSAGE_FLUSH:
        if (m_state == PresenterState::ThreadsDown) {
            // No thread resets the event; waiting for it would never end.
            DropQueuedSamples();
            break;
        }
        // The thread drops the queued samples and then resets the event, so polling it tells when
        // the flush is done and the EVR may go on. This needs an event that a wait does not reset;
        // otherwise the first poll would clear it and the loop would end early.
        SetEvent(m_flushEvent);
        while (WaitForSingleObject(m_flushEvent, 0) == WAIT_OBJECT_0)
            Sleep(1);
        SetEvent(m_goEvent);
        break;
    case MFVP_MESSAGE_INVALIDATEMEDIATYPE: NegotiateOutputType(); break;
    case MFVP_MESSAGE_PROCESSINPUTNOTIFY: PullFromMixer(); break;
    case MFVP_MESSAGE_BEGINSTREAMING:
        ResetStatistics();
        SetEvent(m_goEvent);
        break;
    case MFVP_MESSAGE_ENDSTREAMING: break;
    case MFVP_MESSAGE_ENDOFSTREAM: SendEvent(EC_COMPLETE, 0, 0); break;
    case MFVP_MESSAGE_STEP: m_frameStep = int(parameter); break;
    case MFVP_MESSAGE_CANCELSTEP: FinishFrameStep(true); break;
    default: break;
    }
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetCurrentMediaType(IMFVideoMediaType** type)
{
    // The checks run in a fixed order: after shutdown the answer is MF_E_SHUTDOWN even if a type
    // is still held, and only a live presenter reports a missing type. The caller gets a reference
    // of its own.
    CAutoLock lock(&m_presenterLock);
    if (!type)
        return E_POINTER;
    if (FAILED(IsShutDown()))
        return MF_E_SHUTDOWN;
    if (!m_mediaType)
        return MF_E_NOT_INITIALIZED;
    return m_mediaType->QueryInterface(IID_IMFVideoMediaType, reinterpret_cast<void**>(type));
}

// Walks the mixer's types in its order of preference and keeps the first that passes every step.
// With interlaced RGB32, UYVY and progressive RGB32 on offer, indexes 0 and 1 fail in
// AcceptMixerType and index 2 is set. The loop ends without a type when the mixer has no further
// one, and that error is returned.
HRESULT EVRCustomPresenter::NegotiateOutputType()
{
    if (!m_mixer)
        return MF_E_INVALIDREQUEST;
    HRESULT hr = S_OK;
    IMFMediaType* proposed = nullptr;
    IMFMediaType* built = nullptr;
    for (DWORD index = 0;; ++index) {
        SafeRelease(proposed);
        SafeRelease(built);
        {
            // Every round starts without a current type, so one that BuildOutputType stored for a
            // refused candidate does not remain. The lock is held just for the swap, not during
            // the calls into the mixer.
            CAutoLock lock(&m_presenterLock);
            SafeRelease(m_mediaType);
        }
        hr = m_mixer->GetOutputAvailableType(0, index, &proposed);
        if (FAILED(hr))
            break;
        // The order goes from cheap to costly: the mixer only tests the built type before
        // ApplyOutputType creates surfaces for it, and the real SetOutputType follows once the
        // samples exist.
        if (FAILED(hr = AcceptMixerType(proposed)) || FAILED(hr = BuildOutputType(proposed, &built)) ||
            FAILED(hr = m_mixer->SetOutputType(0, built, MFT_SET_TYPE_TEST_ONLY)) ||
            FAILED(hr = ApplyOutputType(built)))
            continue;
        hr = m_mixer->SetOutputType(0, built, 0);
        if (FAILED(hr)) {
            ApplyOutputType(nullptr);
            continue;
        }
        break;
    }
    SafeRelease(proposed);
    SafeRelease(built);
    return hr;
}

HRESULT EVRCustomPresenter::AcceptMixerType(IMFMediaType* type)
{
    VideoTypeView view;
    HRESULT hr = ReadVideoInfo2View(type, &view);
    if (FAILED(hr))
        return hr;
    UINT32 interlace = 0;
    // A type that does not state its interlace mode is refused, not assumed to be progressive.
    if (FAILED(hr = type->GetUINT32(MF_MT_INTERLACE_MODE, &interlace)))
        return hr;
    // Subtypes named by a FOURCC share one GUID pattern: the code comes first and the remaining
    // fields are fixed.
    static const GUID kYuy2 = {
        MAKEFOURCC('Y', 'U', 'Y', '2'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    static const GUID kNv12 = {
        MAKEFOURCC('N', 'V', '1', '2'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    const bool subtypeOk = view.subtype == MEDIASUBTYPE_RGB32 || view.subtype == MEDIASUBTYPE_RGB24 ||
                           view.subtype == kYuy2 || view.subtype == kNv12;
    if (view.major == MEDIATYPE_Video && interlace == MFVideoInterlace_Progressive && subtypeOk)
        return S_OK;
    return MF_E_INVALIDMEDIATYPE;
}

HRESULT EVRCustomPresenter::BuildOutputType(IMFMediaType* mixerType, IMFMediaType** out)
{
    MFVIDEOFORMAT format;
    HRESULT hr = ReadVideoFormat(mixerType, &format);
    if (FAILED(hr))
        return hr;
    IMFVideoMediaType* created = nullptr;
    hr = m_createMediaType(&format, &created);
    const MFRatio par = format.videoInfo.PixelAspectRatio;
    {
        // The type and its pixel aspect ratio change under one lock, so they belong to the same
        // format. m_mediaType takes over the reference that creation gave; on failure it becomes
        // null.
        CAutoLock lock(&m_presenterLock);
        SafeRelease(m_mediaType);
        m_mediaType = SUCCEEDED(hr) ? created : nullptr;
        m_aspect = SIZE{LONG(par.Numerator), LONG(par.Denominator)};
    }
    if (FAILED(hr))
        return hr;
    const DWORD w = format.videoInfo.dwWidth, h = format.videoInfo.dwHeight;
    // Media Foundation packs pairs into 64 bits with the first value on top: 64 x 48 is (64 << 32)
    // | 48. The cast has to come before the shift, since a 32-bit value cannot be shifted by 32.
    // `created` stays usable here because m_mediaType holds its reference.
    created->SetUINT64(MF_MT_FRAME_SIZE, (UINT64(w) << 32) | h);
    created->SetUINT32(MF_MT_PAN_SCAN_ENABLED, 0);
    created->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, (UINT64(par.Numerator) << 32) | par.Denominator);
    // The aperture starts at the origin and spans the whole frame, so no part of the picture is
    // cropped.
    const MFVideoArea aperture = MakeVideoArea(0.0f, 0.0f, w, h);
    created->SetBlob(MF_MT_GEOMETRIC_APERTURE, reinterpret_cast<const UINT8*>(&aperture), sizeof(aperture));
    return created->QueryInterface(IID_IMFMediaType, reinterpret_cast<void**>(out));
}

HRESULT EVRCustomPresenter::ApplyOutputType(IMFMediaType* type)
{
    if (!type)
        return E_POINTER;
    VideoTypeView view;
    HRESULT hr = ReadVideoInfo2View(type, &view);
    if (FAILED(hr))
        return hr;
    // The pool depends on the frame size, so each accepted candidate gets samples of its own width
    // and height.
    return CreateSamples(view.width, view.height);
}

// Call it with m_presenterLock held, since it reads m_mediaType. The frame rate is packed with the
// numerator in the high half and the denominator in the low one. Thinned playback skips frames, so
// the display sets no limit for it.
float EVRCustomPresenter::MaxPlaybackRate(BOOL thin)
{
    UINT64 rate = 0;
    if (thin || !m_mediaType || FAILED(m_mediaType->GetUINT64(MF_MT_FRAME_RATE, &rate)))
        return FLT_MAX;
    return MaxRateFor(m_refreshRate, UINT32(rate >> 32), UINT32(rate));
}

// Counts one frame off a pending step and reports the end exactly once. A step of 3 goes to 2,
// then 1, and the third call sends EC_STEP_COMPLETE with 0; a cancel sends it at once with 1. With
// no step pending nothing is sent.
void EVRCustomPresenter::FinishFrameStep(bool cancelled)
{
    const int count = m_frameStep;
    if (count == 0)
        return;
    if (cancelled || count == 1) {
        SendEvent(EC_STEP_COMPLETE, cancelled ? 1 : 0, 0);
        m_frameStep = 0;
    } else {
        m_frameStep = count - 1;
    }
}

HRESULT EVRCustomPresenter::IsShutDown() const
{
    return m_state == PresenterState::ThreadsDown ? MF_E_SHUTDOWN : S_OK;
}

// m_painted is left alone, so it goes on counting across streams.
void EVRCustomPresenter::ResetStatistics()
{
    m_droppedFrames = 0;
    m_drawnFrames = 0;
    m_avgSyncOffset = 0;
    m_devSyncOffset = 0;
}

// ---- IMFVideoDisplayControl

STDMETHODIMP EVRCustomPresenter::GetNativeVideoSize(SIZE* size, SIZE* aspect)
{
    if (size)
        *size = m_nativeSize;
    // The aspect is a ratio, not a size in pixels: 720 x 576 with 16:15 pixels gives 11520:8640,
    // which is 4:3.
    if (aspect)
        *aspect = SIZE{m_nativeSize.cx * m_aspect.cx, m_nativeSize.cy * m_aspect.cy};
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetIdealVideoSize(SIZE* minimum, SIZE* maximum)
{
    if (minimum)
        *minimum = SIZE{1, 1};
    D3DDISPLAYMODE mode;
    // The upper limit is the whole display mode of the window's adapter. If it cannot be read,
    // *maximum stays as the caller set it.
    if (maximum && m_d3d && SUCCEEDED(m_d3d->GetAdapterDisplayMode(FindWindowAdapter(), &mode)))
        *maximum = SIZE{LONG(mode.Width), LONG(mode.Height)};
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetVideoPosition(MFVideoNormalizedRect* source, LPRECT destination)
{
    // The source is in normalised coordinates, where 0 to 1 covers the full frame.
    if (source)
        *source = MFVideoNormalizedRect{0.0f, 0.0f, 1.0f, 1.0f};
    if (destination) {
        // GetPositionRects fills two rectangles; the window's is needed only for the call and then
        // dropped.
        RECT windowRect;
        GetPositionRects(&windowRect, destination);
    }
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::SetAspectRatioMode(DWORD mode)
{
    m_aspectRatioMode = mode;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetAspectRatioMode(DWORD* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_aspectRatioMode;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetVideoWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_window;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::RepaintVideo()
{
    DrawFrame(true);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::SetBorderColor(COLORREF colour)
{
    m_borderColour = colour;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetBorderColor(COLORREF* colour)
{
    if (!colour)
        return E_POINTER;
    *colour = m_borderColour;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::SetRenderingPrefs(DWORD prefs)
{
    m_renderingPrefs = prefs;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetRenderingPrefs(DWORD* prefs)
{
    if (!prefs)
        return E_POINTER;
    *prefs = m_renderingPrefs;
    return S_OK;
}

// ---- IQualProp

STDMETHODIMP EVRCustomPresenter::get_FramesDroppedInRenderer(int* frames)
{
    // In these statistics getters a null pointer is no error: nothing is written and S_OK is
    // returned, unlike the display control getters, which answer E_POINTER.
    if (frames)
        *frames = int(m_droppedFrames);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::get_FramesDrawn(int* frames)
{
    if (frames)
        *frames = int(m_drawnFrames);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::get_AvgFrameRate(int* rate)
{
    // Reported in hundredths of a frame per second, so 25 becomes 2500.
    if (rate)
        *rate = int(m_averageFrameRate * 100);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::get_Jitter(int* jitter)
{
    if (jitter)
        *jitter = int(m_deviations[m_deviationIndex] / 5000);
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::get_AvgSyncOffset(int* offset)
{
    if (offset)
        *offset = m_avgSyncOffset;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::get_DevSyncOffset(int* deviation)
{
    if (deviation)
        *deviation = m_devSyncOffset;
    return S_OK;
}

// ---- IMFRateSupport

STDMETHODIMP EVRCustomPresenter::GetSlowestRate(MFRATE_DIRECTION, BOOL, float* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 0.0f;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::GetFastestRate(MFRATE_DIRECTION direction, BOOL thin, float* rate)
{
    // Held across the shutdown check and MaxPlaybackRate, so negotiation cannot release the media
    // type in between.
    CAutoLock lock(&m_presenterLock);
    if (!rate)
        return E_POINTER;
    if (FAILED(IsShutDown()))
        return MF_E_SHUTDOWN;
    const float max = MaxPlaybackRate(thin);
    *rate = direction == MFRATE_REVERSE ? -max : max;
    return S_OK;
}

STDMETHODIMP EVRCustomPresenter::IsRateSupported(BOOL thin, float rate, float* nearest)
{
    CAutoLock lock(&m_presenterLock);
    if (!nearest)
        return E_POINTER;
    if (FAILED(IsShutDown()))
        return MF_E_SHUTDOWN;
    // The limit applies to the size of the rate and the direction is kept: with a limit of 3, a
    // rate of -4 is refused and -3 is offered as the nearest. A rate within the limit comes back
    // unchanged.
    const float max = MaxPlaybackRate(thin);
    if (std::fabs(rate) > max) {
        *nearest = rate < 0 ? -max : max;
        return MF_E_UNSUPPORTED_RATE;
    }
    *nearest = rate;
    return S_OK;
}
