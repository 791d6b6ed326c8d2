// Storage of packet payloads. Every parser writes each byte it sizes (a read or a
// copy), so growing leaves the bytes uninitialised; and large blocks are kept for
// the next packet: a fresh multi-megabyte block is fresh pages, and faulting them in
// cost more than reading the file (raw video frames).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace packet_bytes {
// Large blocks come from and go back to a small shared stock; others use the heap.
void* Take(size_t bytes);
void Give(void* block, size_t bytes);
// Blocks at least this large are kept for reuse.
constexpr size_t kStockMinBytes = 64 * 1024;
}  // namespace packet_bytes

template <class T>
struct PacketBytesAllocator {
    using value_type = T;
    PacketBytesAllocator() = default;
    template <class U>
    PacketBytesAllocator(const PacketBytesAllocator<U>&) noexcept
    {}
    T* allocate(size_t n) { return static_cast<T*>(packet_bytes::Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { packet_bytes::Give(p, n * sizeof(T)); }
    // Default initialisation: no zero fill on resize.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    template <class U>
    bool operator==(const PacketBytesAllocator<U>&) const noexcept
    {
        return true;
    }
};

using PacketByteVector = std::vector<unsigned char, PacketBytesAllocator<unsigned char>>;
