#include "platform/intercept/trampoline_pool.h"

#include "platform/intercept/code_relocator.h"

#include <windows.h>

#include <cstring>

namespace intercept {

namespace {

constexpr uintptr_t kRegionSize = 0x10000;
constexpr int kBlocksPerRegion = static_cast<int>(kRegionSize / kTrampolineBlock);
constexpr int kMaxRegions = 64;
// Keeps the farthest block of a region within rel32 reach of the function.
constexpr intptr_t kReach = 0x7FFF0000 - static_cast<intptr_t>(kRegionSize);

struct Region {
    uint8_t* base;
    int used;
};

Region g_regions[kMaxRegions];
int g_regionCount = 0;
SRWLOCK g_lock = SRWLOCK_INIT;

bool Near(const uint8_t* base, const void* target)
{
    intptr_t distance = reinterpret_cast<intptr_t>(base) - reinterpret_cast<intptr_t>(target);
    return distance > -kReach && distance < kReach;
}

uint8_t* AllocateAt(uintptr_t address)
{
    return static_cast<uint8_t*>(VirtualAlloc(reinterpret_cast<void*>(address), kRegionSize,
                                              MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READ));
}

// Walks the address space down, then up, from the target for a free region.
uint8_t* AllocateNear(const void* target)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    uintptr_t lowest = reinterpret_cast<uintptr_t>(info.lpMinimumApplicationAddress);
    uintptr_t highest = reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress);
    uintptr_t t = reinterpret_cast<uintptr_t>(target);
    uintptr_t low = t > static_cast<uintptr_t>(kReach) + lowest ? t - kReach : lowest;
    uintptr_t high = highest - t > static_cast<uintptr_t>(kReach) ? t + kReach : highest;

    MEMORY_BASIC_INFORMATION mbi;
    for (uintptr_t at = (t & ~(kRegionSize - 1)); at >= low && at > kRegionSize;) {
        if (!VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof mbi))
            break;
        if (mbi.State == MEM_FREE) {
            if (uint8_t* region = AllocateAt(at))
                return region;
            at -= kRegionSize;
            continue;
        }
        uintptr_t below = reinterpret_cast<uintptr_t>(mbi.AllocationBase);
        if (below < kRegionSize + low)
            break;
        at = (below - kRegionSize) & ~(kRegionSize - 1);
    }
    for (uintptr_t at = (t + kRegionSize) & ~(kRegionSize - 1); at < high;) {
        if (!VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof mbi))
            break;
        uintptr_t end = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
        if (mbi.State == MEM_FREE) {
            uintptr_t aligned = (reinterpret_cast<uintptr_t>(mbi.BaseAddress) + kRegionSize - 1) & ~(kRegionSize - 1);
            if (aligned + kRegionSize <= end)
                if (uint8_t* region = AllocateAt(aligned))
                    return region;
        }
        at = (end + kRegionSize - 1) & ~(kRegionSize - 1);
    }
    return nullptr;
}

}  // namespace

uint8_t* TakeTrampolineBlock(const void* place, bool farOk)
{
    AcquireSRWLockExclusive(&g_lock);
    // A near region first, then a new near one; far memory only as a last resort.
    uint8_t* block = nullptr;
    for (int pass = 0; pass < 2 && !block; ++pass) {
        for (int i = 0; i < g_regionCount && !block; ++i)
            if (g_regions[i].used < kBlocksPerRegion && (pass == 1 || Near(g_regions[i].base, place)))
                block = g_regions[i].base + kTrampolineBlock * g_regions[i].used++;
        if (!block && g_regionCount < kMaxRegions) {
            uint8_t* region = pass == 0 ? AllocateNear(place) : AllocateAt(0);
            if (region) {
                g_regions[g_regionCount++] = Region{region, 1};
                block = region;
            }
        }
        if (!farOk)
            break;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return block;
}

bool WriteTrampolineBlock(uint8_t* block, const uint8_t* bytes, int length)
{
    DWORD old = 0;
    if (!VirtualProtect(block, length, PAGE_EXECUTE_READWRITE, &old))
        return false;
    std::memcpy(block, bytes, length);
    DWORD ignored = 0;
    VirtualProtect(block, length, old, &ignored);
    FlushInstructionCache(GetCurrentProcess(), block, length);
    return true;
}

}  // namespace intercept
