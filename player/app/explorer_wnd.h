#pragma once
// A child window hosting the shell's web browser control, creatable by its
// class name.
#include "platform/mfcwin/olecontrol.h"

inline constexpr CLSID CLSID_ShellWebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

class CExplorer : public COleControlWnd {
    DECLARE_DYNCREATE(CExplorer)

public:
    // The class name and the creation context are not used.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr);
};
