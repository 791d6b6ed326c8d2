// The umbrella first: it orders Winsock before windows.h.
#include "platform/mfcwin/afxwin.h"

#include <gtest/gtest.h>

#include "platform/mfcwin/mfcwin_testutil.h"

namespace {

// Counts the idle refreshes it is asked for.
class IdleChild : public CWnd {
public:
    int updates = 0;

protected:
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++updates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleChild, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

class CountingFrame : public CFrameWnd {
public:
    explicit CountingFrame(bool* deleted) : deleted_(deleted) {}
    ~CountingFrame() override { *deleted_ = true; }

private:
    bool* deleted_;
};

std::wstring ClassOf(HWND w)
{
    wchar_t name[128] = {};
    GetClassNameW(w, name, 128);
    return name;
}

}  // namespace

TEST(FrameWnd, OwnClassWhenNoneIsNamedAndTheObjectGoesWithItsWindow)
{
    bool deleted = false;
    auto* frame = new CountingFrame(&deleted);
    ASSERT_TRUE(frame->Create(L"", L"frame", WS_OVERLAPPEDWINDOW, CRect(10, 20, 210, 170)));
    EXPECT_EQ(ClassOf(frame->m_hWnd), AfxFrameWndClassName);
    CRect rc;
    frame->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    EXPECT_EQ(rc.Height(), 150);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_CLIENTEDGE);

    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(deleted);
}

TEST(FrameWnd, IdleRefreshReachesTheMainWindowsDescendantsWhileItIsVisible)
{
    bool deleted = false;
    auto* frame = new CountingFrame(&deleted);
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
    IdleChild child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 1));
    CWinThread* thread = AfxGetThread();
    ASSERT_NE(thread, nullptr);
    CWnd* oldMain = thread->m_pMainWnd;
    thread->m_pMainWnd = frame;

    thread->OnIdle(0);
    EXPECT_EQ(child.updates, 0);  // hidden frame: nothing to refresh
    frame->ShowWindow(SW_SHOWNA);
    thread->OnIdle(0);
    EXPECT_EQ(child.updates, 1);
    thread->OnIdle(1);  // later idle rounds only clean up
    EXPECT_EQ(child.updates, 1);

    thread->m_pMainWnd = oldMain;
    child.DestroyWindow();
    frame->DestroyWindow();
    EXPECT_TRUE(deleted);
}
