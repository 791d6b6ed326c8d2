#include "framework/threading/sync.h"

namespace KW::System::Threading::Sync {

// Entering or leaving can only raise a structured exception on corrupted state;
// g++ has no __try, so such an exception is not absorbed here.
CriticalSection::CriticalSection()
{
    InitializeCriticalSectionAndSpinCount(&section_, kSpinCount);
}

CriticalSection::~CriticalSection()
{
    DeleteCriticalSection(&section_);
}

bool CriticalSection::Lock()
{
    EnterCriticalSection(&section_);
    return true;
}

bool CriticalSection::Unlock()
{
    LeaveCriticalSection(&section_);
    return true;
}

ScopedLock::ScopedLock(SyncObj* target) : target_(target), locked_(false)
{
    if (target_)
        target_->Lock();
    // The guard counts the lock as taken even when the lock reported failure.
    locked_ = true;
}

ScopedLock::~ScopedLock()
{
    if (locked_ && target_)
        target_->Unlock();
}

void ScopedLock::Lock()
{
    if (!locked_ && target_) {
        target_->Lock();
        locked_ = true;
    }
}

void ScopedLock::Unlock()
{
    if (locked_ && target_) {
        target_->Unlock();
        locked_ = false;
    }
}

}  // namespace KW::System::Threading::Sync
