/*
 * Presents the numbered VOB files of a DVD title set as one run of 2048-byte sectors, with the
 * menu in front hidden behind an offset. OpenIfo checks the IFO, collects the files and passes
 * them to OpenVobList, which adds up their sectors. One file is open at a time: Seek picks and
 * positions it, and Read goes on into the next. Seek belongs before the first Read, as opening the
 * list sets a position but opens no file.
 */
#include "player/filters/disc/vob_file.h"

#include <algorithm>
#include <cwchar>

namespace {

// Size from the directory; false when the file is missing.
bool FileSize(const std::wstring& path, ULONGLONG* size)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    *size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    return true;
}

}  // namespace

void CLBAFile::Close()
{
    // CFile::Close expects an open file, so the check lets callers close at any time, even twice.
    if (m_hFile != hFileNull)
        CFile::Close();
}

bool CVobFile::OpenIfo(const std::wstring& ifoPath, std::vector<std::wstring>* listOut)
{
    Close();
    try {
        CFile ifo;
        if (!ifo.Open(ifoPath.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            return false;
        char id[12] = {};
        if (ifo.Read(id, sizeof(id)) != sizeof(id) || memcmp(id, "DVDVIDEO-VTS", 12) != 0)
            return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }

    std::wstring stem = ifoPath;
    const size_t dot = stem.rfind(L'.');
    if (dot != std::wstring::npos)
        stem.erase(dot);
    // Strips the part number: VTS_01_0 becomes VTS_01_, and the underscore stops the loop before
    // the title number.
    while (!stem.empty() && wcschr(L".0123456789", stem.back()))
        stem.pop_back();

    std::vector<std::wstring> list;
    LONGLONG offset = 0;
    // Part 0, the menu, may be absent; the first gap after it ends the set.
    for (int n = 0; n < 100; ++n) {
        wchar_t name[MAX_PATH + 16];
        swprintf(name, sizeof(name) / sizeof(name[0]), L"%ls%d.vob", stem.c_str(), n);
        ULONGLONG size = 0;
        if (!FileSize(name, &size)) {
            if (n == 0)
                continue;
            break;
        }
        // A partial sector would shift the numbering of what follows, so the entire list is
        // dropped.
        if (size % kSector) {
            list.clear();
            break;
        }
        if (size > 0)
            list.push_back(name);
        if (n == 0)
            offset = static_cast<LONGLONG>(size / kSector);
    }
    if (listOut)
        *listOut = list;
    return OpenVobList(list, offset);
}

bool CVobFile::OpenVobList(const std::vector<std::wstring>& list, LONGLONG offset)
{
    Close();
    if (list.empty())
        return false;
    // With a single file there is nothing to skip to, so it is played from its start even if it is
    // the menu.
    if (list.size() == 1)
        offset = 0;
    for (const std::wstring& path : list) {
        ULONGLONG size = 0;
        if (!FileSize(path, &size)) {
            m_files.clear();
            m_total = 0;
            return false;
        }
        m_files.push_back({path, static_cast<LONGLONG>(size / kSector)});
        m_total += static_cast<LONGLONG>(size / kSector);
    }
    // The offset comes from the menu file's size: it may not pass the end.
    m_offset = std::clamp<LONGLONG>(offset, 0, m_total);
    m_pos = m_offset;
    return true;
}

void CVobFile::Close()
{
    m_file.Close();
    m_files.clear();
    m_total = m_offset = m_pos = 0;
    m_current = -1;
}

bool CVobFile::OpenEntry(int index)
{
    m_file.Close();
    m_current = index;
    try {
        return m_file.Open(m_files[index].path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary |
                                                            CFile::osSequentialScan) != FALSE;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

LONGLONG CVobFile::Seek(LONGLONG sector)
{
    if (m_total <= m_offset)
        return GetPosition();
    // With a 100-sector menu, sector 524287 becomes 524387. The loop passes the menu, `before` is
    // 100, and the file offset is sector 524287 of the next file.
    const LONGLONG target = std::clamp(m_offset + sector, m_offset, m_total - 1);
    LONGLONG before = 0;
    int index = 0;
    for (; index < static_cast<int>(m_files.size()); ++index) {
        if (before + m_files[index].sectors > target)
            break;
        before += m_files[index].sectors;
    }
    if (index >= static_cast<int>(m_files.size()))
        return GetPosition();
    if (index != m_current || !m_file.IsOpen()) {
        if (!OpenEntry(index))
            return GetPosition();
    }
    try {
        m_file.Seek((target - before) * kSector, CFile::begin);
    } catch (CException* e) {
        e->Delete();
        return GetPosition();
    }
    m_pos = target;
    return GetPosition();
}

bool CVobFile::Read(BYTE* buffer)
{
    if (m_pos >= m_total)
        return false;
    try {
        // A file read to its end is closed here, but m_current stays, so the next entry opens
        // below at its first sector.
        if (m_file.IsOpen() && m_file.GetPosition() / kSector >= m_file.GetLength() / kSector)
            m_file.Close();
        if (!m_file.IsOpen()) {
            if (m_current + 1 >= static_cast<int>(m_files.size()))
                return false;
            if (!OpenEntry(m_current + 1))
                return false;
        }
        if (m_file.Read(buffer, kSector) != kSector)
            return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Advances after a full sector only, so a failed read leaves the position unchanged.
    ++m_pos;
    return true;
}
