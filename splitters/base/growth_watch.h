// Tells a parser waiting at the end of a file whether more can come: a file that is
// still being written keeps growing, one that has not grown for a few seconds (counted
// from its last write) is finished.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>

class GrowthWatch {
public:
    static constexpr DWORD kSettleMs = 3000;

    explicit GrowthWatch(DWORD settleMs = kSettleMs) : m_settleMs(settleMs) {}

    // Called while waiting at the end: true once the length has stayed the same for the
    // settle time. lastWrite is the file's last write time, or 0 when unknown.
    bool Finished(int64_t length, uint64_t lastWrite);
    bool Finished(HANDLE file);
    // Through a file reader's path; a reader of no file is timed from the first call.
    bool Finished(IAsyncReader* reader);
    // Reading went on: the next wait is timed afresh.
    void Reset() { m_watching = false; }

private:
    DWORD m_settleMs;
    bool m_watching = false;
    int64_t m_length = -1;
    DWORD m_since = 0;
};
