/*
 * Builds a DirectShow graph for ATSC television in the order network provider, tuner, receiver,
 * demultiplexer, then tunes and scans through it. Open comes first: it sets the graph the loading
 * and connecting methods share, finds the tuning space that tune requests are made from, and gets
 * the interface that receives them. Tune keeps its arguments in the player, and a later Open sends
 * them again. ScanChannels tunes one physical channel after another, reads the signal and the
 * broadcast's virtual channel table, and posts a record for each.
 */
#include "player/playback/bda_player.h"

#include "framework/dshow/device_lists.h"
#include "framework/dshow/tv_device_fallback.h"

#include "framework/dshow/moniker_helpers.h"
#include "framework/threading/singleton.h"
#include "framework/util/class_type_id.h"
#include "player/graph/filter_director.h"
#include "player/playback/atsc_sections.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"
#include "player/playback/wdm_player.h"
#include "player/ui/script/script_manager.h"

#include "platform/dshow/mpeg2_sections.h"

#include <bdaiface.h>

#include <algorithm>

namespace OvMMPlayer::Player {

namespace {

constexpr CLSID kSystemTuningSpaces = {0xD02AAC50, 0x027E, 0x11D3, {0x9D, 0x8E, 0x00, 0xC0, 0x4F, 0x72, 0xD9, 0x80}};
constexpr CLSID kAtscLocator = {0x8872FF1B, 0x98FA, 0x4D7A, {0x8D, 0x93, 0xC9, 0xF1, 0x05, 0x5F, 0x85, 0xBB}};
constexpr CLSID kMpeg2Demultiplexer = {0xAFB6C280, 0x2C41, 0x11D3, {0x8A, 0x60, 0x00, 0x00, 0xF8, 0x1E, 0x0E, 0x4A}};
constexpr GUID kReceiverCategory = {0xFD0A5AF4, 0xB41D, 0x11D2, {0x9C, 0x95, 0x00, 0xC0, 0x4F, 0x79, 0x71, 0xE0}};
constexpr GUID kTransportInfoCategory = {
    0xA2E3074F, 0x6C3D, 0x11D3, {0xB6, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0x49, 0x8E}};
constexpr PID kPsipBasePid = 0x1FFB;
constexpr BYTE kTerrestrialVct = 0xC8;
constexpr BYTE kCableVct = 0xC9;
constexpr long kCablePlanStep = 6000;
constexpr long kCablePlanBase = 79250;
// The limit is inclusive: 40 counts as a usable signal, 39 does not. The scan uses it to decide
// whether to read tables, and FillDigitalChannel to decide whether a channel without a table gets
// a name.
constexpr long kLeastQuality = 40;
// Milliseconds one table request may wait.
constexpr DWORD kTableTimeout = 1000;

bool Unconnected(IPin* pin)
{
    CComPtr<IPin> peer;
    const HRESULT hr = pin->ConnectedTo(&peer);
    return hr == VFW_E_NOT_CONNECTED || !peer;
}

// Returns a finished list instead of walking the enumerator while connecting, because connecting
// pins can change a filter's pins and invalidate its enumerator. A null filter gives an empty
// list.
std::vector<CComPtr<IPin>> FreePins(IBaseFilter* filter, PIN_DIRECTION wanted)
{
    std::vector<CComPtr<IPin>> result;
    CComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return result;
    CComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted && Unconnected(pin))
            result.push_back(pin);
        pin.Release();
    }
    return result;
}

}  // namespace

