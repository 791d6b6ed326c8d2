// What the overlay's commands ask of the script player: one registration
// point, bound by the program to the play view's own operations; the
// script classes may bind theirs.
#pragma once

namespace OvMMPlayer {

class OverlayScriptPlayer {
public:
    virtual ~OverlayScriptPlayer() = default;
    virtual bool IsBoundToView() const = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;  // pauses when playing
    virtual void Forward() = 0;
    virtual void Backward() = 0;
    virtual void Seek(int seconds) = 0;
    virtual void SetVolume(int percent) = 0;  // with its on-screen text
    virtual void Mute() = 0;
};

// Null detaches; without one the commands that need it do nothing.
void SetOverlayScriptPlayer(OverlayScriptPlayer* player);
OverlayScriptPlayer* GetOverlayScriptPlayer();
// The program's: the current play view's operations.
OverlayScriptPlayer* GetViewScriptPlayer();

}  // namespace OvMMPlayer
