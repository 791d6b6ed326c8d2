#pragma once
// The update check on a thread of its own: asks the update host for the
// newest build and tells the main frame when it is newer than the user's.
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "framework/net/internet_session_slot.h"
#include "platform/mfcwin/afxwin.h"

namespace OvMMPlayer::Web {

// Thread messages of the update thread.
inline constexpr UINT kMsgCheckBuild = 0x2D93;
inline constexpr UINT kMsgAbortCheck = 0x2D94;
inline constexpr int kProgramBuild = 1125;

class CUpdateThread : public CWinThread {
public:
    using Clock = std::function<long long()>;  // seconds since 1970
    // The answer, called on the update thread: the newer build or 0, and the
    // setup address. The frame queues it and wakes itself.
    using Deliver = std::function<void(int build, const std::wstring& url)>;

    // clock defaults to time().
    explicit CUpdateThread(Deliver deliver, Clock clock = {});

    // UI thread: follows AutoUpdate and AutoUpdateLastCheckTime of the
    // General page; forced checks skip the interval, not a "never". True
    // when a check was asked of the thread.
    bool RequestCheck(bool force);
    // Closes the request in flight, ends the thread and waits up to 3 s;
    // nothing is delivered once it has begun.
    void Stop();

    // The profile's "update"/"build", the program's own build by default.
    static int GetKnownBuild();

    BOOL InitInstance() override { return TRUE; }
    BOOL PreTranslateMessage(MSG* msg) override;

    // The check itself, on the update thread.
    void OnCheckBuild();

    InternetSessionSlot m_session;

private:
    Deliver m_deliver;
    Clock m_clock;
    std::mutex m_deliverLock;
    bool m_stopped = false;
};

}  // namespace OvMMPlayer::Web