// Fills a record from the best source there is: the table, else a usable signal, else nothing but
// the physical channel and the two flags. In the last case the name, type and signal keep the
// defaults of the record, so callers pass a fresh one.
void FillDigitalChannel(TVChannel& record, bool cable, int physical, bool locked, long quality,
                        const VirtualChannel* table)
{
    record.is_cable = cable;
    record.is_digital = true;
    record.physical_channel = physical;
    if (table) {
        record.name = table->shortName.c_str();
        // Majors up to 98 give a two-part number: 7 and 1 become D7-1. Above that the minor stands
        // alone: 1023 and 3 become D3, with -1 for the missing sub-channel.
        if (table->major > 98) {
            record.channel_name.Format(L"D%d", table->minor);
            record.virtual_channel = table->minor;
            record.virtual_channel_sub = -1;
        } else {
            record.channel_name.Format(L"D%d-%d", table->major, table->minor);
            record.virtual_channel = table->major;
            record.virtual_channel_sub = table->minor;
        }
        record.type = table->modulation;
        record.signal = quality;
    } else if (locked && quality >= kLeastQuality) {
        record.name.Format(L"DTV - %d", physical);
        record.channel_name.Format(L"D%d", physical);
        record.virtual_channel = -1;
        record.virtual_channel_sub = -1;
        record.type = 4;
        record.signal = quality;
    }
}

LONG BDAPlayer::TypeId()
{
    // The id is drawn on the first call and stays the same for the rest of the process.
    static const LONG id = NextClassTypeId();
    return id;
}

bool BDAPlayer::IsTypeOf(LONG typeId) const
{
    return typeId == TypeId() || Player::IsTypeOf(typeId);
}

BDAPlayer::~BDAPlayer() = default;

void BDAPlayer::GetChannelRange(int* first, int* last)
{
    *first = kDigitalFirstChannel;
    *last = kDigitalLastChannel;
}

HRESULT BDAPlayer::AdjustAudioSwitcher()
{
    // Our audio switcher keeps no extra mode to reset for live sources.
    return E_NOTIMPL;
}

// Tries each free output against each free input and stops at the first pair that connects. The
// inputs are listed again for each output, so the list is current. Connect may put other filters
// between the two pins when they do not fit directly. The codes of failed pairs are dropped;
// E_FAIL means no pair worked.
HRESULT BDAPlayer::ConnectFilters(IBaseFilter* upstream, IBaseFilter* downstream)
{
    for (const CComPtr<IPin>& output : FreePins(upstream, PINDIR_OUTPUT))
        for (const CComPtr<IPin>& input : FreePins(downstream, PINDIR_INPUT))
            if (SUCCEEDED(graph_->Connect(output, input)))
                return S_OK;
    return E_FAIL;
}

HRESULT BDAPlayer::ConnectNew(IBaseFilter* filter, IBaseFilter* other, bool otherIsUpstream)
{
    return otherIsUpstream ? ConnectFilters(other, filter) : ConnectFilters(filter, other);
}

// Adds the category's devices to the graph one at a time and keeps the first that connects to
// other, or simply the first that can be added when other is null. E_UNEXPECTED means the category
// is empty, E_NOINTERFACE that no device in it was usable. The filter argument is cleared first
// and set only on success.
HRESULT BDAPlayer::LoadFilterFromCategory(const GUID& category, CComPtr<IBaseFilter>& filter, IBaseFilter* other,
                                          bool otherIsUpstream)
{
    filter.Release();
    if (!deviceEnumerator_ && FAILED(deviceEnumerator_.CoCreateInstance(CLSID_SystemDeviceEnum)))
        return E_FAIL;
    CComPtr<IEnumMoniker> monikers;
    HRESULT hr = deviceEnumerator_->CreateClassEnumerator(category, &monikers, 0);
    // An empty category is reported as S_FALSE, a success code, with a null enumerator, so FAILED
    // alone would let it through.
    if (hr == S_FALSE || !monikers)
        return E_UNEXPECTED;
    if (FAILED(hr))
        return hr;
    CComPtr<IMoniker> moniker;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
        // The reference moves to a local so that moniker is empty again for the next call of Next,
        // also on the paths that continue.
        CComPtr<IMoniker> current = moniker;
        moniker.Release();
        std::wstring name;
        if (!MonikerFriendlyName(current, name))
            continue;
        CComPtr<IBaseFilter> candidate;
        if (FAILED(current->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&candidate))) ||
            !candidate)
            continue;
        hr = graph_->AddFilter(candidate, name.c_str());
        if (FAILED(hr))
            return hr;
        if (!other) {
            filter = candidate;
            return S_OK;
        }
        if (SUCCEEDED(ConnectNew(candidate, other, otherIsUpstream))) {
            filter = candidate;
            return S_OK;
        }
        // A candidate that did not connect must leave the graph before the next is tried, or it
        // would stay there as a loose filter.
        hr = graph_->RemoveFilter(candidate);
        if (FAILED(hr))
            return hr;
    }
    return E_NOINTERFACE;
}

