// The view's two floating panels (control box and playlist window) and the
// dialogs it creates on demand: creation, showing beside the main window,
// the playlist operations other parts call, topmost, and the media resumed
// after an update.
#include "player/app/play_view.h"

#include "player/app/panel_visibility.h"

#include "framework/system/folders.h"
#include "framework/ui/magnetic_wnd.h"
#include "player/playback/player.h"
#include "player/ui/control_box/control_box_dialog.h"
#include "player/ui/skin/skin_section_registry.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

constexpr UINT kMsgCreateSettingFrame = 0x3901;

void ShowPanel(CWnd* panel, HWND main, bool show)
{
    if (!panel || !panel->GetSafeHwnd())
        return;
    panel->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (auto* magnetic = dynamic_cast<MagneticWnd*>(panel); show && magnetic && main)
        magnetic->PlaceBesideOnce(panel->GetSafeHwnd(), main);
}

void AttachToMain(CWnd* panel, HWND main)
{
    if (auto* magnetic = dynamic_cast<MagneticWnd*>(panel); magnetic && main)
        magnetic->AddAttachTarget(main);
}

}  // namespace

void CPlayView::CreateControlBox()
{
    DestroyControlBox();
    auto* panel = new OvMMPlayer::CControlBoxDialog(this, this, &m_director);
    if (!panel->CreatePanel()) {
        delete panel;
        return;
    }
    m_controlBox = panel;
    AttachToMain(m_controlBox, GetMainWindow());
}

void CPlayView::DestroyControlBox()
{
    if (!m_controlBox)
        return;
    if (m_controlBox->GetSafeHwnd())
        m_controlBox->DestroyWindow();
    delete m_controlBox;
    m_controlBox = nullptr;
}

void CPlayView::CreatePlayListWindow(bool loadAutoSave)
{
    DestroyPlayListWindow();
    auto list = std::make_unique<OvMMPlayer::CPlayListDialog>(m_playerHandler);
    if (!list->CreateFor(this, loadAutoSave))
        return;
    m_playList = std::move(list);
    AttachToMain(m_playList.get(), GetMainWindow());
    m_playerHandler.SetPlaylist(m_playList.get());
}

void CPlayView::DestroyPlayListWindow()
{
    if (!m_playList)
        return;
    // Its destruction writes the automatic playlist.
    m_playerHandler.SetPlaylist(nullptr);
    if (m_playList->GetSafeHwnd())
        m_playList->DestroyWindow();
    m_playList.reset();
}

bool CPlayView::IsControlBoxVisible() const
{
    return IsPanelShown(m_controlBox);
}

bool CPlayView::IsPlayListVisible() const
{
    return IsPanelShown(m_playList.get());
}

void CPlayView::ShowControlBox(bool show)
{
    if (show) {
        GetSettingFrame();
        ShowMouseCursor(true);
    }
    ShowPanel(m_controlBox, GetMainWindow(), show);
}

void CPlayView::ShowPlayList(bool show)
{
    if (show) {
        GetSettingFrame();
        ShowMouseCursor(true);
    }
    ShowPanel(m_playList.get(), GetMainWindow(), show);
}

void CPlayView::ClearPlayList()
{
    if (m_playList)
        m_playList->RemoveAll();
}

bool CPlayView::AddToPlayList(const std::wstring& joined, bool play, bool clear)
{
    if (!m_playList)
        return false;
    if (clear)
        m_playList->RemoveAll();
    size_t start = 0;
    while (start <= joined.size()) {
        const size_t bar = joined.find(L'|', start);
        const std::wstring part = joined.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start);
        if (!part.empty())
            m_playList->AddFile(part, 0, L"", OvMMPlayer::PlayListEntry::kFile);
        if (bar == std::wstring::npos)
            break;
        start = bar + 1;
    }
    if (play)
        m_playList->PlayItem(0, true);
    return true;
}

bool CPlayView::OpenFolderAsPlaylist(const std::wstring& folder, bool play)
{
    if (!m_playList)
        return false;
    m_playList->RemoveAll();
    m_playList->AddFolder(folder, false);
    if (play)
        m_playList->PlayItem(0, true);
    return true;
}

CDlgSettingFrame* CPlayView::GetSettingFrame()
{
    if (m_settingFrame.GetSafeHwnd())
        return &m_settingFrame;
    // The window is made on the view's own thread; a view without a window
    // (or on this thread) makes it here.
    if (m_hWnd && ::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId())
        SendMessage(kMsgCreateSettingFrame);
    else
        OnCreateSettingFrame(0, 0);
    return &m_settingFrame;
}

LRESULT CPlayView::OnCreateSettingFrame(WPARAM, LPARAM)
{
    if (!m_settingFrame.GetSafeHwnd()) {
        if (!m_settingFrame.Create(this))
            return 0;
        const std::wstring skin = GetProgramFilePath(L"") + m_skinManager.GetCurrentSkinPath() + L"\\cfg\\skin.xml";
        m_settingFrame.SetSkin(skin.c_str());
        m_settingFrame.ShowWindow(SW_HIDE);
    }
    return reinterpret_cast<LRESULT>(&m_settingFrame);
}

void CPlayView::SetTopMost(bool on)
{
    HWND main = GetMainWindow();
    if (IsOverlayRunning() || !main)
        return;
    if (m_screenMode == 1 || m_screenMode == 5)
        SetSkinSectionsTopMost(this, on);
    ::SetWindowPos(main, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Wine lifts the owned windows (the panels) with a topmost owner but
    // leaves them topmost when the owner stops being so; the system takes
    // them down with it.
    if (!on)
        for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (::GetWindow(w, GW_OWNER) == main && (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
                ::SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CPlayView::ResumeMediaAfterUpdate()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const CString path = app->GetProfileString(L"playing_media", L"path", L"");
    if (path.IsEmpty())
        return;
    const int position = static_cast<int>(app->GetProfileInt(L"playing_media", L"pos", 0));
    // Once only: the values are cleared before the open.
    app->WriteProfileString(L"playing_media", L"path", L"");
    app->WriteProfileInt(L"playing_media", L"pos", 0);
    m_resumePath.clear();
    const bool opened = m_playerHandler.OpenFile(path.GetString(), false);
    ScopedLock lock(m_lock);
    if (!IsLoading() && m_player) {
        m_player->Seek(position);
    } else if (opened) {
        // A threaded open has only been posted: the seek waits for the media.
        m_resumePath = path.GetString();
        m_resumeSeconds = position;
    }
}

void CPlayView::SeekResumedMedia()
{
    if (m_resumePath.empty())
        return;
    ScopedLock lock(m_lock);
    if (m_player && m_mediaPath == m_resumePath)
        m_player->Seek(m_resumeSeconds);
    m_resumePath.clear();
}
