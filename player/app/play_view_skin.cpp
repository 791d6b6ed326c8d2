// The main skin of the play view, from a skin folder or a skin archive.
#include "player/app/play_view.h"

#include "framework/system/folders.h"
#include "framework/ui/caption.h"
#include "platform/unzip/unzipper.h"
#include "player/app/main_frame.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/value.h"
#include "player/ui/skin_expression.h"
#include "player/ui/skin_loader.h"
#include "player/ui/skin_sections.h"

using OvMMPlayer::Option::PageGeneral;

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
    if (!folder || !LoadSkinXml((std::wstring(folder) + L"\\skin.xml").c_str(), L"main", this, nullptr))
        return false;
    LoadControlBoxSkin(folder, nullptr, fallback);
    FinishSkinLoad(false);
    return true;
}

bool CPlayView::LoadSkinArchive(const wchar_t* archive, const wchar_t* fallback)
{
    ResetSkinWidgets();
    if (!archive)
        return false;
    const int size = ::WideCharToMultiByte(CP_ACP, 0, archive, -1, nullptr, 0, nullptr, nullptr);
    std::string path(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, archive, -1, path.data(), size, nullptr, nullptr);
    CUnzipper zip;
    if (!zip.OpenZip(path.c_str()))
        return false;
    const bool loaded = LoadSkinXml(L"", L"main", this, &zip);
    if (loaded)
        LoadControlBoxSkin(nullptr, &zip, fallback);
    if (loaded)
        FinishSkinLoad(true);
    zip.CloseZip();
    return loaded;
}

void CPlayView::FinishSkinLoad(bool sendRegion)
{
    m_skinWindow = this;
    SetWindowCaption(m_hWnd, L"caption", m_captionText, kCaptionShadowColor, kCaptionTextColor, kCaptionTextFormat);
    m_director.RefreshControls();
    if (HWND main = GetMainWindow()) {
        if (sendRegion)
            ::SendMessageW(main, kMsgSkinRegion, 0, 0);
        else
            ::PostMessageW(main, kMsgSkinRegion, 0, 0);
    }
    LayoutSkinSections(this);
}

void CPlayView::StoreSkinName(const wchar_t* name)
{
    OvMMPlayer::Option::Value* value = OvMMPlayer::Option::GetOptionValue(0, PageGeneral::kSkin);
    if (value && value->FromString(name))
        if (auto* page = m_director.GetPage(0))
            page->Commit(PageGeneral::kSkin);
}

void CPlayView::SetVideoAreaExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
{
    const wchar_t* values[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i)
        m_videoArea[i] = values[i] ? values[i] : L"";
}

RECT CPlayView::GetVideoArea() const
{
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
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
    return FilterMessage(window, message, wParam, lParam, 0) == 0;
}
