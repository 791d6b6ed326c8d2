/*
 * Creation goes to the control-hosting base, with the browser's CLSID replacing a window class.
 */
#include "player/app/explorer_wnd.h"

IMPLEMENT_DYNCREATE(CExplorer, CWnd)

BOOL CExplorer::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*)
{
    return CreateControl(CLSID_ShellWebBrowser, windowName, style, rect, parent, id);
}
