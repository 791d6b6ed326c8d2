#pragma once
// The internet session of one blocking transfer, which one other thread may
// close to abort it. Owner and aborter each swap the handle out of the slot
// before closing it: only the side that got it closes it, so it is closed
// once and never after its value was handed to someone else.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <string>

class InternetSessionSlot {
public:
    InternetSessionSlot() = default;
    InternetSessionSlot(const InternetSessionSlot&) = delete;
    InternetSessionSlot& operator=(const InternetSessionSlot&) = delete;

    // Another thread: closes the session in flight, which fails its blocking
    // calls at once. Nothing when no transfer runs.
    void Abort();
    bool IsBusy() const;

private:
    friend class InternetTransfer;
    // Swapped with InterlockedExchangePointer; null when no transfer runs.
    void* volatile m_session = nullptr;
    std::atomic<bool> m_aborted{false};
};

// The handles of one transfer on the owner's thread: a session published in
// a slot (its own when none is given), a connection and a request. The
// destructor closes them unless an abort closed the session already, which
// takes its children with it. Wine ends a call that is already blocked only
// when it returns (at the time-out at the latest); the next call then fails.
class InternetTransfer {
public:
    explicit InternetTransfer(InternetSessionSlot* slot);
    ~InternetTransfer();
    InternetTransfer(const InternetTransfer&) = delete;
    InternetTransfer& operator=(const InternetTransfer&) = delete;

    // The application's name as agent, pre-configured access, no proxy.
    // timeoutMs -1 keeps the defaults. False with the last error set.
    bool Open(int timeoutMs);
    bool Aborted();
    // A GET of an http or https address: connection and request, sent.
    // False with the last error set.
    bool OpenUrl(const std::wstring& url, DWORD flags);
    // The time-out of Open on a connection or request handle.
    void ApplyTimeout(HINTERNET handle) const;
    // The last error's text, or the cancel's when another thread aborted.
    std::wstring ErrorText();

    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;

private:
    InternetSessionSlot m_own;
    InternetSessionSlot* m_slot;
    int m_timeoutMs = -1;
};

// "CInternetException: " and the message of a WinINet error, at most 1024 characters.
std::wstring InternetErrorText(DWORD error);
// The status as text when it was read; true when it is below 300.
bool QueryHttpStatus(HINTERNET request, std::wstring& statusText);
