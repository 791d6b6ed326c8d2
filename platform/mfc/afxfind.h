// CFileFind: walks the files matching a pattern. FindFile starts the search;
// each FindNextFile makes the next match current and returns FALSE when that
// match is the last one, so the loop is
//   BOOL more = finder.FindFile(L"C:\\dir\\*.*");
//   while (more) { more = finder.FindNextFile(); use(finder.GetFilePath()); }
#pragma once

#include "platform/mfc/afxexcept.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override;

    // A null pattern means "*.*" in the current folder.
    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const { return m_cur.cFileName; }
    CString GetFilePath() const;
    CString GetFileTitle() const;  // the name without its extension
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const { return (static_cast<ULONGLONG>(m_cur.nFileSizeHigh) << 32) | m_cur.nFileSizeLow; }
    BOOL GetLastWriteTime(FILETIME* pTime) const { return Time_(m_cur.ftLastWriteTime, pTime); }
    BOOL GetCreationTime(FILETIME* pTime) const { return Time_(m_cur.ftCreationTime, pTime); }
    BOOL GetLastAccessTime(FILETIME* pTime) const { return Time_(m_cur.ftLastAccessTime, pTime); }

    BOOL MatchesMask(DWORD dwMask) const { return m_found && (m_cur.dwFileAttributes & dwMask) != 0; }
    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }

private:
    BOOL Time_(const FILETIME& t, FILETIME* out) const
    {
        if (!m_found || !out)
            return FALSE;
        *out = t;
        return TRUE;
    }

    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_next = {};  // fetched, not yet current
    WIN32_FIND_DATAW m_cur = {};
    bool m_hasNext = false;
    bool m_found = false;  // m_cur holds a match
    CString m_root;        // folder of the pattern, full path, no trailing separator
};
