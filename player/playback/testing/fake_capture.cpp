/*
 * Puts a make-believe capture device where a DirectShow client can find and create it, then lets a
 * test see what the client did. CaptureDeviceRegistration makes a device entry and registers
 * g_factory under the same class ID, so creating the device reaches DeviceFactory and builds a
 * FakeCaptureDevice. When that filter joins a graph it can bring a FakeTuner along and connect it
 * to its own input. The process-wide CaptureLog links both sides: it holds the settings the fakes
 * read and receives the tuner calls they record. Its pin settings must be in place before the
 * device is created, and withTuner before it joins a graph. ConnectedOutputs then tells which
 * outputs the client used.
 */
#include "player/playback/testing/fake_capture.h"
#include "player/playback/testing/fake_devices.h"

#include "platform/dshow/streams.h"

#include <ks.h>
#include <ksmedia.h>
#include <mmreg.h>

namespace PlaybackTest {

const CLSID CLSID_FakeCaptureDevice = {0x51a7e0c2, 0x3b9d, 0x4c1e, {0x8f, 0x24, 0x0d, 0x6e, 0x93, 0x71, 0xa2, 0x5c}};

namespace {

// A category of the tests' own, so no other program's devices mix in.
const GUID kTestCategory = {0x51a7e0c3, 0x3b9d, 0x4c1e, {0x8f, 0x24, 0x0d, 0x6e, 0x93, 0x71, 0xa2, 0x5c}};
// Identifies the tuner filter to its base class; no class object is registered for it here, as the
// device creates the tuner directly.
const CLSID kFakeTunerClsid = {0x51a7e0c4, 0x3b9d, 0x4c1e, {0x8f, 0x24, 0x0d, 0x6e, 0x93, 0x71, 0xa2, 0x5c}};

// An output of the device: its category, one type, a stream configuration.
class DevicePin : public CSourceStream, public IKsPropertySet, public IAMStreamConfig {
public:
    // The CSourceStream base adds the new pin to the owner's pin list, and CSource deletes the
    // pins in that list, so whoever creates a DevicePin need not keep the pointer.
    DevicePin(CSource* owner, const wchar_t* name, const GUID& category, const CMediaType& type, HRESULT* hr)
        : CSourceStream(L"device pin", hr, owner, name), category_(category), type_(type)
    {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // COM clients reach the two extra interfaces through here; inheriting them is not enough,
        // since the base class does not know them.
        if (riid == IID_IKsPropertySet)
            return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
        if (riid == IID_IAMStreamConfig)
            return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
        return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *type = type_;
        return S_OK;
    }
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        // Compares major type and subtype but not the format block, so a peer may propose another
        // picture size or rate and still connect.
        return *type->Type() == *type_.Type() && *type->Subtype() == *type_.Subtype() ? S_OK : E_FAIL;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // One buffer is enough: FillBuffer returns S_FALSE at its first call, which makes the
        // CSourceStream loop end the stream before any sample is delivered.
        request->cBuffers = 1;
        // GetSampleSize gives 0 for types with variable sample size, and an allocator refuses
        // empty buffers, hence the fallback of 1024 bytes.
        request->cbBuffer = static_cast<long>(type_.GetSampleSize() ? type_.GetSampleSize() : 1024);
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }
    // Live sources here deliver nothing: the picture does not matter.
    HRESULT FillBuffer(IMediaSample*) override { return S_FALSE; }

