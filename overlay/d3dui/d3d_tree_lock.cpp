#include "overlay/d3dui/d3d_tree_lock.h"

#include "framework/threading/sync.h"

#include <vector>

namespace {

KW::System::Threading::Sync::CriticalSection& TreeSection()
{
    static KW::System::Threading::Sync::CriticalSection section;
    return section;
}

// Plain thread-locals: nothing to destroy when a thread of the game ends.
thread_local int t_depth = 0;
thread_local std::vector<std::function<void()>>* t_waiting = nullptr;

}  // namespace

namespace D3DTreeLock {

void Enter()
{
    TreeSection().Lock();
    ++t_depth;
}

void Leave()
{
    if (--t_depth > 0) {
        TreeSection().Unlock();
        return;
    }
    TreeSection().Unlock();
    while (t_waiting) {
        std::vector<std::function<void()>>* waiting = t_waiting;
        t_waiting = nullptr;
        for (auto& work : *waiting)
            work();
        delete waiting;
    }
}

bool HeldHere()
{
    return t_depth > 0;
}

}  // namespace D3DTreeLock

void RunOutsideTreeLock(std::function<void()> work)
{
    if (!D3DTreeLock::HeldHere()) {
        work();
        return;
    }
    if (!t_waiting)
        t_waiting = new std::vector<std::function<void()>>;
    t_waiting->push_back(std::move(work));
}
