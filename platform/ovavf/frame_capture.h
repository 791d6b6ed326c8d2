// Where a captured frame goes: a window (WM_COPYDATA), the clipboard or a file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ovavf {

// A packed device-independent bitmap: BITMAPINFOHEADER then bottom-up 32-bit rows.
std::vector<BYTE> NewPackedDib(int width, int height);
BYTE* DibPixels(std::vector<BYTE>& dib);

// Sends the bitmap with a bounded wait, so a window whose thread is busy (say in
// a graph call waiting for this very stream) cannot hold the streaming thread.
// True when the window took the message.
bool SendFrameToWindow(HWND window, ULONG_PTR index, const std::vector<BYTE>& dib, UINT timeoutMs = 2000);
bool PutFrameOnClipboard(const std::vector<BYTE>& dib);
bool WriteFrameFile(const std::wstring& path, const std::vector<BYTE>& dib);

}  // namespace ovavf