    // IKsPropertySet
    STDMETHODIMP Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override { return E_PROP_ID_UNSUPPORTED; }
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD size, DWORD* returned) override
    {
        // The pin category is the one property served. Capture graph builders read it to tell
        // capture, preview and VBI pins apart.
        if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY)
            return E_PROP_ID_UNSUPPORTED;
        // Written before the data check so that a caller can pass null data to learn the size, 16
        // bytes, and then call again with a buffer.
        if (returned)
            *returned = sizeof(GUID);
        if (!data)
            return S_OK;
        if (size < sizeof(GUID))
            return E_UNEXPECTED;
        *static_cast<GUID*>(data) = category_;
        return S_OK;
    }
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* support) override
    {
        if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY)
            return E_PROP_ID_UNSUPPORTED;
        if (support)
            *support = KSPROPERTY_SUPPORT_GET;
        return S_OK;
    }

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE*) override { return S_OK; }
    // Returns a fresh copy that the caller must free with DeleteMediaType. It is the constructor's
    // type even after SetFormat, which accepts a format without storing it.
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** type) override
    {
        *type = CreateMediaType(&type_);
        return *type ? S_OK : E_OUTOFMEMORY;
    }
    // Zero capabilities agrees with GetStreamCaps, which refuses every index.
    STDMETHODIMP GetNumberOfCapabilities(int* count, int* size) override
    {
        *count = 0;
        *size = 0;
        return S_OK;
    }
    STDMETHODIMP GetStreamCaps(int, AM_MEDIA_TYPE**, BYTE*) override { return E_INVALIDARG; }

private:
    GUID category_;
    CMediaType type_;
};

// Exists to be connected to AnalogInput. It has no worker thread and delivers nothing, so the
// buffer request below just has to be valid for the connection's allocator to be set up.
class TunerPin : public CBaseOutputPin {
public:
    TunerPin(CBaseFilter* owner, CCritSec* lock, HRESULT* hr)
        : CBaseOutputPin(L"tuner pin", owner, lock, hr, L"Analog Video")
    {}
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position != 0)
            return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
        *type = PlainType(MEDIATYPE_AnalogVideo);
        return S_OK;
    }
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_AnalogVideo ? S_OK : E_FAIL;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = 1;
        request->cbBuffer = 16;
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }
};

class FakeTuner : public CBaseFilter, public IAMTVTuner {
public:
    // The base is given the address of lock_ before that member is constructed and merely stores
    // it. The pin is made in the body, when the lock is ready for use.
    FakeTuner() : CBaseFilter(L"Fake TV Tuner", nullptr, &lock_, kFakeTunerClsid)
    {
        HRESULT hr = S_OK;
        pin_ = new TunerPin(this, &lock_, &hr);
    }
    ~FakeTuner() { delete pin_; }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // IAMTVTuner derives from IAMTuner, so one pointer answers both requests.
        if (riid == IID_IAMTVTuner || riid == IID_IAMTuner)
            return GetInterface(static_cast<IAMTVTuner*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? pin_ : nullptr; }
    // Adds no reference; the pointer is good while the tuner lives.
    IPin* Output() { return pin_; }

