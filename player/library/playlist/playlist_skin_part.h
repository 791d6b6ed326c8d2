#pragma once
// What the playlist window takes of a skin's "play_list" part. Until the
// skin loader reads it, the program binds the built-in part below.
#include <windows.h>

namespace OvMMPlayer {

struct PlayListSkinPart {
    COLORREF text = RGB(255, 255, 255);
    COLORREF back = RGB(0, 0, 0);
    COLORREF select = RGB(215, 210, 235);
    COLORREF active = RGB(215, 0, 235);
    COLORREF activeText = RGB(0, 0, 0);
    HRGN region = nullptr;  // the skin picture's window region; none: rectangular
    SIZE minimum = {320, 400};
};

// False: the skin has no valid playlist part.
using PlayListSkinSource = bool (*)(PlayListSkinPart& part);
void SetPlayListSkinSource(PlayListSkinSource source);
bool GetPlayListSkinPart(PlayListSkinPart& part);
// The built-in part: the default colours, no region, 320 x 400.
bool BuiltInPlayListSkinPart(PlayListSkinPart& part);

}  // namespace OvMMPlayer
