// The playlist window: creation, layout and size limits, drops, keys,
// menus and the row notifications.
#include "player/library/playlist/playlist_dialog.h"

#include <shellapi.h>

#include <set>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "framework/ui/dialog_template.h"
#include "platform/mfcwin/menu.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xwindow.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/page_play.h"
#include "player/ui/controls/system_image_list.h"

namespace OvMMPlayer {

namespace {

constexpr int kPlay = 4;

struct MenuItem {
    UINT id;
    const wchar_t* text;  // language path
};

constexpr MenuItem kGroups[5][4] = {
    {{256, L"//playlist_menu/def/play"}, {257, L"//playlist_menu/def/del"}, {258, L"//playlist_menu/def/del_file"}},
    {{266, L"//playlist_menu/add/file"}, {267, L"//playlist_menu/add/folder"}, {268, L"//playlist_menu/add/url"}},
    {{276, L"//playlist_menu/delete/selected"}, {277, L"//playlist_menu/delete/all"}},
    {{286, L"//playlist_menu/sort/folder"},
     {287, L"//playlist_menu/sort/asc"},
     {288, L"//playlist_menu/sort/desc"},
     {289, L"//playlist_menu/sort/random"}},
    {{296, L"//playlist_menu/save/load"}, {297, L"//playlist_menu/save/save"}},
};

std::wstring MenuText(const wchar_t* path)
{
    std::wstring text = Singleton<LanguageText>::Instance()->GetText(path);
    return text.empty() ? path : text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlayListDialog, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_WINDOWPOSCHANGING()
ON_WM_DROPFILES()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_MESSAGE(KW::Window::UI::kMsgWidgetNotify, OnWidgetNotify)
ON_MESSAGE(KW::Window::UI::kMsgCheckChanged, OnCheckState)
ON_MESSAGE(kMsgSkinRegion, OnSkinRegion)
ON_MESSAGE(kMsgPlaylistNotify, OnPlaylistNotify)
ON_MESSAGE(kMsgRefreshCurrentRow, OnRefreshRow)
ON_NOTIFY(NM_DBLCLK, kPlayListCtrlId, OnListDblClk)
ON_NOTIFY(NM_RCLICK, kPlayListCtrlId, OnListRClick)
END_MESSAGE_MAP()

bool CPlayListDialog::CreateFor(CWnd* parent, bool loadAutoSave)
{
    m_loadAutoSave = loadAutoSave;
    // Dialog 159: a pop-up with a sizing frame and no caption, holding the list.
    DialogTemplate form(WS_POPUP | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 0, 178, 153, L"");
    form.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED |
                     LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_ALIGNLEFT,
                 0, 0, 178, 153, kPlayListCtrlId, WC_LISTVIEWW, L"");
    return CreateIndirect(form.Get(), parent) != FALSE;
}

BOOL CPlayListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(L"Play List");
    m_list.SubclassDlgItem(kPlayListCtrlId, this);
    ::SetWindowLongPtrW(m_list.m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_list.m_hWnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    static CSystemImageList images;
    m_list.SetImageList(images.GetImageList(true), LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, L"", LVCFMT_RIGHT, 0);
    BindFrameWindow(m_hWnd);
    m_sortByFolder = OptionOn(kPlay, Option::PagePlay::kPlaylistSortFolder);
    SetWindowPos(nullptr, 0, 0, m_minimum.cx, m_minimum.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutList();
    if (m_loadAutoSave)
        LoadAutoSave();
    return TRUE;
}

void CPlayListDialog::LayoutList()
{
    if (!m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const CRect rect = ListRect(client.Width(), client.Height());
    m_list.MoveWindow(&rect);
    m_list.SetColumnWidth(0, rect.Width() - 20);
}

void CPlayListDialog::OnCancel()
{
    // Escape hides the window; it lives as long as the view.
    ShowWindow(SW_HIDE);
}

void CPlayListDialog::OnDestroy()
{
    SaveAutoSave();
    DestroySkinSections(this);
    ForgetSkinRegion();
    RemoveAll();
    CDialog::OnDestroy();
}

void CPlayListDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The skin loader posts a WM_SIZE without a size: the real one counts.
    CRect client;
    GetClientRect(&client);
    ApplySkinRegion(client.Width(), client.Height());
    LayoutList();
}

void CPlayListDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize.x = m_minimum.cx;
    info->ptMinTrackSize.y = m_minimum.cy;
}

void CPlayListDialog::OnWindowPosChanging(WINDOWPOS* pos)
{
    if (!(pos->flags & SWP_NOSIZE)) {
        pos->cx = std::max<int>(pos->cx, m_minimum.cx);
        pos->cy = std::max<int>(pos->cy, m_minimum.cy);
    }
    CDialog::OnWindowPosChanging(pos);
}

BOOL CPlayListDialog::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the list paints everything
}

void CPlayListDialog::OnLButtonDown(UINT, CPoint point)
{
    // A press on the window moves it, as a caption would.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

LRESULT CPlayListDialog::OnPlaylistNotify(WPARAM wParam, LPARAM)
{
    OnWatchNotify(wParam);
    return 0;
}

LRESULT CPlayListDialog::OnRefreshRow(WPARAM, LPARAM)
{
    RefreshCurrentRow();
    return 0;
}

void CPlayListDialog::OnListDblClk(NMHDR* nm, LRESULT* result)
{
    const int row = reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem;
    if (row >= 0)
        PlayItem(row, true);
    *result = 0;
}

void CPlayListDialog::OnListRClick(NMHDR*, LRESULT* result)
{
    CMenu menu;
    BuildMenu(menu, 0, 4);
    CPoint at;
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    *result = 0;
}

void CPlayListDialog::OnDropFiles(HDROP drop)
{
    std::set<std::wstring> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t path[MAX_PATH + 1] = {};
        if (::DragQueryFileW(drop, i, path, MAX_PATH + 1) > 0 && path[0])
            paths.insert(path);
    }
    POINT at{};
    // The list accepts the drop and hands it on: the point is already the list's.
    ::DragQueryPoint(drop, &at);
    const int hit = m_list.HitTest(CPoint(at));
    int j = 0;
    for (const std::wstring& path : paths) {
        const int row = AddFile(path, 2, std::wstring(), PlayListEntry::kFile, hit < 0 ? -1 : hit + j + 1);
        ++j;
        if (row >= 0)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    ::DragFinish(drop);
    RefreshCurrentRow();
}

BOOL CPlayListDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
            case VK_RETURN:
                // Enter plays here; the list's NM_RETURN that follows names no row.
                PlayItem(m_list.GetNextItem(-1, LVNI_SELECTED), true);
                return CWnd::PreTranslateMessage(msg);
            case VK_ESCAPE: return CDialog::PreTranslateMessage(msg);
            case VK_DELETE: DeleteSelected(false); return CWnd::PreTranslateMessage(msg);
            default:
                // The player's shortcuts work while the playlist has the focus.
                if (CWnd* parent = GetParent())
                    if (parent->SendMessage(msg->message, msg->wParam, msg->lParam) != 0)
                        return TRUE;
                return FALSE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CPlayListDialog::BuildMenu(CMenu& menu, int first, int last)
{
    menu.CreatePopupMenu();
    const bool selected = m_list.GetSelectedCount() > 0;
    for (int group = first; group <= last; ++group) {
        if (group > first)
            menu.AppendMenu(MF_SEPARATOR);
        for (const MenuItem& item : kGroups[group]) {
            if (!item.id)
                break;
            UINT flags = MF_STRING;
            if ((item.id >= 256 && item.id <= 258) || item.id == 276)
                flags |= selected ? 0 : MF_GRAYED;
            if (item.id == 297 && GetItemCount() == 0)
                flags |= MF_GRAYED;
            if (item.id == 286 && m_sortByFolder)
                flags |= MF_CHECKED;
            menu.AppendMenu(flags, item.id, MenuText(item.text).c_str());
        }
    }
}

bool CPlayListDialog::RunMenuCommand(UINT id)
{
    switch (id) {
        case 256: PlayItem(m_list.GetNextItem(-1, LVNI_SELECTED), true); return true;
        case 257:
        case 276: DeleteSelected(false); return true;
        case 258: DeleteSelected(true); return true;
        case 266:
            if (OpenDialogsPeer* dialogs = m_handler.GetOpenDialogs())
                for (const std::wstring& path : dialogs->ShowFileDialog(0, nullptr))
                    AddFile(path, 2, std::wstring(), PlayListEntry::kFile);
            return true;
        case 267: AddFolderInteractive(); return true;
        case 268:
            if (OpenDialogsPeer* dialogs = m_handler.GetOpenDialogs()) {
                std::wstring address, title;
                if (dialogs->ShowUrlDialog(address, title))
                    AddFile(address, 0, title, PlayListEntry::kUrl);
            }
            return true;
        case 277: RemoveAll(); return true;
        case 286: ToggleSortByFolder(); return true;
        case 287: SortAscending(); return true;
        case 288: SortDescending(); return true;
        case 289: Shuffle(); return true;
        case 296: LoadListDialog(); return true;
        case 297: SaveListDialog(); return true;
        default: return false;
    }
}

BOOL CPlayListDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0)
        RunMenuCommand(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

}  // namespace OvMMPlayer
