#include "player/app/open_dialogs/simple_file_list_ctrl.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "platform/mfcwin/createhook.h"
#include "player/app/open_dialogs/media_file_dialog.h"
#include "player/app/play_view.h"

IMPLEMENT_DYNAMIC(CSimpleFileListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CSimpleFileListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
    ON_NOTIFY_REFLECT(LVN_ITEMACTIVATE, OnItemActivate)
    ON_NOTIFY_REFLECT(LVN_HOTTRACK, OnHotTrack)
    ON_NOTIFY_REFLECT(LVN_INSERTITEM, OnInsertItem)
END_MESSAGE_MAP()

namespace {

std::vector<std::wstring> SystemDriveRoots()
{
    std::vector<std::wstring> roots;
    wchar_t buffer[255] = {};
    const DWORD length = ::GetLogicalDriveStringsW(255, buffer);
    if (length == 0 || length > 255)
        return roots;
    for (const wchar_t* root = buffer; *root; root += wcslen(root) + 1)
        roots.emplace_back(root);
    return roots;
}

const CSimpleFileListCtrl::DriveQueries kSystemDrives = {SystemDriveRoots, ::GetDriveTypeW};
const CSimpleFileListCtrl::DriveQueries* g_drives = &kSystemDrives;

CString WithoutTrailingBackslashes(CString path)
{
    path.TrimRight(L'\\');
    return path;
}

int SystemIconIndex(const wchar_t* path)
{
    SHFILEINFOW info{};
    ::SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_SYSICONINDEX);
    return info.iIcon;
}

// The path in its full form: "C:\a\.." becomes "C:\". A bare "C:" is read as
// the root, not as the drive's current folder.
CString FullFolderPath(const CString& path)
{
    wchar_t full[MAX_PATH] = {};
    const CString asked = path + L"\\";
    const DWORD length = ::GetFullPathNameW(asked.GetString(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return path;
    return WithoutTrailingBackslashes(full);
}

struct Row {
    CString name, size, path;
    int kind;
    int icon;
};

}  // namespace

void CSimpleFileListCtrl::SetDriveQueries(const DriveQueries* queries)
{
    g_drives = queries ? queries : &kSystemDrives;
}

CSimpleFileListCtrl::CSimpleFileListCtrl()
{
    LOGFONTW title{};
    const wchar_t* face = L"Arial";
    if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(title), &title, 0) && title.lfFaceName[0])
        face = title.lfFaceName;
    if (!m_font.CreateFont(kRowHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face))
        m_font.CreatePointFont(80, L"Arial");
}

CSimpleFileListCtrl::~CSimpleFileListCtrl() = default;

void CSimpleFileListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A list still being created is set up on its WM_CREATE.
    if (!AfxIsAttachingInCreate(this))
        Initialize();
}

int CSimpleFileListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    Initialize();
    return 0;
}

void CSimpleFileListCtrl::OnDestroy()
{
    CListCtrl::OnDestroy();
}

void CSimpleFileListCtrl::Initialize()
{
    if (m_mode == kSubtitleFiles)
        FillSubtitleExtensionMap(m_extensions, true);
    else
        FillExtensionMap(m_extensions, true);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    SetHoverTime(10);
    SetImageList(m_systemImages.GetImageList(false), LVSIL_NORMAL);
    InsertColumn(kNameColumn, L"File Name", LVCFMT_LEFT, 450);
    InsertColumn(kSizeColumn, L"Size", LVCFMT_LEFT, 180);
    InsertColumn(kTypeColumn, L"type", LVCFMT_LEFT, 0);
    InsertColumn(kPathColumn, L"path", LVCFMT_LEFT, 0);
    FillDrives();
}

void CSimpleFileListCtrl::OpenInitialFolder()
{
    CString folder = GetStartFolder().c_str();
    if (folder.IsEmpty())
        folder = GetMyDocumentsFolder().c_str();
    folder = WithoutTrailingBackslashes(folder);
    if (folder.CompareNoCase(WithoutTrailingBackslashes(m_currentFolder)) != 0)
        FillFolder(folder);
}

