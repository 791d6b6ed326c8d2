/*
 * Lists the media files that have bookmarks in a combo box and the chosen file's marks in a
 * two-column list. Each combo entry carries its BookmarkFile pointer as item data, and
 * SelectedFile and SelectedRow turn the current selection into the file and mark index that the
 * handlers work on. Changes go to the BookmarkFile first, then FillList reads the list again from
 * it. Renaming runs through a replaceable function pointer, so it can work without a modal dialog.
 */
#include "player/library/dlg_edit_bookmark.h"

#include <shlwapi.h>

#include "framework/system/current_objects.h"
#include "framework/text/ui_text.h"
#include "platform/mfcwin/ddx.h"
#include "player/library/bookmarks.h"
#include "player/library/dialog_texts.h"
#include "player/library/dlg_update_bookmark.h"
#include "player/library/media_history.h"
#include "player/playback/player_handler.h"

namespace {

constexpr int kAddBookmarkCommand = 0x4802;

// The mark comes as void* because the header does not know the Mark type; it must point to an
// OvMMPlayer::Mark. The name is left alone unless the dialog ends with OK.
bool AskRenameWithDialog(CDlgEditBookmark* owner, void* mark, CString& name)
{
    CDlgUpdateBookmark dialog(static_cast<OvMMPlayer::Mark*>(mark), owner);
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetName();
    return true;
}

// Shared by all instances of the dialog, not kept for one.
CDlgEditBookmark::RenameAsker g_askRename = &AskRenameWithDialog;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgEditBookmark, CDialog)
    ON_CBN_SELCHANGE(IDC_EB_FILES, OnFileChanged)
    ON_BN_CLICKED(IDC_EB_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_EB_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_EB_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_EB_ADD, OnAdd)
    ON_NOTIFY(NM_DBLCLK, IDC_EB_LIST, OnListDblClk)
END_MESSAGE_MAP()

void CDlgEditBookmark::SetRenameAsker(RenameAsker asker)
{
    // Null brings back the built-in dialog, so the pointer can be called without a check.
    g_askRename = asker ? asker : &AskRenameWithDialog;
}

CDlgEditBookmark::CDlgEditBookmark(OvMMPlayer::PlayerHandler* handler, CWnd* parent)
    : CDialog(IDD, parent), m_handler(handler)
{}

void CDlgEditBookmark::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds the members to the template's controls; until this has run neither of them has a
    // window.
    DDX_Control(pDX, IDC_EB_FILES, m_files);
    DDX_Control(pDX, IDC_EB_LIST, m_list);
}

void CDlgEditBookmark::ApplyTexts()
{
    OvMMPlayer::ApplyDialogTexts(m_hWnd, {{0, L"//option/play/bookmark/edit"},
                                          {IDC_EB_NAME_LABEL, L"//common/name"},
                                          {IDC_EB_ADD, L"//common/add"},
                                          {IDC_EB_EDIT, L"//common/edit"},
                                          {IDC_EB_DELETE, L"//common/delete"},
                                          {IDC_EB_CLOSE, L"//common/close"}});
}

void CDlgEditBookmark::InitList()
{
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, GetUiText(L"//common/name"), LVCFMT_LEFT);
    m_list.InsertColumn(1, GetUiText(L"//common/time"), LVCFMT_LEFT);
    RECT client;
    m_list.GetClientRect(&client);
    // Room for a vertical scroll bar is taken off first, so a long list needs no horizontal one. A
    // client width of 317 with a 17 pixel bar gives two columns of 150.
    const int width = (client.right - client.left - GetSystemMetrics(SM_CXVSCROLL)) / 2;
    m_list.SetColumnWidth(0, width);
    m_list.SetColumnWidth(1, width);
}