    STDMETHODIMP put_Channel(LONG channel, LONG video, LONG audio) override
    {
        // Logged ahead of the range check, so refused requests show up too. With limits 2 and 69,
        // channel 70 is logged and gets E_INVALIDARG, while channel_ keeps its former value.
        GetCaptureLog().Add(Printf(L"channel %ld %ld %ld", channel, video, audio));
        const CaptureLog& log = GetCaptureLog();
        if (channel < log.minChannel || channel > log.maxChannel)
            return E_INVALIDARG;
        channel_ = channel;
        return S_OK;
    }
    STDMETHODIMP get_Channel(LONG* channel, LONG* video, LONG* audio) override
    {
        *channel = channel_;
        *video = *audio = AMTUNER_SUBCHAN_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP ChannelMinMax(LONG* min, LONG* max) override
    {
        *min = GetCaptureLog().minChannel;
        *max = GetCaptureLog().maxChannel;
        return S_OK;
    }
    STDMETHODIMP put_CountryCode(LONG country) override
    {
        GetCaptureLog().Add(Printf(L"country %ld", country));
        return S_OK;
    }
    // The comma operator stores the value first and then yields S_OK as the return value; the
    // one-line getters below work the same way.
    STDMETHODIMP get_CountryCode(LONG* country) override { return *country = 82, S_OK; }
    STDMETHODIMP put_TuningSpace(LONG) override { return S_OK; }
    STDMETHODIMP get_TuningSpace(LONG* space) override { return *space = 0, S_OK; }
    STDMETHODIMP Logon(HANDLE) override { return S_OK; }
    STDMETHODIMP Logout() override { return S_OK; }
    // A station on every third channel.
    STDMETHODIMP SignalPresent(LONG* strength) override
    {
        *strength = channel_ % 3 == 0 ? AMTUNER_SIGNALPRESENT : AMTUNER_NOSIGNAL;
        return S_OK;
    }
    // The mode is logged but not kept: get_Mode reports TV whatever was put.
    STDMETHODIMP put_Mode(AMTunerModeType mode) override
    {
        GetCaptureLog().Add(Printf(L"mode %d", static_cast<int>(mode)));
        return S_OK;
    }
    STDMETHODIMP get_Mode(AMTunerModeType* mode) override { return *mode = AMTUNER_MODE_TV, S_OK; }
    STDMETHODIMP GetAvailableModes(LONG* modes) override { return *modes = AMTUNER_MODE_TV, S_OK; }
    STDMETHODIMP RegisterNotificationCallBack(IAMTunerNotification*, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP UnRegisterNotificationCallBack(IAMTunerNotification*) override { return E_NOTIMPL; }
    STDMETHODIMP get_AvailableTVFormats(LONG* standard) override { return *standard = 1, S_OK; }
    STDMETHODIMP get_TVFormat(LONG* standard) override { return *standard = 1, S_OK; }
    STDMETHODIMP AutoTune(LONG, LONG* signal) override { return *signal = 0, E_NOTIMPL; }
    STDMETHODIMP StoreAutoTune() override { return E_NOTIMPL; }
    STDMETHODIMP get_NumInputConnections(LONG* number) override { return *number = 1, S_OK; }
    STDMETHODIMP put_InputType(LONG, TunerInputType) override { return S_OK; }
    STDMETHODIMP get_InputType(LONG, TunerInputType* type) override { return *type = TunerInputCable, S_OK; }
    STDMETHODIMP put_ConnectInput(LONG) override { return S_OK; }
    STDMETHODIMP get_ConnectInput(LONG* index) override { return *index = 0, S_OK; }
    STDMETHODIMP get_VideoFrequency(LONG* frequency) override { return *frequency = 0, S_OK; }
    STDMETHODIMP get_AudioFrequency(LONG* frequency) override { return *frequency = 0, S_OK; }

private:
    CCritSec lock_;
    TunerPin* pin_ = nullptr;
    // Stays 0 until put_Channel accepts a channel. As 0 is divisible by three, SignalPresent
    // reports a signal even before the first tune.
    LONG channel_ = 0;
};

class AnalogInput : public CBaseInputPin {
public:
    AnalogInput(CBaseFilter* owner, CCritSec* lock, HRESULT* hr)
        : CBaseInputPin(L"analog in", owner, lock, hr, L"Analog Video In")
    {}
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_AnalogVideo ? S_OK : E_FAIL;
    }
};

class FakeCaptureDevice : public CSource {
public:
    FakeCaptureDevice() : CSource(L"Fake Capture", nullptr, CLSID_FakeCaptureDevice)
    {
        HRESULT hr = S_OK;
        // Read once, during construction: changing previewFirst or withAudio later does not alter
        // a device that already exists.
        const CaptureLog& log = GetCaptureLog();
        auto capture = [&] { new DevicePin(this, L"Capture", PIN_CATEGORY_CAPTURE, VideoType(), &hr); };
        auto preview = [&] { new DevicePin(this, L"Preview", PIN_CATEGORY_PREVIEW, VideoType(), &hr); };
        // Pins are enumerated in the order they are created, so this decides whether a client
        // meets the preview or the capture pin first.
        if (log.previewFirst) {
            preview();
            capture();
        } else {
            capture();
            preview();
        }
        // Shares the capture category with the video pin, so a client has to look at the media
        // type as well to tell them apart.
        if (log.withAudio)
            new DevicePin(this, L"Audio", PIN_CATEGORY_CAPTURE, AudioType(), &hr);
        new DevicePin(this, L"VBI", PIN_CATEGORY_VBI, PlainType(MEDIATYPE_VBI), &hr);
        // Not a CSourceStream, so CSource neither lists nor deletes it; the destructor and the two
        // pin methods below handle it separately.
        input_ = new AnalogInput(this, pStateLock(), &hr);
    }
    ~FakeCaptureDevice() { delete input_; }