// Adds the one device the display name stands for. Its friendly name is stored before the filter
// is created, so deviceName_ can be filled even when this call fails. A filter that cannot be
// connected to other is taken out again.
HRESULT BDAPlayer::LoadFilterByDisplayName(const wchar_t* displayName, CComPtr<IBaseFilter>& filter,
                                           IBaseFilter* other, bool otherIsUpstream)
{
    filter.Release();
    CComPtr<IBindCtx> context;
    CComPtr<IMoniker> moniker;
    CComQIPtr<IFilterGraph2> graph2(graph_.p);
    if (!ParseDeviceMoniker(displayName, &moniker, &context) || !graph2)
        return E_FAIL;
    MonikerFriendlyName(moniker, deviceName_);
    CComPtr<IBaseFilter> candidate;
    HRESULT hr = graph2->AddSourceFilterForMoniker(moniker, context, deviceName_.c_str(), &candidate);
    if (FAILED(hr))
        return hr;
    if (other && FAILED(ConnectNew(candidate, other, otherIsUpstream))) {
        graph_->RemoveFilter(candidate);
        return E_FAIL;
    }
    filter = candidate;
    return S_OK;
}

// The tuning space is looked up by name once and then kept for the player's lifetime, while the
// provider is created anew on each call. Which provider class to create comes from the tuning
// space: its network type is a class id in text form.
HRESULT BDAPlayer::LoadNetworkProvider()
{
    if (!tuningSpace_) {
        CComPtr<ITuningSpaceContainer> container;
        CComPtr<IEnumTuningSpaces> spaces;
        if (FAILED(container.CoCreateInstance(kSystemTuningSpaces, nullptr, CLSCTX_INPROC_SERVER)) ||
            FAILED(container->get_EnumTuningSpaces(&spaces)) || !spaces)
            return E_FAIL;
        // VarBstrCmp reads each side's length prefix, so the wanted name is a real BSTR too.
        CComBSTR wanted(tuningSpaceName_.c_str());
        CComPtr<ITuningSpace> space;
        while (spaces->Next(1, &space, nullptr) == S_OK) {
            BSTR name = nullptr;
            // VarBstrCmp does not return 0 for equal strings: VARCMP_EQ is 1 and VARCMP_LT is 0,
            // so the result must be compared with VARCMP_EQ itself.
            const bool match = SUCCEEDED(space->get_UniqueName(&name)) &&
                               ::VarBstrCmp(name, wanted.m_str, 0, 0) == static_cast<HRESULT>(VARCMP_EQ);
            ::SysFreeString(name);
            if (match) {
                tuningSpace_ = space;
                break;
            }
            space.Release();
        }
        if (!tuningSpace_)
            return E_FAIL;
    }
    // Starts as null so that it can be freed on every path; SysFreeString accepts null.
    BSTR type = nullptr;
    CLSID network = {};
    HRESULT hr = tuningSpace_->get_NetworkType(&type);
    if (SUCCEEDED(hr))
        hr = ::CLSIDFromString(type, &network);
    ::SysFreeString(type);
    if (FAILED(hr))
        return hr;
    networkProvider_.Release();
    hr = networkProvider_.CoCreateInstance(network, nullptr, CLSCTX_INPROC_SERVER);
    if (FAILED(hr))
        return hr;
    return graph_->AddFilter(networkProvider_, L"Network Provider");
}

