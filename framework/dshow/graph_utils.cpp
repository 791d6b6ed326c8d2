#include "framework/dshow/graph_utils.h"

#include "platform/atl/atlbase.h"

#include <amvideo.h>
#include <control.h>
#include <dvdmedia.h>
#include <errors.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// {9DC15360-...}, {0C38BDFD-...}, {64A45125-...}: renderers of other makers
// that have no audio connection to recognise them by.
constexpr GUID kKnownAudioRenderers[] = {
    {0x79376820, 0x07D0, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},  // DirectSound renderer
    {0xE30629D1, 0x27E5, 0x11CE, {0x87, 0x5D, 0x00, 0x60, 0x8C, 0xB7, 0x80, 0x66}},  // waveOut renderer
    {0x9DC15360, 0x914C, 0x46B8, {0xB9, 0xDF, 0xBF, 0xE6, 0x7F, 0xD3, 0x6C, 0x6A}},
    {0x0C38BDFD, 0x8C17, 0x4E00, {0xA3, 0x44, 0xF8, 0x93, 0x97, 0xD3, 0xE2, 0x2A}},
    {0x64A45125, 0x7343, 0x4772, {0x9D, 0xA4, 0x17, 0x9F, 0xAC, 0x9D, 0x46, 0x2C}},
};

bool IsConnected(IPin* pin)
{
    CComPtr<IPin> peer;
    return SUCCEEDED(pin->ConnectedTo(&peer)) && peer;
}

// Calls visit(pin, direction) for every pin until it returns true; that pin.
template <class Visit>
IPin* WalkPins(IBaseFilter* filter, Visit visit)
{
    CComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK; pin.Release()) {
        PIN_DIRECTION dir;
        if (SUCCEEDED(pin->QueryDirection(&dir)) && visit(pin.p, dir))
            return pin.p;  // the filter keeps its pins alive
    }
    return nullptr;
}

// The pin's record with its filter reference already released: the filter
// holds its pins, and the pin its filter.
bool QueryPinInfoBorrowed(IPin* pin, PIN_INFO& info)
{
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return false;
    if (info.pFilter)
        info.pFilter->Release();
    return true;
}

void FreeType(AM_MEDIA_TYPE& mt)
{
    if (mt.cbFormat && mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.pbFormat = nullptr;
    mt.cbFormat = 0;
    if (mt.pUnk)
        mt.pUnk->Release();
    mt.pUnk = nullptr;
}

bool IsVideoInfo(const GUID& format)
{
    return format == FORMAT_VideoInfo || format == FORMAT_MPEGVideo;
}

bool IsVideoInfo2(const GUID& format)
{
    return format == FORMAT_VideoInfo2 || format == FORMAT_MPEG2Video || format == FORMAT_DiracVideoInfo;
}

// The sequence header of an MPEG video format block when it holds one of at
// least 8 bytes inside the block.
const BYTE* SequenceHeader(const AM_MEDIA_TYPE* mt, size_t lengthOffset, size_t headerOffset)
{
    if (mt->cbFormat < headerOffset)
        return nullptr;
    DWORD length;
    std::memcpy(&length, mt->pbFormat + lengthOffset, sizeof(length));
    if (length < 8 || length > mt->cbFormat - headerOffset)
        return nullptr;
    const BYTE* h = mt->pbFormat + headerOffset;
    return h[0] == 0 && h[1] == 0 && h[2] == 1 && h[3] == 0xB3 ? h : nullptr;
}

}  // namespace

int CountFilterPins(IBaseFilter* filter, FilterPinCounts* counts)
{
    FilterPinCounts c;
    WalkPins(filter, [&](IPin* pin, PIN_DIRECTION dir) {
        const bool connected = IsConnected(pin);
        if (dir == PINDIR_INPUT) {
            ++c.inputs;
            c.connectedInputs += connected;
        } else {
            ++c.outputs;
            c.connectedOutputs += connected;
        }
        return false;
    });
    if (counts)
        *counts = c;
    return c.inputs + c.outputs;
}

bool IsSplitterFilter(IBaseFilter* filter, bool connectedOnly)
{
    FilterPinCounts c;
    CountFilterPins(filter, &c);
    return (connectedOnly ? c.connectedOutputs : c.outputs) > 1;
}

bool HasNoOutputPins(IBaseFilter* filter)
{
    FilterPinCounts c;
    CountFilterPins(filter, &c);
    return c.outputs == 0;
}

