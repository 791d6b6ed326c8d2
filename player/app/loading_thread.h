#pragma once
// The thread that runs slow opens (files, addresses, DVD folders) off the
// user-interface thread, one at a time, in posting order.
#include "platform/mfcwin/afxwin.h"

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

    // Hands the request to the thread, which frees it; false (and freed
    // here) when it cannot be posted.
    bool Post(LoadRequest* request);
    // Ends the thread: WM_QUIT, then up to timeoutMs of waiting while
    // messages the thread sends to this one are answered; terminated with
    // 0xDEAD after that.
    void StopAndWait(DWORD timeoutMs);

protected:
    afx_msg void OnLoadRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    HRESULT m_comResult = E_FAIL;
    CPlayView* m_view = nullptr;
};
