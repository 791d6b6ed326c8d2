// Intelligent connection and rendering of pins: a direct connection or the
// pin's own stream builder, the graph's filter cache, filters already in the
// graph, then new filters by merit; paths that end nowhere are recorded.
#include "player/graph/fg_manager.h"

#include "framework/dshow/graph_utils.h"
#include "player/graph/filter_list_enum.h"

#include <d3d9.h>
#include <evr.h>
#include <mfidl.h>
#include <vmr9.h>

namespace {

// A decoder known to fail against the waveOut renderer once that renderer is
// in the graph; it is never offered that filter.
constexpr CLSID kWaveOutShyDecoder = {0x04FE9017, 0xF873, 0x410E, {0x87, 0x1E, 0xAB, 0x91, 0x66, 0x1A, 0x4E, 0xF7}};
constexpr CLSID kWaveOutRenderer = {0xE30629D2, 0x27E5, 0x11CE, {0x87, 0x5D, 0x00, 0x60, 0x8C, 0xB7, 0x80, 0x66}};

constexpr GUID kVideoRenderService = {0x1092A86C, 0xAB1A, 0x459A, {0xA3, 0x36, 0x83, 0x1F, 0xBC, 0x4D, 0x11, 0xFF}};
constexpr GUID kVideoMixerService = {0x073CD2FC, 0x6CF4, 0x40B7, {0x88, 0x59, 0xE8, 0x95, 0x52, 0xC8, 0x41, 0xF8}};
constexpr IID kIIDVideoDisplayControl = {0xA490B1E4, 0xAB84, 0x4D31, {0xA1, 0xB2, 0x18, 0x1E, 0x03, 0xB1, 0x07, 0x7A}};
constexpr IID kIIDGetService = {0xFA993888, 0x4383, 0x415A, {0xA9, 0x30, 0xDD, 0x47, 0x2A, 0x8C, 0xF6, 0xF7}};
constexpr IID kIIDVideoMixerBitmap = {0x814C7B20, 0x0FDB, 0x4EEC, {0xAF, 0x8F, 0xF9, 0x57, 0xC8, 0xF6, 0x9E, 0xDC}};

std::vector<CComPtr<IPin>> PinsOf(IBaseFilter* filter)
{
    std::vector<CComPtr<IPin>> pins;
    CComPtr<IEnumPins> pinEnum;
    if (!filter || FAILED(filter->EnumPins(&pinEnum)) || !pinEnum)
        return pins;
    for (CComPtr<IPin> pin; pinEnum->Next(1, &pin, nullptr) == S_OK; pin.Release())
        pins.push_back(pin);
    return pins;
}

bool IsTildePin(IPin* pin)
{
    return QueryPinName(pin).starts_with(L'~');
}

bool HasOutputPins(IBaseFilter* filter)
{
    FilterPinCounts counts;
    CountFilterPins(filter, &counts);
    return counts.outputs > 0;
}

bool IsRendererFilter(IBaseFilter* filter)
{
    CComQIPtr<IAMFilterMiscFlags> flags(filter);
    if (flags)
        return (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER) != 0;
    for (const CComPtr<IPin>& pin : PinsOf(filter)) {
        IPin* inside[1] = {};
        ULONG count = 1;
        if (SUCCEEDED(pin->QueryInternalConnections(inside, &count))) {
            for (ULONG i = 0; i < count && i < 1; ++i) {
                if (inside[i])
                    inside[i]->Release();
            }
            if (count == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

STDMETHODIMP CFGManager::TestPinDirection(IPin* pin, PIN_DIRECTION direction)
{
    GuardAwareScope guard(lock_);
    if (!pin)
        return E_POINTER;
    PIN_DIRECTION actual;
    if (FAILED(pin->QueryDirection(&actual)))
        return E_FAIL;
    return actual == direction ? S_OK : S_FALSE;
}

STDMETHODIMP CFGManager::TestPinConnected(IPin* pin)
{
    GuardAwareScope guard(lock_);
    if (!pin)
        return E_POINTER;
    CComPtr<IPin> to;
    return SUCCEEDED(pin->ConnectedTo(&to)) && to ? S_OK : S_FALSE;
}

// Tries the filter's free input pins that are not "~" pins in their order.
template <class Attempt>
HRESULT CFGManager::ConnectToFreeInput(IPin* output, IBaseFilter* filter, Attempt attempt)
{
    GuardAwareScope guard(lock_);
    if (!output || !filter)
        return E_POINTER;
    if (TestPinDirection(output, PINDIR_OUTPUT) != S_OK)
        return VFW_E_INVALID_DIRECTION;
    for (const CComPtr<IPin>& pin : PinsOf(filter)) {
        if (IsTildePin(pin) || TestPinDirection(pin, PINDIR_INPUT) != S_OK || TestPinConnected(pin) == S_OK)
            continue;
        HRESULT hr = attempt(pin.p);
        if (SUCCEEDED(hr) || FAILED(abandoned_))
            return hr;
    }
    return VFW_E_CANNOT_CONNECT;
}

STDMETHODIMP CFGManager::ConnectToFilter(IPin* output, IBaseFilter* filter)
{
    return ConnectToFreeInput(output, filter, [&](IPin* input) { return Connect(output, input); });
}

STDMETHODIMP CFGManager::ConnectToFilterDirect(IPin* output, IBaseFilter* filter, const AM_MEDIA_TYPE* mt)
{
    return ConnectToFreeInput(output, filter, [&](IPin* input) { return ConnectDirect(output, input, mt); });
}

// Direct connection to the filter, then onward from its outputs. With an
// input pin given, success means that pin got connected: a filter that ends
// the stream (no outputs to go on from) does not count as reaching it.
HRESULT CFGManager::TryFilterOnPin(IPin* output, IBaseFilter* filter, IPin* input, bool& deadEnd)
{
    HRESULT hr = ConnectToFilterDirect(output, filter, nullptr);
    if (FAILED(hr))
        return hr;
    if (HasOutputPins(filter))
        deadEnd = false;
    hr = ConnectFilterOutputs(filter, input);
    if (SUCCEEDED(hr) && input && TestPinConnected(input) != S_OK)
        hr = VFW_E_CANNOT_CONNECT;
    // A filter that ends the stream leaves no outputs to render: that is success.
    if (hr == S_FALSE)
        hr = S_OK;
    if (FAILED(hr)) {
        CComPtr<IPin> to;
        if (SUCCEEDED(output->ConnectedTo(&to)) && to) {
            Disconnect(to);
            Disconnect(output);
        }
    }
    return hr;
}

HRESULT CFGManager::ConnectThroughCache(IPin* output, IPin* input, bool& deadEnd, bool& connected)
{
    CComPtr<IGraphConfig> config;
    CComPtr<IEnumFilters> cached;
    if (FAILED(QueryInterface(IID_IGraphConfig, reinterpret_cast<void**>(&config))) || !config ||
        FAILED(config->EnumCacheFilter(&cached)))
        return S_OK;
    IBaseFilter* inputOwner = GetPinOwner(input);
    for (const CComPtr<IBaseFilter>& filter : FiltersOf(cached)) {
        if (filter == inputOwner)
            continue;
        config->RemoveFilterFromCache(filter);
        HRESULT hr = TryFilterOnPin(output, filter, input, deadEnd);
        if (SUCCEEDED(hr)) {
            CollectRendererInterfaces(filter);
            connected = true;
            return hr;
        }
        config->AddFilterToCache(filter);
        if (FAILED(abandoned_))
            return abandoned_;
    }
    return S_OK;
}

HRESULT CFGManager::ConnectThroughGraphFilters(IPin* output, IPin* input, bool& deadEnd, bool& connected)
{
    CComPtr<IEnumFilters> filterEnum;
    if (FAILED(EnumFilters(&filterEnum)))
        return S_OK;
    IBaseFilter* inputOwner = GetPinOwner(input);
    IBaseFilter* outputOwner = GetPinOwner(output);
    const bool skipWaveOut = GetFilterClsid(outputOwner) == kWaveOutShyDecoder;
    std::vector<CComPtr<IBaseFilter>> filters;
    for (const CComPtr<IBaseFilter>& filter : FiltersOf(filterEnum)) {
        if (filter == inputOwner || filter == outputOwner ||
            (skipWaveOut && GetFilterClsid(filter) == kWaveOutRenderer))
            continue;
        filters.push_back(filter);
    }
    for (const CComPtr<IBaseFilter>& filter : filters) {
        HRESULT hr = TryFilterOnPin(output, filter, input, deadEnd);
        if (SUCCEEDED(hr)) {
            CollectRendererInterfaces(filter);
            connected = true;
            return hr;
        }
        if (FAILED(abandoned_))
            return abandoned_;
    }
    return S_OK;
}

HRESULT CFGManager::ConnectThroughNewFilters(IPin* output, IPin* input, bool& deadEnd, bool& connected)
{
    CFGFilterList candidates;
    std::vector<GUID> pinTypes;
    ExtractMediaTypePairs(output, pinTypes);
    if (pinTypes.size() >= 2 && mapper_) {
        CComPtr<IEnumMoniker> found;
        if (SUCCEEDED(mapper_->EnumMatchingFilters(&found, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE,
                                                   DWORD(pinTypes.size() / 2), pinTypes.data(), nullptr, nullptr, FALSE,
                                                   input ? TRUE : FALSE, 0, nullptr, nullptr, nullptr)) &&
            found) {
            for (CComPtr<IMoniker> moniker; found->Next(1, &moniker, nullptr) == S_OK; moniker.Release()) {
                auto* candidate = new CFGFilterRegistry(moniker.p);
                if (IsFilterDisabled(candidate->GetDisplayName()))
                    delete candidate;
                else
                    candidates.AddCandidate(candidate, 0, candidate->MatchesTypes(pinTypes, true), true);
            }
        }
    }
    AddPreferredFilters(candidates, pinTypes);

    for (CFGFilter* candidate : candidates.GetOrdered()) {
        CComPtr<IBaseFilter> filter;
        CollectedObjects extras;
        if (FAILED(candidate->Create(&filter, extras)) || !filter)
            continue;
        if (FAILED(AddFilter(filter, candidate->GetName().c_str())))
            continue;
        HRESULT hr = TryFilterOnPin(output, filter, input, deadEnd);
        if (SUCCEEDED(hr)) {
            collected_.insert(collected_.end(), extras.begin(), extras.end());
            CollectRendererInterfaces(filter);
            connected = true;
            return hr;
        }
        RemoveFilter(filter);
        if (FAILED(abandoned_))
            return abandoned_;
    }
    return S_OK;
}

STDMETHODIMP CFGManager::Connect(IPin* output, IPin* input)
{
    GuardAwareScope guard(lock_);
    if (!output)
        return E_POINTER;
    if (FAILED(abandoned_))
        return abandoned_;
    if (TestPinDirection(output, PINDIR_OUTPUT) != S_OK || (input && TestPinDirection(input, PINDIR_INPUT) != S_OK))
        return VFW_E_INVALID_DIRECTION;
    if (TestPinConnected(output) == S_OK || (input && TestPinConnected(input) == S_OK))
        return VFW_E_ALREADY_CONNECTED;
    bool deadEnd = true;
    HRESULT hr = OnBeforeConnect(output, input);
    if (FAILED(hr))
        return hr;

    if (input) {
        hr = ConnectDirect(output, input, nullptr);
        if (SUCCEEDED(hr)) {
            CollectRendererInterfaces(GetPinOwner(output));
            return hr;
        }
    } else if (CComQIPtr<IStreamBuilder> builder(output); builder) {
        hr = builder->Render(output, this);
        if (SUCCEEDED(hr)) {
            CollectRendererInterfaces(GetPinOwner(output));
            return hr;
        }
        builder->Backout(output, this);
    }

    using Step = HRESULT (CFGManager::*)(IPin*, IPin*, bool&, bool&);
    for (Step step : {&CFGManager::ConnectThroughCache, &CFGManager::ConnectThroughGraphFilters,
                      &CFGManager::ConnectThroughNewFilters}) {
        if (FAILED(abandoned_))
            return abandoned_;
        bool connected = false;
        hr = (this->*step)(output, input, deadEnd, connected);
        if (connected)
            return hr;
    }
    if (FAILED(abandoned_))
        return abandoned_;
    if (deadEnd)
        RecordDeadEnd(output);
    return input ? VFW_E_CANNOT_CONNECT : VFW_E_CANNOT_RENDER;
}

void CFGManager::RecordDeadEnd(IPin* output)
{
    auto end = std::make_unique<DeadEnd>();
    end->path = path_;
    size_t streamOnly = 0;
    CComPtr<IEnumMediaTypes> types;
    if (SUCCEEDED(output->EnumMediaTypes(&types)) && types) {
        for (AM_MEDIA_TYPE* mt = nullptr; types->Next(1, &mt, nullptr) == S_OK && mt; mt = nullptr) {
            end->types.emplace_back(*mt);
            if (mt->majortype == MEDIATYPE_Stream && mt->subtype == GUID_NULL)
                ++streamOnly;
            DeleteMediaType(mt);
        }
    }
    if (streamOnly < end->types.size())
        deadEnds_.push_back(std::move(end));
}

STDMETHODIMP CFGManager::ConnectFilterOutputs(IBaseFilter* filter, IPin* input)
{
    GuardAwareScope guard(lock_);
    if (!filter)
        return E_POINTER;
    if (input && TestPinDirection(input, PINDIR_INPUT) != S_OK)
        return VFW_E_INVALID_DIRECTION;
    int total = 0, rendered = 0;
    for (const CComPtr<IPin>& pin : PinsOf(filter)) {
        if (IsTildePin(pin) || TestPinDirection(pin, PINDIR_OUTPUT) != S_OK || TestPinConnected(pin) == S_OK)
            continue;
        path_.Append(filter, pin);
        HRESULT hr = Connect(pin, input);
        if (SUCCEEDED(hr)) {
            for (size_t i = deadEnds_.size(); i-- > 0;) {
                if (deadEnds_[i]->path.DivergesFrom(path_))
                    deadEnds_.erase(deadEnds_.begin() + ptrdiff_t(i));
            }
            ++rendered;
        }
        ++total;
        path_.RemoveLast();
        if (FAILED(abandoned_))
            return abandoned_;
        if (SUCCEEDED(hr) && input)
            return S_OK;
    }
    if (rendered == total)
        return rendered > 0 ? S_OK : S_FALSE;
    return rendered > 0 ? VFW_S_PARTIAL_RENDER : VFW_E_CANNOT_RENDER;
}

STDMETHODIMP CFGManager::RenderEx(IPin* output, DWORD flags, DWORD* context)
{
    GuardAwareScope guard(lock_);
    ClearPathAndDeadEnds();
    if (!output || flags > AM_RENDEREX_RENDERTOEXISTINGRENDERERS || context)
        return E_INVALIDARG;
    if (FAILED(abandoned_))
        return abandoned_;
    if (flags & AM_RENDEREX_RENDERTOEXISTINGRENDERERS) {
        std::vector<CComPtr<IBaseFilter>> renderers;
        CComPtr<IEnumFilters> filterEnum;
        if (SUCCEEDED(EnumFilters(&filterEnum))) {
            for (const CComPtr<IBaseFilter>& filter : FiltersOf(filterEnum)) {
                if (IsRendererFilter(filter))
                    renderers.push_back(filter);
            }
        }
        for (const CComPtr<IBaseFilter>& renderer : renderers) {
            HRESULT hr = ConnectToFilter(output, renderer);
            if (SUCCEEDED(hr))
                return hr;
        }
        return VFW_E_CANNOT_RENDER;
    }
    return Connect(output, nullptr);
}

STDMETHODIMP CFGManager::Render(IPin* output)
{
    GuardAwareScope guard(lock_);
    return RenderEx(output, 0, nullptr);
}

STDMETHODIMP CFGManager::RemoveDownstream(IUnknown* filterOrPin)
{
    GuardAwareScope guard(lock_);
    if (CComQIPtr<IBaseFilter> filter(filterOrPin); filter) {
        for (const CComPtr<IPin>& pin : PinsOf(filter))
            RemoveDownstream(pin);
        return S_OK;
    }
    CComQIPtr<IPin> pin(filterOrPin);
    if (!pin)
        return E_INVALIDARG;
    CComPtr<IPin> to;
    if (TestPinDirection(pin, PINDIR_OUTPUT) == S_OK && SUCCEEDED(pin->ConnectedTo(&to)) && to) {
        PIN_INFO info = {};
        if (SUCCEEDED(to->QueryPinInfo(&info))) {
            CComPtr<IBaseFilter> downstream;
            downstream.Attach(info.pFilter);
            if (downstream) {
                RemoveDownstream(downstream);
                Disconnect(to);
                Disconnect(pin);
                RemoveFilter(downstream);
            }
        }
    }
    return S_OK;
}

STDMETHODIMP CFGManager::FindCollectedInterface(REFIID iid, void** object, BOOL remove)
{
    GuardAwareScope guard(lock_);
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (auto it = collected_.begin(); it != collected_.end(); ++it) {
        if (*it && SUCCEEDED((*it)->QueryInterface(iid, object)) && *object) {
            if (remove)
                collected_.erase(it);
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

void CFGManager::CollectRendererInterfaces(IBaseFilter* filter)
{
    if (!filter)
        return;
    CComPtr<IVMRAspectRatioControl> aspect;
    if (SUCCEEDED(filter->QueryInterface(IID_IVMRAspectRatioControl, reinterpret_cast<void**>(&aspect))) && aspect)
        aspect->SetAspectRatioMode(VMR_ARMODE_NONE);
    CComPtr<IVMRAspectRatioControl9> aspect9;
    if (SUCCEEDED(filter->QueryInterface(IID_IVMRAspectRatioControl9, reinterpret_cast<void**>(&aspect9))) && aspect9)
        aspect9->SetAspectRatioMode(VMR9ARMode_None);
    for (const IID& iid : {IID_IVMRMixerControl9, IID_IVMRMixerBitmap9}) {
        CComPtr<IUnknown> found;
        if (SUCCEEDED(filter->QueryInterface(iid, reinterpret_cast<void**>(&found))) && found)
            collected_.push_back(found);
    }
    CComPtr<IMFGetService> services;
    if (SUCCEEDED(filter->QueryInterface(kIIDGetService, reinterpret_cast<void**>(&services))) && services) {
        const std::pair<GUID, IID> wanted[] = {{kVideoRenderService, kIIDVideoDisplayControl},
                                               {kVideoMixerService, kIIDVideoMixerBitmap}};
        for (const auto& [service, iid] : wanted) {
            CComPtr<IUnknown> found;
            if (SUCCEEDED(services->GetService(service, iid, reinterpret_cast<void**>(&found))) && found)
                collected_.push_back(found);
        }
    }
}