void CSimpleFileListCtrl::AppendRow(const CString& name, int icon, const CString& size, int kind, const CString& path)
{
    const int row = InsertItem(LVIF_TEXT | LVIF_IMAGE, GetItemCount(), name, 0, 0, icon, 0);
    if (row < 0)
        return;
    SetItemText(row, kSizeColumn, size);
    wchar_t number[12];
    swprintf(number, 12, L"%d", kind);
    SetItemText(row, kTypeColumn, number);
    SetItemText(row, kPathColumn, path);
}

void CSimpleFileListCtrl::FillFolder(const CString& folder)
{
    // Resolved first, so the rows' paths (and the shell's icons for them)
    // hold no "..".
    const CString path = FullFolderPath(WithoutTrailingBackslashes(folder));
    m_currentFolder = path;
    DeleteAllItems();
    SetRedraw(FALSE);

    WIN32_FIND_DATAW found{};
    const CString pattern = path + L"\\*.*";
    HANDLE search = ::FindFirstFileW(pattern.GetString(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const CString name = found.cFileName;
            const CString full = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) || name == L".")
                continue;
            if (name == L"..") {
                wchar_t windows[MAX_PATH] = {};
                ::GetWindowsDirectoryW(windows, MAX_PATH);
                AppendRow(name, SystemIconIndex(windows), CString(), kParentRow, full);
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                AppendRow(name, SystemIconIndex(full.GetString()), CString(), kFolderRow, full);
            } else {
                const int dot = name.ReverseFind(L'.');
                CString extension = dot < 0 ? CString() : name.Mid(dot + 1);
                extension.MakeLower();
                CString description;
                if (extension.IsEmpty() || !m_extensions.Lookup(extension, description))
                    continue;
                const LONGLONG size =
                    static_cast<LONGLONG>((static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
                AppendRow(name, SystemIconIndex(full.GetString()), FormatFileSize(size), kFileRow, full);
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    } else {
        m_currentFolder.Empty();
    }

    FillDrives();
    SortRows();
    if (CWnd* parent = GetParent())
        parent->SetWindowText(m_currentFolder);
    SelectRow(0);
    SetRedraw(TRUE);
    Invalidate();
}

void CSimpleFileListCtrl::FillDrives()
{
    for (const std::wstring& root : g_drives->roots()) {
        if (root.empty())
            continue;
        if (towlower(root[0]) < L'c' && g_drives->type(root.c_str()) == DRIVE_REMOVABLE)
            continue;  // floppy drives
        CString text = WithoutTrailingBackslashes(root.c_str());
        wchar_t label[MAX_PATH + 1] = {};
        if (::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
            label[0])
            text += CString(L" (") + label + L")";
        AppendRow(text, SystemIconIndex(root.c_str()), CString(), kDriveRow, root.c_str());
    }
}

void CSimpleFileListCtrl::SortRows()
{
    std::vector<Row> rows;
    const int count = GetItemCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        GetItem(&item);
        rows.push_back({GetItemText(i, kNameColumn), GetItemText(i, kSizeColumn), GetItemText(i, kPathColumn),
                        GetRowKind(i), item.iImage});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return wcscmp(a.name.GetString(), b.name.GetString()) < 0;
    });
    DeleteAllItems();
    for (const Row& row : rows)
        AppendRow(row.name, row.icon, row.size, row.kind, row.path);
}

int CSimpleFileListCtrl::GetRowKind(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return -1;
    return _wtoi(GetItemText(row, kTypeColumn).GetString());
}

CString CSimpleFileListCtrl::FormatFileSize(LONGLONG size)
{
    constexpr LONGLONG kKilo = 1024;
    CString text;
    if (size < kKilo)
        text.Format(L"%lld", size);
    else if (size < (kKilo << 10))
        text.Format(L"%.2f KB", size / 1024.0);
    else if (size < (kKilo << 20))
        text.Format(L"%.2f MB", size / static_cast<double>(kKilo << 10));
    else if (size < (kKilo << 30))
        text.Format(L"%.2f GB", size / static_cast<double>(kKilo << 20));
    else if (size < (kKilo << 40))
        text.Format(L"%.2f TB", size / static_cast<double>(kKilo << 30));
    return text;
}

