// Setting the playback rate of a whole graph.
#pragma once

#include <windows.h>
#include <control.h>
#include <strmif.h>

namespace OvMMPlayer::Player {

// The graph's IMediaSeeking::SetRate, with its answer; where the graph keeps
// no rate, the renderers are told instead.
HRESULT SetGraphRate(IFilterGraph* graph, IMediaSeeking* seeking, double rate);
HRESULT SetGraphRate(IFilterGraph* graph, IMediaPosition* position, double rate);

}  // namespace OvMMPlayer::Player
