#pragma once
// The caption helpers' view of the skin widget that shows a window caption.
// Winsock first, as the caption helpers want it.
#include <winsock2.h>
#include <windows.h>

class CaptionWidget;

// The widget of that name in the sections of the window; null when none.
// The answer stays valid until the next call.
CaptionWidget* FindSkinCaptionWidget(HWND host, const wchar_t* name);
