// Operating-system services for the rest of the player: web addresses,
// ASX probes, shutting the system down, processors and thread wake-ups.
#pragma once

#include <windows.h>

#include <string>

// Opens an http or https address in the user's browser; other schemes are
// refused.
bool OpenURL(const wchar_t* address);
// 0 load it as an ASX playlist, 1 unusable, 2 not a playlist (open it).
int IsAsxPlaylistUrl(const wchar_t* address);
// HTTP GET of the address into text (UTF-8 or the system code page); false
// when the request fails, answers an error or exceeds kWebTextLimit bytes.
inline constexpr size_t kWebTextLimit = 1 << 20;
bool WebGetText(const wchar_t* address, std::wstring& text, DWORD timeout);
// Text bytes of a playlist or a web answer: UTF-8 (with or without its
// byte-order mark) when they are valid UTF-8, else the system code page.
std::wstring DecodeTextBytes(const char* bytes, size_t size);
// Never forces other programs closed: a force request becomes force-if-hung.
bool ExitWindowsWithPrivilege(UINT flags);
int GetProcessorCount();
// Number of threads (of every process) the message was posted to.
int PostMessageToAllThreads(UINT message, WPARAM wParam, LPARAM lParam);

// The calls tests must never make for real; null restores the system's.
struct ShellSeams {
    bool (*shellOpen)(const wchar_t* address) = nullptr;    // ShellExecute "open"
    bool (*browserOpen)(const wchar_t* address) = nullptr;  // the browser object
    BOOL (*exitWindows)(UINT flags, DWORD reason) = nullptr;
};
void SetShellSeams(const ShellSeams& seams);
