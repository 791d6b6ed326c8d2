/*
 * Presents one file or an ordered list of part files as a single byte stream while holding at most
 * one of them open. Opening a list fills parallel tables of paths, sizes and time offsets; seeking
 * turns a stream position into a part and a position inside it, and reading runs on from there
 * into later parts. Switches of part go through SelectPart, which keeps the handle and its index
 * in step. With several parts a seek must come before the first read, because opening leaves no
 * handle behind.
 */
#include "splitters/base/multi_files.h"

IMPLEMENT_DYNAMIC(CMultiFiles, CObject)

CMultiFiles::~CMultiFiles()
{
    CloseAll();
}

void CMultiFiles::CloseHandleOnly()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_openIndex = -1;
}

void CMultiFiles::ResetParts()
{
    m_paths.clear();
    m_sizes.clear();
    m_offsets.clear();
    m_totalLength = 0;
}

bool CMultiFiles::SelectPart(int n)
{
    // An already open part keeps its file position; a newly opened one starts at byte 0.
    if (n == m_openIndex)
        return true;
    CloseHandleOnly();
    if (n < 0 || n >= static_cast<int>(m_paths.size()))
        throw MultiFilesError{E_INVALIDARG};
    m_handle = CreateFileW(m_paths[n], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    m_openIndex = n;
    // While OpenPartList runs, m_offsets has no entry for n yet, so probing the parts writes
    // nothing to the sink.
    if (m_offsetSink && n < static_cast<int>(m_offsets.size()))
        *m_offsetSink = m_offsets[n];
    return true;
}

BOOL CMultiFiles::OpenPath(LPCWSTR path)
{
    ResetParts();
    m_paths.emplace_back(path);
    return SelectPart(0);
}

BOOL CMultiFiles::OpenPartList(const std::vector<PartListEntry>& list)
{
    ResetParts();
    REFERENCE_TIME offset = 0;
    for (size_t n = 0; n < list.size(); n++) {
        m_paths.push_back(list[n].path);
        if (!SelectPart(static_cast<int>(n)))
            return FALSE;
        LARGE_INTEGER size = {};
        if (!GetFileSizeEx(m_handle, &size))
            size.QuadPart = 0;
        m_totalLength += size.QuadPart;
        m_sizes.push_back(size.QuadPart);
        m_offsets.push_back(offset);
        // Each part starts where the time spans before it end: spans of 50 and 30 give offsets 0
        // and 50.
        offset += list[n].rtOut - list[n].rtIn;
    }
    // Several parts: none stays open until the first seek.
    if (list.size() > 1)
        CloseHandleOnly();
    return TRUE;
}

LONGLONG CMultiFiles::SeekLogical(LONGLONG offset, DWORD origin)
{
    LARGE_INTEGER to, now = {};
    if (m_paths.size() == 1) {
        to.QuadPart = offset;
        SetFilePointerEx(m_handle, to, &now, origin);
        return now.QuadPart;
    }
    LONGLONG start = 0;
    for (size_t i = 0; i < m_sizes.size(); i++) {
        // With sizes 100 and 50, offset 100 falls into the second part at 0 and offset 120 at 20;
        // 150 is past the last byte and reaches the throw.
        if (offset < start + m_sizes[i]) {
            SelectPart(static_cast<int>(i));
            to.QuadPart = offset - start;
            SetFilePointerEx(m_handle, to, &now, FILE_BEGIN);
            return start + now.QuadPart;
        }
        start += m_sizes[i];
    }
    throw MultiFilesError{E_INVALIDARG};
}

LONGLONG CMultiFiles::GetTotalLength()
{
    // A single file is asked anew on each call, so growth by another writer shows; a list reports
    // the sum taken at opening.
    if (m_paths.size() == 1) {
        LARGE_INTEGER size = {};
        if (m_handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_handle, &size))
            return 0;
        return size.QuadPart;
    }
    return m_totalLength;
}

DWORD CMultiFiles::ReadBytes(void* buffer, DWORD count)
{
    auto* out = static_cast<BYTE*>(buffer);
    DWORD placed = 0;
    // With parts of 100 and 50 bytes, a read of 30 at position 90 takes 10 bytes from the first
    // and 20 from the second.
    while (placed < count && m_handle != INVALID_HANDLE_VALUE) {
        DWORD got = 0;
        if (!ReadFile(m_handle, out + placed, count - placed, &got, nullptr))
            break;
        placed += got;
        if (placed >= count)
            break;
        // Short read: go on with the next part from its beginning.
        int next = m_openIndex + 1;
        if (next >= static_cast<int>(m_paths.size()) || !SelectPart(next))
            break;
    }
    return placed;
}

void CMultiFiles::CloseAll()
{
    CloseHandleOnly();
    ResetParts();
}
