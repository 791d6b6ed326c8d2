/*
 * Lets a caller change a graph that must be stopped: one call returns a snapshot by value, the
 * other takes it back, and nothing is held here in between.
 */
#include "player/graph/playback_state.h"

namespace OvMMPlayer::Util {

PlaybackState StopKeepingState(IMediaControl* control, IMediaSeeking* seeking)
{
    PlaybackState saved;
    if (!control || FAILED(control->GetState(1000, &saved.state)))
        saved.state = -1;
    if (control && saved.state == State_Running)
        control->Pause();
    // Read before Stop, so that the saved position is the one playback had reached.
    if (seeking && SUCCEEDED(seeking->GetCurrentPosition(&saved.position)))
        saved.havePosition = true;
    if (control)
        control->Stop();
    return saved;
}

void RestoreState(IMediaControl* control, IMediaSeeking* seeking, const PlaybackState& saved)
{
    // A state of -1 still seeks back, but is not run.
    if (seeking && saved.havePosition && saved.state != State_Stopped) {
        LONGLONG position = saved.position;
        seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    if (control && seeking && saved.state == State_Running)
        control->Run();
}

}  // namespace OvMMPlayer::Util
