#pragma once
// A queue of messages between processes: a named mapping of fixed blocks
// with a control header, guarded by a named mutex. The creator owns it; any
// process of the logon opens it by name. Each message takes whole blocks.
#include <windows.h>

class CXQueue {
public:
    enum Result : int {
        kOk = 0,
        kNotOpen = 1,
        kTimedOut = 2,
        kEmpty = 3,
        kBufferTooSmall = 4,
        kNoSuchQueue = 5,
        kCreateFailed = 6,
        kBadSize = 8,
    };
    // Bytes of the control header the users may write from kUserOffset on.
    static constexpr DWORD kHeaderSize = 64;
    static constexpr DWORD kUserOffset = 36;

    CXQueue() = default;
    ~CXQueue() { Close(); }
    CXQueue(const CXQueue&) = delete;
    CXQueue& operator=(const CXQueue&) = delete;

    int Create(const wchar_t* name, DWORD blocks, DWORD blockSize);
    int Open(const wchar_t* name);
    void Close();
    bool IsOpen() const { return m_header != nullptr; }

    // Empty messages and those of (blocks - 1) x block size bytes or more are
    // refused with kBadSize; a full queue is waited on up to the time-out.
    int Write(const void* data, DWORD size, DWORD timeoutMs);
    // Without a buffer only the size of the next message is reported; with
    // one the message is copied and removed. The wait bounds the lock only.
    int Read(void* buffer, DWORD* size, DWORD* number, DWORD* reserved, DWORD waitMs);
    // The shared control header; null while not open.
    BYTE* GetControlHeader() const { return reinterpret_cast<BYTE*>(m_header); }

private:
    struct Header;
    bool Map(HANDLE mapping);
    bool Sane() const;
    void Reset();
    bool Lock(DWORD waitMs);
    void Unlock();
    void CopyIn(DWORD offset, const void* data, DWORD size);
    void CopyOut(DWORD offset, void* data, DWORD size) const;

    // The sizes this side made or checked against the mapping when it opened:
    // the shared header can be rewritten by any process that opens the queue.
    DWORD m_blocks = 0;
    DWORD m_blockSize = 0;
    DWORD Capacity() const { return m_blocks * m_blockSize; }
    HANDLE m_mapping = nullptr;
    HANDLE m_mutex = nullptr;
    Header* m_header = nullptr;
    BYTE* m_data = nullptr;
};