void CSimpleFileListCtrl::CloseParentAndOpen(const CString& path, bool disc)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CLOSE);
    CPlayView* view = GetPlayView();
    if (disc) {
        if (view)
            view->GetPlayerHandler()->OpenCD(path.GetString());
        return;
    }
    if (view)
        view->GetPlayerHandler()->OpenFile(path.GetString(), true);
    const int cut = path.ReverseFind(L'\\');
    if (cut > 0)
        SetLastOpenFolder(path.Left(cut).GetString());
}

void CSimpleFileListCtrl::ActivateRow(int row)
{
    const int kind = GetRowKind(row);
    const CString path = GetItemText(row, kPathColumn);
    switch (kind) {
    case kParentRow:
    case kFolderRow: FillFolder(path); break;
    case kFileRow: CloseParentAndOpen(path, false); break;
    case kDriveRow:
        if (g_drives->type(path.GetString()) == DRIVE_CDROM)
            CloseParentAndOpen(path, true);
        else
            FillFolder(path);
        break;
    default: break;
    }
}

void CSimpleFileListCtrl::ActivateSelected()
{
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        ActivateRow(selected);
}

void CSimpleFileListCtrl::SelectRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

void CSimpleFileListCtrl::SelectPrevious()
{
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected > 0)
        SelectRow(selected - 1);
}

void CSimpleFileListCtrl::SelectNext()
{
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0 && selected + 1 < GetItemCount())
        SelectRow(selected + 1);
}

void CSimpleFileListCtrl::HideScrollBars(int request, int bars)
{
    m_hiddenBars = bars;
    if (request == 2) {
        m_hideMode = 2;
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        return;
    }
    if (request != 1)
        return;
    m_hideMode = 1;
    CRect window;
    GetWindowRect(&window);
    const int cx = bars == 0 ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    const int cy = bars == 1 ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
    // The region keeps the old size, so the bars in the grown part stay unseen.
    ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, window.Width(), window.Height()), FALSE);
    SetWindowPos(nullptr, 0, 0, window.Width() + cx, window.Height() + cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CSimpleFileListCtrl::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    if (m_hideMode == 2) {
        DWORD styles = 0;
        if (m_hiddenBars == 0 || m_hiddenBars == 3)
            styles |= WS_HSCROLL;
        if (m_hiddenBars == 1 || m_hiddenBars == 3)
            styles |= WS_VSCROLL;
        ModifyStyle(styles, 0);
    }
    CListCtrl::OnNcCalcSize(calcValidRects, params);
}

BOOL CSimpleFileListCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_crBackground);
    return TRUE;
}

void CSimpleFileListCtrl::OnSize(UINT type, int cx, int cy)
{
    CListCtrl::OnSize(type, cx, cy);
}

void CSimpleFileListCtrl::OnKillFocus(CWnd* newWnd)
{
    CListCtrl::OnKillFocus(newWnd);
    if (IsWindowVisible())
        SetFocus();
}

void CSimpleFileListCtrl::OnKeyDown(UINT key, UINT repeats, UINT flags)
{
    // Enter opens the selected row here: Wine's list view follows NM_RETURN
    // with an LVN_ITEMACTIVATE that names no row (a bare header).
    if (key == VK_RETURN) {
        ActivateSelected();
        return;
    }
    CListCtrl::OnKeyDown(key, repeats, flags);
}

void CSimpleFileListCtrl::OnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CSimpleFileListCtrl::OnReturn(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CSimpleFileListCtrl::OnItemActivate(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    ActivateRow(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem);
}

void CSimpleFileListCtrl::OnInsertItem(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CSimpleFileListCtrl::OnHotTrack(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;  // the hover goes on either way
    const CPoint point = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->ptAction;
    const int hit = HitTest(point);
    const int top = GetTopIndex();
    if (hit == top && hit != 0) {
        EnsureVisible(hit - 1, FALSE);
        return;
    }
    const int last = std::min(top + GetCountPerPage(), GetItemCount());
    for (int row = top; row < last; ++row) {
        CRect bounds;
        if (GetItemRect(row, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point)) {
            if (row + 1 < GetItemCount())
                EnsureVisible(row + 1, FALSE);
            return;
        }
    }
}
