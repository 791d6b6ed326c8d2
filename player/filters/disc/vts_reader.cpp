#include "player/filters/disc/vts_reader.h"

#include <algorithm>
#include <cstring>

HRESULT CVTSStream::SetPointer(LONGLONG llPos)
{
    CAutoLock lock(&m_lock);
    if (llPos < 0)
        return S_FALSE;
    m_offset = static_cast<int>(llPos % CVobFile::kSector);
    const LONGLONG sector = llPos / CVobFile::kSector;
    return m_vob.Seek(sector) == sector ? S_OK : S_FALSE;
}

HRESULT CVTSStream::Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead)
{
    CAutoLock lock(&m_lock);
    DWORD done = 0;
    BYTE sector[CVobFile::kSector];
    while (done < dwBytesToRead && m_vob.Read(sector)) {
        const DWORD n = std::min<DWORD>(CVobFile::kSector - m_offset, dwBytesToRead - done);
        memcpy(pbBuffer + done, sector + m_offset, n);
        done += n;
        m_offset = static_cast<int>((m_offset + n) % CVobFile::kSector);
        // Ended inside the sector: the next read continues in it.
        if (m_offset != 0)
            m_vob.Seek(m_vob.GetPosition() - 1);
    }
    if (pdwBytesRead)
        *pdwBytesRead = done;
    return S_OK;
}

LONGLONG CVTSStream::Size(LONGLONG* pSizeAvailable)
{
    CAutoLock lock(&m_lock);
    const LONGLONG size = m_vob.GetLength() * CVobFile::kSector;
    if (pSizeAvailable)
        *pSizeAvailable = size;
    return size;
}

CVTSReader::CVTSReader(LPUNKNOWN pUnk, HRESULT* phr)
    : CDiscReader(NAME("VTS Reader"), pUnk, &m_streamObject, phr, CLSID_VTSReader)
{}

bool CVTSReader::OpenStream(const wchar_t* path, GUID* subtype)
{
    if (!m_streamObject.Load(path))
        return false;
    *subtype = MEDIASUBTYPE_MPEG2_PROGRAM;
    return true;
}
