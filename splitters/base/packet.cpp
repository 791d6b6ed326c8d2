/*
 * Implements the packet's growing byte buffer and owned media type, and the locked queue that
 * passes packets between threads. Appending makes room through Reserve and Grow before any byte is
 * copied. The queue keeps a running byte total beside its list: Add counts a packet even when it
 * is merged into the tail, and Remove subtracts the size found at that moment, so a queued packet
 * must not change size by other means.
 */
#include "splitters/base/packet.h"

#include <algorithm>

#include "platform/dshow/mtype.h"

LONG NextPacketTypeId()
{
    // The first identifier is 1. Numbers follow the order in which the classes first ask, so they
    // are not fixed values to store or compare across runs.
    static volatile LONG counter = 0;
    return InterlockedIncrement(&counter);
}

LONG Packet::ClassTypeId()
{
    static const LONG id = NextPacketTypeId();
    return id;
}

Packet::~Packet()
{
    SetMediaType(nullptr);
}

void Packet::Grow(size_t n)
{
    // Doubling keeps gathered fragments linear; the bytes move with one memcpy (the vector
    // itself would move them one at a time through the allocator).
    PacketByteVector bigger;
    // Room for 100 and a need of 101 gives 200; a need of 500 gives 500.
    bigger.reserve(std::max(n, m_data.capacity() * 2));
    bigger.resize(m_data.size());
    if (!m_data.empty())
        memcpy(bigger.data(), m_data.data(), m_data.size());
    m_data.swap(bigger);
}

void Packet::SetData(const void* bytes, size_t count)
{
    SetCount(count);
    if (count)
        memcpy(m_data.data(), bytes, count);
}

void Packet::Append(const void* bytes, size_t count)
{
    if (!count)
        return;
    size_t old = m_data.size();
    Reserve(old + count);
    m_data.resize(old + count);
    memcpy(m_data.data() + old, bytes, count);
}

void Packet::SetMediaType(const AM_MEDIA_TYPE* mt)
{
    if (pmt) {
        DeleteMediaType(pmt);
        pmt = nullptr;
    }
    if (mt)
        pmt = CreateMediaType(mt);
}

void CPacketQueue::Add(PacketPtr p)
{
    CAutoLock lock(&m_lock);
    if (p) {
        m_size += static_cast<LONG>(p->GetDataSize());
        // A packet joins the tail only if it brings no start time, discontinuity or media type of
        // its own; its bytes survive there, while its other fields are dropped with it.
        if (p->bAppendable && !p->bDiscontinuity && !p->pmt && p->rtStart == kNoTime && !m_list.empty()) {
            Packet* tail = m_list.back().get();
            if (tail && tail->rtStart != kNoTime) {
                tail->Append(p->GetData(), p->GetCount());
                return;
            }
        }
    }
    m_list.push_back(std::move(p));
}

PacketPtr CPacketQueue::Remove()
{
    CAutoLock lock(&m_lock);
    PacketPtr p = std::move(m_list.front());
    m_list.pop_front();
    if (p)
        m_size -= static_cast<LONG>(p->GetDataSize());
    return p;
}

void CPacketQueue::RemoveAll()
{
    CAutoLock lock(&m_lock);
    m_list.clear();
    m_size = 0;
}

int CPacketQueue::GetCount()
{
    CAutoLock lock(&m_lock);
    return static_cast<int>(m_list.size());
}

int CPacketQueue::GetSize()
{
    CAutoLock lock(&m_lock);
    return m_size;
}

void CPacketQueue::GetState(int& count, int& bytes)
{
    CAutoLock lock(&m_lock);
    count = static_cast<int>(m_list.size());
    bytes = m_size;
}

REFERENCE_TIME CPacketQueue::GetDuration()
{
    CAutoLock lock(&m_lock);
    // A null end-of-stream entry at either end gives 0, as does a single packet.
    if (m_list.size() < 2 || !m_list.front() || !m_list.back())
        return 0;
    return m_list.back()->rtStart - m_list.front()->rtStart;
}
