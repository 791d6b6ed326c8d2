#include "player/playback/renderer_video_window.h"

#include <strmif.h>

namespace OvMMPlayer::Player {

// The filter the graph itself forwards to: the first of its list that has
// the interface.
CComPtr<IVideoWindow> RendererVideoWindow(IUnknown* graph)
{
    CComQIPtr<IFilterGraph, &IID_IFilterGraph> filters = graph;
    CComPtr<IEnumFilters> list;
    if (!filters || FAILED(filters->EnumFilters(&list)) || !list)
        return {};
    for (CComPtr<IBaseFilter> filter; list->Next(1, &filter, nullptr) == S_OK; filter.Release()) {
        CComPtr<IVideoWindow> window;
        if (SUCCEEDED(filter->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&window))) && window)
            return window;
    }
    return {};
}

}  // namespace OvMMPlayer::Player
