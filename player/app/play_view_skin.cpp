// The main skin of the play view, from a skin folder or a skin archive.
#include "player/app/play_view.h"

#include "framework/system/folders.h"
#include "framework/ui/caption.h"
#include "platform/unzip/unzipper.h"
#include "player/app/logo_window.h"
#include "player/app/main_frame.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/value.h"
#include "player/ui/skin/skin_expression.h"
#include "player/ui/widgets/xwindow.h"
#include "player/ui/skin/skin_loader.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"

using OvMMPlayer::Option::PageGeneral;

// Both loaders call this before they read a document, so the pointers do not outlive the widgets a
// new skin replaces. Users such as FinishSkinLoad test for null.
void CPlayView::ResetSkinWidgets()
{
    m_seekSlider = nullptr;
    m_volumeSlider = nullptr;
    m_timeStatus = nullptr;
    m_clock = nullptr;
    m_centerText = nullptr;
}

bool CPlayView::LoadSkinFolder(const wchar_t* folder, const wchar_t* fallback)
{
    ResetSkinWidgets();
    // The fallback plays no part here: without a readable main document the load fails, and the
    // logo and playlist windows stay as they were.
    if (!folder || !LoadSkinXml((std::wstring(folder) + L"\\skin.xml").c_str(), L"main", this, nullptr))
        return false;
    FinishSkinLoad(folder, nullptr, fallback);
    return true;
}

bool CPlayView::LoadSkinArchive(const wchar_t* archive, const wchar_t* fallback)
{
    ResetSkinWidgets();
    if (!archive)
        return false;
    // With a length of -1 the count includes the ending null: "a.zip" gives 6, so the string gets
    // 5 characters and the second call writes the null onto the string's own terminator.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, archive, -1, nullptr, 0, nullptr, nullptr);
    std::string path(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, archive, -1, path.data(), size, nullptr, nullptr);
    CUnzipper zip;
    if (!zip.OpenZip(path.c_str()))
        return false;
    const bool loaded = LoadSkinXml(L"", L"main", this, &zip);
    // The archive must stay open through this call, since the logo, control box and playlist are
    // still read from it.
    if (loaded)
        FinishSkinLoad(L"", &zip, fallback);
    zip.CloseZip();
    return loaded;
}

// Runs once the main document has loaded. Exactly one source is in use: a folder with a null
// archive, or an open archive with an empty folder name.
void CPlayView::FinishSkinLoad(const std::wstring& folder, CUnzipper* archive, const wchar_t* fallback)
{
    m_skinWindow = this;
    // Read before the old logo window is destroyed, so that its replacement can be shown again in
    // the same state below.
    const bool logoVisible = m_logoWindow && m_logoWindow->m_hWnd && m_logoWindow->IsWindowVisible();
    DestroyLogoWindow();
    CreateLogoWindow(folder.c_str(), archive);
    LoadControlBoxSkin(archive ? nullptr : folder.c_str(), archive, fallback);
    LoadPlayListSkin(folder, archive, fallback);
    SetWindowCaption(m_hWnd, L"caption", m_captionText, kCaptionShadowColor, kCaptionTextColor, kCaptionTextFormat);
    m_director.RefreshControls();
    m_playerHandler.NotifyOption1024();
    // The new slider and mute button show the state of the moment, not their
    // defaults, until the next change moves them.
    if (m_volumeSlider)
        m_volumeSlider->SetPos(GetVolume());
    if (auto* mute = dynamic_cast<KW::Window::UI::XCheckButton*>(FindSkinWidgetInHost(this, L"mute")))
        mute->SetCheck(IsMuted());
    if (HWND main = GetMainWindow()) {
        // From an archive the region is taken over before the archive closes.
        if (archive)
            ::SendMessageW(main, kMsgSkinRegion, 0, 0);
        else
            ::PostMessageW(main, kMsgSkinRegion, 0, 0);
    }
    LayoutSkinSections(this);
    // Comes after the layout, so the new logo appears over the video area of the new skin.
    if (logoVisible)
        SetDisplayState(kDisplayLogo);
    // Slot 0 held the old logo window's OSD.
    OsdLock lock(&m_osdSlots);
    m_osdSlots.SetOsd(0, nullptr);
}

// Hides the window while its skin changes and shows it again if it was visible before and now has
// a look.
void CPlayView::LoadPlayListSkin(const std::wstring& folder, CUnzipper* archive, const wchar_t* fallback)
{
    if (!m_playList || !m_playList->m_hWnd)
        return;
    const bool visible = m_playList->IsWindowVisible() != FALSE;
    m_playList->ShowWindow(SW_HIDE);
    bool dressed = archive ? m_playList->LoadSkin(L"pl", archive)
                           : m_playList->LoadSkin((folder + L"\\pl\\skin.xml").c_str(), nullptr);
    // The fallback is a folder on disk, hence the null archive even when the main skin came from
    // one.
    if (!dressed && fallback)
        dressed = m_playList->LoadSkin((std::wstring(fallback) + L"\\pl\\skin.xml").c_str(), nullptr);
    // Without a look the window stays, hidden: it holds the play order.
    if (dressed && visible)
        m_playList->ShowWindow(SW_SHOW);
}

// A null folder leaves the present look alone and counts as success.
bool CPlayView::SetOptionsWindowSkin(const wchar_t* folder)
{
    // The options window's dialogs wear the skin folder's "cfg\skin.xml",
    // the document its creation gives them too.
    if (!folder)
        return true;
    return m_settingFrame.SetSkin(GetProgramFilePath((std::wstring(folder) + L"\\cfg\\skin.xml").c_str()).c_str());
}

void CPlayView::StoreSkinName(const wchar_t* name)
{
    OvMMPlayer::Option::Value* value = OvMMPlayer::Option::GetOptionValue(0, PageGeneral::kSkin);
    // Commits the setting only when the value accepts the name, so a refused name is not passed
    // on.
    if (value && value->FromString(name))
        if (auto* page = m_director.GetPage(0))
            page->Commit(PageGeneral::kSkin);
}

void CPlayView::SetVideoAreaExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
{
    StoreSkinExpressions(m_videoArea, x, y, w, h, KW::Window::UI::kMaxExpressionLength);
}

// In client coordinates. Without a window the client is empty and the result is a zero rectangle,
// unless expressions give another.
RECT CPlayView::GetVideoArea() const
{
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    // One filled expression is enough to compute the area; with all four empty, the video takes
    // the whole client area.
    bool skinned = false;
    for (const std::wstring& e : m_videoArea)
        skinned = skinned || !e.empty();
    if (!skinned)
        return client;
    return ComputeSkinRect(m_videoArea[0].c_str(), m_videoArea[1].c_str(), m_videoArea[2].c_str(),
                           m_videoArea[3].c_str(), client.right, client.bottom);
}

BOOL CPlayView::FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The five-argument overload returns 0 for a consumed message, so the sense is turned round
    // here: TRUE means the message goes no further.
    return FilterMessage(window, message, wParam, lParam, 0) == 0;
}
