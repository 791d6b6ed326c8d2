#include "player/app/main_frame.h"

#include "player/app/drop_target.h"

#include "player/app/window_class.h"

#include "framework/system/folders.h"
#include "framework/ui/caption.h"
#include "framework/ui/monitor.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/settings_file.h"
#include "player/settings/values.h"
#include "player/web/update/update_flow.h"

using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::ValueBool;

namespace {

constexpr int kUnset = 0x7FFFFFFF;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kCorner = 30;

bool g_classRegistered = false;

int ReadPosition(const wchar_t* key, int fallback)
{
    return static_cast<int>(
        ::GetPrivateProfileIntW(L"position", key, fallback, OvMMPlayer::Option::GetIniFilePath().c_str()));
}

void WritePosition(const wchar_t* key, int value)
{
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    ::WritePrivateProfileStringW(L"position", key, text, OvMMPlayer::Option::GetIniFilePath().c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(kMsgUpdateChecked, OnUpdateCheckResult)
    ON_MESSAGE(kMsgCheckForUpdate, OnCheckForUpdate)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(kMsgSetTitle, OnSetTitle)
    ON_MESSAGE(kMsgSkinRegion, OnSkinRegionChanged)
    ON_WM_SIZING()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    *m_alive = false;
    if (m_capturedRegion)
        ::DeleteObject(m_capturedRegion);
}

CString CMainFrame::DefaultTitle()
{
    return GetDefaultCaption();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    if (RegisterShellWindowClass(kMainWindowClass))
        g_classRegistered = true;
    if (g_classRegistered)
        cs.lpszClass = kMainWindowClass;
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSCHAR)
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A shell drop was handled: the single-use class object goes.
    if (message == kMsgDropTargetUsed) {
        RevokeDropTargetClassObject();
        return 0;
    }
    LRESULT answer = 0;
    if (MagneticWnd::FilterMessage(m_hWnd, message, wParam, lParam, &answer))
        return answer;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_view.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kDefaultWidth, kDefaultHeight), this,
                       kPlayViewId))
        return -1;

    int x = kUnset, y = kUnset, w = kDefaultWidth, h = kDefaultHeight;
    auto* remember =
        static_cast<ValueBool*>(OvMMPlayer::Option::GetOptionValue(0, PageGeneral::kRemeberWindowPosition));
    if (!remember || remember->Get()) {
        x = ReadPosition(L"x", kUnset);
        y = ReadPosition(L"y", kUnset);
        w = ReadPosition(L"w", kDefaultWidth);
        h = ReadPosition(L"h", kDefaultHeight);
    }
    const bool centre = x == kUnset || y == kUnset;
    if (x == kUnset)
        x = 0;
    if (y == kUnset)
        y = 0;
    MoveWindow(x, y, w, h);
    if (centre)
        CenterWindow(CWnd::GetDesktopWindow());
    FitWindowToMonitor(m_hWnd, 1);
    SendMessage(kMsgSetTitle, 0, 0);
    // Self-deleting; Stop at destruction ends it.
    m_updateThread = new OvMMPlayer::Web::CUpdateThread(
        [this](int build, const std::wstring& url) { PostUpdateCheckAnswer({build, url.c_str()}); });
    if (!m_updateThread->CreateThread()) {
        delete m_updateThread;
        m_updateThread = nullptr;
    }
    SetTimer(0, 1000);
    return 0;
}

void CMainFrame::UpdateWindowRegion()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (GetStyle() & (WS_CAPTION | WS_BORDER)) {
        SetWindowRgn(nullptr, TRUE);
    } else if (m_regionCaptured) {
        HRGN region = ::CreateRectRgn(0, 0, w, h);
        // Full screen and the compact mode fill their rectangle to the corners.
        if (m_view.m_hWnd && m_capturedRegion && m_view.GetScreenMode() == 1) {
            RECT box;
            ::GetRgnBox(m_capturedRegion, &box);
            const int bw = box.right - box.left, bh = box.bottom - box.top;
            const POINT corners[4] = {{0, 0}, {bw - kCorner, 0}, {0, bh - kCorner}, {bw - kCorner, bh - kCorner}};
            const POINT shifts[4] = {{0, 0}, {w - bw, 0}, {0, h - bh}, {w - bw, h - bh}};
            for (int i = 0; i < 4; ++i) {
                HRGN square =
                    ::CreateRectRgn(corners[i].x, corners[i].y, corners[i].x + kCorner, corners[i].y + kCorner);
                ::CombineRgn(square, square, m_capturedRegion, RGN_DIFF);
                ::OffsetRgn(square, shifts[i].x, shifts[i].y);
                ::CombineRgn(region, region, square, RGN_DIFF);
                ::DeleteObject(square);
            }
        }
        SetWindowRgn(region, TRUE);
    } else {
        if (m_capturedRegion)
            ::DeleteObject(m_capturedRegion);
        m_capturedRegion = ::CreateRectRgn(0, 0, w, h);
        ::GetWindowRgn(m_hWnd, m_capturedRegion);
        m_regionCaptured = true;
    }
    if (m_view.m_hWnd)
        m_view.MoveWindow(0, 0, w, h, TRUE);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    UpdateWindowRegion();
    if (m_view.m_hWnd && (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED))
        m_view.HidePanelsWithFrame(false);
    else if (m_view.m_hWnd && type == SIZE_RESTORED)
        m_view.HidePanelsWithFrame(true);
    // Minimising may pause the video.
    if (m_view.m_hWnd && type == SIZE_MINIMIZED) {
        auto* pause = static_cast<ValueBool*>(OvMMPlayer::Option::GetOptionValue(0, PageGeneral::kPauseWhenMinimize));
        m_view.GetPlayerHandler()->Minimize(pause && pause->Get());
    }
}

