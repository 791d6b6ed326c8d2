#include "platform/mfcwin/createhook.h"

#include "platform/mfcwin/afxstate.h"

bool AfxIsAttachingInCreate(const CWnd* pWnd)
{
    return pWnd && vaz_afx::State().pWndHooked == pWnd;
}
