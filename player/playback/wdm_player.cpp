/*
 * Builds and drives the graph of a capture device inside the graph that the director owns.
 * BuildGraph comes first: it creates the device filter, collects the stream, crossbar and tuner
 * interfaces and renders the output pins. Setup then announces the graph and may start it. Tuning
 * and scanning work on the tuner found during the build and fail without one.
 */
#include "player/playback/wdm_player.h"

#include "framework/dshow/moniker_helpers.h"
#include "framework/threading/singleton.h"
#include "framework/util/class_type_id.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"
#include "player/settings/page_index.h"
#include "player/ui/script/script_manager.h"

#include <uuids.h>

#include <vector>

namespace OvMMPlayer::Player {

namespace {

using OvMMPlayer::Option::kDevicePage;
constexpr int kTvMode = 2;

// The first major type a pin offers; GUID_NULL without one.
GUID FirstMajorType(IPin* pin)
{
    CComPtr<IEnumMediaTypes> types;
    GUID major = GUID_NULL;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return major;
    // The caller owns the structure that Next hands out. The format block and the pUnk reference
    // are released first, because the pointers to them lie inside the structure.
    AM_MEDIA_TYPE* type = nullptr;
    if (types->Next(1, &type, nullptr) == S_OK && type) {
        major = type->majortype;
        if (type->cbFormat)
            CoTaskMemFree(type->pbFormat);
        if (type->pUnk)
            type->pUnk->Release();
        CoTaskMemFree(type);
    }
    return major;
}

}  // namespace

// An option that cannot be read counts as not cable.
bool IsCableTvMode()
{
    int selection = -1;
    return ReadOptionNumber(kDevicePage, kTvMode, &selection) && selection == 0;
}

// The static is filled on the first call, so every instance reports the same id.
LONG WDMPlayer::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool WDMPlayer::IsTypeOf(LONG typeId) const
{
    return typeId == TypeId() || Player::IsTypeOf(typeId);
}

// Interfaces obtained from the device go before the device, and the builder goes last.
WDMPlayer::~WDMPlayer()
{
    tuner_.Release();
    crossbar_.Release();
    audioConfig_.Release();
    previewConfig_.Release();
    captureConfig_.Release();
    audioSource_.Release();
    device_.Release();
    builder_.Release();
}

void WDMPlayer::SetDeviceNames(const std::wstring& video, const std::wstring& audio)
{
    videoDevice_ = video;
    audioDevice_ = audio;
}

// Needs a graph in the director, else E_FAIL. An empty name or a device that cannot be created
// gives E_NOINTERFACE.
HRESULT WDMPlayer::BuildGraph()
{
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    if (!graph)
        return E_FAIL;
    graph_ = graph;
    if (videoDevice_.empty())
        return E_NOINTERFACE;
    CComPtr<IBaseFilter> device;
    if (!CreateFilterFromDisplayName(videoDevice_.c_str(), &device, friendlyName_) || !device)
        return E_NOINTERFACE;

    // Released only once the new device exists, so a bad name leaves the earlier device in place.
    // CoCreateInstance of the smart pointer expects it to be empty.
    builder_.Release();
    device_.Release();
    audioSource_.Release();
    if (FAILED(builder_.CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_ALL)))
        return E_NOINTERFACE;
    builder_->SetFiltergraph(graph_);

    HRESULT hr = graph_->AddFilter(device, friendlyName_.c_str());
    if (FAILED(hr))
        return hr;
    device_ = device;

    // Searches start at device_, which therefore has to be set and in the graph by now.
    auto find = [&](const GUID* category, const GUID* type, const IID& iid, void** out) {
        return SUCCEEDED(builder_->FindInterface(category, type, device_, iid, out));
    };
    void** capture = reinterpret_cast<void**>(&captureConfig_);
    void** preview = reinterpret_cast<void**>(&previewConfig_);
    void** audio = reinterpret_cast<void**>(&audioConfig_);
    captureConfig_.Release();
    previewConfig_.Release();
    audioConfig_.Release();
    // The interleaved type is tried first, for devices that carry sound and picture in one stream;
    // plain video is asked for only when that fails.
    if (!find(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved, IID_IAMStreamConfig, capture))
        find(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, IID_IAMStreamConfig, capture);
    if (!find(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved, IID_IAMStreamConfig, preview))
        find(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video, IID_IAMStreamConfig, preview);
    // The capture pin is asked before the preview pin. The audio source is the video device
    // itself, and DeliversAudio reports whether it was set.
    if (find(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, IID_IAMStreamConfig, audio) ||
        find(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Audio, IID_IAMStreamConfig, audio))
        audioSource_ = device_;

    crossbar_.Release();
    tuner_.Release();
    // Crossbar and tuner sit upstream of the capture filter. Not finding them is no error: the
    // pointers stay null and the build goes on.
    find(&LOOK_UPSTREAM_ONLY, nullptr, IID_IAMCrossbar, reinterpret_cast<void**>(&crossbar_));
    find(&LOOK_UPSTREAM_ONLY, nullptr, IID_IAMTVTuner, reinterpret_cast<void**>(&tuner_));

