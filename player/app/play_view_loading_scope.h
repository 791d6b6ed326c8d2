#pragma once
// The loading flag of the play view held for the run of one open.
#include "player/app/play_view.h"

// Set for the run of one open to the opening thread's id; check and set are
// one step, because the loading thread and the window thread both open.
class CPlayView::LoadingScope {
public:
    explicit LoadingScope(volatile LONG& flag)
        : m_flag(flag), m_owned(::InterlockedCompareExchange(&flag, static_cast<LONG>(::GetCurrentThreadId()), 0) == 0)
    {}
    ~LoadingScope()
    {
        if (m_owned)
            ::InterlockedExchange(&m_flag, 0);
    }
    bool Owned() const { return m_owned; }

private:
    volatile LONG& m_flag;
    bool m_owned;
};
