// A program started through the layer's WinMain: exits 0 when the
// application object was run with the command line it was given.
#include "platform/mfcwin/afxwin.h"

namespace {
class CheckApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        initialised_ = AfxGetApp() == this && m_hInstance == ::GetModuleHandleW(nullptr) &&
                       wcscmp(m_lpCmdLine, L"check-args") == 0;
        return FALSE;  // nothing to run; ExitInstance reports
    }
    int ExitInstance() override { return initialised_ ? 0 : 1; }

private:
    bool initialised_ = false;
};
CheckApp theApp;
}  // namespace
