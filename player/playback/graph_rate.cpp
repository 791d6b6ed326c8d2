#include "player/playback/graph_rate.h"

#include "framework/dshow/graph_utils.h"
#include "platform/atl/atlbase.h"

#include <control.h>

namespace OvMMPlayer::Player {

namespace {

// Wine's filter graph answers IMediaSeeking::SetRate and IMediaPosition::put_Rate
// with S_OK, keeps nothing (the rate reads back as 1.0) and tells no filter.
// The renderers pass a rate upstream to the source the way the graph does on
// Windows, so where the graph kept nothing they are told here.
HRESULT TellRenderers(IFilterGraph* graph, double rate, HRESULT hr)
{
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)))
        return hr;
    HRESULT result = E_NOTIMPL;
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
        CComPtr<IMediaSeeking> renderer;
        if (!HasNoOutputPins(f) || FAILED(f->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&renderer))))
            continue;
        const HRESULT r = renderer->SetRate(rate);
        if (FAILED(r) && r != E_NOTIMPL)
            return r;
        if (SUCCEEDED(r))
            result = r;
    }
    return result == E_NOTIMPL ? hr : result;
}

}  // namespace

HRESULT SetGraphRate(IFilterGraph* graph, IMediaSeeking* seeking, double rate)
{
    const HRESULT hr = seeking->SetRate(rate);
    double kept = 0;
    if (FAILED(hr) || (SUCCEEDED(seeking->GetRate(&kept)) && kept == rate))
        return hr;
    return TellRenderers(graph, rate, hr);
}

HRESULT SetGraphRate(IFilterGraph* graph, IMediaPosition* position, double rate)
{
    const HRESULT hr = position->put_Rate(rate);
    double kept = 0;
    if (FAILED(hr) || (SUCCEEDED(position->get_Rate(&kept)) && kept == rate))
        return hr;
    return TellRenderers(graph, rate, hr);
}

}  // namespace OvMMPlayer::Player
