/*
 * Builds and tears down the shared memory block from both sides: Create for the writer, Open for a
 * reader. Both start with Close and then acquire header, data and mutex in turn, each step running
 * only if the one before succeeded. The mutex comes last, so a non-null m_mutex means that
 * everything is in place. Access to the views is meant to happen between Lock and Unlock.
 */
#include "framework/system/xmmf.h"

#include <cstring>

namespace KW {

bool XMMFBlock::Create(const wchar_t* name, DWORD headerSize, DWORD dataSize)
{
    Close();
    const std::wstring base = name ? name : L"";
    m_headerMapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, headerSize, (base + L"_HEADER").c_str());
    if (m_headerMapping)
        m_headerView = MapViewOfFile(m_headerMapping, FILE_MAP_ALL_ACCESS, 0, 0, headerSize);
    if (m_headerView)
        memset(m_headerView, 0, headerSize);
    if (m_headerView)
        m_dataMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, dataSize, base.c_str());
    if (m_dataMapping)
        m_dataView = MapViewOfFile(m_dataMapping, FILE_MAP_ALL_ACCESS, 0, 0, dataSize);
    if (m_dataView)
        m_mutex = CreateMutexW(nullptr, FALSE, (base + L"_MUTEX").c_str());
    if (!m_mutex) {
        Close();
        return false;
    }
    // Set only now because Close, called at the start, resets it to 0.
    m_dataSize = dataSize;
    return true;
}

bool XMMFBlock::Open(const wchar_t* name, DWORD headerSize, size_t dataSizeOffset)
{
    Close();
    const std::wstring base = name ? name : L"";
    m_headerMapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, (base + L"_HEADER").c_str());
    if (m_headerMapping)
        m_headerView = MapViewOfFile(m_headerMapping, FILE_MAP_ALL_ACCESS, 0, 0, headerSize);
    if (m_headerView) {
        // The size comes from the header because the reader does not know it beforehand; in a
        // TxRenderPacket the field lies at offset 24.
        memcpy(&m_dataSize, static_cast<BYTE*>(m_headerView) + dataSizeOffset, sizeof m_dataSize);
        m_dataMapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, base.c_str());
    }
    // A size of 0 would make MapViewOfFile map the whole section, so a header whose size is not
    // yet filled in makes Open fail instead.
    if (m_dataMapping && m_dataSize)
        m_dataView = MapViewOfFile(m_dataMapping, FILE_MAP_ALL_ACCESS, 0, 0, m_dataSize);
    if (m_dataView)
        m_mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, (base + L"_MUTEX").c_str());
    if (!m_mutex) {
        Close();
        return false;
    }
    return true;
}

void XMMFBlock::Close()
{
    if (m_mutex)
        CloseHandle(m_mutex);
    if (m_headerView)
        UnmapViewOfFile(m_headerView);
    if (m_dataView)
        UnmapViewOfFile(m_dataView);
    if (m_headerMapping)
        CloseHandle(m_headerMapping);
    if (m_dataMapping)
        CloseHandle(m_dataMapping);
    // Resetting the members makes a second Close harmless, such as the destructor's after an
    // explicit one.
    m_mutex = m_headerMapping = m_dataMapping = nullptr;
    m_headerView = m_dataView = nullptr;
    m_dataSize = 0;
}

bool XMMFBlock::Lock(DWORD timeoutMs)
{
    if (!m_mutex)
        return false;
    const DWORD r = WaitForSingleObject(m_mutex, timeoutMs);
    // An abandoned mutex is owned by the caller just like a normally acquired one, so it needs
    // Unlock too.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

// Has to run on the thread that took the lock, as a Windows mutex belongs to a thread.
void XMMFBlock::Unlock()
{
    if (m_mutex)
        ReleaseMutex(m_mutex);
}

}  // namespace KW
