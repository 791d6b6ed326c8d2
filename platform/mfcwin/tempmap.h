#pragma once
// Per-thread temporary wrapper objects, made by FromHandle for handles that no
// permanent object wraps. They live until the thread's next idle time
// (AfxDeleteTempMaps); callers must not keep the pointers longer.
#include <windows.h>

#include <memory>
#include <unordered_map>

#include "platform/mfcwin/thread_store.h"

// Frees every temporary wrapper of the calling thread.
void AfxDeleteTempMaps();

namespace vaz_afx {

void RegisterTempCleanup(void (*cleanup)());

// The Attach/Detach pair of every handle wrapper: Attach refuses a null handle
// and a wrapper that already holds one.
template <class H>
BOOL AttachHandle(H& slot, H h)
{
    if (!h || slot)
        return FALSE;
    slot = h;
    return TRUE;
}
template <class H>
H DetachHandle(H& slot)
{
    H h = slot;
    slot = nullptr;
    return h;
}

// T wraps its handle in the public member `member` of itself or its base B.
template <class T, class B, class H, H B::*member>
class TempMap {
public:
    static T* FromHandle(H h)
    {
        if (!h)
            return nullptr;
        Map& map = Get();
        auto it = map.find(h);
        if (it != map.end())
            return it->second.get();
        Ptr obj(new T);
        static_cast<B&>(*obj).*member = h;
        T* raw = obj.get();
        map.emplace(h, std::move(obj));
        return raw;
    }
    static void Remove(H h) { Get().erase(h); }

private:
    // Wrappers never destroy the handle they borrowed, also at thread exit.
    struct Release {
        void operator()(T* obj) const
        {
            static_cast<B&>(*obj).*member = nullptr;
            delete obj;
        }
    };
    using Ptr = std::unique_ptr<T, Release>;
    struct Map : std::unordered_map<H, Ptr> {
        Map() { RegisterTempCleanup(&Clear); }
    };
    static Map& Get() { return ThreadStore::Get<Map>(); }
    static void Clear() { Get().clear(); }
};

}  // namespace vaz_afx
