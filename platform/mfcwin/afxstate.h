#pragma once

#include <vector>
// Per-thread state of the window layer (internal).
#include <windows.h>

class CWnd;
class CWinThread;

namespace vaz_afx {

struct ThreadState {
    MSG lastSentMsg{};         // message AfxWndProc is handling, for Default()
    CWnd* pWndInit = nullptr;  // object waiting for its window (creation hook)
    CWnd* pWndHooked = nullptr;  // object the hook is attaching, during its PreSubclassWindow
    HHOOK hCbtHook = nullptr;
    int hookDepth = 0;
    CWinThread* pThread = nullptr;  // class-library thread running here
    MSG msgCur{};                   // message the thread's loop is pumping
};

ThreadState& State();

// Handle map of permanent window objects, shared by all threads.
CWnd* LookupPermanent(HWND hWnd);
bool AddPermanent(HWND hWnd, CWnd* pWnd);
void RemovePermanent(HWND hWnd);
// The windows of this thread that have a permanent object (no system request).
std::vector<HWND> PermanentWindowsOfThisThread();
// Procedures kept for handles whose object left while another procedure sat
// on top of AfxWndProc; AfxWndProc passes their messages through.
void AddOrphan(HWND hWnd, WNDPROC pfnSuper);
WNDPROC TakeOrphan(HWND hWnd, bool remove);

}  // namespace vaz_afx
