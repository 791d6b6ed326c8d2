#include "platform/mfc/afxfind.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_hasNext = m_found = false;
    m_root.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    CString pattern = pstrName && *pstrName ? pstrName : L"*.*";
    m_hFind = ::FindFirstFileW(pattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hasNext = true;

    int slash = std::max(pattern.ReverseFind(L'\\'), pattern.ReverseFind(L'/'));
    CString folder = slash < 0 ? CString(L".") : pattern.Left(slash + 1);
    wchar_t full[MAX_PATH];
    DWORD n = ::GetFullPathNameW(folder, MAX_PATH, full, nullptr);
    m_root = n && n < MAX_PATH ? CString(full, static_cast<int>(n)) : folder;
    if (m_root.GetLength() > 3)
        m_root.TrimRight(L"\\/");  // keep "C:\"
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext)
        return FALSE;
    m_cur = m_next;
    m_found = true;
    m_hasNext = ::FindNextFileW(m_hFind, &m_next) != FALSE;
    return m_hasNext;
}

CString CFileFind::GetFilePath() const
{
    CString path = m_root;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\' && path[path.GetLength() - 1] != L'/')
        path += L'\\';
    return path + m_cur.cFileName;
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (wcscmp(m_cur.cFileName, L".") == 0 || wcscmp(m_cur.cFileName, L"..") == 0);
}
