// Stopping a graph for a change that needs it stopped, and bringing it back
// to the position and state it had.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <control.h>

namespace OvMMPlayer::Util {

struct PlaybackState {
    OAFilterState state = -1;  // -1 when the state could not be read
    bool havePosition = false;
    LONGLONG position = 0;
};

// Pauses a running graph, reads the position and stops it.
PlaybackState StopKeepingState(IMediaControl* control, IMediaSeeking* seeking);
// Seeks back unless the graph was stopped, and runs it again when it ran.
void RestoreState(IMediaControl* control, IMediaSeeking* seeking, const PlaybackState& saved);

}  // namespace OvMMPlayer::Util
