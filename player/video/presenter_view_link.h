// Where the presenters reach the play view: the window that hears of device
// recreations. The play view registers itself when it exists; none at first.
#pragma once

#include <windows.h>

// Posted (never sent) to the view after the presenter recreated its device.
constexpr UINT kPresenterNotifyMessage = 0x3902;

void SetPresenterViewWindow(HWND view);
HWND PresenterViewWindow();
