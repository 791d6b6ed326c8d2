#pragma once
// Wide texts that go with a window or thread message, as tickets into one table of
// this process (framework/threading/ticket_table.h): never as pointers.
#include <windows.h>

#include <string>

namespace OvMMPlayer::SubtitleWeb {

// Files a copy of the text; its ticket, never 0.
UINT_PTR NewMessageText(const std::wstring& text);
// Takes the text of a ticket out; "" for 0 or a ticket not filed here.
std::wstring TakeMessageText(UINT_PTR ticket);
// Drops without reading.
void FreeMessageText(UINT_PTR ticket);

// Posts the message with the text's ticket as wParam (lParam kept) or, with
// textInLParam, as lParam; drops the text again when the post fails.
bool PostMessageText(HWND window, UINT message, const std::wstring& text, UINT_PTR other, bool textInLParam);
bool PostThreadMessageText(DWORD thread, UINT message, const std::wstring& text);

}  // namespace OvMMPlayer::SubtitleWeb