    graph_->RemoveDownstream(device_);
    if (audioSource_)
        graph_->RemoveDownstream(audioSource_);

    CComPtr<IEnumPins> pins;
    hr = device_->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    CComQIPtr<IFilterGraph2> graph2(graph_.p);
    if (!graph2)
        return E_FAIL;

    // One video pin is rendered at most. With the outputs Capture and Preview, both video, and
    // VBI, the first is rendered, the second is skipped because videoRendered is set, and VBI is
    // skipped by its type. A failed render leaves the flag false, so the next video pin gets its
    // turn.
    bool videoRendered = false;
    bool anyRendered = false;
    CComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        hr = pin->QueryDirection(&direction);
        if (SUCCEEDED(hr) && direction == PINDIR_OUTPUT) {
            const GUID major = FirstMajorType(pin);
            const bool video = major == MEDIATYPE_Video;
            CComPtr<IPin> peer;
            const bool connected = SUCCEEDED(pin->ConnectedTo(&peer)) && peer;
            if (major != MEDIATYPE_VBI && !connected && !(video && videoRendered)) {
                if (SUCCEEDED(graph2->RenderEx(pin, 0, nullptr))) {
                    anyRendered = true;
                    videoRendered = videoRendered || video;
                }
            }
        }
        // Next overwrites the pointer without releasing it, so a reference would leak on each
        // round.
        pin.Release();
    }
    // A device of which nothing could be rendered shows nothing: that is a
    // failed open, not a black picture.
    if (!anyRendered)
        return VFW_E_CANNOT_RENDER;
    return hr;
}

HRESULT WDMPlayer::Setup(bool autoplay)
{
    Stop();
    if (Director()->GetGraph())
        BindRendering(false);
    // SendMessageW returns only after the owner has handled the message, so the owner knows of the
    // graph before it runs.
    if (ownerWindow_)
        SendMessageW(ownerWindow_, 0x8C57, 0, 0);
    if (autoplay) {
        // A failed start returns here, before the video is shown and the script is called.
        const HRESULT hr = Run();
        if (FAILED(hr))
            return hr;
    }
    SetVideoVisible(true);
    // The result is ignored on purpose of the flow: this class answers E_NOTIMPL, which must not
    // fail the setup.
    OnSetupDone();
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
    return S_OK;
}

HRESULT WDMPlayer::AdjustAudioSwitcher()
{
    // Our audio switcher keeps no extra mode to reset for live sources.
    return E_NOTIMPL;
}

// Uses tuner_ unchecked, so callers test it first.
HRESULT WDMPlayer::PrepareTuner()
{
    HRESULT hr = tuner_->put_Mode(AMTUNER_MODE_TV);
    if (FAILED(hr))
        return hr;
    return tuner_->put_CountryCode(countryCode_);
}

HRESULT WDMPlayer::SetChannel(int channel, int videoSub, int audioSub)
{
    if (!tuner_)
        return E_FAIL;
    const HRESULT hr = PrepareTuner();
    if (FAILED(hr))
        return hr;
    return tuner_->put_Channel(channel, videoSub, audioSub);
}

// Missing out pointers give false before the tuner is asked.
bool WDMPlayer::GetChannelRange(long* minimum, long* maximum)
{
    return tuner_ && minimum && maximum && SUCCEEDED(tuner_->ChannelMinMax(minimum, maximum));
}

// Runs on the calling thread until the range is done, a tune fails or *cancel becomes non-zero. A
// cancelled scan also returns S_OK, so the result alone does not tell the two apart.
HRESULT WDMPlayer::ScanChannels(HWND window, TVScanResults& results, const volatile char* cancel)
{
    if (!tuner_)
        return E_FAIL;
    HRESULT hr = PrepareTuner();
    long first = 0, last = -1;
    if (SUCCEEDED(hr))
        hr = tuner_->ChannelMinMax(&first, &last);
    if (FAILED(hr))
        return hr;
    const bool cable = IsCableTvMode();
    // Both ends are included. The flag is read before each channel, so one already begun is still
    // posted; a null cancel means the scan cannot be stopped.
    for (long channel = first; channel <= last && !(cancel && *cancel); ++channel) {
        hr = tuner_->put_Channel(channel, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT);
        if (FAILED(hr))
            return hr;
        // The graph is started after the first tune if it was not running, and it keeps running
        // after the scan.
        if (GetState() != kStateRunning)
            Run();
        // Stays 0 if the tuner gives no answer. Channels without a signal are posted too, so the
        // receiver has to judge by the strength.
        long strength = 0;
        tuner_->SignalPresent(&strength);
        TVChannel record;
        record.is_cable = cable;
        record.is_digital = false;
        record.channel_name.Format(L"%d", static_cast<int>(channel));
        record.name.Format(L"CATV-%d", static_cast<int>(channel));
        record.type = 1;
        record.physical_channel = channel;
        record.virtual_channel = channel;
        record.signal = strength;
        results.Post(window, kMsgAnalogScanResult, record, reinterpret_cast<LPARAM>(this));
    }
    return S_OK;
}

}  // namespace OvMMPlayer::Player
