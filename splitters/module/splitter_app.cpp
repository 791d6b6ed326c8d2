/*
 * Hands the available filter rows to the DirectShow DLL support once the base class has started,
 * and the same rows again at exit before the base class shuts down.
 */
#include "splitters/module/splitter_app.h"

#include "splitters/module/class_table.h"

BEGIN_MESSAGE_MAP(CSplitterApp, CWinApp)
END_MESSAGE_MAP()

BOOL CSplitterApp::InitInstance()
{
    if (!CWinApp::InitInstance())
        return FALSE;
    const auto& rows = AvailableFilterFactories();
    DShowDllAttach(m_hInstance, rows.data(), static_cast<int>(rows.size()));
    return TRUE;
}

int CSplitterApp::ExitInstance()
{
    const auto& rows = AvailableFilterFactories();
    DShowDllDetach(rows.data(), static_cast<int>(rows.size()));
    return CWinApp::ExitInstance();
}
