// Menu wrapper.
#include "platform/mfcwin/afxwin.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
using MenuTemp = vaz_afx::TempMap<CMenu, CMenu, HMENU, &CMenu::m_hMenu>;
}

HMENU CMenu::SafeHandle(const CMenu* pMenu)
{
    return pMenu ? pMenu->m_hMenu : nullptr;
}
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    return MenuTemp::FromHandle(hMenu);
}

BOOL CMenu::Attach(HMENU hMenu)
{
    return vaz_afx::AttachHandle(m_hMenu, hMenu);
}
HMENU CMenu::Detach()
{
    return vaz_afx::DetachHandle(m_hMenu);
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenuW(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBufferSetLength(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
