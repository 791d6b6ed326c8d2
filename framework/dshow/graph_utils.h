// Free helpers on DirectShow graphs, pins, filters and format blocks, shared
// by the player and the splitter library. Pins and filters handed out by the
// finders are borrowed: the graph or filter keeps them alive and the caller
// does not release them. A null filter or pin gives zero counts, a null
// result or an empty text.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

struct FilterPinCounts {
    int inputs = 0;
    int outputs = 0;
    int connectedInputs = 0;
    int connectedOutputs = 0;
};
// inputs + outputs.
int CountFilterPins(IBaseFilter* filter, FilterPinCounts* counts = nullptr);
// More than one output pin (connected ones only when asked).
bool IsSplitterFilter(IBaseFilter* filter, bool connectedOnly);
bool HasNoOutputPins(IBaseFilter* filter);
// An audio sink by its connection type, else one of the known renderer classes.
bool IsAudioRenderer(IBaseFilter* filter);
// IBasicVideo::GetVideoSize of a video renderer, or of a graph (which asks
// its filters that have the interface); VFW_E_NOT_CONNECTED while such a
// renderer has no connected input.
HRESULT GetConnectedVideoSize(IUnknown* rendererOrGraph, long* width, long* height);

// The output pin feeding the given input pin, or the first connected input.
IPin* FindUpstreamPin(IBaseFilter* filter, IPin* input = nullptr);
IBaseFilter* FindUpstreamFilter(IBaseFilter* filter, IPin* input = nullptr);
IPin* FindFirstPin(IBaseFilter* filter, PIN_DIRECTION dir);
IPin* FindFirstFreePin(IBaseFilter* filter, PIN_DIRECTION dir);
IBaseFilter* FindFilterByClsid(REFCLSID clsid, IFilterGraph* graph);
// A braced CLSID text; one that does not convert searches for GUID_NULL.
IBaseFilter* FindFilterByClsidString(const wchar_t* clsid, IFilterGraph* graph);
IBaseFilter* GetPinOwner(IPin* pin);
// GUID_NULL for a null filter or a failing call.
CLSID GetFilterClsid(IBaseFilter* filter);
CLSID GetPinFilterClsid(IPin* pin);
std::wstring QueryFilterName(IBaseFilter* filter);
std::wstring QueryPinName(IPin* pin);
// Major type and subtype of every type the pin offers, as consecutive pairs
// without repeats.
void ExtractMediaTypePairs(IPin* pin, std::vector<GUID>& pairs);

// The bitmap header of the video format blocks; false for other formats and
// for blocks too short to hold it.
bool GetBitmapInfoHeader(const AM_MEDIA_TYPE* mt, BITMAPINFOHEADER* bih);
// Picture size and aspect ratio (reduced); false for other formats and for
// blocks too short for the fields read.
bool GetVideoDimensions(const AM_MEDIA_TYPE* mt, int& width, int& height, int& aspectX, int& aspectY);

// {D2667A7E-4055-4244-A65F-DDDDF2B74BD7}: the Dirac video format block, laid out as VIDEOINFOHEADER2.
inline constexpr GUID FORMAT_DiracVideoInfo = {
    0xD2667A7E, 0x4055, 0x4244, {0xA6, 0x5F, 0xDD, 0xDD, 0xF2, 0xB7, 0x4B, 0xD7}};
