/*
 * Passes numbered messages between processes through a ring buffer in named shared memory, guarded
 * by a named mutex. One side calls Create, others call Open, and then Write appends after the used
 * bytes while Read takes from head. A message is an 8-byte record of size and number followed by
 * its bytes, rounded up to whole blocks, and it may wrap past the end of the ring. Block count and
 * size are kept privately by each side, and the shared counters are checked against them under the
 * lock before use.
 */
#include "platform/xqueue/xqueue.h"

#include <cstring>
#include <string>

// Offsets 0 to 35 are the queue's; 36 to 63 belong to the users.
struct CXQueue::Header {
    // Marks a finished queue; Open refuses a mapping without it.
    DWORD magic;
    DWORD blocks;
    DWORD blockSize;
    DWORD head;   // byte offset of the oldest message
    DWORD used;   // bytes taken by messages
    DWORD count;  // messages waiting
    // Number of the last message written; the first one gets 1.
    DWORD nextNumber;
    DWORD reserved[2];
    BYTE user[CXQueue::kHeaderSize - CXQueue::kUserOffset];
};

namespace {

constexpr DWORD kMagic = 0x51554558;  // "XEUQ"
constexpr DWORD kRecordHeader = 8;    // size and number before each message
constexpr DWORD kPollMs = 10;

std::wstring MutexName(const wchar_t* name)
{
    return std::wstring(name) + L"_LOCK";
}

std::wstring MappingName(const wchar_t* name)
{
    return std::wstring(name) + L"_DATA";
}

}  // namespace

int CXQueue::Create(const wchar_t* name, DWORD blocks, DWORD blockSize)
{
    Close();
    // Write leaves one block out of its size limit, so a single block could hold no message at
    // all.
    if (!name || blocks < 2 || blockSize < kRecordHeader)
        return kCreateFailed;
    const ULONGLONG total = kHeaderSize + static_cast<ULONGLONG>(blocks) * blockSize;
    // Below 2 GB the sum of head and used still fits a DWORD.
    if (total > 0x7FFFFFFF)
        return kCreateFailed;
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(total), MappingName(name).c_str());
    if (!mapping)
        return kCreateFailed;
    // The call succeeds for an existing name too and returns the other queue's mapping, which must
    // not be cleared or resized.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mapping);
        return kCreateFailed;
    }
    m_mutex = ::CreateMutexW(nullptr, FALSE, MutexName(name).c_str());
    if (!m_mutex || !Map(mapping)) {
        Close();
        return kCreateFailed;
    }
    std::memset(m_header, 0, kHeaderSize);
    m_blocks = blocks;
    m_blockSize = blockSize;
    m_header->blocks = blocks;
    m_header->blockSize = blockSize;
    // Set last, so an opener that arrives earlier finds no mark and reports no such queue.
    m_header->magic = kMagic;
    return kOk;
}

int CXQueue::Open(const wchar_t* name)
{
    Close();
    if (!name)
        return kNoSuchQueue;
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, MappingName(name).c_str());
    if (!mapping)
        return kNoSuchQueue;
    // Waiting needs the first right, releasing the second.
    m_mutex = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, MutexName(name).c_str());
    if (!m_mutex || !Map(mapping) || m_header->magic != kMagic) {
        Close();
        return kNoSuchQueue;
    }
    return kOk;
}

bool CXQueue::Map(HANDLE mapping)
{
    m_mapping = mapping;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view)
        return false;
    // The region size is the real extent of the view, rounded up to whole pages, and does not
    // depend on what the header claims.
    MEMORY_BASIC_INFORMATION info{};
    ::VirtualQuery(view, &info, sizeof(info));
    m_header = static_cast<Header*>(view);
    m_data = static_cast<BYTE*>(view) + kHeaderSize;
    // An opener takes the sizes once, and only when the mapping really holds them.
    const DWORD blocks = m_header->blocks, blockSize = m_header->blockSize;
    // Sizes that do not fit clear the mark in the shared header, so this Open and later ones fail.
    if (m_header->magic == kMagic &&
        (blocks < 2 || blockSize < kRecordHeader ||
         kHeaderSize + static_cast<ULONGLONG>(blocks) * blockSize > info.RegionSize))
        m_header->magic = 0;
    // Taken from the same read that was checked above; later changes in shared memory do not reach
    // these copies. For a new queue they are zero until Create sets them.
    if (!m_blocks) {
        m_blocks = blocks;
        m_blockSize = blockSize;
    }
    return true;
}

void CXQueue::Close()
{
    if (m_header)
        ::UnmapViewOfFile(m_header);
    if (m_mapping)
        ::CloseHandle(m_mapping);
    if (m_mutex)
        ::CloseHandle(m_mutex);
    m_header = nullptr;
    m_data = nullptr;
    m_mapping = nullptr;
    m_mutex = nullptr;
    // Map takes over sizes only while this is zero, so it must be cleared before the object is
    // used again.
    m_blocks = 0;
    m_blockSize = 0;
}

// The shared counters within this side's sizes; anything else is a damaged queue.
bool CXQueue::Sane() const
{
    // Messages occupy whole blocks, so a counter that is no multiple of the block size is as wrong
    // as one beyond the end.
    return m_header->head < Capacity() && m_header->used <= Capacity() && m_header->head % m_blockSize == 0 &&
           m_header->used % m_blockSize == 0;
}