HRESULT GetConnectedVideoSize(IUnknown* rendererOrGraph, long* width, long* height)
{
    if (!width || !height)
        return E_POINTER;
    CComQIPtr<IBasicVideo, &IID_IBasicVideo> video(rendererOrGraph);
    if (!video)
        return E_NOINTERFACE;
    // Wine's renderers read the size from their input's type without checking
    // that the input is connected, and fault before it is (Windows answers
    // VFW_E_NOT_CONNECTED); the graph forwards the question to them.
    auto unconnected = [](IBaseFilter* filter) {
        FilterPinCounts c;
        CountFilterPins(filter, &c);
        return c.connectedInputs == 0;
    };
    if (CComQIPtr<IFilterGraph, &IID_IFilterGraph> graph{rendererOrGraph}) {
        CComPtr<IEnumFilters> filters;
        if (FAILED(graph->EnumFilters(&filters)) || !filters)
            return E_FAIL;
        for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release())
            if (CComQIPtr<IBasicVideo, &IID_IBasicVideo>{f.p} && unconnected(f))
                return VFW_E_NOT_CONNECTED;
    } else if (CComQIPtr<IBaseFilter, &IID_IBaseFilter> filter{rendererOrGraph}; !filter || unconnected(filter)) {
        return VFW_E_NOT_CONNECTED;
    }
    return video->GetVideoSize(width, height);
}

bool IsAudioRenderer(IBaseFilter* filter)
{
    if (!filter)
        return false;
    FilterPinCounts c;
    CountFilterPins(filter, &c);
    CComPtr<IBasicAudio> audio;
    if (c.connectedInputs > 0 && c.outputs == 0 &&
        SUCCEEDED(filter->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio))) && audio) {
        bool decided = false, isAudio = false;
        WalkPins(filter, [&](IPin* pin, PIN_DIRECTION) {
            AM_MEDIA_TYPE mt = {};
            if (FAILED(pin->ConnectionMediaType(&mt)))
                return false;
            isAudio = mt.majortype == MEDIATYPE_Audio;
            FreeType(mt);
            decided = true;
            return true;
        });
        if (decided)
            return isAudio;
    }
    const CLSID clsid = GetFilterClsid(filter);
    return std::any_of(std::begin(kKnownAudioRenderers), std::end(kKnownAudioRenderers),
                       [&](const GUID& g) { return IsEqualCLSID(g, clsid); });
}

IPin* FindUpstreamPin(IBaseFilter* filter, IPin* input)
{
    IPin* upstream = nullptr;
    auto peerOf = [&](IPin* pin) {
        CComPtr<IPin> peer;
        if (FAILED(pin->ConnectedTo(&peer)) || !peer)
            return false;
        upstream = peer.p;  // the connection keeps the peer alive
        return true;
    };
    if (input) {
        if (!filter)
            return nullptr;
        peerOf(input);
        return upstream;
    }
    WalkPins(filter, [&](IPin* pin, PIN_DIRECTION dir) { return dir == PINDIR_INPUT && peerOf(pin); });
    return upstream;
}

IBaseFilter* FindUpstreamFilter(IBaseFilter* filter, IPin* input)
{
    return GetPinOwner(FindUpstreamPin(filter, input));
}

IPin* FindFirstPin(IBaseFilter* filter, PIN_DIRECTION dir)
{
    return WalkPins(filter, [&](IPin*, PIN_DIRECTION d) { return d == dir; });
}

IPin* FindFirstFreePin(IBaseFilter* filter, PIN_DIRECTION dir)
{
    return WalkPins(filter, [&](IPin* pin, PIN_DIRECTION d) { return d == dir && !IsConnected(pin); });
}

IBaseFilter* FindFilterByClsid(REFCLSID clsid, IFilterGraph* graph)
{
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return nullptr;
    for (CComPtr<IBaseFilter> filter; filters->Next(1, &filter, nullptr) == S_OK; filter.Release()) {
        CLSID id;
        if (SUCCEEDED(filter->GetClassID(&id)) && IsEqualCLSID(id, clsid))
            return filter.p;  // the graph holds its own reference
    }
    return nullptr;
}

IBaseFilter* FindFilterByClsidString(const wchar_t* clsid, IFilterGraph* graph)
{
    CLSID id = GUID_NULL;
    if (!clsid || FAILED(CLSIDFromString(const_cast<LPOLESTR>(clsid), &id)))
        id = GUID_NULL;
    return FindFilterByClsid(id, graph);
}

IBaseFilter* GetPinOwner(IPin* pin)
{
    PIN_INFO info = {};
    return QueryPinInfoBorrowed(pin, info) ? info.pFilter : nullptr;
}

CLSID GetFilterClsid(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (!filter || FAILED(filter->GetClassID(&clsid)))
        clsid = GUID_NULL;
    return clsid;
}

CLSID GetPinFilterClsid(IPin* pin)
{
    return GetFilterClsid(GetPinOwner(pin));
}

