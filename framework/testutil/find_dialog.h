// Finding a dialog of a process the way a user would see it: visible, with
// a given control or caption. For tests that answer dialogs from outside.
#pragma once

#include <windows.h>

#include <cwchar>

// The first visible dialog of process pid that holds a control with
// controlId (0: any) and, when caption is given, carries it.
inline HWND FindDialog(DWORD pid, int controlId, const wchar_t* caption = nullptr)
{
    struct Search {
        DWORD pid;
        int id;
        const wchar_t* caption;
        HWND found;
    } search{pid, controlId, caption, nullptr};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            wchar_t cls[32] = {}, text[256] = {};
            ::GetClassNameW(hwnd, cls, 32);
            ::GetWindowTextW(hwnd, text, 256);
            if (owner == s->pid && ::IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0 &&
                (s->id == 0 || ::GetDlgItem(hwnd, s->id)) && (!s->caption || wcscmp(text, s->caption) == 0)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// FindDialog, waiting up to timeoutMs; null on a time-out.
inline HWND WaitForDialog(DWORD pid, int controlId, const wchar_t* caption, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (HWND dialog = FindDialog(pid, controlId, caption))
            return dialog;
        ::Sleep(50);
    }
    return FindDialog(pid, controlId, caption);
}
