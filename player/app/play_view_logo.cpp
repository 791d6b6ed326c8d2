// The play view's logo window: made for each skin, its page following the
// display state, and the on-screen message it shows while no renderer draws.
#include "player/app/play_view.h"

#include "player/app/logo_window.h"

bool CPlayView::CreateLogoWindow(const wchar_t* path, CUnzipper* archive)
{
    auto* logo = new CLogoWindow(path, archive);
    if (!m_hWnd || !logo->Create(nullptr, kLogoWindowText, WS_CHILD, CRect(0, 0, 0, 0), this, kLogoWindowId)) {
        delete logo;
        return false;
    }
    DestroyLogoWindow();
    m_logoWindow = logo;
    LayoutVideo();
    return true;
}

void CPlayView::DestroyLogoWindow()
{
    delete m_logoWindow;
    m_logoWindow = nullptr;
}

void CPlayView::ShowOnLogoWindow(int state)
{
    if (!m_logoWindow || !m_logoWindow->m_hWnd)
        return;
    const bool overlay = IsOverlayRunning();
    m_logoWindow->ShowWindow(state == kDisplayVideo && !overlay ? SW_HIDE : SW_SHOW);
    int mode = kLogoPicture;
    if (state == kDisplayBlank || (state == kDisplayVideo && !overlay))
        mode = kLogoBlack;
    else if (overlay)
        mode = kLogoOverlayIntro;
    else if (state == kDisplayLoading)
        mode = kLogoLoading;
    m_logoWindow->SetMode(mode);
    if (state == kDisplayLogo || state == kDisplayAudio || state == kDisplayLoading)
        m_logoWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CPlayView::RepaintLogoForMessage(UINT milliseconds)
{
    if (!m_logoWindow || !m_logoWindow->m_hWnd || !m_logoWindow->IsWindowVisible())
        return;
    m_logoWindow->InvalidateRect(nullptr, TRUE);
    SetTimer(kTimerOsdMessage, milliseconds, nullptr);
}

void CPlayView::EndLogoMessage()
{
    if (!m_logoWindow)
        return;
    m_osdSlots.SetOsdMessage(L"");
    KillTimer(kTimerOsdMessage);
    if (m_logoWindow->m_hWnd)
        m_logoWindow->InvalidateRect(nullptr, TRUE);
}

void CPlayView::RefreshOverlayIntro()
{
    if (m_logoWindow)
        m_logoWindow->RefreshOverlayIntro();
}
