/*
 * Judges whether a file read to its end is finished or may still grow. The overloads for a handle
 * and for a reader only gather a length and a last write time; the first one decides, remembering
 * between calls the length and when it was first seen.
 */
#include "splitters/base/growth_watch.h"

#include "splitters/base/interfaces.h"

namespace {
uint64_t Now()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

uint64_t Ticks(const FILETIME& t)
{
    return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}
}  // namespace

bool GrowthWatch::Finished(int64_t length, uint64_t lastWrite)
{
    const DWORD now = GetTickCount();
    // The first call and each change of length restart the clock.
    if (!m_watching || length != m_length) {
        m_watching = true;
        m_length = length;
        m_since = now;
    }
    // Not written to for the settle time: nothing is writing it.
    const uint64_t settle = uint64_t(m_settleMs) * 10000;
    // The comparison guards the unsigned subtraction, which would wrap to a huge age for a write
    // time in the future.
    if (lastWrite != 0 && Now() > lastWrite && Now() - lastWrite >= settle)
        return true;
    // Unsigned subtraction stays correct when the tick counter wraps.
    return now - m_since >= m_settleMs;
}

bool GrowthWatch::Finished(HANDLE file)
{
    FILE_BASIC_INFO info = {};
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size))
        return true;  // a handle that cannot tell is not waited for
    const bool times = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof(info));
    return Finished(size.QuadPart, times ? uint64_t(info.LastWriteTime.QuadPart) : 0);
}

bool GrowthWatch::Finished(IAsyncReader* reader)
{
    if (!reader)
        return true;
    LONGLONG total = 0, available = 0;
    reader->Length(&total, &available);
    uint64_t lastWrite = 0;
    IFileHandle* fh = nullptr;
    if (SUCCEEDED(reader->QueryInterface(__uuidof(IFileHandle), reinterpret_cast<void**>(&fh))) && fh) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (GetFileAttributesExW(fh->GetCurrentPath(), GetFileExInfoStandard, &data))
            lastWrite = Ticks(data.ftLastWriteTime);
        fh->Release();
    }
    return Finished(available, lastWrite);
}
