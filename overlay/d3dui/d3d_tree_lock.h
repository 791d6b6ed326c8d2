// The one lock of the widget tree. Every thread that walks or changes the
// tree takes it for the whole of its work: the game's rendering thread for a
// frame, its window thread for one message, the link's reader for one
// element from the player, the timer thread for one tick, script methods for
// what they do to widgets.
//
// Lock order of the overlay (a thread may take a lock only after those
// before it, never the other way round):
//   1. the script manager's lock (XOSScriptManager)
//   2. the tree lock (this one)
//   3. the PlayerApp lock (the player window pointer), a widget's own lock,
//      the skin window list, the timer base's locks
//   4. the settings lock (XOSOption), the resource loader's lock, the image
//      name table
//   5. the link's lock (a send, nothing called inside it)
// The script is never called with the tree lock held: a call made then
// (a button's click handler, a skin's script after a load) waits in
// RunOutsideTreeLock until the thread lets go of the lock. No lock is held
// while a thread is waited for (timers are stopped before the tree lock is
// taken to delete the player window).
#pragma once

#include <functional>

namespace D3DTreeLock {
void Enter();
void Leave();
// True when this thread holds the lock.
bool HeldHere();
}  // namespace D3DTreeLock

class ScopedTreeLock {
public:
    ScopedTreeLock() { D3DTreeLock::Enter(); }
    ~ScopedTreeLock() { D3DTreeLock::Leave(); }
    ScopedTreeLock(const ScopedTreeLock&) = delete;
    ScopedTreeLock& operator=(const ScopedTreeLock&) = delete;
};

// Runs work at once when this thread holds no tree lock; otherwise right
// after its outermost hold ends, in the order the calls were made.
void RunOutsideTreeLock(std::function<void()> work);