BOOL CDlgEditBookmark::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_files and m_list, so it must come before
    // InitList.
    CDialog::OnInitDialog();
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    ApplyTexts();
    InitList();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EB_ADD), m_handler && m_handler->HasPlayer());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EB_DELETE), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EB_EDIT), FALSE);

    OvMMPlayer::MediaHistoryManager* library = m_handler ? m_handler->GetMediaHistory() : nullptr;
    OvMMPlayer::BookmarkMan* marks = library ? library->GetBookmarkMan() : nullptr;
    OvMMPlayer::FileList* files = library ? library->GetFileList() : nullptr;
    // Without a library or bookmarks the dialog still opens, with empty lists and Edit and Delete
    // disabled.
    if (!marks || !files || marks->GetCount() == 0)
        return TRUE;
    // Stays empty when nothing is playing, and then no entry is preselected.
    std::wstring current;
    if (m_handler->HasPlayer() && m_handler->GetPlayView())
        current = m_handler->GetPlayView()->GetMediaHash();
    int currentIndex = -1;
    for (int i = 0; i < marks->GetCount(); ++i) {
        OvMMPlayer::BookmarkFile* file = marks->GetAt(i);
        std::wstring path = files->GetPathName(file->GetHash());
        // Local files that are gone are left out. Network paths are listed without a check, since
        // probing an unreachable server can block for long.
        if (!PathIsNetworkPathW(path.c_str()) && !PathFileExistsW(path.c_str()))
            continue;
        PathStripPathW(path.data());
        // PathStripPathW moves the file name to the front of the same buffer but the string keeps
        // its length. "C:\v\a.mkv" has 10 characters and must shrink to the 5 of "a.mkv";
        // otherwise the empty test below would look at the old length.
        path.resize(wcslen(path.c_str()));
        if (path.empty())
            continue;
        // Index -1 appends without sorting, so an index remembered in currentIndex stays right as
        // more entries follow.
        const int index = m_files.InsertString(-1, path.c_str());
        // The entry holds a raw pointer, so the BookmarkFile must live as long as the entry does.
        m_files.SetItemData(index, reinterpret_cast<DWORD_PTR>(file));
        if (!current.empty() && file->GetHash() == current)
            currentIndex = index;
    }
    if (currentIndex >= 0)
        SelectFile(currentIndex);
    return TRUE;
}

void CDlgEditBookmark::SelectFile(int index)
{
    m_files.SetCurSel(index);
    FillList();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EB_DELETE), index != -1);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EB_EDIT), index != -1);
}

OvMMPlayer::BookmarkFile* CDlgEditBookmark::SelectedFile() const
{
    const int index = m_files.GetCurSel();
    return index < 0 ? nullptr : reinterpret_cast<OvMMPlayer::BookmarkFile*>(m_files.GetItemData(index));
}

int CDlgEditBookmark::SelectedRow() const
{
    // Searching from -1 includes row 0; the result is the first selected row, or -1 with no
    // selection.
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CDlgEditBookmark::FillList()
{
    OvMMPlayer::BookmarkFile* file = SelectedFile();
    if (!file)
        return;
    m_list.DeleteAllItems();
    const int count = file->GetCount();
    // Rows go in by mark index, and the handlers pass the row number back to the file as that
    // index. Sorting the list on its own would make them act on the wrong mark.
    for (int i = 0; i < count; ++i) {
        OvMMPlayer::Mark mark;
        if (!file->GetAt(i, mark))
            break;
        const int row = m_list.InsertItem(i, mark.name.c_str());
        m_list.SetItemText(row, 1, OvMMPlayer::FormatBookmarkTime(mark.position).c_str());
    }
}

void CDlgEditBookmark::OnFileChanged()
{
    SelectFile(m_files.GetCurSel());
}

void CDlgEditBookmark::OnClose()
{
    CDialog::OnOK();
}

void CDlgEditBookmark::OnDelete()
{
    OvMMPlayer::BookmarkFile* file = SelectedFile();
    const int row = SelectedRow();
    // The list is rebuilt only after a successful delete, which also renumbers the rows behind the
    // removed one.
    if (file && row >= 0 && file->Delete(row))
        FillList();
}

void CDlgEditBookmark::OnEdit()
{
    OvMMPlayer::BookmarkFile* file = SelectedFile();
    const int row = SelectedRow();
    // A local copy for the rename dialog to show; the stored mark changes only through Rename.
    OvMMPlayer::Mark mark;
    if (!file || row < 0 || !file->GetAt(row, mark))
        return;
    CString name;
    if (!g_askRename(this, &mark, name))
        return;
    // An empty or unchanged name counts as no edit and leaves the file untouched.
    if (!name.IsEmpty() && name != CString(mark.name.c_str()) && file->Rename(row, name.GetString()))
        FillList();
}

void CDlgEditBookmark::OnAdd()
{
    if (!GetPlayView() || !m_handler || !m_handler->HasPlayer())
        return;
    // Adding is left to the player's own command; the list is read again once Execute returns.
    m_handler->GetCommandHandler()->Execute(kAddBookmarkCommand);
    FillList();
}

void CDlgEditBookmark::OnListDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    OvMMPlayer::BookmarkFile* file = SelectedFile();
    const int row = SelectedRow();
    OvMMPlayer::Mark mark;
    if (!file || row < 0 || !file->GetAt(row, mark) || !m_handler || !m_handler->GetMediaHistory())
        return;
    OvMMPlayer::FileList* files = m_handler->GetMediaHistory()->GetFileList();
    const std::wstring path = files ? files->GetPathName(file->GetHash()) : std::wstring();
    if (path.empty())
        return;
    // The hash has been resolved to a path before this, so the dialog stays open when the library
    // does not know the file.
    m_handler->GoToBookmark(path, static_cast<float>(mark.position), row);
    CDialog::OnOK();
}
