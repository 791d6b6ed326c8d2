// The file open/save dialog.
#include "platform/mfcwin/afxdlgs.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt)
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszDefExt)
        m_ofn.lpstrDefExt = m_strDefExt;
    if (lpszFileName)
        wcsncpy(m_szFileName, lpszFileName, MAX_PATH - 1);
    if (lpszFilter) {
        // '|' separates the pairs; the system wants NULs and a double NUL at the end.
        m_strFilter = lpszFilter;
        if (m_strFilter.IsEmpty() || m_strFilter[m_strFilter.GetLength() - 1] != L'|')
            m_strFilter += L'|';
        m_strFilter += L'|';
        m_strFilter.Replace(L'|', L'\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal()
{
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_ofn.hwndOwner = pOwner ? pOwner->GetTopLevelParent()->GetSafeHwnd() : nullptr;
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCWSTR buffer = m_ofn.lpstrFile;
    auto p = reinterpret_cast<LPCWSTR>(pos);
    if (!p)
        return CString();
    if (p == buffer) {
        size_t len = wcslen(buffer);
        // One string: a single complete path. More: a folder, then names in it.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || buffer[len + 1] == 0) {
            pos = nullptr;
            return CString(buffer);
        }
        p = buffer + len + 1;
    }
    CString name(p);
    LPCWSTR next = p + name.GetLength() + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<LPWSTR>(next)) : nullptr;
    if (name.Find(L':') >= 0 || (name.GetLength() > 0 && name[0] == L'\\'))
        return name;
    CString folder(buffer);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    return folder + name;
}

CString CFileDialog::GetPathName() const
{
    POSITION pos = GetStartPosition();
    return pos ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash < 0 ? CString() : path.Left(slash);
}
