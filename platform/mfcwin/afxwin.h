#pragma once
// Umbrella header of the class library's window half: application and
// threads, windows and message maps, dialogs and data exchange, standard
// controls, GDI and menus. Includes the non-GUI half (platform/mfc/afx.h).
// Before windows.h, so socket users need no order; a file that brought
// windows.h (with the old Winsock) in first keeps it.
#if !defined(_WINSOCKAPI_) || defined(_WINSOCK2API_)
#include <winsock2.h>
#endif
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "platform/mfc/afx.h"
#include "platform/mfcwin/wingeom.h"
#include "platform/mfcwin/tempmap.h"
#include "platform/mfcwin/msgmap.h"
#include "platform/mfcwin/cmdtarget.h"
#include "platform/mfcwin/gdi.h"
#include "platform/mfcwin/menu.h"
#include "platform/mfcwin/wnd.h"
#include "platform/mfcwin/framewnd.h"
#include "platform/mfcwin/stdctrl.h"
#include "platform/mfcwin/winthread.h"
#include "platform/mfcwin/winapp.h"
#include "platform/mfcwin/dialog.h"
#include "platform/mfcwin/ddx.h"

// Placeholder of the document/view creation context (frames come later).
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CWnd* m_pCurrentFrame = nullptr;
};
