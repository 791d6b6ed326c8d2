// The playlist window's skin: its "play_list" document, the widgets' notices,
// the window region that keeps the skin picture's corners at any size, and
// sizing from the 8-pixel border.
#include "player/library/playlist/playlist_dialog.h"

#include <cwchar>

#include "framework/ui/border_zones.h"
#include "platform/mfcwin/menu.h"
#include "player/commands/command_options.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/ui/skin/skin_expression.h"
#include "player/ui/skin/skin_loader.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xwindow.h"

namespace OvMMPlayer {

namespace {

constexpr int kGeneral = 0;
constexpr int kPlay = 4;
constexpr int kCorner = 30;
constexpr int kBorder = 8;

}  // namespace

bool CPlayListDialog::LoadSkin(const wchar_t* path, CUnzipper* archive)
{
    // The skin's picture covers the client area the window has without its
    // sizing frame, so the frame goes before the document lays it out.
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    if (!LoadSkinXml(path, L"play_list", this, archive)) {
        m_skinLoaded = false;
        ShowWindow(SW_HIDE);
        return false;
    }
    m_skinLoaded = true;
    SyncSkinWidgets();
    OnSkinRegion(0, 0);
    LayoutList();
    LayoutSkinSections(this);
    return true;
}

void CPlayListDialog::SetListLayoutExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
{
    StoreSkinExpressions(m_listRect, x, y, w, h, KW::Window::UI::kMaxExpressionLength);
}

void CPlayListDialog::SetListColors(COLORREF text, COLORREF back, COLORREF select, COLORREF active,
                                    COLORREF activeText)
{
    m_list.SetColors(text, back, select, active, activeText);
}

RECT CPlayListDialog::ListRect(int width, int height) const
{
    bool skinned = false;
    for (const std::wstring& e : m_listRect)
        skinned = skinned || !e.empty();
    if (!skinned)
        return RECT{0, 0, width, height};
    return ComputeSkinRect(m_listRect[0].c_str(), m_listRect[1].c_str(), m_listRect[2].c_str(),
                           m_listRect[3].c_str(), width, height);
}

void CPlayListDialog::SyncSkinWidgets()
{
    auto check = [this](const wchar_t* id, int value) {
        if (auto* button = dynamic_cast<KW::Window::UI::XCheckButton*>(FindSkinWidgetInHost(this, id)))
            button->SetCheck(OptionOn(kGeneral, value));
    };
    check(L"control_repeat", Option::PageGeneral::kPlayRepeat);
    check(L"control_random", Option::PageGeneral::kPlayRandom);
    m_sortByFolder = OptionOn(kPlay, Option::PagePlay::kPlaylistSortFolder);
    m_autoSave = OptionOn(kPlay, Option::PagePlay::kPlaylistAutoSave);
}

LRESULT CPlayListDialog::OnWidgetNotify(WPARAM, LPARAM lParam)
{
    KW::Window::UI::XWindow* widget = OwnSkinWidget(this, static_cast<UINT_PTR>(lParam));
    if (!widget)
        return 0;
    const CString id = widget->GetId();
    const wchar_t* name = id.GetString();
    static const wchar_t* const kMenus[4] = {L"control_add", L"control_delete", L"control_sort", L"control_save"};
    if (SameSkinName(name, L"btn_close")) {
        ShowWindow(SW_HIDE);
    } else if (SameSkinName(name, L"control_repeat") || SameSkinName(name, L"control_random")) {
        auto* button = dynamic_cast<KW::Window::UI::XCheckButton*>(widget);
        Option::Director* director = m_handler.GetDirector();
        if (button && director)
            SetOptionNumber(director->GetPage(kGeneral),
                            SameSkinName(name, L"control_repeat") ? Option::PageGeneral::kPlayRepeat
                                                          : Option::PageGeneral::kPlayRandom,
                            button->GetCheck() ? 1 : 0);
    } else {
        for (int i = 0; i < 4; ++i) {
            if (!SameSkinName(name, kMenus[i]))
                continue;
            // At the widget's lower-left corner.
            const RECT rect = *widget->GetRect();
            POINT at{rect.left, rect.bottom};
            if (HWND host = widget->GetHostHandle())
                ::ClientToScreen(host, &at);
            CMenu menu;
            BuildMenu(menu, i + 1, i + 1);
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
            break;
        }
    }
    return 0;
}

LRESULT CPlayListDialog::OnSkinRegion(WPARAM, LPARAM)
{
    ForgetSkinRegion();
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return 0;
}

void CPlayListDialog::ForgetSkinRegion()
{
    if (m_skinRegion)
        ::DeleteObject(m_skinRegion);
    m_skinRegion = nullptr;
}

void CPlayListDialog::ApplySkinRegion(int width, int height)
{
    if (!m_skinLoaded)
        return;
    if (GetStyle() & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)) {
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    } else if (m_skinRegion) {
        HRGN region = ::CreateRectRgn(0, 0, width, height);
        if (!IsZoomed()) {
            RECT box{};
            ::GetRgnBox(m_skinRegion, &box);
            const int w0 = box.right, h0 = box.bottom;
            const POINT corners[4] = {{0, 0}, {w0 - kCorner, 0}, {0, h0 - kCorner}, {w0 - kCorner, h0 - kCorner}};
            const POINT shifts[4] = {{0, 0}, {width - w0, 0}, {0, height - h0}, {width - w0, height - h0}};
            for (int i = 0; i < 4; ++i) {
                // What the skin picture leaves out of this corner square.
                HRGN cut = ::CreateRectRgn(corners[i].x, corners[i].y, corners[i].x + kCorner, corners[i].y + kCorner);
                ::CombineRgn(cut, cut, m_skinRegion, RGN_DIFF);
                ::OffsetRgn(cut, shifts[i].x, shifts[i].y);
                ::CombineRgn(region, region, cut, RGN_DIFF);
                ::DeleteObject(cut);
            }
        }
        if (!::SetWindowRgn(m_hWnd, region, TRUE))
            ::DeleteObject(region);
    } else {
        // The region the loader cut from the skin picture, kept as the model.
        m_skinRegion = ::CreateRectRgn(0, 0, 0, 0);
        if (::GetWindowRgn(m_hWnd, m_skinRegion) == ERROR) {
            ::DeleteObject(m_skinRegion);
            m_skinRegion = nullptr;
        }
    }
    LayoutSkinSections(this);
}

BOOL CPlayListDialog::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT && !::GetCapture() && IsWindowVisible() && !IsZoomed() && !IsIconic()) {
        POINT screen{};
        ::GetCursorPos(&screen);
        POINT client = screen;
        ::ScreenToClient(m_hWnd, &client);
        CRect rect;
        GetClientRect(&rect);
        const int zone = HitTestWindowBorder(client, rect, kBorder);
        auto* section = dynamic_cast<CSkinWnd*>(CWnd::FromHandlePermanent(::WindowFromPoint(screen)));
        if (zone >= 0 && !(section && section->IsHot())) {
            if (message == WM_LBUTTONDOWN) {
                ::ReleaseCapture();
                SendMessage(WM_SYSCOMMAND, BorderZoneSizeCommand(zone), MAKELPARAM(screen.x, screen.y));
            } else {
                ::SetCursor(::LoadCursorW(nullptr, BorderZoneCursor(zone)));
            }
            return TRUE;
        }
    }
    return CDialog::OnSetCursor(window, hitTest, message);
}

}  // namespace OvMMPlayer
