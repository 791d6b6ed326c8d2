// Per-thread objects held by a fiber-local slot and destroyed at thread end.
#include "platform/mfcwin/thread_store.h"

#include <atomic>
#include <vector>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace vaz_afx {

namespace {

struct Entry {
    std::size_t key;
    void* object;
    void (*destroy)(void*);
};

struct Objects {
    std::vector<Entry> entries;  // in the order they were made
};

void WINAPI DestroyObjects(void* data)
{
    auto* objects = static_cast<Objects*>(data);
    for (auto it = objects->entries.rbegin(); it != objects->entries.rend(); ++it)
        it->destroy(it->object);
    delete objects;
}

struct Slot {
    DWORD index = ::FlsAlloc(&DestroyObjects);
    ~Slot()
    {
        // A library unloaded before the program ends takes its callback with
        // it, so the slot goes first (destroying what live threads still hold).
        // The program's own slot stays: at its exit other threads may still
        // be running on their objects.
        if (index != FLS_OUT_OF_INDEXES && ::GetModuleHandleW(nullptr) != reinterpret_cast<HMODULE>(&__ImageBase))
            ::FlsFree(index);
    }
};
// Made on the first request (also one from a static initialiser).
DWORD SlotIndex()
{
    static Slot slot;
    return slot.index;
}

std::atomic<std::size_t> g_nextKey{0};

Objects* Current(bool make)
{
    auto* objects = static_cast<Objects*>(::FlsGetValue(SlotIndex()));
    if (!objects && make) {
        objects = new Objects;
        ::FlsSetValue(SlotIndex(), objects);
    }
    return objects;
}

}  // namespace

std::size_t ThreadStore::NewKey()
{
    return g_nextKey++;
}

void* ThreadStore::Find(std::size_t key)
{
    if (Objects* objects = Current(false)) {
        for (const Entry& entry : objects->entries) {
            if (entry.key == key)
                return entry.object;
        }
    }
    return nullptr;
}

void ThreadStore::Keep(std::size_t key, void* object, void (*destroy)(void*))
{
    Current(true)->entries.push_back({key, object, destroy});
}

}  // namespace vaz_afx
