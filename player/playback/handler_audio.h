// What the player handler hands the graph's audio switcher (kept apart
// because the switcher's header and the splitters' interfaces both declare
// the stream switcher's pin interface).
#pragma once

#include "platform/atl/atlbase.h"

struct IAudioSwitcherFilter;

namespace OvMMPlayer {

// The graph's audio switcher control; null without a switcher.
CComPtr<IAudioSwitcherFilter> AudioSwitcherControl();

// These do nothing without a switcher in the graph.
void SetAudioSwitcherRate(float rate);
void SetAudioSwitcherTempoCorrection(bool on);
// The message the switcher posts to the window after its next time-stamp
// restart (a seek's new segment); a null window switches it off.
void SetAudioSwitcherNotice(HWND window, UINT message);

}  // namespace OvMMPlayer
