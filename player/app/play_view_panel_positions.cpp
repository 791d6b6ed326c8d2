// Where the panels were and whether they were open, kept in "VazPlayer.ini"
// between runs, and the panels hidden while the main window is minimised or
// maximised.
#include "player/app/play_view.h"

#include "player/app/panel_visibility.h"

#include <string>

#include "framework/system/folders.h"
#include "framework/ui/monitor.h"
#include "player/settings/settings_file.h"

namespace {

constexpr wchar_t kPlayListSection[] = L"position_playlist";
constexpr wchar_t kControlBoxSection[] = L"position_controlbox";

int ReadInt(const wchar_t* section, const wchar_t* key)
{
    return static_cast<int>(::GetPrivateProfileIntW(section, key, 0, OvMMPlayer::Option::GetIniFilePath().c_str()));
}

void WriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    ::WritePrivateProfileStringW(section, key, text, OvMMPlayer::Option::GetIniFilePath().c_str());
}

void HideWithFrame(CWnd* panel, BYTE& hidden)
{
    if (!IsPanelShown(panel))
        return;
    panel->ShowWindow(SW_HIDE);
    hidden = 1;
}

void ShowWithFrame(CWnd* panel, BYTE& hidden)
{
    if (!panel || !panel->GetSafeHwnd() || !hidden)
        return;
    hidden = 0;
    panel->ShowWindow(SW_SHOWNOACTIVATE);
}

}  // namespace

LRESULT CPlayView::OnRestorePanels(WPARAM, LPARAM)
{
    m_playerHandler.OnStartup();
    const bool playListOpen = ReadInt(kPlayListSection, L"visible") != 0;
    const bool controlBoxOpen = ReadInt(kControlBoxSection, L"visible") != 0;
    if (playListOpen) {
        const int x = ReadInt(kPlayListSection, L"x"), y = ReadInt(kPlayListSection, L"y");
        const int w = ReadInt(kPlayListSection, L"w"), h = ReadInt(kPlayListSection, L"h");
        if (w > 10 && h > 10) {
            ShowPlayList(true);
            if (m_playList && m_playList->GetSafeHwnd()) {
                m_playList->MoveWindow(x, y, w, h, TRUE);
                FitWindowToMonitor(m_playList->GetSafeHwnd(), kMonitorWorkArea);
            }
        }
    }
    if (controlBoxOpen) {
        const int x = ReadInt(kControlBoxSection, L"x"), y = ReadInt(kControlBoxSection, L"y");
        ShowControlBox(true);
        if (m_controlBox && m_controlBox->GetSafeHwnd()) {
            m_controlBox->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            FitWindowToMonitor(m_controlBox->GetSafeHwnd(), kMonitorWorkArea);
        }
    }
    return 0;
}

void CPlayView::SavePanelPositions()
{
    CRect rc;
    if (IsPanelShown(m_playList.get())) {
        m_playList->GetWindowRect(&rc);
        WriteInt(kPlayListSection, L"x", rc.left);
        WriteInt(kPlayListSection, L"y", rc.top);
        WriteInt(kPlayListSection, L"w", rc.Width());
        WriteInt(kPlayListSection, L"h", rc.Height());
        WriteInt(kPlayListSection, L"visible", 1);
    } else {
        WriteInt(kPlayListSection, L"visible", 0);
    }
    if (IsPanelShown(m_controlBox)) {
        m_controlBox->GetWindowRect(&rc);
        WriteInt(kControlBoxSection, L"x", rc.left);
        WriteInt(kControlBoxSection, L"y", rc.top);
        WriteInt(kControlBoxSection, L"visible", 1);
    } else {
        WriteInt(kControlBoxSection, L"visible", 0);
    }
}

void CPlayView::HidePanelsWithFrame(bool shown)
{
    if (!shown) {
        HideWithFrame(m_controlBox, m_controlBoxHiddenByFrame);
        HideWithFrame(m_playList.get(), m_playListHiddenByFrame);
    } else {
        ShowWithFrame(m_controlBox, m_controlBoxHiddenByFrame);
        ShowWithFrame(m_playList.get(), m_playListHiddenByFrame);
    }
}

void CPlayView::OnGetMinMaxInfo(MINMAXINFO*) {}

void CPlayView::OnSysCommand(UINT id, LPARAM lParam)
{
    // The screen saver and monitor power are decided in the main window's procedure.
    CWnd::OnSysCommand(id, lParam);
}
