// The one place where the parts a player needs from the play view and the
// skin script plug in. Whatever is not plugged in counts as absent: no play
// view (screen mode 0, no window, no OSD) and no script.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace OvMMPlayer::Option {
class Value;
}

namespace OvMMPlayer::Util {
class FilterDirector;
}

namespace OvMMPlayer::Player {

// The graph director whose graph the players play.
OvMMPlayer::Util::FilterDirector* Director();

struct PlayerNeighbours {
    // The play view's screen mode (1 normal, 2..4 full screen, 5 compact).
    std::function<int()> screenMode;
    // The play view's window; its client device context measures subtitle fonts.
    std::function<HWND()> viewWindow;
    // The name of the enabled subtitle stream of the graph.
    std::function<std::wstring()> currentSubtitleName;
    // Gives the renderer's OSD and the image OSD the scale, under the view's OSD lock.
    std::function<void(float scale)> scaleOsds;
    // The play view's volume: true when the player accepted it; the Audio
    // "Volume" option when present, else the player's.
    std::function<bool(int percent)> setViewVolume;
    std::function<int()> getViewVolume;
};

PlayerNeighbours& GetPlayerNeighbours();

// Option values as numbers (a boolean, integer, percent, colour, range
// position or group selection) and texts; false when the value is missing.
bool ReadValueNumber(Option::Value* value, int* number);
// The number of a value, 0 when it is missing or holds none.
int ValueNumber(Option::Value* value);
bool ReadOptionNumber(int page, int value, int* number);
bool ReadOptionText(int page, int value, std::wstring* text);

}  // namespace OvMMPlayer::Player
