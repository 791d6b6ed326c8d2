#include "splitters/base/packet_bytes.h"

#include <windows.h>

#include <cstdlib>

namespace packet_bytes {
namespace {
// Enough for the packets in flight between one demultiplexing thread and its delivery
// threads (the queues hold up to 5 MB: about a hundred video samples); beyond this blocks
// go back to the heap, which under Wine hands large blocks back to the system and faults
// them in afresh when they are taken again.
constexpr size_t kStockBlocks = 128;
constexpr size_t kStockMaxBytes = 32 * 1024 * 1024;
// The usable size sits in front of each large block, so a block can serve any request
// up to it (the vector asks for exact capacities).
constexpr size_t kHeader = 16;

struct Stock {
    SRWLOCK lock = SRWLOCK_INIT;
    void* blocks[kStockBlocks] = {};
    size_t sizes[kStockBlocks] = {};  // each block's usable size, beside it: a search reads no block
    size_t count = 0;
    size_t bytes = 0;
};

Stock& TheStock()
{
    static Stock stock;
    return stock;
}

size_t& SizeOf(void* raw)
{
    return *static_cast<size_t*>(raw);
}
}  // namespace

void* Take(size_t bytes)
{
    if (bytes < kStockMinBytes) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    Stock& s = TheStock();
    void* raw = nullptr;
    AcquireSRWLockExclusive(&s.lock);
    // The latest kept block that fits and wastes at most half of itself: its bytes are the
    // likeliest to be in a cache still (the kept blocks stay in the order they came back).
    size_t i = s.count;
    while (i > 0 && !(s.sizes[i - 1] >= bytes && s.sizes[i - 1] / 2 <= bytes))
        i--;
    if (i > 0) {
        raw = s.blocks[i - 1];
        s.bytes -= s.sizes[i - 1];
        for (; i < s.count; i++) {
            s.blocks[i - 1] = s.blocks[i];
            s.sizes[i - 1] = s.sizes[i];
        }
        s.count--;
    }
    ReleaseSRWLockExclusive(&s.lock);
    if (!raw) {
        raw = std::malloc(bytes + kHeader);
        if (!raw)
            throw std::bad_alloc();
        SizeOf(raw) = bytes;
    }
    return static_cast<char*>(raw) + kHeader;
}

void Give(void* block, size_t bytes)
{
    if (!block)
        return;
    if (bytes < kStockMinBytes) {
        std::free(block);
        return;
    }
    void* raw = static_cast<char*>(block) - kHeader;
    size_t have = SizeOf(raw);
    Stock& s = TheStock();
    AcquireSRWLockExclusive(&s.lock);
    void* drop = raw;
    if (s.count < kStockBlocks && s.bytes + have <= kStockMaxBytes) {
        s.blocks[s.count] = raw;
        s.sizes[s.count++] = have;
        s.bytes += have;
        drop = nullptr;
    }
    ReleaseSRWLockExclusive(&s.lock);
    std::free(drop);
}
}  // namespace packet_bytes
