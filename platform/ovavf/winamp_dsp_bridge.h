// What the audio transform sees of a Winamp 2 DSP module: the player's bridge
// object, handed over through IAudioTransformControl. Start before streaming,
// ProcessSamples for each block (in place; may return more frames than given,
// up to twice as many), Stop afterwards. Declared here so the player and ovavf.dll
// agree on one vtable.
#pragma once

#include <windows.h>

namespace OvMMPlayer {

class IWinamp2dspBridge {
public:
    virtual ~IWinamp2dspBridge() = default;
    virtual bool Start() = 0;
    virtual void Configure(HWND parent) = 0;
    virtual int ProcessSamples(short* samples, int frames, int bits, int channels, int rate) = 0;
    virtual void Stop() = 0;
};

}  // namespace OvMMPlayer