HRESULT BDAPlayer::LoadDemux()
{
    demux_.Release();
    HRESULT hr = demux_.CoCreateInstance(kMpeg2Demultiplexer, nullptr, CLSCTX_INPROC_SERVER);
    if (FAILED(hr))
        return hr;
    return graph_->AddFilter(demux_, L"MPEG-2 Demultiplexer");
}

// Each step connects to the filter loaded before it, so the order is fixed. The first failure of a
// required step ends the call, and filters already added stay in the graph.
HRESULT BDAPlayer::Open()
{
    std::wstring device;
    ReadOptionText(19, 0, &device);
    // Nothing configured yet: the tuner the Device page proposes.
    if (device.empty())
        device = FirstBdaTuner();
    if (device.empty())
        return E_FAIL;
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    if (!graph)
        return E_FAIL;
    graph_ = graph;
    HRESULT hr = LoadNetworkProvider();
    if (FAILED(hr))
        return hr;
    // QueryInterface writes straight into the pointer, so the one from an earlier open has to be
    // released first.
    scanningTuner_.Release();
    networkProvider_->QueryInterface(__uuidof(IScanningTuner), reinterpret_cast<void**>(&scanningTuner_));
    CComPtr<IATSCChannelTuneRequest> request;
    // Uses the fields of the last Tune. On a first open these are -1, which leaves the frequency
    // and physical channel unset in the request.
    hr = CreateATSCTuneRequest(frequency_, physical_, major_, minor_, modulation_, &request);
    if (SUCCEEDED(hr))
        hr = scanningTuner_ ? scanningTuner_->put_TuneRequest(request) : E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    hr = LoadFilterByDisplayName(device.c_str(), tuner_, networkProvider_, true);
    if (FAILED(hr))
        return hr;
    hr = LoadFilterFromCategory(kReceiverCategory, receiver_, tuner_, true);
    // To the caller, an empty receiver category and one in which nothing connects are the same
    // failure.
    if (FAILED(hr))
        return hr == E_UNEXPECTED ? E_NOINTERFACE : hr;
    hr = LoadDemux();
    if (SUCCEEDED(hr))
        hr = ConnectFilters(receiver_, demux_);
    if (FAILED(hr))
        return hr;
    // The result is ignored, because the chain may do without this filter. It is added
    // unconnected, and before the rendering below, which can draw on filters already in the graph.
    LoadFilterFromCategory(kTransportInfoCategory, transportInfo_, nullptr, false);

    CComQIPtr<IFilterGraph2> graph2(graph_.p);
    if (!graph2)
        return E_FAIL;
    // A demultiplexer of which nothing renders shows nothing: a failed open.
    bool rendered = false;
    // RenderEx stands on the left of the or, so it is called for every pin even after one has
    // succeeded; the other way round, rendering would stop at the first success.
    for (const CComPtr<IPin>& pin : FreePins(demux_, PINDIR_OUTPUT))
        rendered = SUCCEEDED(graph2->RenderEx(pin, 0, nullptr)) || rendered;
    return rendered ? S_OK : VFW_E_CANNOT_RENDER;
}

// Makes a request from the tuning space found by Open, so it fails before that. The output is null
// on failure, and on success the caller owns the reference. Major and minor are passed on as they
// are, including -1.
HRESULT BDAPlayer::CreateATSCTuneRequest(long frequency, long physical, long major, long minor, long modulation,
                                         IATSCChannelTuneRequest** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CComQIPtr<IATSCTuningSpace> space(tuningSpace_.p);
    if (!space)
        return E_FAIL;
    CComPtr<ITuneRequest> request;
    HRESULT hr = space->CreateTuneRequest(&request);
    CComQIPtr<IATSCChannelTuneRequest> atsc(request.p);
    if (FAILED(hr) || !atsc)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    atsc->put_Channel(major);
    atsc->put_MinorChannel(minor);
    CComPtr<IATSCLocator> locator;
    hr = locator.CoCreateInstance(kAtscLocator, nullptr, CLSCTX_INPROC_SERVER);
    if (FAILED(hr))
        return hr;
    // 0 means the cable plan: physical channel 5 gives 5 * 6000 + 79250 = 109250. A negative
    // frequency is not set on the locator, which leaves the choice to the provider.
    if (frequency == 0)
        frequency = physical * kCablePlanStep + kCablePlanBase;
    locator->put_Modulation(static_cast<ModulationType>(modulation));
    if (frequency > 0)
        locator->put_CarrierFrequency(frequency);
    if (physical > 0)
        locator->put_PhysicalChannel(physical);
    hr = atsc->put_Locator(locator);
    if (FAILED(hr))
        return hr;
    *out = atsc.Detach();
    return S_OK;
}

