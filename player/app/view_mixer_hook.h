#pragma once
// The system mixer the view opens for its own window, so that the mixer's
// change notices (MM_MIXM_CONTROL_CHANGE) reach it. The mixer's own code
// registers its maker at start-up; without one the view has no mixer.
#include <windows.h>

class ViewMixer {
public:
    virtual ~ViewMixer() = default;
    // Percent of the line of a component type, -1 on error.
    virtual int GetVolume(DWORD componentType) = 0;
    // The mixer's result code, 0 on success.
    virtual int SetVolume(int percent, DWORD componentType) = 0;
};

using ViewMixerMaker = ViewMixer* (*)(HWND window);
void SetViewMixerMaker(ViewMixerMaker maker);
ViewMixerMaker GetViewMixerMaker();
