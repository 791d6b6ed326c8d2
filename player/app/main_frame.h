#pragma once
// The player's single top-level window: a borderless popup that carries the
// play view as its only child and keeps its position across sessions, its
// title and its size limits.
#include "platform/mfcwin/afxwin.h"

#include <deque>
#include <memory>
#include <mutex>

#include "framework/ui/magnetic_wnd.h"
#include "player/app/play_view.h"
#include "player/web/update/update_thread.h"

inline constexpr const wchar_t* kMainWindowClass = L"__XELO_MAIN_WINDOW_CLASS__";
inline constexpr UINT kMsgSetTitle = 0x5690;
inline constexpr UINT kMsgCheckForUpdate = 0x5689;
inline constexpr UINT kMsgUpdateChecked = 0x2D93;
inline constexpr UINT kMsgDropTargetUsed = 0x3903;
inline constexpr UINT kPlayViewId = 0xFFFF;

class CMainFrame : public CFrameWnd, public MagneticWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    CPlayView* GetPlayView() { return &m_view; }
    // Reopens the media recorded before an update; nothing when none was.
    void ResumePlayingMedia();
    // The title without a text of its own: "VazPlayer - 1125", with
    // "(stand-alone)" after the name in portable mode.
    static CString DefaultTitle();
    // The update check's answer, from any thread of the program: queued in the
    // frame, which the message 0x2D93 then wakes to read it.
    struct UpdateCheckAnswer {
        int build = 0;
        CString text;
    };
    void PostUpdateCheckAnswer(UpdateCheckAnswer answer);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True when the view's input filter consumed the message.


    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT edge, LPRECT rect);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnSetTitle(WPARAM, LPARAM);
    afx_msg LRESULT OnCheckForUpdate(WPARAM, LPARAM);
    afx_msg LRESULT OnUpdateCheckResult(WPARAM, LPARAM);
    afx_msg LRESULT OnSkinRegionChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateWindowRegion();
    bool TakeUpdateCheckAnswer(UpdateCheckAnswer& answer);

    CPlayView m_view;
    bool m_regionCaptured = false;
    HRGN m_capturedRegion = nullptr;
    bool m_forcedCheckPending = false;
    OvMMPlayer::Web::CUpdateThread* m_updateThread = nullptr;
    std::mutex m_answersLock;
    std::deque<UpdateCheckAnswer> m_answers;
    // The answer handler's dialogs run message loops in which the frame may
    // be closed and deleted: false from the frame's destruction on.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_answering = false;
};
