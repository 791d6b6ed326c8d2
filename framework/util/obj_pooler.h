// Recycles the memory of objects of one type: a block given back is kept for the
// next Get (up to the capacity), so the socket server's per-operation contexts and
// per-connection objects are not allocated again in steady state.
#pragma once

#include "framework/util/stack.h"

#include <cstdint>
#include <new>

namespace KW::System::Util {

template <class T>
class ObjPooler {
public:
    explicit ObjPooler(std::size_t capacity) : inUse_(0), idle_(new Stack<void*>(capacity)) {}

    ~ObjPooler()
    {
        {
            Threading::Sync::ScopedLock guard(idle_->GetLock());
            void* block = nullptr;
            while (idle_->Pop(block))
                ::operator delete(block);
        }
        delete idle_;
    }

    ObjPooler(const ObjPooler&) = delete;
    ObjPooler& operator=(const ObjPooler&) = delete;

    T* Get()
    {
        void* block = nullptr;
        {
            Threading::Sync::ScopedLock guard(idle_->GetLock());
            if (!idle_->Pop(block))
                block = ::operator new(sizeof(T), std::nothrow);
            if (block)
                ++inUse_;
        }
        return block ? new (block) T() : nullptr;
    }

    void Put(T* object)
    {
        if (!object)
            return;
        Threading::Sync::ScopedLock guard(idle_->GetLock());
        object->~T();
        if (!idle_->Push(object))
            ::operator delete(object);
        --inUse_;
    }

    std::int32_t InUse()
    {
        Threading::Sync::ScopedLock guard(idle_->GetLock());
        return inUse_;
    }

    std::size_t IdleCount() { return idle_->Count(); }

private:
    std::int32_t inUse_;
    Stack<void*>* idle_;
};

}  // namespace KW::System::Util
