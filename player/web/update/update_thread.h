#pragma once
// The update check on a thread of its own: asks the update host for the
// newest build and tells the main frame when it is newer than the user's.
#include <ctime>
#include <functional>

#include "framework/net/internet_session_slot.h"
#include "platform/mfcwin/afxwin.h"

namespace OvMMPlayer::Web {

// Thread messages of the update thread, and its answer to the main frame:
// wParam the newer build or 0, lParam a new CString* with setup_url that
// the frame deletes.
inline constexpr UINT kMsgCheckBuild = 0x2D93;
inline constexpr UINT kMsgAbortCheck = 0x2D94;
inline constexpr UINT kMsgBuildChecked = 0x2D93;
inline constexpr int kProgramBuild = 1125;

class CUpdateThread : public CWinThread {
public:
    using Clock = std::function<long long()>;  // seconds since 1970

    // frame receives kMsgBuildChecked; clock defaults to time().
    explicit CUpdateThread(HWND frame, Clock clock = {});

    // UI thread: follows AutoUpdate and AutoUpdateLastCheckTime of the
    // General page; forced checks skip the interval, not a "never". True
    // when a check was asked of the thread.
    bool RequestCheck(bool force);
    // Closes the request in flight, ends the thread and waits up to 3 s.
    void Stop();

    // The profile's "update"/"build", the program's own build by default.
    static int GetKnownBuild();

    BOOL InitInstance() override { return TRUE; }
    BOOL PreTranslateMessage(MSG* msg) override;

    // The check itself, on the update thread.
    void OnCheckBuild();

    InternetSessionSlot m_session;

private:
    HWND m_frame;
    Clock m_clock;
};

}  // namespace OvMMPlayer::Web
