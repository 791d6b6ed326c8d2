// Swapping the audio renderer of a built graph while keeping its position and state.
#include "player/graph/filter_director.h"

#include "framework/dshow/filter_identity.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/running_filters.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "player/filters/audio/audio_switcher.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/playback_state.h"

namespace OvMMPlayer::Util {

HRESULT FilterDirector::ConnectAudioDevice(IPin* upstream, const std::wstring& device)
{
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (!graph)
        return E_FAIL;
    CComPtr<IBaseFilter> renderer;
    HRESULT hr = AddDeviceFilter(graph, device.c_str(), &renderer);
    if (FAILED(hr))
        return hr;
    hr = graph->ConnectToFilterDirect(upstream, renderer, nullptr);
    if (FAILED(hr))
        graph->RemoveFilter(renderer);
    return hr;
}

// A device that cannot be connected gets the previous renderer back, connected
// where it was, and its error is returned: the graph never goes silent while
// reporting success.
HRESULT FilterDirector::ChangeAudioRenderer(const std::wstring& device)
{
    // Without the graph lock: the swap stops and runs the graph.
    CComPtr<IGraphBuilder2> graph = GetGraph();
    if (!graph)
        return E_FAIL;
    CComQIPtr<IMediaControl> control(graph);
    CComQIPtr<IMediaSeeking> seeking(graph);
    HRESULT result = S_OK;

    PlaybackState saved = StopKeepingState(control, seeking);
    CComPtr<IBaseFilter> old = FindAudioRenderer();
    if (old) {
        CComPtr<IPin> upstream = FindUpstreamPin(old);
        if (upstream) {
            const std::wstring oldName = QueryFilterName(old);
            graph->RemoveDownstream(upstream);
            graph->RemoveFilter(old);
            result = ConnectAudioDevice(upstream, device);
            if (FAILED(result)) {
                if (SUCCEEDED(graph->AddFilter(old, oldName.c_str())))
                    graph->ConnectToFilterDirect(upstream, old, nullptr);
            }
        }
    }
    RestoreState(control, seeking, saved);

    if (!old) {
        saved = StopKeepingState(control, seeking);
        CComPtr<IPin> output;
        if (IBaseFilter* switcher = FindFilterByClsid(CLSID_AudioSwitcherFilter, graph))
            output = FindFirstPin(switcher, PINDIR_OUTPUT);
        if (output) {
            graph->RemoveDownstream(output);
            result = ConnectAudioDevice(output, device);
        }
        RestoreState(control, seeking, saved);
        if (output && SUCCEEDED(result))
            RestoreState(control, seeking, StopKeepingState(control, seeking));
    }
    Singleton<RunningFilterInfo>::Instance()->Refresh(graph);
    if (CPlayView* view = GetPlayView(); view && GetGraphNeighbours().refreshFilterInfoDialog)
        GetGraphNeighbours().refreshFilterInfoDialog(view);
    return result;
}

}  // namespace OvMMPlayer::Util
