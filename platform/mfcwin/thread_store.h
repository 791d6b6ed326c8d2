#pragma once
// Per-thread objects of the class library that need clean-up when their
// thread ends. They are not thread_local: with the static mingw runtime the
// emulated thread-local blocks can be freed before the destructors of the
// objects in them run, which then read freed memory. A fiber-local slot
// holds each thread's objects instead and its callback destroys them while
// the thread ends, before the runtime's own clean-up.
#include <windows.h>

#include <cstddef>

namespace vaz_afx {

class ThreadStore {
public:
    // The calling thread's T, made on first use. The objects of a thread are
    // destroyed newest first when it ends; their destructors must not reach
    // other per-thread objects.
    template <class T>
    static T& Get()
    {
        static const std::size_t key = NewKey();
        if (void* found = Find(key))
            return *static_cast<T*>(found);
        T* made = new T;
        Keep(key, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

private:
    static std::size_t NewKey();
    static void* Find(std::size_t key);
    static void Keep(std::size_t key, void* object, void (*destroy)(void*));
};

}  // namespace vaz_afx
