// A bounded stack with its own lock; the socket server keeps idle handles and
// recycled memory in these so steady-state operation allocates nothing.
#pragma once

#include "framework/threading/sync.h"

#include <cstddef>
#include <new>

namespace KW::System::Util {

template <class T>
class Stack {
public:
    explicit Stack(std::size_t capacity)
        : items_(capacity ? new (std::nothrow) T[capacity] : nullptr), count_(0), capacity_(items_ ? capacity : 0),
          lock_(new Threading::Sync::CriticalSection)
    {}

    ~Stack()
    {
        delete[] items_;
        delete lock_;
    }

    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    bool Push(const T& value)
    {
        Threading::Sync::ScopedLock guard(lock_);
        if (count_ >= capacity_)
            return false;
        items_[count_++] = value;
        return true;
    }

    bool Pop(T& value)
    {
        Threading::Sync::ScopedLock guard(lock_);
        if (count_ == 0)
            return false;
        value = items_[--count_];
        return true;
    }

    std::size_t Count()
    {
        Threading::Sync::ScopedLock guard(lock_);
        return count_;
    }

    std::size_t Capacity() const { return capacity_; }

    // For owners that make several steps atomic; the lock is recursive.
    Threading::Sync::CriticalSection& GetLock() { return *lock_; }

private:
    T* items_;
    std::size_t count_;
    std::size_t capacity_;
    Threading::Sync::CriticalSection* lock_;
};

}  // namespace KW::System::Util
