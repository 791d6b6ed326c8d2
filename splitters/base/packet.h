// One demultiplexed piece of one elementary stream, and the per-pin queue
// that holds packets until the delivery thread sends them downstream.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/dshow/wxutil.h"
#include "splitters/base/packet_bytes.h"

constexpr REFERENCE_TIME kNoTime = INT64_MIN;

// Type identifiers of the packet family, handed out once per class.
LONG NextPacketTypeId();

class Packet {
public:
    Packet() = default;
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
    virtual ~Packet();

    virtual size_t GetDataSize() const { return m_data.size(); }
    // True for the class's own identifier and those of its bases.
    virtual bool IsKindOf(LONG typeId) const { return typeId == ClassTypeId(); }
    static LONG ClassTypeId();

    // Byte-array access in the style the parsers use.
    size_t GetCount() const { return m_data.size(); }
    BYTE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const BYTE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    // Growing leaves the new bytes uninitialised: the caller writes them. Inline: parsers
    // grow a packet piece by piece.
    void SetCount(size_t n)
    {
        if (n == 0) {
            PacketByteVector().swap(m_data);
            return;
        }
        Reserve(n);
        m_data.resize(n);
    }
    void SetData(const void* bytes, size_t count);
    void Append(const void* bytes, size_t count);
    // Room for n bytes without moving them again (at least double the old room).
    void Reserve(size_t n)
    {
        if (m_data.capacity() < n)
            Grow(n);
    }
    BYTE& operator[](size_t i) { return m_data[i]; }

    // Takes ownership of a copy of mt (null clears).
    void SetMediaType(const AM_MEDIA_TYPE* mt);

    DWORD TrackNumber = 0;
    BOOL bDiscontinuity = FALSE;
    BOOL bSyncPoint = FALSE;
    BOOL bAppendable = FALSE;
    REFERENCE_TIME rtStart = kNoTime;
    REFERENCE_TIME rtStop = kNoTime;
    AM_MEDIA_TYPE* pmt = nullptr;

private:
    void Grow(size_t n);

    PacketByteVector m_data;
};

using PacketPtr = std::unique_ptr<Packet>;

// FIFO of owned packets; a null entry marks end of stream. Every operation
// holds the (re-entrant) queue lock.
class CPacketQueue {
public:
    void Add(PacketPtr p);
    PacketPtr Remove();  // only when GetCount() >= 1
    void RemoveAll();
    int GetCount();
    int GetSize();
    void GetState(int& count, int& bytes);  // both under one lock
    REFERENCE_TIME GetDuration();  // span from head to tail start

    CCritSec& Lock() { return m_lock; }

private:
    CCritSec m_lock;
    std::deque<PacketPtr> m_list;
    LONG m_size = 0;
};