std::wstring QueryFilterName(IBaseFilter* filter)
{
    FILTER_INFO info = {};
    if (!filter || FAILED(filter->QueryFilterInfo(&info)))
        return {};
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

std::wstring QueryPinName(IPin* pin)
{
    PIN_INFO info = {};
    if (!QueryPinInfoBorrowed(pin, info))
        return {};
    std::wstring name = info.achName;
    // Some filters start their pin names with a control character.
    if (name.size() >= 6 && name[0] == L'\x19' && name.compare(1, 5, L"Apple") == 0)
        name.erase(0, 1);
    return name;
}

void ExtractMediaTypePairs(IPin* pin, std::vector<GUID>& pairs)
{
    pairs.clear();
    CComPtr<IEnumMediaTypes> types;
    if (!pin || FAILED(pin->EnumMediaTypes(&types)) || !types)
        return;
    AM_MEDIA_TYPE* mt = nullptr;
    while (types->Next(1, &mt, nullptr) == S_OK && mt) {
        bool seen = false;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            seen |= pairs[i] == mt->majortype && pairs[i + 1] == mt->subtype;
        if (!seen) {
            pairs.push_back(mt->majortype);
            pairs.push_back(mt->subtype);
        }
        FreeType(*mt);
        CoTaskMemFree(mt);
        mt = nullptr;
    }
}

bool GetBitmapInfoHeader(const AM_MEDIA_TYPE* mt, BITMAPINFOHEADER* bih)
{
    if (!mt || !bih)
        return false;
    size_t offset;
    if (IsVideoInfo(mt->formattype))
        offset = offsetof(VIDEOINFOHEADER, bmiHeader);
    else if (IsVideoInfo2(mt->formattype))
        offset = offsetof(VIDEOINFOHEADER2, bmiHeader);
    else
        return false;
    if (!mt->pbFormat || mt->cbFormat < offset + sizeof(BITMAPINFOHEADER))
        return false;
    std::memcpy(bih, mt->pbFormat + offset, sizeof(BITMAPINFOHEADER));
    return true;
}

bool GetVideoDimensions(const AM_MEDIA_TYPE* mt, int& width, int& height, int& aspectX, int& aspectY)
{
    width = height = aspectX = aspectY = 0;
    if (!mt || !mt->pbFormat)
        return false;
    int64_t ax, ay;
    if (IsVideoInfo(mt->formattype)) {
        if (mt->cbFormat < sizeof(VIDEOINFOHEADER))
            return false;
        VIDEOINFOHEADER vih;
        std::memcpy(&vih, mt->pbFormat, sizeof(vih));
        width = vih.bmiHeader.biWidth;
        height = std::abs(vih.bmiHeader.biHeight);
        ax = int64_t(vih.bmiHeader.biYPelsPerMeter) * width;
        ay = int64_t(vih.bmiHeader.biXPelsPerMeter) * height;
    } else if (IsVideoInfo2(mt->formattype)) {
        if (mt->cbFormat < sizeof(VIDEOINFOHEADER2))
            return false;
        VIDEOINFOHEADER2 vih;
        std::memcpy(&vih, mt->pbFormat, sizeof(vih));
        width = vih.bmiHeader.biWidth;
        height = std::abs(vih.bmiHeader.biHeight);
        ax = vih.dwPictAspectRatioX;
        ay = vih.dwPictAspectRatioY;
    } else {
        return false;
    }
    if (ax == 0 || ay == 0) {
        ax = width;
        ay = height;
    }

    const BYTE* seq = nullptr;
    if (mt->formattype == FORMAT_MPEGVideo)
        seq = SequenceHeader(mt, offsetof(MPEG1VIDEOINFO, cbSequenceHeader), offsetof(MPEG1VIDEOINFO, bSequenceHeader));
    else if (mt->formattype == FORMAT_MPEG2Video)
        seq =
            SequenceHeader(mt, offsetof(MPEG2VIDEOINFO, cbSequenceHeader), offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
    if (seq) {
        width = seq[4] << 4 | seq[5] >> 4;
        height = (seq[5] & 0x0F) << 8 | seq[6];
        const int code = seq[7] >> 4;
        if (mt->formattype == FORMAT_MPEGVideo) {
            // Pel aspect ratios of MPEG-1 video, codes 1 to 14.
            static const double kPelAspect[16] = {1.0,    1.0,    0.6735, 0.7031, 0.7615, 0.8055, 0.8437, 0.8935,
                                                  0.9157, 0.9815, 1.0255, 1.0695, 1.095,  1.1575, 1.2015, 1.0};
            ax = static_cast<int64_t>(width / kPelAspect[code] + 0.5);
            ay = height;
        } else if (code == 2) {
            ax = 4, ay = 3;
        } else if (code == 3) {
            ax = 16, ay = 9;
        } else if (code == 4) {
            ax = 221, ay = 100;
        } else {
            ax = width, ay = height;
        }
    }
    const uint64_t divisor = std::gcd(static_cast<uint64_t>(std::abs(ax)), static_cast<uint64_t>(std::abs(ay)));
    if (divisor) {
        ax /= static_cast<int64_t>(divisor);
        ay /= static_cast<int64_t>(divisor);
    }
    aspectX = static_cast<int>(ax);
    aspectY = static_cast<int>(ay);
    return true;
}
