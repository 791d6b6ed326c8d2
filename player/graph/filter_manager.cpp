#include "player/graph/filter_manager.h"

#include "framework/dshow/device_lists.h"
#include "framework/dshow/filter_create.h"
#include "framework/dshow/filter_identity.h"
#include "framework/threading/singleton.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

bool BringsBackBuiltInDecoder(const GUID& subtype)
{
    static const GUID kMpeg2Video = {0xE06D8026, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
    static const GUID kMpeg2Program = {0xE06D8023, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
    if (subtype == kMpeg2Video || subtype == kMpeg2Program)
        return true;
    static const char* const kFourCCs[] = {"WVC1", "wvc1", "AVC1", "avc1", "H264", "h264", "X264",
                                           "x264", "VSSH", "vssh", "DAVC", "davc", "PAVC", "pavc"};
    for (const char* f : kFourCCs)
        if (subtype == FOURCCMap(MAKEFOURCC(f[0], f[1], f[2], f[3])))
            return true;
    return false;
}

CComPtr<ovavf::ITransformControl> ControlOf(IBaseFilter* filter)
{
    CComPtr<ovavf::ITransformControl> control;
    if (filter)
        filter->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control;
}

void SwitchOff(ovavf::ITransformControl* control, const std::vector<int>& features)
{
    if (control)
        for (int id : features)
            control->SetFeature(id, 0);
}

// The director's built-in decoder leaves the graph; burned-in subtitles go with it.
void DropBuiltInDecoder(IFilterGraph* graph, FilterDirector* director, ovavf::ITransformControl* video)
{
    if (CComPtr<IBaseFilter> decoder = director->TakeVideoDecoder())
        graph->RemoveFilter(decoder);
    if (video)
        video->SetFeature(ovavf::feature::kSubtitlesBurned, 0);
}

}  // namespace

HRESULT AddConfiguredFilter(IFilterGraph* graph, const FilterOverride& entry, IBaseFilter** added)
{
    CComPtr<IBaseFilter> filter;
    HRESULT hr = E_FAIL;
    if (entry.Type == 1 && !entry.Path.empty() && entry.CLSID != GUID_NULL) {
        hr = CreateFilterFromLibraries(entry.CLSID, &filter, entry.Path.c_str());
    } else if (!entry.DisplayName.empty()) {
        CComPtr<IMoniker> moniker;
        hr = ParseMonikerName(entry.DisplayName.c_str(), &moniker);
        if (SUCCEEDED(hr))
            hr = moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    }
    if (FAILED(hr) || !filter)
        return FAILED(hr) ? hr : E_FAIL;
    hr = graph->AddFilter(filter, entry.Name.c_str());
    if (SUCCEEDED(hr) && added)
        *added = filter.Detach();
    return hr;
}

FilterManager::FilterManager() : CFGManager(L"FilterManager", nullptr) {}

namespace {

// What a connection needs from the configuration store, copied under the
// graph lock so the calls that follow hold no lock and no pointer into it.
struct ConnectPlan {
    bool found = false;
    FilterOverride entry;
    int kind = 0, codecId = 0;
    bool keepDecoder = true;
    std::vector<int> features;
};

ConnectPlan PlanConnection(const GUID& major, const GUID& subtype)
{
    ScopedLock guard(GraphStateLock());
    ConnectPlan plan;
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterCodecUtil* util = GetFilterCodecUtil();
    if (!pool || !util)
        return plan;
    const FilterOverride* entry = util->FindConfiguredFilter(plan.kind, plan.codecId, major, subtype, false);
    if (!entry || entry->Disabled)
        return plan;
    plan.found = true;
    plan.entry = *entry;
    if (const TransformFilterConf* conf = pool->GetTransformConf(); conf && !conf->UseInternal)
        plan.keepDecoder = conf->UseButDXVA && !conf->GetFormatFlag(subtype);
    if (plan.entry.Type == 3)
        util->GetTransformFeatures(plan.codecId, plan.features);
    return plan;
}

// The priority entries with this loading mode, in list order.
std::vector<FilterOverride> PriorityEntries(int loading, bool* havePriority)
{
    ScopedLock guard(GraphStateLock());
    std::vector<FilterOverride> entries;
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterPriority* priority = pool ? pool->GetPriority() : nullptr;
    *havePriority = priority != nullptr;
    for (int i = 0; priority && i < priority->GetCount(); ++i)
        if (const FilterOverride* entry = priority->GetAt(i); entry && entry->Loading == loading)
            entries.push_back(*entry);
    return entries;
}

}  // namespace

HRESULT FilterManager::OnBeforeConnect(IPin* output, IPin*)
{
    const GraphOptions options = ReadGraphOptions();
    if ((options.havePlayView && options.overlayRunning) || !output)
        return S_OK;

    GUID major = GUID_NULL, subtype = GUID_NULL;
    {
        CComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* mt = nullptr;
        if (FAILED(output->EnumMediaTypes(&types)) || types->Next(1, &mt, nullptr) != S_OK || !mt)
            return S_OK;
        major = mt->majortype;
        subtype = mt->subtype;
        DeleteMediaType(mt);
    }

    const ConnectPlan plan = PlanConnection(major, subtype);
    if (!plan.found)
        return S_OK;

    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<ovavf::ITransformControl> video = ControlOf(director->GetVideoTransform());
    CComPtr<ovavf::ITransformControl> audio = ControlOf(director->GetAudioTransform());

    if (plan.kind == 1) {
        if (plan.entry.Type == 2) {
            if (options.havePlayView && options.useDxva && BringsBackBuiltInDecoder(subtype)) {
                if (CComPtr<IBaseFilter> decoder = director->TakeVideoDecoder())
                    RemoveFilter(decoder);
                if (video)
                    video->SetFeature(ovavf::feature::kSubtitlesBurned, 0);
                // Without the built-in decoder the connection goes on with
                // the other decoders; it never ends here.
                director->AddVideoDecoder();
            }
            return S_OK;
        }
        if (plan.entry.Type == 3)
            SwitchOff(video, plan.features);
        else
            AddConfiguredFilter(this, plan.entry);
        if (!plan.keepDecoder)
            DropBuiltInDecoder(this, director, video);
    } else if (plan.kind == 2 && plan.entry.Type != 2) {
        if (plan.entry.Type == 3)
            SwitchOff(audio, plan.features);
        else
            AddConfiguredFilter(this, plan.entry);
    }
    return S_OK;
}

bool FilterManager::IsFilterDisabled(const std::wstring& displayName)
{
    ScopedLock guard(GraphStateLock());
    FilterCodecPool* pool = GetFilterCodecPool();
    return pool && pool->IsFilterDisabled(displayName);
}

HRESULT FilterManager::AddPreferredFilters(CFGFilterList& candidates, const std::vector<GUID>& pinTypes)
{
    bool havePriority = false;
    const std::vector<FilterOverride> entries = PriorityEntries(2, &havePriority);
    if (!havePriority)
        return E_FAIL;
    for (const FilterOverride& entry : entries) {
        const uint64_t merit = MeritFromDirectShow(entry.Merit);
        CFGFilter* candidate = nullptr;
        if (!entry.Path.empty() && entry.CLSID != GUID_NULL) {
            candidate = new CFGFilterFile(entry.CLSID, entry.Path, entry.Name, merit);
        } else {
            CComPtr<IMoniker> moniker;
            if (FAILED(ParseMonikerName(entry.DisplayName.c_str(), &moniker)) || !moniker)
                continue;
            candidate = new CFGFilterRegistry(moniker, merit);
        }
        candidates.AddCandidate(candidate, 0, candidate->MatchesTypes(pinTypes, true), true);
    }
    return S_OK;
}

HRESULT FilterManager::AddPreloadedFilters()
{
    bool havePriority = false;
    const std::vector<FilterOverride> entries = PriorityEntries(0, &havePriority);
    if (!havePriority)
        return E_FAIL;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const FilterOverride& entry = *it;
        if (!entry.Path.empty() && entry.CLSID != GUID_NULL) {
            CComPtr<IBaseFilter> filter;
            if (SUCCEEDED(CreateFilterFromLibraries(entry.CLSID, &filter, entry.Path.c_str())) && filter)
                AddFilter(filter, entry.Name.c_str());
        } else {
            CComPtr<IMoniker> moniker;
            CComPtr<IBaseFilter> filter;
            if (SUCCEEDED(ParseMonikerName(entry.DisplayName.c_str(), &moniker)) && moniker)
                AddSourceFilterForMoniker(moniker, nullptr, entry.Name.c_str(), &filter);
        }
    }
    return S_OK;
}

HRESULT FilterManager::AddAudioRenderer()
{
    const GraphOptions options = ReadGraphOptions();
    if (!options.haveDirector)
        return E_FAIL;
    CString name = options.soundRenderer.c_str();
    if (name == L"##AUTOSELECT##") {
        AudioRendererList* list = Singleton<AudioRendererList>::Instance();
        if (list->GetCount() == 0)
            list->Load();
        name = list->GetDisplayName(0);
    }
    if (name.IsEmpty()) {
        CStringArray names;
        if (FillAudioRendererNames(names))
            name = names[0];
    }
    if (name.IsEmpty())
        return E_FAIL;
    CComPtr<IBaseFilter> filter;
    return AddDeviceFilter(this, name, &filter);
}
