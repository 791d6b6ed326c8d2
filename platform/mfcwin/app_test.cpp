// Application object, program start-up, profile and class-library threads.
#include <gtest/gtest.h>

#include "platform/mfcwin/mfcwin_testutil.h"

namespace {
TestApp theApp;
}

TestApp& TheTestApp()
{
    return theApp;
}

int TestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    boxes.push_back(lpszPrompt);
    return boxAnswer;
}

int TestApp::ExitInstance()
{
    ++exitCalls;
    return CWinApp::ExitInstance();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        if (!done())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void DrainMessages()
{
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {}
}

namespace {

class MainWnd : public CWnd {
public:
    bool created = false;
    bool destroyed = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        created = true;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy()
    {
        destroyed = true;
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(AppTest, WinMainRunsInitRunAndExitUntilTheMainWindowCloses)
{
    TestApp& app = TheTestApp();
    HWND mainHandle = nullptr;
    app.exitCalls = 0;
    app.onInit = [&](TestApp* a) {
        auto* wnd = new MainWnd;
        if (!wnd->CreateEx(0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr, nullptr))
            return FALSE;
        EXPECT_TRUE(wnd->created);
        a->m_pMainWnd = wnd;
        mainHandle = wnd->m_hWnd;
        wnd->PostMessage(WM_CLOSE);  // DefWindowProc destroys, which ends the loop
        return TRUE;
    };
    wchar_t cmdLine[] = L"some args";
    int code = AfxWinMain(::GetModuleHandleW(nullptr), nullptr, cmdLine, SW_HIDE);
    app.onInit = nullptr;
    EXPECT_EQ(0, code);
    EXPECT_EQ(1, app.exitCalls);
    EXPECT_FALSE(::IsWindow(mainHandle));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_STREQ(L"some args", app.m_lpCmdLine);
    EXPECT_STREQ(L"VazMfcWinTests", AfxGetAppName());
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(::GetModuleHandleW(nullptr), AfxGetInstanceHandle());
}

TEST(AppTest, FailedInitInstanceSkipsTheLoop)
{
    TestApp& app = TheTestApp();
    app.exitCalls = 0;
    app.onInit = [](TestApp*) { return FALSE; };
    ::PostQuitMessage(7);  // a loop that ran would return 7
    int code = AfxWinMain(::GetModuleHandleW(nullptr), nullptr, nullptr, SW_HIDE);
    app.onInit = nullptr;
    DrainMessages();
    EXPECT_EQ(1, app.exitCalls);
    EXPECT_NE(7, code);
}

TEST(AppTest, LibraryAttachAndDetachRunInitAndExitInstance)
{
    TestApp& app = TheTestApp();
    app.exitCalls = 0;
    int inits = 0;
    app.onInit = [&](TestApp*) {
        ++inits;
        return TRUE;
    };
    HINSTANCE self = ::GetModuleHandleW(nullptr);
    EXPECT_TRUE(AfxDllProcessAttach(self));
    EXPECT_EQ(1, inits);
    EXPECT_EQ(self, AfxGetResourceHandle());
    EXPECT_EQ(self, AfxGetInstanceHandle());
    EXPECT_FALSE(app.m_bQuitWithMainWnd);  // the host's loop is not ours to end
    AfxDllProcessDetach();
    EXPECT_EQ(1, app.exitCalls);
    app.onInit = [](TestApp*) { return FALSE; };
    EXPECT_FALSE(AfxDllProcessAttach(self));  // a failed InitInstance fails the load
    app.onInit = nullptr;
    app.m_bQuitWithMainWnd = TRUE;
    AfxSetResourceHandle(nullptr);
}

// Profile round trip in both stores; the registry key and INI file are this
// program's own so parallel test programs do not meet.
TEST(AppTest, ProfileRoundTripInRegistryAndIni)
{
    TestApp& app = TheTestApp();
    LPCTSTR savedKey = app.m_pszRegistryKey;
    LPCTSTR savedProfile = app.m_pszProfileName;
    app.m_pszRegistryKey = nullptr;
    app.m_pszProfileName = nullptr;

    app.SetRegistryKey(L"VazPlatformMfcWinTests");
    EXPECT_TRUE(app.WriteProfileString(L"playing_media", L"path", L"C:\\media\\a b.mkv"));
    EXPECT_TRUE(app.WriteProfileInt(L"playing_media", L"pos", -42));
    EXPECT_EQ(L"C:\\media\\a b.mkv", app.GetProfileString(L"playing_media", L"path"));
    EXPECT_EQ(static_cast<UINT>(-42), app.GetProfileInt(L"playing_media", L"pos", 5));
    EXPECT_EQ(L"dflt", app.GetProfileString(L"playing_media", L"none", L"dflt"));
    EXPECT_EQ(5u, app.GetProfileInt(L"playing_media", L"none", 5));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VazPlatformMfcWinTests\\VazMfcWinTests\\playing_media", 0,
                              KEY_READ, &hKey));
    ::RegCloseKey(hKey);
    EXPECT_TRUE(app.WriteProfileString(L"playing_media", L"path", nullptr));
    EXPECT_EQ(L"gone", app.GetProfileString(L"playing_media", L"path", L"gone"));
    EXPECT_TRUE(app.WriteProfileString(L"playing_media", nullptr, nullptr));
    EXPECT_EQ(5u, app.GetProfileInt(L"playing_media", L"pos", 5));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VazPlatformMfcWinTests");

    free(const_cast<LPTSTR>(app.m_pszRegistryKey));
    free(const_cast<LPTSTR>(app.m_pszProfileName));
    app.m_pszRegistryKey = nullptr;
    wchar_t ini[MAX_PATH];
    ::GetTempPathW(MAX_PATH, ini);
    wcscat(ini, L"vaz_mfcwin_profile_test.ini");
    ::DeleteFileW(ini);
    app.m_pszProfileName = _wcsdup(ini);
    CString longText(L'x', 700);  // longer than a first read buffer
    EXPECT_TRUE(app.WriteProfileString(L"playing_media", L"path", longText));
    EXPECT_TRUE(app.WriteProfileInt(L"playing_media", L"pos", 1234));
    EXPECT_EQ(longText, app.GetProfileString(L"playing_media", L"path"));
    EXPECT_EQ(1234u, app.GetProfileInt(L"playing_media", L"pos", 0));
    EXPECT_EQ(L"", app.GetProfileString(L"other", L"path"));
    ::DeleteFileW(ini);

    free(const_cast<LPTSTR>(app.m_pszProfileName));
    app.m_pszRegistryKey = savedKey;
    app.m_pszProfileName = savedProfile;
}

// A user-interface thread with a thread message map.
class WorkerThread : public CWinThread {
    DECLARE_DYNCREATE(WorkerThread)

public:
    static LONG initCount;
    static DWORD handlerThread;
    static LONG handled;
    BOOL InitInstance() override
    {
        ::InterlockedIncrement(&initCount);
        return TRUE;
    }
    int ExitInstance() override { return 33; }

protected:
    afx_msg void OnWork(WPARAM wParam, LPARAM lParam)
    {
        handlerThread = ::GetCurrentThreadId();
        ::InterlockedExchangeAdd(&handled, static_cast<LONG>(wParam + lParam));
        if (wParam == 100)
            ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};
LONG WorkerThread::initCount = 0;
DWORD WorkerThread::handlerThread = 0;
LONG WorkerThread::handled = 0;

IMPLEMENT_DYNCREATE(WorkerThread, CWinThread)
BEGIN_MESSAGE_MAP(WorkerThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 7, OnWork)
END_MESSAGE_MAP()

TEST(ThreadTest, UserInterfaceThreadRunsThreadMessageMapUntilQuit)
{
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(WorkerThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    // Created suspended but its queue exists, so posting works before it runs.
    EXPECT_TRUE(thread->PostThreadMessage(WM_APP + 7, 1, 2));
    EXPECT_EQ(0, WorkerThread::initCount);
    thread->ResumeThread();
    EXPECT_TRUE(thread->PostThreadMessage(WM_APP + 7, 100, 0));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 5000));
    DWORD code = 0;
    ::GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(33u, code);
    EXPECT_EQ(1, WorkerThread::initCount);
    EXPECT_EQ(103, WorkerThread::handled);
    EXPECT_EQ(thread->m_nThreadID, WorkerThread::handlerThread);
    delete thread;
}

TEST(ThreadTest, WorkerThreadSeesPermanentWindowObjectsOfOtherThreads)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Shared {
        HWND hWnd;
        CWnd* seen;
    } shared{wnd.m_hWnd, nullptr};
    CWinThread* thread = AfxBeginThread(
        [](LPVOID p) -> UINT {
            auto* s = static_cast<Shared*>(p);
            s->seen = CWnd::FromHandlePermanent(s->hWnd);
            return 5;
        },
        &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 5000));
    DWORD code = 0;
    ::GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(5u, code);
    EXPECT_EQ(&wnd, shared.seen);
    delete thread;
    wnd.DestroyWindow();
}

}  // namespace
