// The mouse handlers the logo, the loading box and the video window share,
// so that right-clicks, drags and the wheel on any of them act on the player
// window, their parent. Points are relative to the window.
#pragma once

#include "overlay/d3dui/d3d_window.h"

constexpr int kWheelCommand = 65546;

namespace ContentMouse {
// The player window's context menu at the window's corner + point; 1 when opened.
int ContextMenu(D3DWindow* window, POINT point);
// A left drag moves the player window.
int Drag(D3DWindow* window, WPARAM keys, POINT point);
// The player window's volume command.
int Wheel(D3DWindow* window, UINT16 delta);
}  // namespace ContentMouse
