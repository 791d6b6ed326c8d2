/*
 * Hands channel records to a window through posted messages that carry only a number. Post files a
 * copy under a fresh ticket and sends the ticket, and Take trades it once for the record. One lock
 * guards the table and the counter.
 */
#include "player/playback/tv_scan_results.h"

TVScanResults::TVScanResults()
{
    // Tickets start somewhere hard to guess: a forged one then seldom takes a genuine record away.
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    next_ = static_cast<UINT_PTR>(now.QuadPart * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<UINT_PTR>(this);
}

// The record is filed before the message goes out, because the receiver may call Take before
// PostMessageW has even returned.
bool TVScanResults::Post(HWND window, UINT message, const TVChannel& record, LPARAM other)
{
    UINT_PTR ticket = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Zero is skipped when the counter wraps, and so is a ticket whose record still waits.
        do
            ticket = ++next_;
        while (!ticket || filed_.count(ticket));
        filed_.emplace(ticket, record);
    }
    if (::PostMessageW(window, message, ticket, other))
        return true;
    // No message will ever claim this record, so it must not stay in the table.
    std::lock_guard<std::mutex> hold(lock_);
    filed_.erase(ticket);
    return false;
}

// An unknown or already used ticket gives false and leaves the caller's record as it was.
bool TVScanResults::Take(WPARAM ticket, TVChannel& record)
{
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = filed_.find(ticket);
    if (found == filed_.end())
        return false;
    record = found->second;
    filed_.erase(found);
    return true;
}
