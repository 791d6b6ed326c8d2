#pragma once
// The thread that runs slow opens (files, addresses, DVD folders) off the
// user-interface thread, one at a time, in posting order.
#include "platform/mfcwin/afxwin.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "framework/threading/sync.h"

class CPlayView;

struct LoadRequest {
    int kind = 0;  // 1 file, 2 address, 3 DVD folder, 5 digital TV, 6 capture
    std::wstring path;
    BYTE openFlag = 0;
    BYTE runFlag = 0;
};

class CLoadingThread : public CWinThread, public KW::System::Threading::Sync::CriticalSection {
    DECLARE_DYNCREATE(CLoadingThread)

public:
    CLoadingThread() = default;
    // Created suspended, bound to the view, auto-delete off, then resumed;
    // null when the thread cannot be made.
    static CLoadingThread* Start(CPlayView* view);

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Queues the request for the thread; false when the thread cannot be
    // woken or is stopping (the request is then dropped).
    bool Post(std::unique_ptr<LoadRequest> request);
    // Ends the thread by cancelling its work: queued requests are dropped, a
    // running open gives up at its next step, and the wait answers the
    // messages the thread sends to this one until it has ended.
    // False when the thread is still running after timeoutMs.
    bool StopAndWait(DWORD timeoutMs = kStopTimeoutMs);
    static constexpr DWORD kStopTimeoutMs = 5000;
    bool IsCancelled() const { return m_cancelled.load(); }

protected:
    afx_msg void OnLoadRequest(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<LoadRequest> TakeRequest();

    HRESULT m_comResult = E_FAIL;
    CPlayView* m_view = nullptr;
    // The requests stay here; the thread message only wakes the thread, as
    // any process may post one to it.
    std::mutex m_queueLock;
    std::deque<std::unique_ptr<LoadRequest>> m_queue;
    std::atomic<bool> m_cancelled{false};
};
