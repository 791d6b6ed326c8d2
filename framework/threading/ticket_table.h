#pragma once
// Values that go with a window or thread message. The message carries a ticket, never
// a pointer: any process on the desktop can post to our windows, and a ticket this
// table did not hand out names nothing. The sender files the value, the receiver takes
// it out once.
#include <windows.h>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace KW::System::Threading {

template <class T>
class TicketTable {
public:
    TicketTable()
    {
        // Tickets start somewhere hard to guess: a forged one then seldom takes a genuine value away.
        LARGE_INTEGER now{};
        ::QueryPerformanceCounter(&now);
        next_ = static_cast<UINT_PTR>(now.QuadPart * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<UINT_PTR>(this);
    }
    TicketTable(const TicketTable&) = delete;
    TicketTable& operator=(const TicketTable&) = delete;

    // Files a copy of the value; its ticket, never 0.
    UINT_PTR File(T value)
    {
        std::lock_guard<std::mutex> hold(lock_);
        UINT_PTR ticket = 0;
        do
            ticket = ++next_;
        while (!ticket || filed_.count(ticket));
        filed_.emplace(ticket, std::move(value));
        return ticket;
    }
    // Takes the value of a ticket out, once; false for 0 or a ticket not filed here.
    bool Take(UINT_PTR ticket, T& value)
    {
        std::lock_guard<std::mutex> hold(lock_);
        const auto found = filed_.find(ticket);
        if (found == filed_.end())
            return false;
        value = std::move(found->second);
        filed_.erase(found);
        return true;
    }
    // Drops without reading.
    void Drop(UINT_PTR ticket)
    {
        std::lock_guard<std::mutex> hold(lock_);
        filed_.erase(ticket);
    }

    // Posts the message with the value's ticket as wParam (lParam the other) or, with
    // ticketInLParam, as lParam; drops the value again when the post fails.
    bool Post(HWND window, UINT message, T value, UINT_PTR other, bool ticketInLParam = false)
    {
        const UINT_PTR ticket = File(std::move(value));
        if (::PostMessageW(window, message, ticketInLParam ? other : ticket, ticketInLParam ? ticket : other))
            return true;
        Drop(ticket);
        return false;
    }
    bool PostToThread(DWORD thread, UINT message, T value)
    {
        const UINT_PTR ticket = File(std::move(value));
        if (::PostThreadMessageW(thread, message, ticket, 0))
            return true;
        Drop(ticket);
        return false;
    }

private:
    std::mutex lock_;
    std::unordered_map<UINT_PTR, T> filed_;
    UINT_PTR next_;
};

}  // namespace KW::System::Threading
