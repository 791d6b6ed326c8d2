// A named shared memory block for one writer and readers in other processes:
// a small header mapping (name + "_HEADER"), a data mapping (name) and a
// mutex (name + "_MUTEX") that guards both.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace KW {

// The untyped part: three kernel objects and two views.
class XMMFBlock {
public:
    XMMFBlock() = default;
    ~XMMFBlock() { Close(); }
    XMMFBlock(const XMMFBlock&) = delete;
    XMMFBlock& operator=(const XMMFBlock&) = delete;

    // Creates (or opens, when a reader still holds them) all three objects and
    // maps both views; the header is zeroed. False with everything closed.
    bool Create(const wchar_t* name, DWORD headerSize, DWORD dataSize);
    // A reader's side: opens the three objects the writer made (never creates
    // them) and maps as much data as the header's 32-bit field at
    // dataSizeOffset says. False with everything closed.
    bool Open(const wchar_t* name, DWORD headerSize, size_t dataSizeOffset);
    void Close();
    bool IsOpen() const { return m_mutex != nullptr; }

    void* HeaderView() const { return m_headerView; }
    BYTE* DataView() const { return static_cast<BYTE*>(m_dataView); }
    HANDLE Mutex() const { return m_mutex; }
    DWORD DataSize() const { return m_dataSize; }

    // Waits for the mutex at most timeoutMs; a mutex abandoned by a reader
    // that died counts as taken. False on time-out or without a mutex.
    bool Lock(DWORD timeoutMs);
    void Unlock();

private:
    void* m_headerView = nullptr;
    void* m_dataView = nullptr;
    HANDLE m_headerMapping = nullptr;
    HANDLE m_dataMapping = nullptr;
    HANDLE m_mutex = nullptr;
    DWORD m_dataSize = 0;
};

// Over a header record whose first fields the block owns: Header must have a
// data-size field `dataSize` that Create fills in.
template <class Header>
class XMMF : public XMMFBlock {
public:
    bool Create(const wchar_t* name, DWORD size)
    {
        if (!XMMFBlock::Create(name, sizeof(Header), size))
            return false;
        Head()->dataSize = size;
        return true;
    }
    bool Open(const wchar_t* name) { return XMMFBlock::Open(name, sizeof(Header), offsetof(Header, dataSize)); }
    Header* Head() const { return static_cast<Header*>(HeaderView()); }
};

}  // namespace KW