    int GetPinCount() override { return CSource::GetPinCount() + 1; }
    // The input comes after the outputs. With audio there are four outputs, at 0 to 3, so the
    // count is 5 and index 4 gives input_; other indexes go to CSource.
    CBasePin* GetPin(int n) override { return n == CSource::GetPinCount() ? input_ : CSource::GetPin(n); }

    // The tuner comes into the graph with the device and feeds its input.
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override
    {
        const HRESULT hr = CSource::JoinFilterGraph(graph, name);
        // A null graph means the filter is leaving. The connection test keeps a second tuner from
        // being added when the input already has one.
        if (FAILED(hr) || !graph || !GetCaptureLog().withTuner || input_->IsConnected())
            return hr;
        auto* tuner = new FakeTuner;
        // A new filter starts with a count of zero. This reference keeps it alive through the
        // calls below; after the Release the graph's own reference holds it, or it is destroyed if
        // AddFilter failed.
        tuner->AddRef();
        if (SUCCEEDED(graph->AddFilter(tuner, L"Fake TV Tuner")))
            graph->ConnectDirect(tuner->Output(), input_, nullptr);
        tuner->Release();
        // The result is that of the device's own join, whether or not the tuner could be added and
        // connected.
        return hr;
    }

private:
    AnalogInput* input_ = nullptr;
};

class DeviceFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    // The factory is a global object, so its lifetime does not depend on references and the counts
    // returned are constants.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* device = new FakeCaptureDevice;
        device->AddRef();
        // On success the query adds the caller's reference, taking the count from 1 to 2, and the
        // Release leaves 1. On failure the Release drops it to 0 and deletes the device.
        const HRESULT hr = device->NonDelegatingQueryInterface(riid, ppv);
        device->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

DeviceFactory g_factory;

}  // namespace

CaptureLog& GetCaptureLog()
{
    // Created at first use and shared by the whole process, so settings and entries carry over
    // from one test to the next unless they are cleared.
    static CaptureLog log;
    return log;
}

CaptureDeviceRegistration::CaptureDeviceRegistration(const wchar_t* friendlyName)
    : CaptureDeviceRegistration(friendlyName, kTestCategory)
{}

// The process id makes the entry name differ between test processes that run at the same time.
CaptureDeviceRegistration::CaptureDeviceRegistration(const wchar_t* friendlyName, const GUID& category)
    : entry_(std::make_unique<DeviceEntry>(category, Printf(L"VazFakeCapture%lu", GetCurrentProcessId()), friendlyName,
                                           CLSID_FakeCaptureDevice))
{
    displayName_ = entry_->DisplayName();
    if (!entry_->Written())
        return;
    // Makes COM creation in this process use g_factory with no DLL involved; multiple use lets one
    // registration serve repeated creations. COM must already be initialised on the calling
    // thread.
    registered_ = SUCCEEDED(
        CoRegisterClassObject(CLSID_FakeCaptureDevice, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
}

CaptureDeviceRegistration::~CaptureDeviceRegistration()
{
    // The cookie is valid only after a successful registration. The class is revoked before
    // entry_, a member, is destroyed.
    if (registered_)
        CoRevokeClassObject(cookie_);
}

// Gives pin names, such as "Capture", in enumeration order. A null device or a failed enumeration
// gives an empty list.
std::vector<std::wstring> ConnectedOutputs(IBaseFilter* device)
{
    std::vector<std::wstring> names;
    IEnumPins* pins = nullptr;
    if (!device || FAILED(device->EnumPins(&pins)))
        return names;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info = {};
        IPin* peer = nullptr;
        if (SUCCEEDED(pin->QueryPinInfo(&info))) {
            // ConnectedTo fails on an unconnected pin, which leaves it out; on success it adds a
            // reference to the peer that must be released.
            if (info.dir == PINDIR_OUTPUT && SUCCEEDED(pin->ConnectedTo(&peer)) && peer) {
                names.push_back(info.achName);
                peer->Release();
            }
            // QueryPinInfo adds a reference to the owning filter. Without this release, for input
            // pins as well, the device would never be destroyed.
            if (info.pFilter)
                info.pFilter->Release();
        }
        pin->Release();
    }
    pins->Release();
    return names;
}

}  // namespace PlaybackTest
