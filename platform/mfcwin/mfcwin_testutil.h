#pragma once
// Shared pieces of the window-layer tests: the program's application object
// and a bounded message pump.
#include "platform/mfcwin/afxwin.h"

#include <functional>
#include <vector>

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"VazMfcWinTests") {}
    // Message boxes are answered here instead of being shown.
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    BOOL InitInstance() override { return onInit ? onInit(this) : TRUE; }
    int ExitInstance() override;

    std::vector<CString> boxes;
    int boxAnswer = IDOK;
    std::function<BOOL(TestApp*)> onInit;
    int exitCalls = 0;
};

TestApp& TheTestApp();

// Pumps this thread's messages through the layer until done() or the time-out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Drops whatever is queued for this thread (including a WM_QUIT).
void DrainMessages();
