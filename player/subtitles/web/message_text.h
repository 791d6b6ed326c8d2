#pragma once
// Wide texts that change owner with a window or thread message: the sender
// allocates, the receiver frees. Both sides use these two, so the pair
// always matches.
#include <windows.h>

#include <string>

namespace OvMMPlayer::SubtitleWeb {

// A heap copy of the text, null when it cannot be made.
wchar_t* NewMessageText(const std::wstring& text);
// Takes a text out of a message parameter and frees it; null gives "".
std::wstring TakeMessageText(UINT_PTR parameter);
// Frees without reading.
void FreeMessageText(UINT_PTR parameter);

// Posts the message with the text as wParam (lParam kept) or, with
// textInLParam, as lParam; frees it again when the post fails.
bool PostMessageText(HWND window, UINT message, const std::wstring& text, UINT_PTR other, bool textInLParam);
bool PostThreadMessageText(DWORD thread, UINT message, const std::wstring& text);

}  // namespace OvMMPlayer::SubtitleWeb
