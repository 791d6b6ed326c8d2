// The framework's locks: an abstract lock, the critical section behind it, and
// a scope guard. Critical sections spin before blocking because the guarded
// sections are short (a pointer test, a push or pop, a map lookup).
#pragma once

#include <windows.h>

namespace KW::System::Threading::Sync {

class SyncObj {
public:
    virtual ~SyncObj() = default;
    virtual bool Lock() { return true; }
    virtual bool Unlock() { return true; }
};

class CriticalSection : public SyncObj {
public:
    static constexpr DWORD kSpinCount = 2000;

    CriticalSection();
    ~CriticalSection() override;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    bool Lock() override;  // recursive for the owning thread
    bool Unlock() override;

    CRITICAL_SECTION* Native() { return &section_; }

private:
    CRITICAL_SECTION section_;
};

// Locks on construction, unlocks on destruction; a null target is a no-op.
class ScopedLock {
public:
    explicit ScopedLock(SyncObj* target);
    explicit ScopedLock(SyncObj& target) : ScopedLock(&target) {}
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }

private:
    SyncObj* target_;
    bool locked_;
};

}  // namespace KW::System::Threading::Sync
