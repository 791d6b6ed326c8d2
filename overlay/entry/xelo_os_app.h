// The overlay library's application object: in every process that maps the
// library it decides whether the hook client may run there.
#pragma once

#include "platform/mfcwin/afxwin.h"

class CXeloOSApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// Hosts in which the overlay stays idle: the shell, browsers, the player,
// tools and screen savers.
bool IsExcludedHost();
bool IsExcludedHostPath(const wchar_t* path);