// Needs the network provider from Open.
HRESULT BDAPlayer::Tune(long frequency, long physical, long major, long minor, long modulation)
{
    if (!networkProvider_)
        return E_FAIL;
    CComPtr<IATSCChannelTuneRequest> request;
    HRESULT hr = CreateATSCTuneRequest(frequency, physical, major, minor, modulation, &request);
    if (FAILED(hr))
        return hr;
    // Stored once the request could be built but before the provider judges it, so the getters
    // show the channel last asked for even if it is then refused. The frequency is kept as given:
    // a 0 stays 0 and is worked out again by the next Open.
    frequency_ = frequency;
    physical_ = physical;
    major_ = major;
    minor_ = minor;
    modulation_ = modulation;
    if (!scanningTuner_)
        return E_NOINTERFACE;
    hr = scanningTuner_->Validate(request);
    if (FAILED(hr))
        return hr;
    return scanningTuner_->put_TuneRequest(request);
}

// Stops first, then takes the director's current graph again, since it may have been replaced
// since Open. Without autoplay the owner window is still told, but nothing is run or shown.
HRESULT BDAPlayer::Setup(bool autoplay)
{
    Stop();
    if (CComPtr<IGraphBuilder2> graph = Director()->GetGraph())
        graph_ = graph;
    BindRendering(false);
    // SendMessageW returns after the window has handled the message, so the owner's reaction is
    // finished before the graph runs.
    if (ownerWindow_)
        SendMessageW(ownerWindow_, 0x8C57, 0, 0);
    if (!autoplay)
        return S_OK;
    const HRESULT hr = Run();
    if (FAILED(hr))
        return hr;
    SetVideoVisible(true);
    OnSetupDone();
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
    return hr;
}

// Copies the first usable section and ignores the rest. These interfaces are held as raw pointers,
// so each is released by hand, and no path may return between getting the section list and
// releasing it. When no section is usable, body is untouched and E_FAIL comes back.
HRESULT BDAPlayer::GetSectionTable(IBaseFilter* filter, BYTE tableId, std::vector<BYTE>& body, DWORD timeout)
{
    vaz::dshow::IMpeg2Data* data = nullptr;
    if (!filter ||
        FAILED(filter->QueryInterface(vaz::dshow::IID_IMpeg2DataSystem, reinterpret_cast<void**>(&data))) || !data)
        return E_FAIL;
    vaz::dshow::ISectionList* sections = nullptr;
    HRESULT hr = data->GetTable(kPsipBasePid, tableId, nullptr, timeout, &sections);
    data->Release();
    if (FAILED(hr) || !sections)
        return E_FAIL;
    WORD count = 0;
    hr = E_FAIL;
    if (SUCCEEDED(sections->GetNumberOfSections(&count))) {
        for (WORD i = 0; i < count; ++i) {
            DWORD size = 0;
            SECTION* section = nullptr;
            // The three header bytes must be present: they are read below, and size - 3 would wrap
            // around for anything smaller.
            if (FAILED(sections->GetSectionData(i, &size, &section)) || !section || size < 3)
                continue;
            const BYTE* bytes = reinterpret_cast<const BYTE*>(section);
            // The length is 12 bits wide: the low half of byte 1, then byte 2. Bytes F1 23 give
            // 0x123, or 291, and the upper half of byte 1 is masked off.
            const size_t length = ((bytes[1] & 0x0F) << 8) | bytes[2];
            // Never past what the section list handed over.
            const size_t copied = std::min<size_t>(length, size - 3);
            // Running out of memory becomes an error code here, so the section list below is still
            // released.
            try {
                body.assign(bytes + 3, bytes + 3 + copied);
                hr = S_OK;
            } catch (const std::bad_alloc&) {
                hr = E_OUTOFMEMORY;
            }
            break;
        }
    }
    sections->Release();
    return hr;
}