void CMainFrame::OnSizing(UINT edge, LPRECT rect)
{
    CFrameWnd::OnSizing(edge, rect);
    if (m_view.m_hWnd && rect)
        m_view.AdjustSizingRect(edge, rect);
}

void CMainFrame::OnClose()
{
    // Media being opened: the close waits up to two seconds for it.
    static DWORD firstTry = 0;
    if (m_view.m_hWnd && m_view.IsLoading()) {
        if (!firstTry)
            firstTry = ::GetTickCount();
        if (::GetTickCount() - firstTry < 2000) {
            ::Sleep(100);
            PostMessage(WM_CLOSE);
            return;
        }
    }
    if (m_view.m_hWnd)
        m_view.SavePanelPositions();
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    KillTimer(0);
    if (m_updateThread) {
        m_updateThread->Stop();
        m_updateThread = nullptr;
    }
    if (!IsZoomed() && !IsIconic()) {
        CRect rc;
        GetWindowRect(&rc);
        WritePosition(L"x", rc.left);
        WritePosition(L"y", rc.top);
        WritePosition(L"w", rc.Width());
        WritePosition(L"h", rc.Height());
    }
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize = {200, 160};
    CRect work;
    const int mode = m_view.GetScreenMode();
    const bool fullScreen = mode >= 2 && mode <= 4;
    if (!fullScreen && GetMonitorRect(m_hWnd, &work, 1)) {
        info->ptMaxSize = {work.Width(), work.Height()};
        info->ptMaxPosition = {work.left, work.top};
    }
    if (m_view.m_hWnd)
        m_view.OnGetMinMaxInfo(info);
    CFrameWnd::OnGetMinMaxInfo(info);
}

BOOL CMainFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the play view covers the whole client area
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == 0) {
        KillTimer(0);
        if (m_updateThread)
            m_updateThread->RequestCheck(false);
    }
}

LRESULT CMainFrame::OnSetTitle(WPARAM, LPARAM)
{
    // The parameters are never read: the message is a wake-up any process can send.
    const CString title = GetFrameCaption();
    SetWindowText(title.IsEmpty() ? DefaultTitle().GetString() : title.GetString());
    return 0;
}

LRESULT CMainFrame::OnCheckForUpdate(WPARAM, LPARAM)
{
    m_forcedCheckPending = true;
    if (m_updateThread)
        m_updateThread->RequestCheck(true);
    return 0;
}

LRESULT CMainFrame::OnUpdateCheckResult(WPARAM, LPARAM)
{
    // The answer waits in the frame's own queue; the message only wakes the
    // frame (any process can post it, so its parameters are never read).
    // A wake-up that comes through the dialogs' message loops is left to the
    // loop already running, which takes the answer after its current one.
    if (m_answering)
        return 0;
    // The dialogs' message loops may close and delete the frame: the hooks
    // and the loop touch it only while it lives.
    const std::shared_ptr<bool> alive = m_alive;
    OvMMPlayer::Web::UpdateFrameHooks hooks;
    hooks.pausePlayback = [this, alive] {
        if (*alive && m_view.m_hWnd)
            m_view.Pause();
    };
    hooks.rememberPlayingMedia = [this, alive] {
        if (!*alive)
            return;
        OvMMPlayer::Player::Player* player = m_view.GetPlayer();
        if (!player || player->GetDuration() == 0)
            return;
        AfxGetApp()->WriteProfileString(L"playing_media", L"path", m_view.GetMediaPath().c_str());
        AfxGetApp()->WriteProfileInt(L"playing_media", L"pos", static_cast<int>(player->GetPosition()));
    };
    hooks.showNoNewerBuild = [this, alive] {
        if (*alive)
            m_view.ShowResultMessage(2);
    };
    m_answering = true;
    UpdateCheckAnswer answer;
    while (TakeUpdateCheckAnswer(answer)) {
        const bool manual = m_forcedCheckPending;
        m_forcedCheckPending = false;
        const bool closed = OvMMPlayer::Web::OnBuildChecked(m_hWnd, answer.build, answer.text.GetString(), manual, hooks);
        // Accepted and installing, or closed meanwhile: the frame deleted
        // itself, so nothing of it may be touched any more.
        if (!*alive)
            return 0;
        if (closed)
            break;
    }
    m_answering = false;
    return 0;
}

void CMainFrame::PostUpdateCheckAnswer(UpdateCheckAnswer answer)
{
    {
        std::lock_guard<std::mutex> guard(m_answersLock);
        m_answers.push_back(std::move(answer));
    }
    if (m_hWnd)
        PostMessage(kMsgUpdateChecked);
}

bool CMainFrame::TakeUpdateCheckAnswer(UpdateCheckAnswer& answer)
{
    std::lock_guard<std::mutex> guard(m_answersLock);
    if (m_answers.empty())
        return false;
    answer = std::move(m_answers.front());
    m_answers.pop_front();
    return true;
}

LRESULT CMainFrame::OnSkinRegionChanged(WPARAM, LPARAM)
{
    m_regionCaptured = false;
    UpdateWindowRegion();
    return 0;
}

void CMainFrame::ResumePlayingMedia()
{
    if (m_view.m_hWnd)
        m_view.ResumeMediaAfterUpdate();
}
