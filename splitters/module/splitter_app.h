// The library's application object: attaches the class table when the
// library loads and detaches it when it unloads.
#pragma once

#include "platform/mfcwin/winapp.h"

class CSplitterApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()
};