// Asks the graph's filters in turn until one delivers the table. A filter without the section
// interface fails at once; one that has it may wait for the whole timeout.
HRESULT BDAPlayer::ReadTable(BYTE tableId, std::vector<BYTE>& body, DWORD timeout)
{
    CComPtr<IEnumFilters> filters;
    if (!graph_ || FAILED(graph_->EnumFilters(&filters)) || !filters)
        return E_FAIL;
    CComPtr<IBaseFilter> filter;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        if (SUCCEEDED(GetSectionTable(filter, tableId, body, timeout)))
            return S_OK;
        filter.Release();
    }
    return E_FAIL;
}

// Returns 0 whether the scan ran to its end or was cancelled. Since it goes through Tune, the
// player's stored channel is afterwards the last one scanned, and a later Open tunes to that.
int BDAPlayer::ScanChannels(HWND window, TVScanResults& results, const volatile char* cancel)
{
    CComQIPtr<IBDA_Topology> topology(tuner_.p);
    CComPtr<IUnknown> node;
    // Asks for control node type 0 between pins 0 and 1. Without a tuner or node there are no
    // statistics, so the signal reads as unlocked with quality 0 and the records hold no name.
    if (topology)
        topology->GetControlNode(0, 1, 0, &node);
    CComQIPtr<IBDA_SignalStatistics> statistics(node.p);
    const bool cable = IsCableTvMode();
    // 0 has the frequency computed from the cable plan; -1 leaves it to the provider.
    const long frequency = cable ? 0 : -1;
    // The flag is read before each channel, so a channel already begun is completed and posted. A
    // null cancel scans the whole range.
    for (int channel = kDigitalFirstChannel; channel <= kDigitalLastChannel && !(cancel && *cancel); ++channel) {
        // The result is not looked at: a channel the provider refuses still gets its record.
        Tune(frequency, channel, -1, -1, BDA_MOD_8VSB);
        if (GetState() != kStateRunning)
            Run();
        long strength = 0, quality = 0;
        BOOLEAN locked = FALSE;
        if (statistics) {
            statistics->get_SignalStrength(&strength);
            statistics->get_SignalQuality(&quality);
            statistics->get_SignalLocked(&locked);
        }
        VirtualChannel table;
        bool haveTable = false;
        // Table requests can each wait a full timeout, so they are made only on a usable signal.
        if (locked && quality >= kLeastQuality) {
            // The table of the current mode is asked for first and the other kind second, so a
            // cable channel that carries just the terrestrial table still gets its name.
            const BYTE order[2] = {cable ? kCableVct : kTerrestrialVct, cable ? kTerrestrialVct : kCableVct};
            for (BYTE id : order) {
                std::vector<BYTE> body;
                if (SUCCEEDED(ReadTable(id, body, kTableTimeout)) &&
                    ReadFirstVirtualChannel(body.data(), body.size(), table)) {
                    haveTable = true;
                    break;
                }
            }
        }
        TVChannel record;
        FillDigitalChannel(record, cable, channel, locked != FALSE, quality, haveTable ? &table : nullptr);
        results.Post(window, kMsgDigitalScanResult, record, reinterpret_cast<LPARAM>(this));
    }
    return 0;
}

}  // namespace OvMMPlayer::Player
