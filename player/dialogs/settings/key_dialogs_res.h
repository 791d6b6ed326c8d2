// Templates of the add-or-edit dialog of one key binding and the mouse-button
// page.
#pragma once

#define IDD_ADD_SHORTCUT 162
#define IDD_SET_MOUSE 141