// A damaged queue is emptied rather than read or written out of bounds.
void CXQueue::Reset()
{
    // nextNumber is kept, so numbering goes on after the loss.
    m_header->head = 0;
    m_header->used = 0;
    m_header->count = 0;
}

bool CXQueue::Lock(DWORD waitMs)
{
    const DWORD result = ::WaitForSingleObject(m_mutex, waitMs);
    // A writer that died holding the lock leaves whole messages behind: the
    // counters change only after the bytes are in place.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void CXQueue::Unlock()
{
    ::ReleaseMutex(m_mutex);
}

void CXQueue::CopyIn(DWORD offset, const void* data, DWORD size)
{
    const DWORD capacity = Capacity();
    offset %= capacity;
    // With a capacity of 64, 8 bytes at offset 60 go as 4 to the end and 4 to the start. The size
    // must not exceed the capacity; Write's limit ensures that.
    const DWORD first = size < capacity - offset ? size : capacity - offset;
    std::memcpy(m_data + offset, data, first);
    std::memcpy(m_data, static_cast<const BYTE*>(data) + first, size - first);
}

void CXQueue::CopyOut(DWORD offset, void* data, DWORD size) const
{
    const DWORD capacity = Capacity();
    offset %= capacity;
    // Same split as in CopyIn; Read has compared the message with the used bytes before it copies
    // one out.
    const DWORD first = size < capacity - offset ? size : capacity - offset;
    std::memcpy(data, m_data + offset, first);
    std::memcpy(static_cast<BYTE*>(data) + first, m_data, size - first);
}

int CXQueue::Write(const void* data, DWORD size, DWORD timeoutMs)
{
    if (!m_header)
        return kNotOpen;
    const DWORD blockSize = m_blockSize;
    const ULONGLONG limit = static_cast<ULONGLONG>(m_blocks - 1) * blockSize;
    // size >= limit comes first, so that adding the record header cannot overflow. With 4 blocks
    // of 16 bytes the limit is 48 and the largest message 40.
    if (!data || size == 0 || size >= limit || size + kRecordHeader > limit)
        return kBadSize;
    // Rounds up to whole blocks: 20 bytes plus 8 make 28, which takes 32 with blocks of 16.
    const DWORD needed = (size + kRecordHeader + blockSize - 1) / blockSize * blockSize;
    const DWORD capacity = Capacity();
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (!Lock(timeoutMs))
            return kTimedOut;
        if (!Sane())
            Reset();
        if (capacity - m_header->used >= needed) {
            // May lie past the end of the ring; CopyIn wraps it.
            const DWORD at = m_header->head + m_header->used;
            const DWORD record[2] = {size, ++m_header->nextNumber};
            CopyIn(at, record, kRecordHeader);
            CopyIn(at + kRecordHeader, data, size);
            m_header->used += needed;
            m_header->count += 1;
            Unlock();
            return kOk;
        }
        // Released before sleeping, otherwise no reader could make room.
        Unlock();
        // Tested after a try, so a timeout of 0 still makes one attempt. The unsigned difference
        // stays right when the tick count wraps.
        if (timeoutMs != INFINITE && ::GetTickCount() - start >= timeoutMs)
            return kTimedOut;
        ::Sleep(kPollMs);
    }
}

int CXQueue::Read(void* buffer, DWORD* size, DWORD* number, DWORD* reserved, DWORD waitMs)
{
    if (reserved)
        *reserved = 0;
    if (!size)
        return kBadSize;
    // size carries the buffer's capacity in and the message size out; it stays 0 on every failure.
    const DWORD asked = *size;
    *size = 0;
    if (!m_header)
        return kNotOpen;
    // The wait is for the lock only; an empty queue returns kEmpty at once.
    if (!Lock(waitMs))
        return kTimedOut;
    const DWORD blockSize = m_blockSize;
    const DWORD capacity = Capacity();
    if (!Sane())
        Reset();
    if (m_header->count == 0 || m_header->used < kRecordHeader) {
        Unlock();
        return kEmpty;
    }
    DWORD record[2] = {};
    CopyOut(m_header->head, record, kRecordHeader);
    // Computed in 64 bits because a damaged record may hold any size, and a wrapped sum could pass
    // the next check.
    const ULONGLONG taken = (ULONGLONG(record[0]) + kRecordHeader + blockSize - 1) / blockSize * blockSize;
    if (record[0] == 0 || taken > m_header->used) {
        Reset();
        Unlock();
        return kEmpty;
    }
    // A null buffer asks for the size of the next message and leaves it in the queue.
    if (!buffer) {
        *size = record[0];
        Unlock();
        return kOk;
    }
    // The message stays queued, so the caller can ask for its size and try again.
    if (asked < record[0]) {
        Unlock();
        return kBufferTooSmall;
    }
    CopyOut(m_header->head + kRecordHeader, buffer, record[0]);
    // Moves on by the rounded length, which keeps head on a block boundary: 48 plus 32 in a ring
    // of 64 gives 16.
    m_header->head = static_cast<DWORD>((m_header->head + taken) % capacity);
    m_header->used -= static_cast<DWORD>(taken);
    m_header->count -= 1;
    *size = record[0];
    if (number)
        *number = record[1];
    Unlock();
    return kOk;
}
