/*
 * Lays a C runtime stream over the handle that CFile opens, so reads, writes and seeks go through
 * the runtime's buffer and text translation. The read, write and seek methods use m_pStream
 * without testing it, so a successful Open or a caller's stream must come first. The stream owns
 * its descriptor and the descriptor owns the handle, so one fclose ends all three and m_hFile is
 * then only reset. Runtime failures are thrown as CFileException pointers, but Open reports
 * through its result and pError.
 */
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cwchar>

#include "platform/mfc/afxfile.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    if (pOpenStream)
        m_hFile = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pOpenStream)));
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CStdioFile()
{
    CFileException error;
    // error is a local that dies here, so its fields go into a heap object that the catcher must
    // Delete.
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream && m_bCloseOnDelete) {
        fclose(m_pStream);  // also closes m_hFile
        m_hFile = hFileNull;
    }
    m_pStream = nullptr;
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The handle comes from CFile so sharing and creation flags apply; the
    // stream is laid over it in the requested translation mode.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError))
        return FALSE;

    int oflags = 0;
    const wchar_t* mode = L"r";
    switch (nOpenFlags & 3) {
    case modeRead:
        oflags = _O_RDONLY;
        mode = L"r";
        break;
    case modeWrite:
        oflags = _O_WRONLY;
        mode = L"w";
        break;
    default:
        oflags = _O_RDWR;
        mode = L"r+";
        break;
    }
    bool binary = (nOpenFlags & typeBinary) != 0;
    oflags |= binary ? _O_BINARY : _O_TEXT;
    wchar_t fullMode[4];
    swprintf(fullMode, 4, L"%ls%lc", mode, binary ? L'b' : L't');

    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(m_hFile), oflags);
    if (fd != -1)
        m_pStream = _wfdopen(fd, fullMode);
    if (!m_pStream) {
        // Once a descriptor exists it owns the handle, so _close releases both; without one the
        // handle itself must be closed.
        if (fd != -1)
            _close(fd);
        else
            ::CloseHandle(m_hFile);
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
        if (pError) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = _doserrno;
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::ThrowStreamError(int cause) const
{
    // Save the system error before a further call can replace it. clearerr then drops the sticky
    // flag, so a later read that merely reaches the end of the file isn't taken for this failure.
    LONG os = _doserrno;
    clearerr(m_pStream);
    AfxThrowFileException(cause, os, m_strFileName);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    size_t got = fread(lpBuf, 1, nCount, m_pStream);
    // A short count alone means end of file and is returned as it is; only the error flag makes it
    // a failure.
    if (got < nCount && ferror(m_pStream))
        ThrowStreamError(CFileException::genericException);
    return static_cast<UINT>(got);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        ThrowStreamError(CFileException::genericException);
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (fputws(lpsz, m_pStream) == WEOF)
        ThrowStreamError(CFileException::diskFull);
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    // nMax includes the terminator, and the newline stays in the buffer, unlike in the CString
    // overload. Null means end of file.
    LPTSTR r = fgetws(lpsz, static_cast<int>(nMax), m_pStream);
    if (!r && ferror(m_pStream))
        ThrowStreamError(CFileException::genericException);
    return r;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    bool any = false;
    // Each pass takes up to 255 characters, so a 300-character line needs two: 255, then 45 and
    // the newline, which is removed. An empty line returns TRUE with an empty string; FALSE means
    // nothing was left to read.
    wchar_t buf[256];
    while (fgetws(buf, static_cast<int>(std::size(buf)), m_pStream)) {
        any = true;
        rString += buf;
        int n = rString.GetLength();
        if (n && rString[n - 1] == L'\n') {
            rString.Delete(n - 1);
            break;
        }
    }
    if (ferror(m_pStream))
        ThrowStreamError(CFileException::genericException);
    return any;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (_fseeki64(m_pStream, lOff, static_cast<int>(nFrom)) != 0)
        AfxThrowFileException(CFileException::badSeek, _doserrno, m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    __int64 pos = _ftelli64(m_pStream);
    if (pos < 0)
        AfxThrowFileException(CFileException::invalidFile, _doserrno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const
{
    __int64 here = _ftelli64(m_pStream);
    if (here < 0 || _fseeki64(m_pStream, 0, SEEK_END) != 0)
        AfxThrowFileException(CFileException::invalidFile, _doserrno, m_strFileName);
    __int64 length = _ftelli64(m_pStream);
    // Go back before testing length, so that a failed query still tries to restore the position.
    _fseeki64(m_pStream, here, SEEK_SET);
    if (length < 0)
        AfxThrowFileException(CFileException::invalidFile, _doserrno, m_strFileName);
    return static_cast<ULONGLONG>(length);
}

void CStdioFile::Flush()
{
    if (m_pStream && fflush(m_pStream) != 0)
        ThrowStreamError(CFileException::diskFull);
}

void CStdioFile::Close()
{
    int rc = 0;
    LONG os = 0;
    if (m_pStream) {
        rc = fclose(m_pStream);
        os = _doserrno;
    }
    // The object is reset and the name saved before the throw, so a failed close still leaves it
    // closed and the exception still names the file.
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (rc != 0)
        AfxThrowFileException(CFileException::diskFull, os, name);
}

void CStdioFile::Abort()
{
    if (m_pStream && m_bCloseOnDelete)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}
